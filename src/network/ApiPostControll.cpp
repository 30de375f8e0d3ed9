/*
 * Asks the vendor service which downloads exist by POSTing a multipart form. getReturnDetialInfo
 * makes a fresh boundary with newBoundary and builds the parts with getTransferData. It then
 * appends the closing delimiter and posts to endpoint(), which is the test override when the
 * constructor found one and the default otherwise. The JSON array it gets back becomes
 * ReturnDetialInfo objects that it appends to the caller's list.
 */
#include "network/ApiPostControll.h"

#include "Util/Log.h"
#include "Util/LogManager.h"
#include "network/JsonCustomTool.h"
#include "network/ServerRequest.h"
#include "network/VelmiraRecords.h"

#include <QUrl>
#include <QUuid>

ApiPostControll::ApiPostControll()
    : m_strTestServerPath(lumio::network::readTestServerOverride()), m_bUseTestServer(!m_strTestServerPath.isEmpty()) {}

QString ApiPostControll::endpoint() const {
    return m_bUseTestServer ? m_strTestServerPath : lumio::network::defaultEndpoint();
}

QString ApiPostControll::newBoundary() {
    // A new random UUID for each request keeps the boundary string distinct from one form to the
    // next.
    return QStringLiteral("----------") + QUuid::createUuid().toString(QUuid::WithBraces);
}

QString ApiPostControll::getTransferData(const DownloadInfoRequest& request, const QString& boundary) {
    static const QString first = QStringLiteral("--%1\r\nContent-Disposition: form-data; name=\"%2\"\r\n\r\n%3");
    // No part ends in a line break; the next delimiter's leading CRLF supplies it. With boundary
    // B, action "quorvel" and os "10", the body is
    // "--B\r\n...name=\"velmira_api\"\r\n\r\nquorvel\r\n--B\r\n...name=\"os\"\r\n\r\n10".
    static const QString later = QStringLiteral("\r\n--%1\r\nContent-Disposition: form-data; name=\"%2\"\r\n\r\n%3");
    // Substituted all at once, so a value that itself contains "%1" is sent as it is.
    QString body = first.arg(boundary, QStringLiteral("velmira_api"), request.velmira_api);
    const std::pair<const char*, const QString*> fields[] = {
        {"os", &request.os},
        {"p_id", &request.p_id},
        {"p_model", &request.p_model},
        {"type_os", &request.type_os},
        {"show_beta", &request.show_beta},
        {"country", &request.country},
        {"p_category", &request.p_category},
        {"p_category_s", &request.p_category_s},
        {"show_download", &request.show_download},
    };
    for (const auto& [name, value] : fields) {
        if (!value->isEmpty())
            body += later.arg(boundary, QLatin1String(name), *value);
    }
    return body;
}

int ApiPostControll::getReturnDetialInfo(const DownloadInfoRequest& request, QList<QObject*>& result) {
    AutoLogger trace("ApiPostControll::getReturnDetialInfo");
    // Cleared first, so every failure return leaves the caller with an empty list.
    result.clear();
    const QString boundary = newBoundary();
    const QByteArray contentType = "multipart/form-data; boundary=" + boundary.toUtf8();
    // This closes the form: "\r\n--B--\r\n" follows the last value.
    const QString body = getTransferData(request, boundary) + QStringLiteral("\r\n--") + boundary + QStringLiteral("--\r\n");

    const lumio::network::ServerReply reply = lumio::network::postUrl(QUrl(endpoint()), contentType, body.toUtf8());
    if (reply.code != 0)
        return reply.code;

    bool wellFormed = false;
    const QList<QObject*> records =
        JsonCustomTool::fromJsonArray(&ReturnDetialInfo::staticMetaObject, QString::fromUtf8(reply.body), &wellFormed);
    // An answer that could not be read says nothing about what is offered: the caller must not take
    // it for "nothing newer".
    if (!wellFormed)
        return lumio::network::kReplyMalformed;
    // Records are appended only after the whole answer was accepted, so the caller gets all of
    // them or none.
    for (QObject* record : records) {
        LOG(INFO) << "ApiPostControll::getReturnDetialInfo" << " p_name = " << record->property("p_name").toString();
        result.append(record);
    }
    return 0;
}
