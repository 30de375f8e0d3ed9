#include "Manager/GlobalSettingManager.h"

#include "Util/MessageClock.h"

#include "Util/Log.h"

#include <QFile>
#include <QUuid>

#include <mutex>

namespace {
const char* kGroupGlobal = "Global";
const char* kBalloonFinalIndex = "BalloomMessageFinalIndex";

// A stored value of the wrong kind (hand-edited or damaged file) reads as the default.
bool toBool(const QVariant& value, bool fallback) {
    if (!value.isValid())
        return fallback;
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return fallback;
}
} // namespace

GlobalSettingManager* GlobalSettingManager::singleton() {
    static std::once_flag once;
    static GlobalSettingManager* instance = nullptr;
    std::call_once(once, [] { instance = new GlobalSettingManager(); });
    return instance;
}

GlobalSettingManager::GlobalSettingManager()
    : m_pGaSettings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "GA")),
      m_pGlobalSettings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio")),
      m_pRootSettings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio")) {
    m_pGlobalSettings->beginGroup(kGroupGlobal);
}

bool GlobalSettingManager::readBool(const char* key, bool fallback) {
    QMutexLocker lock(&m_mutex);
    return toBool(m_pGlobalSettings->value(key), fallback);
}

QString GlobalSettingManager::readString(const char* key, const QString& fallback) {
    QMutexLocker lock(&m_mutex);
    const QVariant value = m_pGlobalSettings->value(key);
    if (!value.isValid() || !value.canConvert<QString>())
        return fallback;
    return value.toString();
}

void GlobalSettingManager::writeAndSync(const char* key, const QVariant& value) {
    QMutexLocker lock(&m_mutex);
    m_pGlobalSettings->setValue(key, value);
    m_pGlobalSettings->sync();
}

bool GlobalSettingManager::getAgreeGa() { return readBool("AgreeGa", false); }
void GlobalSettingManager::setAgreeGa(bool value) { writeAndSync("AgreeGa", value); }
QString GlobalSettingManager::getAppLanguage() { return readString("AppLanguage", QStringLiteral("Unknown")); }
void GlobalSettingManager::setAppLanguage(const QString& value) { writeAndSync("AppLanguage", value); }
bool GlobalSettingManager::getAutoUpdate() { return readBool("AutoUpdate", true); }
void GlobalSettingManager::setAutoUpdate(bool value) { writeAndSync("AutoUpdate", value); }

bool GlobalSettingManager::getEnableAutoLogger() {
    const bool enabled = readBool("EnableAutoLogger", true);
    // Written back so the switch is visible (and can be turned off by hand) after the first start.
    if (enabled)
        writeAndSync("EnableAutoLogger", true);
    return enabled;
}

QString GlobalSettingManager::getFilePath() { return readString("FilePath", QString()); }
void GlobalSettingManager::setFilePath(const QString& value) { writeAndSync("FilePath", value); }
bool GlobalSettingManager::getMessageByAP() { return readBool("MessageByAP", true); }
void GlobalSettingManager::setMessageByAP(bool value) { writeAndSync("MessageByAP", value); }
bool GlobalSettingManager::getMessageByPopup() { return readBool("MessageByPopup", true); }
void GlobalSettingManager::setMessageByPopup(bool value) { writeAndSync("MessageByPopup", value); }
bool GlobalSettingManager::getMessageState() { return readBool("MessageState", true); }
void GlobalSettingManager::setMessageState(bool value) { writeAndSync("MessageState", value); }

qint64 GlobalSettingManager::getResourceMsgAllowTime() {
    QMutexLocker lock(&m_mutex);
    bool ok = false;
    const qint64 value = m_pGlobalSettings->value("ResourceMsgAllowTime").toLongLong(&ok);
    return ok ? value : 0;
}

void GlobalSettingManager::setResourceMsgAllowTime(qint64 value) {
    QMutexLocker lock(&m_mutex);
    // Reaches the file on the store's own schedule.
    m_pGlobalSettings->setValue("ResourceMsgAllowTime", value);
}

QString GlobalSettingManager::getStyleName() { return readString("StyleName", QStringLiteral("Skin01")); }

QString GlobalSettingManager::getUserId() {
    QMutexLocker lock(&m_mutex);
    QString id = m_pGaSettings->value("userId").toString();
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::WithBraces);
        m_pGaSettings->setValue("userId", id);
        m_pGaSettings->sync();
    }
    return id;
}

QString GlobalSettingManager::balloonGroupName(int number) {
    return number >= 10000 ? QString::number(number) : QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0'));
}

QString GlobalSettingManager::findBalloonGroup(const MESSAGE_INFO& message) {
    const QStringList groups = m_pGlobalSettings->childGroups();
    for (const QString& group : groups) {
        m_pGlobalSettings->beginGroup(group);
        bool typeOk = false;
        const int type = m_pGlobalSettings->value("Type").toInt(&typeOk);
        const QString version = m_pGlobalSettings->value("Version").toString();
        const QString deviceId = m_pGlobalSettings->value("DeviceId").toString();
        m_pGlobalSettings->endGroup();
        if (!typeOk || type != message.type || version != message.version)
            continue;
        if (type == 0 || (type == 1 && deviceId == message.deviceId))
            return group;
    }
    return QString();
}

void GlobalSettingManager::addMessageForBalloon(const MESSAGE_INFO& message, bool showToday) {
    QMutexLocker lock(&m_mutex);
    const QString now = MessageClock::now().toString(Qt::TextDate);
    const QString existing = findBalloonGroup(message);
    if (!existing.isEmpty()) {
        m_pGlobalSettings->beginGroup(existing);
        m_pGlobalSettings->setValue("ShowPopupsMessageToday", showToday);
        m_pGlobalSettings->setValue("ShowPopupsMessageTime", now);
        m_pGlobalSettings->endGroup();
        return;
    }
    bool ok = false;
    int last = m_pGlobalSettings->value(kBalloonFinalIndex).toInt(&ok);
    if (!ok || last < 0)
        last = 0;
    const int number = last + 1;
    m_pGlobalSettings->beginGroup(balloonGroupName(number));
    m_pGlobalSettings->setValue("Type", message.type);
    m_pGlobalSettings->setValue("Version", message.version);
    m_pGlobalSettings->setValue("DeviceId", message.deviceId);
    m_pGlobalSettings->setValue("ShowPopupsMessageToday", showToday);
    m_pGlobalSettings->setValue("ShowPopupsMessageTime", now);
    m_pGlobalSettings->endGroup();
    m_pGlobalSettings->setValue(kBalloonFinalIndex, number);
    m_pGlobalSettings->sync();
}

QList<MESSAGE_INFO> GlobalSettingManager::getMessageForBalloon() {
    QMutexLocker lock(&m_mutex);
    QList<MESSAGE_INFO> list;
    const QStringList groups = m_pGlobalSettings->childGroups();
    for (const QString& group : groups) {
        m_pGlobalSettings->beginGroup(group);
        MESSAGE_INFO info;
        info.type = m_pGlobalSettings->value("Type").toInt();
        info.version = m_pGlobalSettings->value("Version").toString();
        info.deviceId = m_pGlobalSettings->value("DeviceId").toString();
        info.showPopupsMessageToday = toBool(m_pGlobalSettings->value("ShowPopupsMessageToday"), true);
        info.showPopupsMessageTime =
            QDateTime::fromString(m_pGlobalSettings->value("ShowPopupsMessageTime").toString(), Qt::TextDate);
        m_pGlobalSettings->endGroup();
        list.append(info);
    }
    return list;
}

void GlobalSettingManager::removeMessageForBalloon(const MESSAGE_INFO& message) {
    QMutexLocker lock(&m_mutex);
    const QString group = findBalloonGroup(message);
    if (group.isEmpty())
        return;
    m_pGlobalSettings->remove(group);
    m_pGlobalSettings->sync();
}

bool GlobalSettingManager::exportSettingToFile(const QString& path) {
    QMutexLocker lock(&m_mutex);
    m_pGlobalSettings->sync();
    m_pRootSettings->sync();
    QFile::remove(path);
    QSettings out(path, QSettings::IniFormat);
    const QStringList keys = m_pRootSettings->allKeys();
    for (const QString& key : keys)
        out.setValue(key, m_pRootSettings->value(key));
    out.sync();
    if (out.status() != QSettings::NoError) {
        LOG(WARNING) << "exportSettingToFile fail, path = " << path;
        return false;
    }
    return true;
}
