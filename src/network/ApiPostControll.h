#pragma once
// The POST side of the vendor service client: asks which downloads exist for a product with a
// multipart form, and returns them as ReturnDetialInfo records.

#include "network/DownloadInfoRequest.h"

#include <QList>
#include <QObject>
#include <QString>

class ApiPostControll {
public:
    // Reads the test-server override once.
    ApiPostControll();

    // Clears `result`, sends the query and appends one ReturnDetialInfo per offered download (the
    // caller owns them). 0 on success, 99 for no reply within the wait, kReplyTooLarge for an
    // answer past the size bound, kReplyMalformed for one that is not a JSON array of well-typed
    // records (the result then stays empty), otherwise the network error of the reply.
    int getReturnDetialInfo(const DownloadInfoRequest& request, QList<QObject*>& result);

    // The form body for `boundary`, without its closing delimiter: the action first, then each
    // non-empty field in the fixed order os, p_id, p_model, type_os, show_beta, country, p_category,
    // p_category_s, show_download.
    static QString getTransferData(const DownloadInfoRequest& request, const QString& boundary);
    // "----------" followed by a new random UUID in braced form.
    static QString newBoundary();

    QString GetTestServerPath() const { return m_strTestServerPath; }
    bool useTestServer() const { return m_bUseTestServer; }
    QString endpoint() const;

private:
    QString m_strTestServerPath;
    bool m_bUseTestServer = false;
};
