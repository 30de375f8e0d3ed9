/*
 * Builds GA4 usage events and hands them to the sender, through a single instance that init
 * creates and singleton returns. Both lookups share one function-local mutex, while the instance
 * guards its user information and debug flag with its own mutex, so events may come from any
 * thread. sendEventInfo checks the ready flag and the user's consent, then buildDocument copies
 * the user information, cuts each value to the service's limits and assembles client_id, user_id,
 * the user properties and one event. The measurement id and API secret come from the GA settings
 * store, with built-in fallbacks.
 */
#include "Util/Ga4Library.h"

#include "Manager/GlobalSettingManager.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "Util/SendingFunction.h"
#include "platform/NativeSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>

namespace {


// Shared by init and singleton, so singleton waits until a concurrent init has finished setting
// the slot.
QMutex& instanceMutex() {
    static QMutex mutex;
    return mutex;
}

// Filled only by init and never reset in this file.
Ga4Library*& instanceSlot() {
    static Ga4Library* instance = nullptr;
    return instance;
}

// Opens the GA store on each call; a missing key or a value of only spaces, such as "  ", trims to
// empty and yields the fallback.
QString storedText(const char* key, const QString& fallback) {
    platform::NativeSettings store(platform::SettingsStore::GA);
    const QString value = store->value(key).toString().trimmed();
    return value.isEmpty() ? fallback : value;
}

} // namespace

QList<QPair<QString, QString>> Ga4UserInfo::userProperties() const {
    return {
        {QStringLiteral("Application_Name"), Application_Name},
        {QStringLiteral("Application_Version"), Application_Version},
        {QStringLiteral("Cpu_Vender"), Cpu_Vender},
        {QStringLiteral("Main_DisplayCard_Vender"), Main_DisplayCard_Vender},
        {QStringLiteral("OS_System_Info"), OS_System_Info},
        {QStringLiteral("Mother_Board_Vendor"), Mother_Board_Vendor},
        {QStringLiteral("Screen_Resolution"), Screen_Resolution},
        {QStringLiteral("Application_WindowSize"), Application_WindowSize},
        {QStringLiteral("Current_Language"), Current_Language},
        {QStringLiteral("Memory_Capacity"), Memory_Capacity},
    };
}

QString Ga4Library::storedMeasurementId() { return storedText("MeasurementId", QStringLiteral("G-XQ7TLM2KVB")); }

QString Ga4Library::builtInApiSecret() { return QStringLiteral("kd08Act4InNaZxPvGvMuVz"); }

QString Ga4Library::storedApiSecret() { return storedText("ApiSecret", builtInApiSecret()); }

// An empty id or secret on the first call returns null and leaves the slot empty, so a later call
// can still create the instance. Each successful call replaces the user information, even when the
// instance already existed.
Ga4Library* Ga4Library::init(const QString& measurementId, const QString& apiSecret, const Ga4UserInfo& userInfo) {
    AutoLogger trace(QStringLiteral("Ga4Library::init"));
    QMutexLocker lock(&instanceMutex());
    Ga4Library*& instance = instanceSlot();
    if (!instance) {
        if (measurementId.isEmpty() || apiSecret.isEmpty()) {
            LOG(WARNING) << "measurement id or API secret empty, analytics stays off";
            return nullptr;
        }
        instance = new Ga4Library(measurementId, apiSecret);
    }
    instance->updateUserInfo(userInfo);
    return instance;
}

// Function-local, so it starts false and exists before any caller touches it.
std::atomic<bool>& Ga4Library::analyticsReady() {
    static std::atomic<bool> ready{false};
    return ready;
}

Ga4Library* Ga4Library::singleton() {
    QMutexLocker lock(&instanceMutex());
    return instanceSlot();
}

Ga4Library::Ga4Library(const QString& measurementId, const QString& apiSecret)
    : m_pSender(std::make_unique<SendingFunction>(measurementId, apiSecret)) {}

Ga4Library::~Ga4Library() = default;

void Ga4Library::updateUserInfo(const Ga4UserInfo& userInfo) {
    QMutexLocker lock(&m_mutex);
    m_userInfo = userInfo;
}

Ga4UserInfo Ga4Library::userInfo() const {
    QMutexLocker lock(&m_mutex);
    return m_userInfo;
}

void Ga4Library::setDebug(bool bDebug) {
    QMutexLocker lock(&m_mutex);
    m_bDebug = bDebug;
    m_pSender->setDebug(bDebug);
}

bool Ga4Library::isDebug() const {
    QMutexLocker lock(&m_mutex);
    return m_bDebug;
}

// Example: maxLength 3 on "ab" followed by one surrogate pair (four units): the unit at index 2 is
// a high surrogate, so the length drops to 2 and "ab" is returned.
QString Ga4Library::cutToLength(const QString& value, int maxLength) {
    if (value.size() <= maxLength)
        return value;
    int length = maxLength;
    if (length > 0 && value.at(length - 1).isHighSurrogate())
        --length;
    return value.left(length);
}

QByteArray Ga4Library::buildDocument(const Ga4EventInfo& info) const {
    // A copy taken under the mutex, so the rest of the build holds no lock.
    const Ga4UserInfo user = userInfo();
    if (info.event_Name.isEmpty() || user.user_id.isEmpty())
        return QByteArray();

    QJsonObject properties;
    for (const auto& [name, value] : user.userProperties()) {
        // Empty properties are left out; each kept one is wrapped as an object with a "value" key.
        if (!value.isEmpty())
            properties.insert(name, QJsonObject{{QStringLiteral("value"), cutToLength(value, kMaxUserPropertyValueLength)}});
    }

    QJsonObject params{
        {QStringLiteral("Device_Name"), cutToLength(info.strDeviceName, kMaxParamValueLength)},
        {QStringLiteral("Event_Description"), cutToLength(info.strDescription, kMaxParamValueLength)},
        {QStringLiteral("Event_Value"), info.dValue},
        {QStringLiteral("Firmware_Version"), cutToLength(info.strFirmwareVersion, kMaxParamValueLength)},
    };
    // These are inserted after the four fixed parameters, so an extra key such as "Device_Name"
    // replaces the fixed value. Only string values are cut; numbers and booleans pass through
    // unchanged.
    for (auto it = info.mapExtraParams.cbegin(); it != info.mapExtraParams.cend(); ++it) {
        if (it.key().isEmpty() || it.value().isNull())
            continue;
        QJsonValue value = QJsonValue::fromVariant(it.value());
        if (value.isString())
            value = cutToLength(value.toString(), kMaxParamValueLength);
        params.insert(it.key(), value);
    }

    QJsonObject event{{QStringLiteral("name"), info.event_Name}, {QStringLiteral("params"), params}};
    QJsonObject document{
        {QStringLiteral("client_id"), user.client_id},
        {QStringLiteral("user_id"), user.user_id},
        {QStringLiteral("user_properties"), properties},
        {QStringLiteral("events"), QJsonArray{event}},
    };
    return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

bool Ga4Library::sendEventInfo(const Ga4EventInfo& info) {
    // Both checks come before any building, so nothing is built while analytics is off or consent
    // is missing.
    if (!analyticsReady().load() || !GlobalSettingManager::singleton()->getAgreeGa())
        return false;

    const QByteArray json = buildDocument(info);
    if (json.isEmpty()) {
        LOG(WARNING) << "empty value, event = " << info.event_Name << ", user id = " << userInfo().user_id;
        return false;
    }
    if (isDebug())
        LOG(INFO) << "sendEventInfo json = " << json;
    return m_pSender->sendData(json);
}
