// The notification message store on a fresh per-test profile: duplicates, persistence and start-up
// renumbering, pop-up state inherited from the balloon entries, and adds from two threads at once.

#include "Manager/GlobalSettingManager.h"
#include "Manager/MessageManager.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

// Builds an application-update message (type 0). It carries no device id, so under the duplicate
// rule tested below two of these with the same version count as one message.
MESSAGE_INFO appMessage(const QString& version) {
    MESSAGE_INFO info;
    info.type = 0;
    info.time = QDateTime::currentDateTime();
    info.content = QStringLiteral("LAB_NOTIFICATION_SW_VERSION_CAN_UP_TO_DATE");
    info.version = version;
    return info;
}

// Builds a firmware message (type 1). Its device id takes part in the duplicate check, so the same
// firmware version offered for two devices is stored twice.
MESSAGE_INFO firmwareMessage(const QString& version, const QString& deviceId, const QString& product = "HX402") {
    MESSAGE_INFO info;
    info.type = 1;
    info.time = QDateTime::currentDateTime();
    info.content = QStringLiteral("LAB_NOTIFICATION_NEW_VERSION");
    info.version = version;
    info.deviceId = deviceId;
    info.deviceProductName = product;
    return info;
}

// Opens the user-scope native settings store that both the message store and the global settings
// write to. Each call makes a new object, and the unique_ptr destroys it when the caller's scope
// ends.
std::unique_ptr<QSettings> rootSettings() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
}

// Lists the child groups under "Message". There is one group per stored message, named after its
// id by groupName, e.g. id 1 gives "00001".
QStringList storedGroups() {
    auto s = rootSettings();
    s->beginGroup("Message");
    return s->childGroups();
}

// Reads one key of one stored message as text, e.g. storedValue("00000", "Version").
QString storedValue(const QString& group, const QString& key) {
    auto s = rootSettings();
    return s->value("Message/" + group + "/" + key).toString();
}

// The balloon entry for a message, as the global store keeps it (nullopt-like: type -1 when none).
MESSAGE_INFO balloonFor(const MESSAGE_INFO& message) {
    // Type -1 marks "no entry". The messages built here use type 0 or 1, so a caller tells a hit
    // by comparing the type with the one it expects.
    MESSAGE_INFO found;
    found.type = -1;
    // Walks every balloon entry and keeps the last one that matches, using the same duplicate rule
    // the store uses.
    for (const MESSAGE_INFO& entry : GlobalSettingManager::singleton()->getMessageForBalloon())
        if (MessageManager::sameMessage(entry, message))
            found = entry;
    return found;
}

// Reduces a list to its ids so a test can compare the numbering directly, e.g. {0, 1, 2}.
QList<int> ids(const QList<MESSAGE_INFO_ID>& list) {
    QList<int> out;
    for (const MESSAGE_INFO_ID& info : list)
        out << info.id;
    return out;
}

} // namespace

class TestMessageManager : public QObject {
    Q_OBJECT
private slots:
    void init();

    void sameAppVersionTwiceIsStoredOnce();
    void firmwareForTwoDevicesIsKeptTwice();
    void duplicateRule_data();
    void duplicateRule();
    void withoutInAppNotificationsNothingIsStored();
    void withMessagesOffAddDoesNothing();
    void restartRenumbersStoredGroups();
    void oversizedStoreIsBoundedOnReading();
    void storedMessageRoundTrips();
    void popupDismissedYesterdayIsRearmed();
    void popupDismissedTodayStaysDismissed();
    void removeOfUnknownIdStillRemovesItsGroup();
    void clearRemovesEverything();
    void groupNames_data();
    void groupNames();
    void concurrentAddsFromTwoThreads();
};

// Wipes both the Message and the Global trees and syncs before each test, so no stored message or
// balloon entry carries over from the previous test. It then turns messages and in-app storage on,
// which every test relies on unless it switches one off itself.
void TestMessageManager::init() {
    auto s = rootSettings();
    s->remove("Message");
    s->remove("Global");
    s->sync();
    auto* global = GlobalSettingManager::singleton();
    global->setMessageState(true);
    global->setMessageByAP(true);
}

// The second add is a duplicate. The list and the stored groups keep one entry, yet messageAdd
// fires for both adds, with its second argument true for the new entry and false for the repeat.
void TestMessageManager::sameAppVersionTwiceIsStoredOnce() {
    MessageManager store;
    QSignalSpy added(&store, &MessageManager::messageAdd);
    store.addMessage(appMessage("1.1.0.0"));
    store.addMessage(appMessage("1.1.0.0"));
    QCOMPARE(store.getMessageList().size(), 1);
    QCOMPARE(storedGroups(), QStringList({"00000"}));
    QCOMPARE(added.size(), 2);
    QCOMPARE(added[0][1].toBool(), true);
    QCOMPARE(added[1][1].toBool(), false);
    // The second announcement still carries a fresh id: the counter moved on.
    QCOMPARE(added[1][0].value<MESSAGE_INFO_ID>().id, 1);
    // The repeat announcement still carries the message's own version.
    QCOMPARE(added[1][0].value<MESSAGE_INFO_ID>().version, QStringLiteral("1.1.0.0"));
}

// Three adds for two devices: the third repeats cam-a's message and is dropped. Groups 00000 and
// 00001 are left, in the order the messages were added.
void TestMessageManager::firmwareForTwoDevicesIsKeptTwice() {
    MessageManager store;
    store.addMessage(firmwareMessage("1.45.0.0", "cam-a"));
    store.addMessage(firmwareMessage("1.45.0.0", "cam-b"));
    store.addMessage(firmwareMessage("1.45.0.0", "cam-a"));
    const QList<MESSAGE_INFO_ID> list = store.getMessageList();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[0].deviceId, QStringLiteral("cam-a"));
    QCOMPARE(list[1].deviceId, QStringLiteral("cam-b"));
    QCOMPARE(storedGroups(), QStringList({"00000", "00001"}));
}

// Message A always has version "1.0". The rows check four things: application messages ignore the
// device, firmware messages need the same device, differing types never match, and type 2 never
// matches even an identical message.
void TestMessageManager::duplicateRule_data() {
    QTest::addColumn<int>("typeA");
    QTest::addColumn<QString>("deviceA");
    QTest::addColumn<int>("typeB");
    QTest::addColumn<QString>("deviceB");
    QTest::addColumn<QString>("versionB");
    QTest::addColumn<bool>("same");
    QTest::newRow("app: device ignored") << 0 << "x" << 0 << "y" << "1.0" << true;
    QTest::newRow("app: other version") << 0 << "" << 0 << "" << "2.0" << false;
    QTest::newRow("firmware: same device") << 1 << "x" << 1 << "x" << "1.0" << true;
    QTest::newRow("firmware: other device") << 1 << "x" << 1 << "y" << "1.0" << false;
    QTest::newRow("app vs firmware") << 0 << "x" << 1 << "x" << "1.0" << false;
    QTest::newRow("settings command never matches") << 2 << "" << 2 << "" << "1.0" << false;
}

void TestMessageManager::duplicateRule() {
    QFETCH(int, typeA);
    QFETCH(QString, deviceA);
    QFETCH(int, typeB);
    QFETCH(QString, deviceB);
    QFETCH(QString, versionB);
    QFETCH(bool, same);
    MESSAGE_INFO a;
    a.type = typeA;
    a.version = "1.0";
    a.deviceId = deviceA;
    MESSAGE_INFO b;
    b.type = typeB;
    b.version = versionB;
    b.deviceId = deviceB;
    // The rule is checked in both directions, so it must be symmetric.
    QCOMPARE(MessageManager::sameMessage(a, b), same);
    QCOMPARE(MessageManager::sameMessage(b, a), same);
}

// With in-app storage off the message lives only in memory. It is listed and announced as new,
// nothing lands in the Message tree, and a store opened afterwards on the same profile starts
// empty.
void TestMessageManager::withoutInAppNotificationsNothingIsStored() {
    GlobalSettingManager::singleton()->setMessageByAP(false);
    {
        MessageManager store;
        QSignalSpy added(&store, &MessageManager::messageAdd);
        store.addMessage(appMessage("1.1.0.0"));
        QCOMPARE(store.getMessageList().size(), 1);
        QCOMPARE(added.size(), 1);
        QCOMPARE(added[0][1].toBool(), true);
        QVERIFY(storedGroups().isEmpty());
        // The pop-up bookkeeping is kept all the same.
        QCOMPARE(balloonFor(appMessage("1.1.0.0")).type, 0);
    }
    // The restarted store has only the settings to load from, and they hold nothing.
    MessageManager restarted;
    QVERIFY(restarted.getMessageList().isEmpty());
}

// With messages off, addMessage leaves no trace: no list entry, no signal, no stored group and no
// balloon entry.
void TestMessageManager::withMessagesOffAddDoesNothing() {
    MessageManager store;
    QSignalSpy added(&store, &MessageManager::messageAdd);
    GlobalSettingManager::singleton()->setMessageState(false);
    store.addMessage(appMessage("1.1.0.0"));
    QVERIFY(store.getMessageList().isEmpty());
    QCOMPARE(added.size(), 0);
    QVERIFY(storedGroups().isEmpty());
    QVERIFY(GlobalSettingManager::singleton()->getMessageForBalloon().isEmpty());

    // Once messages are back on, the first real add gets id 0.
    GlobalSettingManager::singleton()->setMessageState(true);
    store.addMessage(appMessage("1.1.0.0"));
    QCOMPARE(ids(store.getMessageList()), QList<int>({0})); // the dropped call took no id
}

// Writes two groups straight into settings, with gaps in their numbering and out of order (00007,
// then 00003), without going through the store.
void TestMessageManager::restartRenumbersStoredGroups() {
    {
        auto s = rootSettings();
        s->beginGroup("Message");
        for (const auto& [group, version] : {std::pair{"00007", "2.0.0.0"}, std::pair{"00003", "1.0.0.0"}}) {
            s->beginGroup(group);
            s->setValue("Type", 0);
            s->setValue("Version", version);
            s->setValue("Content", "LAB_NOTIFICATION_SW_VERSION_CAN_UP_TO_DATE");
            s->endGroup();
        }
        s->endGroup();
        s->sync();
    }
    // On construction the store reloads the groups in ascending name order and renumbers them from
    // 0. It rewrites the settings to match, so 00003 becomes 00000 and 00007 becomes 00001.
    MessageManager store;
    const QList<MESSAGE_INFO_ID> list = store.getMessageList();
    QCOMPARE(ids(list), QList<int>({0, 1}));
    QCOMPARE(list[0].version, QStringLiteral("1.0.0.0"));
    QCOMPARE(list[1].version, QStringLiteral("2.0.0.0"));
    QCOMPARE(storedGroups(), QStringList({"00000", "00001"}));
    QCOMPARE(storedValue("00000", "Version"), QStringLiteral("1.0.0.0"));
    QCOMPARE(storedValue("00001", "Version"), QStringLiteral("2.0.0.0"));

    // The next message continues after the reloaded ones.
    store.addMessage(appMessage("3.0.0.0"));
    // The id counter resumes at 2, one past the reloaded messages.
    QCOMPARE(ids(store.getMessageList()), QList<int>({0, 1, 2}));
}

void TestMessageManager::oversizedStoreIsBoundedOnReading() {
    // A hand-made store far past anything Lumio writes: 5,000 messages, one of them with a 100 KB
    // product name.
    {
        auto s = rootSettings();
        s->beginGroup("Message");
        // The groups are named 00000 to 04999 by groupName(i). Each version "1.0.i" tags its
        // entry, so the test can tell which entries survived.
        for (int i = 0; i < 5000; ++i) {
            s->beginGroup(MessageManager::groupName(i));
            s->setValue("Type", 1);
            s->setValue("Version", QStringLiteral("1.0.%1").arg(i));
            s->setValue("Content", "LAB_NOTIFICATION_NEW_VERSION");
            s->setValue("DeviceId", QStringLiteral("cam-%1").arg(i));
            s->setValue("DeviceProductName",
                        i == 4990 ? QString(100 * 1024, QLatin1Char('x')) : QStringLiteral("HX402"));
            s->endGroup();
        }
        s->endGroup();
        s->sync();
    }
    // Loading keeps the newest 200 groups, ids 4800 to 4999. It also drops entry 4990 with its 100
    // KB product name, which leaves 199. The settings are trimmed to the same 199 groups.
    MessageManager store;
    const QList<MESSAGE_INFO_ID> list = store.getMessageList();
    // The newest 200 are kept, less the one with the oversized name.
    QCOMPARE(list.size(), 199);
    QCOMPARE(list.first().version, QStringLiteral("1.0.4800"));
    QCOMPARE(list.last().version, QStringLiteral("1.0.4999"));
    for (const MESSAGE_INFO_ID& info : list)
        QVERIFY(info.deviceId != QLatin1String("cam-4990"));
    QCOMPARE(storedGroups().size(), 199);
}

// The message is dated an hour back. It is stored through one store, which is then destroyed, and
// read back through a second one.
void TestMessageManager::storedMessageRoundTrips() {
    const QDateTime created = QDateTime::currentDateTime().addSecs(-3600);
    MESSAGE_INFO info = firmwareMessage("1.45.0.0", "cam-a", "HX402 Pro");
    info.time = created;
    {
        MessageManager store;
        store.addMessage(info);
    }
    // The time is written in Qt::TextDate form, which holds whole seconds only. The read-back
    // value is therefore compared with the same text round trip, not with created itself.
    QCOMPARE(storedValue("00000", "Time"), created.toString(Qt::TextDate));
    MessageManager restarted;
    const QList<MESSAGE_INFO_ID> list = restarted.getMessageList();
    QCOMPARE(list.size(), 1);
    const MESSAGE_INFO_ID& back = list.first();
    QCOMPARE(back.type, 1);
    QCOMPARE(back.time, QDateTime::fromString(created.toString(Qt::TextDate), Qt::TextDate));
    QCOMPARE(back.content, QStringLiteral("LAB_NOTIFICATION_NEW_VERSION"));
    QCOMPARE(back.version, QStringLiteral("1.45.0.0"));
    QCOMPARE(back.deviceId, QStringLiteral("cam-a"));
    QCOMPARE(back.deviceProductName, QStringLiteral("HX402 Pro"));
    // A message with no earlier dismissal comes back set to pop up today.
    QCOMPARE(back.showPopupsMessageToday, true);
}

void TestMessageManager::popupDismissedYesterdayIsRearmed() {
    const MESSAGE_INFO message = firmwareMessage("1.45.0.0", "cam-a");
    // Records the message as dismissed. The block below then moves the stored dismissal time under
    // Global/00001 back by one day.
    GlobalSettingManager::singleton()->addMessageForBalloon(message, false);
    {
        // Move the dismissal to yesterday, as if it had been written then.
        auto s = rootSettings();
        s->setValue("Global/00001/ShowPopupsMessageTime",
                    QDateTime::currentDateTime().addDays(-1).toString(Qt::TextDate));
        s->sync();
    }
    // The dismissal is from an earlier day, so adding the message rearms it. The record, the
    // announced copy and the balloon entry all show the pop-up again, and no second balloon entry
    // appears.
    MessageManager store;
    QSignalSpy added(&store, &MessageManager::messageAdd);
    // One second of slack, so a clock tick between here and the add cannot fail the >= check on
    // the new pop-up time.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    store.addMessage(message);
    const MESSAGE_INFO_ID record = store.getMessageList().first();
    QCOMPARE(record.showPopupsMessageToday, true);
    QVERIFY(record.showPopupsMessageTime >= before);
    QCOMPARE(added.first()[0].value<MESSAGE_INFO_ID>().showPopupsMessageToday, true);
    QCOMPARE(balloonFor(message).showPopupsMessageToday, true);
    QCOMPARE(GlobalSettingManager::singleton()->getMessageForBalloon().size(), 1);
}

// A dismissal made today holds: the new record, its stored ShowPopupsMessageToday value (text
// "false") and the balloon entry all stay off.
void TestMessageManager::popupDismissedTodayStaysDismissed() {
    const MESSAGE_INFO message = appMessage("1.1.0.0");
    GlobalSettingManager::singleton()->addMessageForBalloon(message, false);
    MessageManager store;
    store.addMessage(message);
    QCOMPARE(store.getMessageList().first().showPopupsMessageToday, false);
    QCOMPARE(storedValue("00000", "ShowPopupsMessageToday"), QStringLiteral("false"));
    QCOMPARE(balloonFor(message).showPopupsMessageToday, false);
}

void TestMessageManager::removeOfUnknownIdStillRemovesItsGroup() {
    {
        auto s = rootSettings();
        s->setValue("Message/00042/Version", "9.9.9.9");
        s->sync();
    }
    // Because 00042 is planted before the store exists, the store renumbers it to 00000, and the
    // add that follows takes id 1.
    MessageManager store; // renumbers 00042 to 00000
    store.addMessage(appMessage("1.1.0.0"));
    {
        auto s = rootSettings();
        // A stray group 00009 is written after construction, so the store has no id 9 in memory.
        s->setValue("Message/00009/Version", "stray");
        s->sync();
    }
    QSignalSpy removed(&store, &MessageManager::messageRemove);
    // Removing the unknown id 9 emits no messageRemove, yet it still deletes group 00009 from the
    // settings, leaving 00000 and 00001.
    store.removeMessage(9);
    QCOMPARE(removed.size(), 0);
    QCOMPARE(storedGroups(), QStringList({"00000", "00001"}));

    // Removing a known id emits messageRemove with that id and drops both the list entry and its
    // group.
    store.removeMessage(0);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.first()[0].toInt(), 0);
    QCOMPARE(ids(store.getMessageList()), QList<int>({1}));
    QCOMPARE(storedGroups(), QStringList({"00001"}));
}

void TestMessageManager::clearRemovesEverything() {
    MessageManager store;
    store.addMessage(appMessage("1.1.0.0"));
    store.addMessage(firmwareMessage("1.45.0.0", "cam-a"));
    QSignalSpy cleared(&store, &MessageManager::messageClear);
    // Clearing emits messageClear once and empties both the in-memory list and the Message tree.
    store.clearMessage();
    QCOMPARE(cleared.size(), 1);
    QVERIFY(store.getMessageList().isEmpty());
    QVERIFY(storedGroups().isEmpty());
    // Ids are not reused while the process runs.
    store.addMessage(appMessage("1.1.0.0"));
    // The two adds before the clear took ids 0 and 1, so the next id is 2.
    QCOMPARE(ids(store.getMessageList()), QList<int>({2}));
}

void TestMessageManager::groupNames_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    // Ids are zero-padded to five digits. Wider ids are written in full, e.g. 100000 gives
    // "100000".
    QTest::newRow("0") << 0 << "00000";
    QTest::newRow("42") << 42 << "00042";
    QTest::newRow("12345") << 12345 << "12345";
    QTest::newRow("99999") << 99999 << "99999";
    QTest::newRow("100000") << 100000 << "100000";
}

void TestMessageManager::groupNames() {
    QFETCH(int, id);
    QFETCH(QString, name);
    QCOMPARE(MessageManager::groupName(id), name);
}

// Two threads add to one store at the same time. Between them they file 2 × 40 firmware messages,
// each with its own version and device, plus 80 adds of one application message, of which only the
// first is new.
void TestMessageManager::concurrentAddsFromTwoThreads() {
    MessageManager store;
    QSignalSpy added(&store, &MessageManager::messageAdd);
    constexpr int kEach = 40;
    // Each thread files its own firmware messages plus the same application message every time.
    auto work = [&store](const QString& device) {
        for (int i = 0; i < kEach; ++i) {
            store.addMessage(firmwareMessage(QStringLiteral("1.%1.0.0").arg(i), device));
            store.addMessage(appMessage("1.1.0.0"));
        }
    };
    std::unique_ptr<QThread> first(QThread::create(work, QStringLiteral("cam-a")));
    std::unique_ptr<QThread> second(QThread::create(work, QStringLiteral("cam-b")));
    first->start();
    second->start();
    QVERIFY(first->wait(60000));
    QVERIFY(second->wait(60000));

    const QList<MESSAGE_INFO_ID> list = store.getMessageList();
    // 80 firmware messages plus the single application message make 81 entries.
    QCOMPARE(list.size(), 2 * kEach + 1);
    QSet<int> unique;
    int appMessages = 0;
    for (const MESSAGE_INFO_ID& info : list) {
        unique.insert(info.id);
        appMessages += info.type == 0 ? 1 : 0;
    }
    // Every listed message has its own id, so no two concurrent adds took the same id.
    QCOMPARE(unique.size(), list.size());
    QCOMPARE(appMessages, 1);
    // Every add is announced, duplicates included: 4 × 40 = 160 signals. Exactly the 81 new
    // entries carry true.
    QCOMPARE(added.size(), 4 * kEach);
    int shown = 0;
    for (const QList<QVariant>& signal : added)
        shown += signal[1].toBool() ? 1 : 0;
    QCOMPARE(shown, list.size());
    // Each listed message has its own stored group.
    QCOMPARE(storedGroups().size(), list.size());
    // Announcements arrive in id order.
    for (int i = 1; i < added.size(); ++i)
        QVERIFY(added[i][0].value<MESSAGE_INFO_ID>().id > added[i - 1][0].value<MESSAGE_INFO_ID>().id);
}

QTEST_GUILESS_MAIN(TestMessageManager)
#include "tst_messagemanager.moc"
