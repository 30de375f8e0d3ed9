// Where Lumio cannot place its pop-up cards (Wayland), reminders and gesture notices go to the
// desktop's notification service: the card's title and text, the application's icon, its buttons
// as actions, a gesture notice replacing the one before, the "not today" rule, and an action
// carried out as the card's button would. A fake service on a private session bus answers.

#include "Manager/GlobalSettingManager.h"
#include "PrivateBus.h"
#include "Util/LumioTranslator.h"
#include "Util/MessageClock.h"
#include "dialog/DialogBalloonMsg.h"
#include "dialog/DialogMessageControl.h"
#include "platform/DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

namespace {

struct NotifyCall {
    QString appName;
    quint32 replacesId = 0;
    QString icon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int timeout = 0;
    quint32 id = 0;
};

// Plays org.freedesktop.Notifications on its own connection to the private bus.
class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QList<NotifyCall> calls;
    QList<quint32> closed;

public Q_SLOTS:
    quint32 Notify(const QString& appName, quint32 replacesId, const QString& icon, const QString& summary,
                   const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout)
    {
        const quint32 id = replacesId ? replacesId : ++m_lastId;
        calls.append({appName, replacesId, icon, summary, body, actions, hints, timeout, id});
        return id;
    }
    void CloseNotification(quint32 id) { closed.append(id); }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }

private:
    quint32 m_lastId = 0;
};

MESSAGE_INFO_ID firmwareMessage(int id, const QString& version, const QString& product)
{
    MESSAGE_INFO info;
    info.type = 1;
    info.time = QDateTime(QDate(2024, 5, 20), QTime(9, 0));
    info.content = QStringLiteral("LAB_NOTIFICATION_NEW_VERSION");
    info.version = version;
    info.deviceId = QStringLiteral("demo-hx402");
    info.deviceProductName = product;
    return MESSAGE_INFO_ID(info, id);
}

// What the pop-up bookkeeping says of the message: reminded again today or not.
bool remindedToday(const MESSAGE_INFO& message)
{
    for (const MESSAGE_INFO& entry : GlobalSettingManager::singleton()->getMessageForBalloon())
        if (entry.type == message.type && entry.deviceId == message.deviceId && entry.version == message.version)
            return entry.showPopupsMessageToday;
    return true;
}

} // namespace

class TestDesktopNotify : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The private bus is this process's session bus, set before anything in it connects.
        QString error;
        m_address = m_bus.start(&error);
        QVERIFY2(!m_address.isEmpty(), qPrintable(error));
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
        QVERIFY(m_translator.load(QStringLiteral(":/en_US.qm")));
        QCoreApplication::installTranslator(&m_translator);
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Lumio"));
        DesktopNotifications::setRouteForTesting(DesktopNotifications::Route::Desktop);
        GlobalSettingManager::singleton()->setMessageByPopup(true);
        GlobalSettingManager::singleton()->setAutoUpdate(false);
    }

    void init()
    {
        MessageClock::setNow({});
        GlobalSettingManager::singleton()->setResourceMsgAllowTime(0);
        m_service = std::make_unique<FakeNotificationService>();
        m_serviceBus = QDBusConnection::connectToBus(m_address, QStringLiteral("fake-notifications"));
        QVERIFY(m_serviceBus.isConnected());
        QVERIFY(m_serviceBus.registerObject(QString::fromLatin1(DesktopNotifications::kPath), m_service.get(),
                                            QDBusConnection::ExportAllSlots));
        QVERIFY(m_serviceBus.registerService(QString::fromLatin1(DesktopNotifications::kService)));
        m_stack = std::make_unique<DialogMessageControl>(nullptr, DialogMessageControl::Source::Owner);
    }

    void cleanup()
    {
        m_stack.reset();
        m_serviceBus.unregisterService(QString::fromLatin1(DesktopNotifications::kService));
        m_serviceBus.unregisterObject(QString::fromLatin1(DesktopNotifications::kPath));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-notifications"));
        m_service.reset();
    }

    // A reminder becomes a notification with the card's title, text, icon and buttons; no card
    // is placed. Text from elsewhere (the camera's name) cannot add markup.
    void reminderGoesToTheDesktop()
    {
        m_stack->receiveMessageAdd(firmwareMessage(7, QStringLiteral("1.45.0.0"), QStringLiteral("HX<b>402</b>")), true);
        QTRY_COMPARE(m_service->calls.size(), 1);
        const NotifyCall call = m_service->calls.first();
        QCOMPARE(call.appName, QStringLiteral("Lumio"));
        QCOMPARE(call.summary, QStringLiteral("Lumio"));
        QCOMPARE(call.icon, QStringLiteral("com.velmira.Lumio"));
        QCOMPARE(call.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("com.velmira.Lumio"));
        QVERIFY2(call.body.contains(QStringLiteral("1.45.0.0")), qPrintable(call.body));
        QVERIFY2(call.body.contains(QStringLiteral("HX&lt;b&gt;402&lt;/b&gt;")), qPrintable(call.body));
        QCOMPARE(call.actions, (QStringList{"install", "Install", "ignore", "Ignore", "not-today", "Don't show again today"}));
        QCOMPARE(call.replacesId, 0u);
        QCOMPARE(call.timeout, DialogBalloonMsg::kCloseAfterMs);
        QVERIFY(m_stack->cards().isEmpty());
        QVERIFY(m_stack->isHidden());
    }

    // The service's actions do what the card's buttons do; a signal from a client of the bus that
    // is not the service is ignored.
    void actionsCarriedOut_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("fromService");
        QTest::addColumn<bool>("installs");
        QTest::addColumn<bool>("remindsToday");
        QTest::newRow("install") << "install" << true << true << true;
        QTest::newRow("ignore") << "ignore" << true << false << true;
        QTest::newRow("not today") << "not-today" << true << false << false;
        QTest::newRow("install claimed by an impostor") << "install" << false << false << true;
    }
    void actionsCarriedOut()
    {
        QFETCH(QString, action);
        QFETCH(bool, fromService);
        QFETCH(bool, installs);
        QFETCH(bool, remindsToday);
        QSignalSpy carriedOut(m_stack.get(), &DialogMessageControl::implementNotification);
        const MESSAGE_INFO_ID message = firmwareMessage(11, QStringLiteral("1.46.0.0"), QStringLiteral("HX402"));
        GlobalSettingManager::singleton()->addMessageForBalloon(message, true);
        m_stack->receiveMessageAdd(message, true);
        QTRY_COMPARE(m_service->calls.size(), 1);
        const quint32 id = m_service->calls.first().id;

        QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(DesktopNotifications::kPath),
                                                         QString::fromLatin1(DesktopNotifications::kInterface),
                                                         QStringLiteral("ActionInvoked"));
        signal << id << action;
        QDBusConnection sender = fromService ? m_serviceBus
                                             : QDBusConnection::connectToBus(m_address, QStringLiteral("impostor"));
        QVERIFY(sender.send(signal));
        // A round trip through the service's connection: whatever it sent before has arrived.
        QTRY_VERIFY_WITH_TIMEOUT(installs ? carriedOut.size() == 1 : (QTest::qWait(300), true), 3000);
        QCOMPARE(carriedOut.size(), installs ? 1 : 0);
        if (installs) {
            const auto info = carriedOut.first().first().value<MESSAGE_INFO_ID>();
            QCOMPARE(info.id, 11);
            QCOMPARE(info.version, QStringLiteral("1.46.0.0"));
            QCOMPARE(carriedOut.first().at(1).toBool(), false);
        }
        if (fromService)
            QTRY_COMPARE(m_service->closed, QList<quint32>{id});
        else
            QDBusConnection::disconnectFromBus(QStringLiteral("impostor"));
        QCOMPARE(remindedToday(message), remindsToday);
    }

    // One gesture notice at a time: the next takes the place of the one before, also when it
    // comes before the service has answered with the first one's id (only the newest then follows).
    void gestureReplacesThePrevious()
    {
        m_stack->receiveAutoFramingMessageAdd(false);
        m_stack->receiveAutoFramingMessageAdd(false);
        m_stack->receiveAutoFramingMessageAdd(true);
        QTRY_COMPARE(m_service->calls.size(), 2);
        QTest::qWait(200);
        QCOMPARE(m_service->calls.size(), 2);
        const NotifyCall first = m_service->calls.at(0);
        const NotifyCall second = m_service->calls.at(1);
        QCOMPARE(first.body, QStringLiteral("Gesture detected, turning off AI Framing."));
        QCOMPARE(first.replacesId, 0u);
        QVERIFY(first.actions.isEmpty());
        QCOMPARE(second.body, QStringLiteral("Gesture detected, turning on AI Framing."));
        QCOMPARE(second.replacesId, first.id);
        QVERIFY(m_stack->cards().isEmpty());
    }

    // "Don't show again today" followed by "Install" holds every pop-up back until tomorrow, on
    // the desktop as with cards.
    void heldBackUntilTomorrow()
    {
        MessageClock::setNow([] { return QDateTime(QDate(2024, 6, 1), QTime(15, 0)); });
        GlobalSettingManager::singleton()->setResourceMsgAllowTime(
            MessageClock::startOfNextDayMs(MessageClock::now()));
        m_stack->receiveMessageAdd(firmwareMessage(12, QStringLiteral("1.47.0.0"), QStringLiteral("HX402")), true);
        m_stack->receiveAutoFramingMessageAdd(true);
        QTest::qWait(300);
        QVERIFY(m_service->calls.isEmpty());
        MessageClock::setNow([] { return QDateTime(QDate(2024, 6, 2), QTime(8, 0)); });
        m_stack->receiveAutoFramingMessageAdd(true);
        QTRY_COMPARE(m_service->calls.size(), 1);
    }

    // Without a notification service the user still sees the card.
    void noServiceShowsTheCard()
    {
        m_serviceBus.unregisterService(QString::fromLatin1(DesktopNotifications::kService));
        m_stack->receiveMessageAdd(firmwareMessage(13, QStringLiteral("1.48.0.0"), QStringLiteral("HX402")), true);
        QTRY_COMPARE(m_stack->cards().size(), 1);
        QVERIFY(m_stack->isVisible());
        m_stack->receiveAutoFramingMessageAdd(false);
        QTRY_COMPARE(m_stack->cards().size(), 2);
        QCOMPARE(m_stack->cards().first()->mode(), int(DialogBalloonMsg::ModeAutoFraming));
    }

private:
    PrivateBus m_bus;
    QString m_address;
    LumioTranslator m_translator;
    QDBusConnection m_serviceBus{QString()};
    std::unique_ptr<FakeNotificationService> m_service;
    std::unique_ptr<DialogMessageControl> m_stack;
};

QTEST_MAIN(TestDesktopNotify)
#include "tst_desktopnotify.moc"
