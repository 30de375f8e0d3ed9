/*
 * Reads and writes the application's preferences through a table that pairs each Key with its
 * stored name and a default, whose type decides how the stored value is read back. Each call opens
 * its own NativeSettings on the "Global" group (the whole store for export, the GA store for the
 * user id) and lets it go when the call returns. Balloon entries are numbered subgroups of
 * "Global" holding type, version, device id and the pop-up flag and time; a counter key gives the
 * next number, and findBalloonGroup finds an entry again by type and version, plus device id for
 * type 1. Export copies every key of the store into a separate INI file.
 */
#include "Manager/GlobalSettingManager.h"

#include "Util/MessageClock.h"

#include "Util/Log.h"
#include "platform/NativeSettings.h"

#include <QFile>
#include <QSettings>
#include <QUuid>

#include <array>
#include <atomic>
#include <mutex>

using platform::NativeSettings;
using platform::SettingsStore;

namespace {
// Existing settings files use these exact names; changing a string makes the stored values
// unreachable.
const QString kGroupGlobal = QStringLiteral("Global");
// Holds the highest balloon number handed out; it only grows, so a removed entry's number is never
// reused.
const char* kBalloonFinalIndex = "BalloomMessageFinalIndex";

// A stored value of the wrong kind (hand-edited or damaged file) reads as the default.
bool toBool(const QVariant& value, bool fallback) {
    if (!value.isValid())
        return fallback;
    // Example: " TRUE " reads as true, "0" as false, and "yes" or "2" as the fallback.
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return fallback;
}

// The longest text preference read: a path or a language name is far shorter. A longer one (a
// hand-edited or hostile file) is read as the default, so it can never keep the GUI thread busy
// building style sheets or paths from it.
constexpr qsizetype kMaxTextValue = 4096;

// The fallback's type picks the conversion: bool goes through toBool, qint64 needs a full number
// ("12abc" fails and gives the fallback), and every other key is read as text.
QVariant typed(const QVariant& stored, const QVariant& fallback) {
    switch (fallback.typeId()) {
    case QMetaType::Bool:
        return toBool(stored, fallback.toBool());
    case QMetaType::LongLong: {
        bool ok = false;
        const qint64 number = stored.toLongLong(&ok);
        return ok ? number : fallback.toLongLong();
    }
    default:
        if (!stored.isValid() || !stored.canConvert<QString>())
            return fallback;
        if (stored.toString().size() > kMaxTextValue)
            return fallback;
        return stored.toString();
    }
}
} // namespace

// The function-local static is built once, safely even with concurrent first calls; each row must
// sit at its enumerator's position, because keyInfo indexes by the enumerator's integer value.
const QList<GlobalSettingManager::KeyInfo>& GlobalSettingManager::keys() {
    static const QList<KeyInfo> table = {
        {Key::AgreeGa, "AgreeGa", false},
        {Key::AppLanguage, "AppLanguage", QStringLiteral("Unknown")},
        {Key::AutoUpdate, "AutoUpdate", true},
        {Key::EnableAutoLogger, "EnableAutoLogger", true},
        {Key::FilePath, "FilePath", QString()},
        {Key::MessageByAP, "MessageByAP", true},
        {Key::MessageByPopup, "MessageByPopup", true},
        {Key::MessageState, "MessageState", true},
        {Key::ResourceMsgAllowTime, "ResourceMsgAllowTime", qint64(0)},
        {Key::StyleName, "StyleName", QStringLiteral("Skin01")},
    };
    return table;
}

const GlobalSettingManager::KeyInfo& GlobalSettingManager::keyInfo(Key key) {
    // The table lists the keys in the enumeration's order.
    return keys().at(int(key));
}

GlobalSettingManager* GlobalSettingManager::singleton() {
    static std::once_flag once;
    static GlobalSettingManager* instance = nullptr;
    // call_once makes exactly one instance even under concurrent first calls; it is never deleted.
    std::call_once(once, [] { instance = new GlobalSettingManager(); });
    return instance;
}

QVariant GlobalSettingManager::value(Key key) {
    const KeyInfo& info = keyInfo(key);
    NativeSettings global(SettingsStore::Lumio, kGroupGlobal);
    const QVariant stored = global->value(QLatin1String(info.name));
    const QVariant result = typed(stored, info.fallback);
    // Only a string stored value can trip this; the result is already the fallback, so this merely
    // logs.
    if (stored.typeId() == QMetaType::QString && stored.toString().size() > kMaxTextValue) {
        // Said once per key: the getter is asked again and again (every style sheet).
        static std::array<std::atomic<bool>, 32> said{};
        // exchange returns the old flag, so only the first caller that sets it logs.
        if (!said.at(size_t(key)).exchange(true))
            LOG(WARNING) << "setting longer than " << kMaxTextValue << " characters ignored, key = " << info.name;
    }
    return result;
}

void GlobalSettingManager::setValue(Key key, const QVariant& value) {
    const KeyInfo& info = keyInfo(key);
    QVariant stored = value;
    // Stored as the default's type, so value() later reads back the kind the table expects.
    stored.convert(info.fallback.metaType());
    NativeSettings global(SettingsStore::Lumio, kGroupGlobal);
    // Every start stores the language it resolved: an unchanged value must not rewrite (and flush)
    // the whole file on the way to the first frame.
    if (!global.setIfChanged(QLatin1String(info.name), stored))
        return;
    if (key != Key::ResourceMsgAllowTime)
        global->sync();
}

bool GlobalSettingManager::getAgreeGa() { return value(Key::AgreeGa).toBool(); }
void GlobalSettingManager::setAgreeGa(bool v) { setValue(Key::AgreeGa, v); }
QString GlobalSettingManager::getAppLanguage() { return value(Key::AppLanguage).toString(); }
void GlobalSettingManager::setAppLanguage(const QString& v) { setValue(Key::AppLanguage, v); }
bool GlobalSettingManager::getAutoUpdate() { return value(Key::AutoUpdate).toBool(); }
void GlobalSettingManager::setAutoUpdate(bool v) { setValue(Key::AutoUpdate, v); }

bool GlobalSettingManager::getEnableAutoLogger() {
    const bool enabled = value(Key::EnableAutoLogger).toBool();
    if (enabled)
        writeBackEnableAutoLogger();
    return enabled;
}

void GlobalSettingManager::writeBackEnableAutoLogger() {
    NativeSettings global(SettingsStore::Lumio, kGroupGlobal);
    const KeyInfo& info = keyInfo(Key::EnableAutoLogger);
    // Written back so the switch is visible (and can be turned off by hand) after the first start;
    // only the first time, so a start does not rewrite the whole file for nothing.
    if (typed(global->value(QLatin1String(info.name)), info.fallback).toBool() &&
        global.setIfChanged(QLatin1String(info.name), true))
        global->sync();
}

QString GlobalSettingManager::getFilePath() { return value(Key::FilePath).toString(); }
void GlobalSettingManager::setFilePath(const QString& v) { setValue(Key::FilePath, v); }
bool GlobalSettingManager::getMessageByAP() { return value(Key::MessageByAP).toBool(); }
void GlobalSettingManager::setMessageByAP(bool v) { setValue(Key::MessageByAP, v); }
bool GlobalSettingManager::getMessageByPopup() { return value(Key::MessageByPopup).toBool(); }
void GlobalSettingManager::setMessageByPopup(bool v) { setValue(Key::MessageByPopup, v); }
bool GlobalSettingManager::getMessageState() { return value(Key::MessageState).toBool(); }
void GlobalSettingManager::setMessageState(bool v) { setValue(Key::MessageState, v); }
qint64 GlobalSettingManager::getResourceMsgAllowTime() { return value(Key::ResourceMsgAllowTime).toLongLong(); }
void GlobalSettingManager::setResourceMsgAllowTime(qint64 v) { setValue(Key::ResourceMsgAllowTime, v); }
QString GlobalSettingManager::getStyleName() { return value(Key::StyleName).toString(); }

// The id lives in the GA store, apart from "Global"; an empty or missing one is replaced by a new
// braced UUID, synced at once, so later calls and starts return the same id.
QString GlobalSettingManager::getUserId() {
    NativeSettings ga(SettingsStore::GA);
    QString id = ga->value("userId").toString();
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::WithBraces);
        ga->setValue("userId", id);
        ga->sync();
    }
    return id;
}

QString GlobalSettingManager::balloonGroupName(int number) {
    // Example: 7 gives "00007", 12345 gives "12345" and 100000 gives "100000".
    return number >= 10000 ? QString::number(number) : QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0'));
}

QString GlobalSettingManager::findBalloonGroup(QSettings& global, const MESSAGE_INFO& message) {
    // Preferences are plain keys of "Global", so its child groups are the balloon entries; the
    // first matching one wins.
    const QStringList groups = global.childGroups();
    for (const QString& group : groups) {
        global.beginGroup(group);
        bool typeOk = false;
        const int type = global.value("Type").toInt(&typeOk);
        const QString version = global.value("Version").toString();
        const QString deviceId = global.value("DeviceId").toString();
        // Each group is left before any continue or return, so the caller's store stays on
        // "Global".
        global.endGroup();
        if (!typeOk || type != message.type || version != message.version)
            continue;
        // Type 0 matches on version alone; type 1 also needs the same device id; any other type
        // never matches.
        if (type == 0 || (type == 1 && deviceId == message.deviceId))
            return group;
    }
    return QString();
}

void GlobalSettingManager::addMessageForBalloon(const MESSAGE_INFO& message, bool showToday) {
    NativeSettings global(SettingsStore::Lumio, kGroupGlobal);
    // TextDate is the format getMessageForBalloon parses back.
    const QString now = MessageClock::now().toString(Qt::TextDate);
    const QString existing = findBalloonGroup(*global, message);
    // A known entry keeps its number and its type, version and device id; only the flag and time
    // change.
    if (!existing.isEmpty()) {
        global->beginGroup(existing);
        global->setValue("ShowPopupsMessageToday", showToday);
        global->setValue("ShowPopupsMessageTime", now);
        global->endGroup();
        // Synced like a new entry: "not again today" given just before a crash must hold after it.
        global->sync();
        return;
    }
    bool ok = false;
    // A missing, non-numeric or negative counter counts as 0, so the first entry is "00001".
    int last = global->value(kBalloonFinalIndex).toInt(&ok);
    if (!ok || last < 0)
        last = 0;
    const int number = last + 1;
    global->beginGroup(balloonGroupName(number));
    global->setValue("Type", message.type);
    global->setValue("Version", message.version);
    global->setValue("DeviceId", message.deviceId);
    global->setValue("ShowPopupsMessageToday", showToday);
    global->setValue("ShowPopupsMessageTime", now);
    global->endGroup();
    global->setValue(kBalloonFinalIndex, number);
    global->sync();
}

// Each child group is returned: one without a readable Type reads as type 0, a missing flag reads
// as shown, and an unparsable time gives an invalid QDateTime.
QList<MESSAGE_INFO> GlobalSettingManager::getMessageForBalloon() {
    NativeSettings global(SettingsStore::Lumio, kGroupGlobal);
    QList<MESSAGE_INFO> list;
    const QStringList groups = global->childGroups();
    for (const QString& group : groups) {
        global->beginGroup(group);
        MESSAGE_INFO info;
        info.type = global->value("Type").toInt();
        info.version = global->value("Version").toString();
        info.deviceId = global->value("DeviceId").toString();
        info.showPopupsMessageToday = toBool(global->value("ShowPopupsMessageToday"), true);
        info.showPopupsMessageTime =
            QDateTime::fromString(global->value("ShowPopupsMessageTime").toString(), Qt::TextDate);
        global->endGroup();
        list.append(info);
    }
    return list;
}

void GlobalSettingManager::removeMessageForBalloon(const MESSAGE_INFO& message) {
    NativeSettings global(SettingsStore::Lumio, kGroupGlobal);
    // Only the first matching group is removed; the counter is left as it is.
    const QString group = findBalloonGroup(*global, message);
    if (group.isEmpty())
        return;
    global->remove(group);
    global->sync();
}

bool GlobalSettingManager::exportSettingToFile(const QString& path) {
    NativeSettings root(SettingsStore::Lumio);
    // sync() first writes out pending changes, such as an unsynced ResourceMsgAllowTime, so they
    // are among the keys read below.
    root->sync();
    // The file is removed first so keys left over in an earlier export at this path are not merged
    // into the new one.
    QFile::remove(path);
    QSettings out(path, QSettings::IniFormat);
    const QStringList keys = root->allKeys();
    for (const QString& key : keys)
        out.setValue(key, root->value(key));
    out.sync();
    // The status is read only after sync(), since write errors appear when the file is written.
    if (out.status() != QSettings::NoError) {
        LOG(WARNING) << "exportSettingToFile fail, path = " << path;
        return false;
    }
    return true;
}
