#include "Manager/MessageManager.h"

#include "Util/MessageClock.h"

#include "Manager/GlobalSettingManager.h"
#include "Util/Log.h"
#include "Util/LogManager.h"


#include <algorithm>
#include <mutex>

namespace {
const char* kGroupMessage = "Message";

// Stored groups in id order. Names are zero-padded, but ids from 100000 on are not, so plain name
// order would put 100000 before 99999; names that are not numbers keep their order at the end.
QStringList groupsInIdOrder(QStringList groups) {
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
    std::call_once(once, [] { instance = new MessageManager(); });
    return instance;
}

MessageManager::MessageManager(QObject* parent)
    : QObject(parent),
      m_pSettings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Velmira"),
                                              QStringLiteral("Lumio"))) {
    qRegisterMetaType<MESSAGE_INFO>();
    qRegisterMetaType<MESSAGE_INFO_ID>();
    m_pSettings->beginGroup(kGroupMessage);
    reloadMessage();
}

MessageManager::~MessageManager() {
    std::lock_guard lock(m_mutex);
    m_pSettings->sync();
}

QString MessageManager::groupName(int id) {
    return id >= 100000 ? QString::number(id) : QStringLiteral("%1").arg(id, 5, 10, QLatin1Char('0'));
}

bool MessageManager::sameMessage(const MESSAGE_INFO& a, const MESSAGE_INFO& b) {
    if (a.type != b.type || a.version != b.version)
        return false;
    return a.type == 0 || (a.type == 1 && a.deviceId == b.deviceId);
}

void MessageManager::writeMessage(const MESSAGE_INFO_ID& info) {
    m_pSettings->beginGroup(groupName(info.id));
    m_pSettings->setValue("Type", info.type);
    m_pSettings->setValue("Time", info.time.toString(Qt::TextDate));
    m_pSettings->setValue("Content", info.content);
    m_pSettings->setValue("Version", info.version);
    m_pSettings->setValue("DeviceId", info.deviceId);
    m_pSettings->setValue("DeviceProductName", info.deviceProductName);
    m_pSettings->setValue("ShowPopupsMessageToday", info.showPopupsMessageToday);
    m_pSettings->setValue("ShowPopupsMessageTime", info.showPopupsMessageTime.toString(Qt::TextDate));
    m_pSettings->endGroup();
}

void MessageManager::reloadMessage() {
    AutoLogger trace("MessageManager::reloadMessage");
    std::lock_guard lock(m_mutex);
    const QStringList groups = groupsInIdOrder(m_pSettings->childGroups());

    // Read everything first, then rewrite: a new name can never overwrite a group not yet read.
    QList<MESSAGE_INFO> stored;
    for (const QString& group : groups) {
        m_pSettings->beginGroup(group);
        MESSAGE_INFO info;
        info.type = m_pSettings->value("Type").toInt();
        info.time = QDateTime::fromString(m_pSettings->value("Time").toString(), Qt::TextDate);
        info.content = m_pSettings->value("Content").toString();
        info.version = m_pSettings->value("Version").toString();
        info.deviceId = m_pSettings->value("DeviceId").toString();
        info.deviceProductName = m_pSettings->value("DeviceProductName").toString();
        info.showPopupsMessageToday = m_pSettings->value("ShowPopupsMessageToday").toBool();
        info.showPopupsMessageTime =
            QDateTime::fromString(m_pSettings->value("ShowPopupsMessageTime").toString(), Qt::TextDate);
        m_pSettings->endGroup();
        stored.append(info);
    }
    for (const QString& group : groups)
        m_pSettings->remove(group);

    m_listMessage.clear();
    for (const MESSAGE_INFO& info : stored) {
        const MESSAGE_INFO_ID record(info, m_nNextId++);
        m_listMessage.append(record);
        writeMessage(record);
    }
    m_pSettings->sync();
    LOG(INFO) << "message count = " << m_listMessage.size();
}

void MessageManager::addMessage(MESSAGE_INFO info) {
    AutoLogger trace("MessageManager::addMessage");
    GlobalSettingManager* global = GlobalSettingManager::singleton();
    if (!global->getMessageState())
        return;

    std::lock_guard lock(m_mutex);
    MESSAGE_INFO_ID record(info, m_nNextId++);

    // The pop-up state outlives the message in the balloon entries: take it from there.
    const QList<MESSAGE_INFO> balloons = global->getMessageForBalloon();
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

    if (global->getMessageByAP()) {
        writeMessage(record);
        m_pSettings->sync();
    }
    global->addMessageForBalloon(record, record.showPopupsMessageToday);
}

void MessageManager::removeMessage(int id) {
    AutoLogger trace("MessageManager::removeMessage");
    std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_listMessage.begin(), m_listMessage.end(),
                                    [id](const MESSAGE_INFO_ID& info) { return info.id == id; });
    if (found != m_listMessage.end()) {
        m_listMessage.erase(found);
        emit messageRemove(id);
    }
    m_pSettings->remove(groupName(id));
    m_pSettings->sync();
}

void MessageManager::clearMessage() {
    AutoLogger trace("MessageManager::clearMessage");
    std::lock_guard lock(m_mutex);
    m_listMessage.clear();
    emit messageClear();
    const QStringList groups = m_pSettings->childGroups();
    for (const QString& group : groups)
        m_pSettings->remove(group);
    m_pSettings->sync();
}

QList<MESSAGE_INFO_ID> MessageManager::getMessageList() const {
    std::lock_guard lock(m_mutex);
    return m_listMessage;
}
