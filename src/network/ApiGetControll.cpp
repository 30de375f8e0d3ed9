/*
 * Fetches six reference lists from the vendor service with GET requests and publishes each as a
 * shared, immutable snapshot. init runs the six Init methods in a fixed order and stops at the
 * first nonzero code. Each Init forwards to loadList with its query, its record class and the
 * member it fills. loadList builds the URL, parses the reply into records and swaps the new list
 * in under m_listMutex, the same mutex every getter takes, so a reader gets either the old pointer
 * or the new one. Only the download-type load also rewrites the numeric id list, inside that same
 * locked swap.
 */
#include "network/ApiGetControll.h"

#include "Util/Log.h"
#include "Util/LogManager.h"
#include "network/JsonCustomTool.h"
#include "network/ServerRequest.h"
#include "network/VelmiraRecords.h"

#include <QDateTime>
#include <QUrl>

namespace {
// Each query ends in "&v=", and loadList appends the current time in seconds to it.
const char* kQueryCountry = "?velmira_api=quorvel_show_info&country=show&v=";
const char* kQueryBigClass = "?velmira_api=quorvel_show_info&p_category=show&v=";
const char* kQuerySmallClass = "?velmira_api=quorvel_show_info&p_category_s=show&v=";
const char* kQueryOsType = "?velmira_api=quorvel_show_info&os=show&v=";
const char* kQueryProduct = "?velmira_api=quorvel_show_info&product=show&v=";
const char* kQueryDownloadType = "?velmira_api=quorvel_show_info&show_download=show&v=";

// One shared empty list, created on first use. Every list member starts out pointing to it, which
// is why the getters never return null before a load.
ServerRecordListPtr emptyList() {
    static const ServerRecordListPtr empty = std::make_shared<const ServerRecordList>();
    return empty;
}
} // namespace

ApiGetControll::ApiGetControll()
    : m_strTestServerPath(lumio::network::readTestServerOverride()),
      m_bUseTestServer(!m_strTestServerPath.isEmpty()),
      m_countryList(emptyList()),
      m_bigClassList(emptyList()),
      m_smallClassList(emptyList()),
      m_supportProductList(emptyList()),
      m_supportOsTypeList(emptyList()),
      m_downloadTypeList(emptyList()) {}

QString ApiGetControll::endpoint() const {
    return m_bUseTestServer ? m_strTestServerPath : lumio::network::defaultEndpoint();
}

int ApiGetControll::init() {
    AutoLogger trace("ApiGetControll::init");
    // The table fixes the load order. When a step fails, the lists loaded before it keep their new
    // contents, and those after it keep what they had, which is still the empty list on a first
    // call.
    int (ApiGetControll::*const steps[])() = {
        &ApiGetControll::InitCountry,      &ApiGetControll::InitBigClass,      &ApiGetControll::InitSmallClass,
        &ApiGetControll::InitSupportProduct, &ApiGetControll::InitSupportOsType, &ApiGetControll::InitDownloadType,
    };
    for (auto step : steps) {
        const int result = (this->*step)();
        if (result != 0) {
            LOG(INFO) << "ApiGetControll::init fail, result = " << result;
            return result;
        }
    }
    return 0;
}

int ApiGetControll::InitCountry() {
    return loadList(kQueryCountry, &CountryInfo::staticMetaObject, m_countryList, false);
}
int ApiGetControll::InitBigClass() {
    return loadList(kQueryBigClass, &BigClassInfo::staticMetaObject, m_bigClassList, false);
}
int ApiGetControll::InitSmallClass() {
    return loadList(kQuerySmallClass, &SmallClassInfo::staticMetaObject, m_smallClassList, false);
}
int ApiGetControll::InitSupportProduct() {
    return loadList(kQueryProduct, &SupportProductInfo::staticMetaObject, m_supportProductList, false);
}
int ApiGetControll::InitSupportOsType() {
    return loadList(kQueryOsType, &SupportOsTypeInfo::staticMetaObject, m_supportOsTypeList, false);
}
int ApiGetControll::InitDownloadType() {
    // Only this call passes withIds, so only the download-type load touches m_downloadTypeIdList.
    return loadList(kQueryDownloadType, &DownloadTypeInfo::staticMetaObject, m_downloadTypeList, true);
}

int ApiGetControll::loadList(const char* query, const QMetaObject* type, ServerRecordListPtr& target,
                             bool withIds) {
    // The current time defeats every cache between here and the service.
    const QString text = endpoint() + QLatin1String(query) + QString::number(QDateTime::currentSecsSinceEpoch());
    const lumio::network::ServerReply reply = lumio::network::getUrl(QUrl(text));
    if (reply.code != 0)
        return reply.code; // the list keeps what it had

    // A reply that is not a JSON array (malformed, an object) leaves the list empty.
    const QList<QObject*> records = JsonCustomTool::fromJsonArray(type, QString::fromUtf8(reply.body));
    // The list is built before the lock is taken, so parsing and allocation never hold up readers.
    auto fresh = std::make_shared<const ServerRecordList>(records);
    QList<int> ids;
    if (withIds) {
        for (QObject* record : records)
            ids.append(record->property("id").toString().toInt(nullptr, 10));
    }
    ServerRecordListPtr previous;
    {
        // The list pointer and, for download types, the id list are replaced in one critical
        // section, so both change together.
        std::lock_guard lock(m_listMutex);
        previous = std::move(target);
        target = std::move(fresh);
        if (withIds)
            m_downloadTypeIdList = ids;
    }
    // `previous` is released here, outside the lock; readers still holding it keep it alive.
    return 0;
}

// Copies the pointer under the lock. The caller can keep using that snapshot after a later load
// has replaced the member.
ServerRecordListPtr ApiGetControll::countryList() const {
    std::lock_guard lock(m_listMutex);
    return m_countryList;
}
ServerRecordListPtr ApiGetControll::bigClassList() const {
    std::lock_guard lock(m_listMutex);
    return m_bigClassList;
}
ServerRecordListPtr ApiGetControll::smallClassList() const {
    std::lock_guard lock(m_listMutex);
    return m_smallClassList;
}
ServerRecordListPtr ApiGetControll::supportProductList() const {
    std::lock_guard lock(m_listMutex);
    return m_supportProductList;
}
ServerRecordListPtr ApiGetControll::supportOsTypeList() const {
    std::lock_guard lock(m_listMutex);
    return m_supportOsTypeList;
}
ServerRecordListPtr ApiGetControll::downloadTypeList() const {
    std::lock_guard lock(m_listMutex);
    return m_downloadTypeList;
}
QList<int> ApiGetControll::downloadTypeIdList() const {
    std::lock_guard lock(m_listMutex);
    return m_downloadTypeIdList;
}
