/*
 * Keeps the notification list in memory and mirrors it into the native settings store, one child
 * group per message. The constructor runs reloadMessage, which reads the groups in numeric id
 * order, drops surplus and oversized ones, deletes every group and rewrites the survivors under
 * fresh ids. addMessage files new messages after taking their pop-up state from the global
 * settings' balloon entries. removeMessage and clearMessage delete from both the list and the
 * store. Each change holds m_mutex throughout, and its signals are emitted while the lock is held.
 */
#include "Manager/MessageManager.h"

#include "Util/MessageClock.h"

#include "Manager/GlobalSettingManager.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "platform/NativeSettings.h"

#include <QSettings>


#include <algorithm>
#include <mutex>

namespace {
const char* kGroupMessage = "Message";

// The message store: Velmira/Lumio, group "Message".
platform::NativeSettings messageStore() {
    return platform::NativeSettings(platform::SettingsStore::Lumio, QString::fromLatin1(kGroupMessage));
}

// The most messages read back: one per application version and one per camera's firmware version
// come nowhere near it. A store with more (a damaged or hostile file) keeps the newest.
constexpr qsizetype kMaxStoredMessages = 200;
// The longest text field of a stored message; a message with a longer one is dropped.
constexpr qsizetype kMaxMessageField = 1024;

// Stored groups in id order. Names are zero-padded, but ids from 100000 on are not, so plain name
// order would put 100000 before 99999; names that are not numbers keep their order at the end.
QStringList groupsInIdOrder(QStringList groups) {
    // A name that is a number sorts before one that is not. Two numbers compare by value and two
    // other names compare as strings. Example: "100000", "x", "00005" sort to "00005", "100000",
    // "x".
    std::stable_sort(groups.begin(), groups.end(), [](const QString& a, const QString& b) {
        bool okA = false, okB = false;
        const qlonglong na = a.toLongLong(&okA);
        const qlonglong nb = b.toLongLong(&okB);
        if (okA != okB)
            return okA; // numbers first
        if (okA)
            return na < nb;
        return a < b;
    });
    return groups;
}
} // namespace

MessageManager* MessageManager::singleton() {
    static std::once_flag once;
    static MessageManager* instance = nullptr;
    // call_once lets the first of several concurrent callers construct the manager while the
    // others wait, so only one instance is made and its reload runs once.
    std::call_once(once, [] { instance = new MessageManager(); });
    return instance;
}

MessageManager::MessageManager(QObject* parent) : QObject(parent) {
    // Registering both types lets them travel through queued signal connections.
    qRegisterMetaType<MESSAGE_INFO>();
    qRegisterMetaType<MESSAGE_INFO_ID>();
    reloadMessage();
}

MessageManager::~MessageManager() {
    // The lock waits for any add, remove or reload in progress on another thread to finish before
    // the final sync.
    std::lock_guard lock(m_mutex);
    messageStore()->sync();
}

QString MessageManager::groupName(int id) {
    // Example: id 42 gives "00042", 99999 gives "99999" and 123456 gives "123456".
    return id >= 100000 ? QString::number(id) : QStringLiteral("%1").arg(id, 5, 10, QLatin1Char('0'));
}

bool MessageManager::sameMessage(const MESSAGE_INFO& a, const MESSAGE_INFO& b) {
    if (a.type != b.type || a.version != b.version)
        return false;
    // Type 0 matches on version alone. Type 1 also needs the same deviceId. Any other type is
    // false, even when compared with itself.
    return a.type == 0 || (a.type == 1 && a.deviceId == b.deviceId);
}

void MessageManager::writeMessage(QSettings& message, const MESSAGE_INFO_ID& info) {
    message.beginGroup(groupName(info.id));
    message.setValue("Type", info.type);
    // Times are stored as Qt::TextDate text, the same format reloadMessage parses them back with.
    message.setValue("Time", info.time.toString(Qt::TextDate));
    message.setValue("Content", info.content);
    message.setValue("Version", info.version);
    message.setValue("DeviceId", info.deviceId);
    message.setValue("DeviceProductName", info.deviceProductName);
    message.setValue("ShowPopupsMessageToday", info.showPopupsMessageToday);
    message.setValue("ShowPopupsMessageTime", info.showPopupsMessageTime.toString(Qt::TextDate));
    message.endGroup();
}

void MessageManager::reloadMessage() {
    AutoLogger trace("MessageManager::reloadMessage");
    std::lock_guard lock(m_mutex);
    platform::NativeSettings settings = messageStore();
    const QStringList groups = groupsInIdOrder(settings->childGroups());
    // Example: 230 groups give skipped = 30, so reading starts at the 31st group and the 30 lowest
    // ids are never read.
    const qsizetype skipped = std::max<qsizetype>(0, groups.size() - kMaxStoredMessages);
    if (skipped > 0)
        LOG(WARNING) << "message store holds " << groups.size() << " messages, the newest " << kMaxStoredMessages
                     << " are kept";

    // Read everything first, then rewrite: a new name can never overwrite a group not yet read.
    QList<MESSAGE_INFO> stored;
    qsizetype oversized = 0;
    for (qsizetype i = skipped; i < groups.size(); ++i) {
        const QString& group = groups.at(i);
        settings->beginGroup(group);
        MESSAGE_INFO info;
        info.type = settings->value("Type").toInt();
        info.time = QDateTime::fromString(settings->value("Time").toString(), Qt::TextDate);
        info.content = settings->value("Content").toString();
        info.version = settings->value("Version").toString();
        info.deviceId = settings->value("DeviceId").toString();
        info.deviceProductName = settings->value("DeviceProductName").toString();
        // A missing key reads as false here, unlike the struct's default of true. A missing Type
        // reads 0, and missing text keys read empty.
        info.showPopupsMessageToday = settings->value("ShowPopupsMessageToday").toBool();
        info.showPopupsMessageTime =
            QDateTime::fromString(settings->value("ShowPopupsMessageTime").toString(), Qt::TextDate);
        settings->endGroup();
        // Sizes count QString code units. One overlong field discards the whole message; nothing
        // is truncated.
        const bool tooLong = info.content.size() > kMaxMessageField || info.version.size() > kMaxMessageField ||
                             info.deviceId.size() > kMaxMessageField ||
                             info.deviceProductName.size() > kMaxMessageField;
        if (tooLong)
            ++oversized;
        else
            stored.append(info);
    }
    if (oversized > 0)
        LOG(WARNING) << oversized << " stored messages with a field longer than " << kMaxMessageField
                     << " characters dropped";
    // Every group is removed, skipped and oversized ones included, so after the rewrite the store
    // holds only the kept messages.
    for (const QString& group : groups)
        settings->remove(group);

    m_listMessage.clear();
    for (const MESSAGE_INFO& info : stored) {
        // Ids continue from m_nNextId, which is never reset. A fresh manager numbers the stored
        // groups 0, 1, 2… in id order; a later reload keeps counting up from where the counter
        // stands.
        const MESSAGE_INFO_ID record(info, m_nNextId++);
        m_listMessage.append(record);
        writeMessage(*settings, record);
    }
    settings->sync();
    LOG(INFO) << "message count = " << m_listMessage.size();
}

void MessageManager::addMessage(MESSAGE_INFO info) {
    AutoLogger trace("MessageManager::addMessage");
    GlobalSettingManager* global = GlobalSettingManager::singleton();
    // The switch is checked before the lock, so a message dropped here uses up no id.
    if (!global->getMessageState())
        return;

    std::lock_guard lock(m_mutex);
    // The id is taken before the duplicate check, so even a message that is already listed
    // advances the counter.
    MESSAGE_INFO_ID record(info, m_nNextId++);

    // The pop-up state outlives the message in the balloon entries: take it from there.
    const QList<MESSAGE_INFO> balloons = global->getMessageForBalloon();
    // Each matching balloon entry is applied in turn, so the last match wins.
    for (const MESSAGE_INFO& balloon : balloons) {
        if (sameMessage(balloon, record)) {
            record.showPopupsMessageToday = balloon.showPopupsMessageToday;
            record.showPopupsMessageTime = balloon.showPopupsMessageTime;
        }
    }

    // A pop-up dismissed on an earlier day (or at an unreadable time) may show again today.
    if (!record.showPopupsMessageToday &&
        (!record.showPopupsMessageTime.isValid() || record.showPopupsMessageTime.date() < MessageClock::now().date())) {
        record.showPopupsMessageToday = true;
        record.showPopupsMessageTime = MessageClock::now();
        global->addMessageForBalloon(record, true);
    }

    // Duplicates are looked for only in the in-memory list. The false announcement still carries
    // the new id and pop-up state.
    for (const MESSAGE_INFO_ID& listed : std::as_const(m_listMessage)) {
        if (sameMessage(listed, record)) {
            LOG(INFO) << "message already listed, id = " << listed.id << ", version = " << record.version;
            emit messageAdd(record, false);
            return;
        }
    }

    m_listMessage.append(record);
    LOG(INFO) << "message added, id = " << record.id << ", type = " << record.type << ", version = " << record.version;
    emit messageAdd(record, true);

    // With this setting off the message is never stored, so it lasts only while the process runs.
    if (global->getMessageByAP()) {
        platform::NativeSettings settings = messageStore();
        writeMessage(*settings, record);
        settings->sync();
    }
    global->addMessageForBalloon(record, record.showPopupsMessageToday);
}

void MessageManager::removeMessage(int id) {
    AutoLogger trace("MessageManager::removeMessage");
    std::lock_guard lock(m_mutex);
    // Ids are unique, so at most one entry is erased.
    const auto found = std::find_if(m_listMessage.begin(), m_listMessage.end(),
                                    [id](const MESSAGE_INFO_ID& info) { return info.id == id; });
    if (found != m_listMessage.end()) {
        m_listMessage.erase(found);
        emit messageRemove(id);
    }
    // The group is removed even when the id was not listed.
    platform::NativeSettings settings = messageStore();
    settings->remove(groupName(id));
    settings->sync();
}

void MessageManager::clearMessage() {
    AutoLogger trace("MessageManager::clearMessage");
    std::lock_guard lock(m_mutex);
    m_listMessage.clear();
    emit messageClear();
    platform::NativeSettings settings = messageStore();
    // The names come from the store rather than from the list, so every group found there goes,
    // listed or not.
    const QStringList groups = settings->childGroups();
    for (const QString& group : groups)
        settings->remove(group);
    settings->sync();
}

QList<MESSAGE_INFO_ID> MessageManager::getMessageList() const {
    std::lock_guard lock(m_mutex);
    // Returns a copy taken under the lock, so callers can iterate it while other threads change
    // the list.
    return m_listMessage;
}
