#pragma once
// The GET side of the vendor service client: loads the six reference lists (countries, product
// categories and sub-categories, supported products, operating-system types, download types).
// Each list is replaced as a whole only after its own request succeeded; readers take the list that
// is current (a shared, immutable snapshot) and never see one half filled.

#include "network/ServerRecordList.h"

#include <QList>
#include <QMetaObject>
#include <QString>

#include <mutex>

class ApiGetControll {
public:
    // Reads the test-server override once.
    ApiGetControll();

    // Loads the six lists in order and stops at the first failure: 0 when all succeeded, otherwise
    // that request's code (99 for no reply within the wait, else the network error).
    int init();
    int InitCountry();
    int InitBigClass();
    int InitSmallClass();
    int InitSupportProduct();
    int InitSupportOsType();
    int InitDownloadType();

    // The override endpoint, "" when unset; whether it is in use; the endpoint requests go to.
    QString GetTestServerPath() const { return m_strTestServerPath; }
    bool useTestServer() const { return m_bUseTestServer; }
    QString endpoint() const;

    // The current lists (never null; empty until loaded).
    ServerRecordListPtr countryList() const;
    ServerRecordListPtr bigClassList() const;
    ServerRecordListPtr smallClassList() const;
    ServerRecordListPtr supportProductList() const;
    ServerRecordListPtr supportOsTypeList() const;
    ServerRecordListPtr downloadTypeList() const;
    // Each download type's id as a number (0 when not numeric), in list order.
    QList<int> downloadTypeIdList() const;

private:
    int loadList(const char* query, const QMetaObject* type, ServerRecordListPtr& target, bool withIds);

    QString m_strTestServerPath;
    bool m_bUseTestServer = false;

    mutable std::mutex m_listMutex; // guards the list pointers below, held only to read or swap them
    ServerRecordListPtr m_countryList;
    ServerRecordListPtr m_bigClassList;
    ServerRecordListPtr m_smallClassList;
    ServerRecordListPtr m_supportProductList;
    ServerRecordListPtr m_supportOsTypeList;
    ServerRecordListPtr m_downloadTypeList;
    QList<int> m_downloadTypeIdList;
};
