// The tray icon controller and the camera privacy check: the desktop's camera switch and the two
// consent roots in their order, the privacy prompt whose "Settings" button opens what blocks the
// camera and which closes itself once access is granted, cancelling it, the watcher's prompt stop,
// restoring a minimised window, and the unread badge on the tray icon.

#include "Manager/DeviceManager.h"
#include "Manager/GlobalSettingManager.h"
#include "Manager/GraphManager.h"
#include "Manager/MessageManager.h"
#include "UiController/TrayIconController.h"
#include "Util/Privacychecker.h"
#include "dialog/DialogBalloonMsg.h"
#include "dialog/DialogMessageControl.h"
#include "dialog/MessageDialog.h"
#include "mainwindow.h"
#include "platform/CameraConsent.h"

#include "RigFixture.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// A consent root's file: absent (null), or holding exactly this text.
void writeRoot(const QString& path, const QString& content) {
    QFile::remove(path);
    if (content.isNull())
        return;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content.toUtf8());
}

QString valueFile(const QString& value) {
    return QStringLiteral("# camera consent\n[webcam]\nValue=") + value + QStringLiteral("\n");
}

// The desktop's camera switch as the consent layer reads it: "true" (camera off), "false", "none".
void setDesktopSwitch(const QString& value) { qputenv("LUMIO_CAMERA_CONSENT_DESKTOP", value.toUtf8()); }

// Folders handed to the desktop to open, instead of a file manager.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

} // namespace

class TestTray : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void iconAndPopupsMadeLater();
    void consent_data();
    void consent();
    void defaultConsentPaths();
    void trayIconFollowsUnreadCount();
    void privacyPrompt_data();
    void privacyPrompt();
    void cancelledPromptKeepsWindowHidden();
    void watcherStopsPromptly();
    void doubleClickRestoresMinimisedWindow();

private:
    // What the privacy settings opened since the last call: "panel camera" for the desktop's
    // camera panel (with its arguments), else the folders, one per line.
    QString takeOpened();

    QTemporaryDir m_dir;
    QString m_machine;
    QString m_user;
    QString m_panelLog;
    UrlCatcher m_urls;
};

void TestTray::initTestCase() {
    QVERIFY(m_dir.isValid());
    qRegisterMetaType<MessageDialog*>();
    m_machine = m_dir.filePath("machine-consent");
    m_user = m_dir.filePath("user-consent");
    qputenv("LUMIO_CAMERA_CONSENT_MACHINE", m_machine.toUtf8());
    qputenv("LUMIO_CAMERA_CONSENT_USER", m_user.toUtf8());

    // A stand-in for the desktop's settings program, found first on PATH, notes how it was asked.
    QVERIFY(QDir().mkpath(m_dir.filePath("bin")));
    m_panelLog = m_dir.filePath("panel-opened");
    QFile panel(m_dir.filePath("bin/gnome-control-center"));
    QVERIFY(panel.open(QIODevice::WriteOnly));
    panel.write("#!/bin/sh\necho \"panel $*\" >> \"$(dirname \"$0\")/../panel-opened\"\n");
    panel.close();
    QVERIFY(panel.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("PATH", m_dir.filePath("bin").toUtf8() + ':' + qgetenv("PATH"));
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_urls, "open");

    RigFixture::use(qEnvironmentVariable("LUMIO_BIN_DIR") + "/demo-rig.json", "tray");
    QVERIFY(GraphManager::singleton()->isSdkInitialized());
    // As start-up does when it opens the window: the icon and the pop-up stack come later (the
    // first test makes them; the others find them made).
    TrayIconController::setTrayIconLater(true);
    QVERIFY(TrayIconController::singleton());
}

// What reaches the controller before its icon and pop-up stack exist is not lost: the unread
// count (the bell's first) picks the icon's first picture, and a message filed meanwhile pops up
// once the stack is made, exactly once.
void TestTray::iconAndPopupsMadeLater() {
    TrayIconController* tray = TrayIconController::singleton();
    QVERIFY(!tray->trayIcon());
    QVERIFY(!tray->messageControl());
    GlobalSettingManager::singleton()->setMessageState(true);
    GlobalSettingManager::singleton()->setMessageByPopup(true);
    GlobalSettingManager::singleton()->setAutoUpdate(false);
    MessageManager::singleton()->clearMessage();

    tray->changeAmount(2);
    MESSAGE_INFO info;
    info.type = 1;
    info.time = QDateTime::currentDateTime();
    info.content = QStringLiteral("LAB_NOTIFICATION_NEW_VERSION");
    info.version = QStringLiteral("1.45.0.0");
    info.deviceId = QStringLiteral("demo-hx402");
    info.deviceProductName = QStringLiteral("Velmira Video Bar HX402");
    info.showPopupsMessageToday = true;
    MessageManager::singleton()->addMessage(info);
    QTest::qWait(50); // the store's queued announcement arrives while there is no stack

    tray->showTrayIcon();
    QVERIFY(tray->trayIcon() && tray->trayIcon()->isVisible());
    QCOMPARE(tray->currentIconPath(), QString::fromLatin1(TrayIconController::kIconNewInfo));
    DialogMessageControl* stack = tray->messageControl();
    QVERIFY(stack);
    QCOMPARE(stack->cards().size(), 1);
    QCOMPARE(stack->cards().first()->info().version, QStringLiteral("1.45.0.0"));

    // Later messages reach the made stack directly, once each.
    info.deviceId = QStringLiteral("demo-standard");
    info.version = QStringLiteral("1.44.0.0");
    MessageManager::singleton()->addMessage(info);
    QTRY_COMPARE(stack->cards().size(), 2);
    QTest::qWait(50);
    QCOMPARE(stack->cards().size(), 2);

    for (DialogBalloonMsg* card : stack->cards())
        stack->receiveNotificationEvent(card, {});
    MessageManager::singleton()->clearMessage();
    tray->changeAmount(0);
}

QString TestTray::takeOpened() {
    QStringList opened;
    QFile log(m_panelLog);
    if (log.open(QIODevice::ReadOnly))
        opened << QString::fromUtf8(log.readAll()).trimmed();
    log.remove();
    for (const QUrl& url : std::as_const(m_urls.urls))
        opened << url.toLocalFile();
    m_urls.urls.clear();
    return opened.join(QLatin1Char('\n'));
}

void TestTray::init() {
    writeRoot(m_machine, QString());
    writeRoot(m_user, QString());
    setDesktopSwitch("none");
    takeOpened();
    if (MainWindow* window = MainWindow::instance())
        window->hide();
}

void TestTray::cleanupTestCase() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    GraphManager::destroy();
}

void TestTray::consent_data() {
    QTest::addColumn<QString>("desktop"); // the desktop's camera switch: true (off), false, none
    QTest::addColumn<QString>("machine"); // null: no file
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<int>("deniedBy"); // platform::ConsentRoot when denied

    const int desktop = int(platform::ConsentRoot::Desktop);
    const int machine = int(platform::ConsentRoot::Machine);
    const int user = int(platform::ConsentRoot::User);
    QTest::newRow("machine Allow, user Deny") << "none" << valueFile("Allow") << valueFile("Deny") << false << user;
    QTest::newRow("machine missing, user Deny") << "none" << QString() << valueFile("Deny") << false << user;
    QTest::newRow("lower-case deny") << "none" << valueFile("Allow") << valueFile("deny") << true << -1;
    QTest::newRow("both missing") << "none" << QString() << QString() << true << -1;
    QTest::newRow("machine Deny, user missing") << "none" << valueFile("Deny") << QString() << false << machine;
    QTest::newRow("both Allow") << "none" << valueFile("Allow") << valueFile("Allow") << true << -1;
    // A machine file without a readable value does not decide: the user's own file still does.
    QTest::newRow("machine without value, user Deny")
        << "none" << QStringLiteral("[webcam]\n") << valueFile("Deny") << false << user;
    QTest::newRow("machine value too long, user Deny")
        << "none" << valueFile(QString(300, QLatin1Char('A'))) << valueFile("Deny") << false << user;
    QTest::newRow("machine missing, user without value") << "none" << QString() << QStringLiteral("[webcam]\n") << true << -1;
    QTest::newRow("blanks around the line, user Deny")
        << "none" << valueFile("Allow") << QStringLiteral("  Value = Deny  \r\n") << false << user;
    QTest::newRow("empty value, user Deny") << "none" << valueFile(QString("")) << valueFile("Deny") << false << user;
    QTest::newRow("other key named like Value") << "none" << valueFile("Allow") << QStringLiteral("Values=Deny\n") << true << -1;

    // The desktop's switch comes first: it blocks even where no file denies.
    QTest::newRow("desktop off, no files") << "true" << QString() << QString() << false << desktop;
    QTest::newRow("desktop off, both Allow") << "true" << valueFile("Allow") << valueFile("Allow") << false << desktop;
    QTest::newRow("desktop off, machine Deny") << "true" << valueFile("Deny") << QString() << false << desktop;
    // A switch that is on leaves the decision to the files, in their usual order.
    QTest::newRow("desktop on, no files") << "false" << QString() << QString() << true << -1;
    QTest::newRow("desktop on, user Deny") << "false" << valueFile("Allow") << valueFile("Deny") << false << user;
    QTest::newRow("desktop on, machine missing, user Deny") << "false" << QString() << valueFile("Deny") << false << user;
    // An unknown seam value counts as no switch.
    QTest::newRow("desktop value unknown") << "off" << valueFile("Allow") << valueFile("Allow") << true << -1;
}

void TestTray::consent() {
    QFETCH(QString, desktop);
    QFETCH(QString, machine);
    QFETCH(QString, user);
    QFETCH(bool, allowed);
    QFETCH(int, deniedBy);
    setDesktopSwitch(desktop);
    writeRoot(m_machine, machine);
    writeRoot(m_user, user);
    QCOMPARE(Privacychecker::isCameraPrivacyEnable(), allowed);
    platform::ConsentRoot root = platform::ConsentRoot::User;
    QCOMPARE(platform::deniedRoot(&root), !allowed);
    if (!allowed)
        QCOMPARE(int(root), deniedBy);
}

void TestTray::defaultConsentPaths() {
    const QByteArray machine = qgetenv("LUMIO_CAMERA_CONSENT_MACHINE");
    const QByteArray user = qgetenv("LUMIO_CAMERA_CONSENT_USER");
    qunsetenv("LUMIO_CAMERA_CONSENT_MACHINE");
    qunsetenv("LUMIO_CAMERA_CONSENT_USER");
    QCOMPARE(platform::cameraConsentPath(platform::ConsentRoot::Machine), QStringLiteral("/etc/lumio/camera-consent"));
    QCOMPARE(platform::cameraConsentPath(platform::ConsentRoot::User),
             qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Velmira/camera-consent"));
    qputenv("LUMIO_CAMERA_CONSENT_MACHINE", machine);
    qputenv("LUMIO_CAMERA_CONSENT_USER", user);
}

void TestTray::trayIconFollowsUnreadCount() {
    TrayIconController* tray = TrayIconController::singleton();
    QCOMPARE(tray->currentIconPath(), QString::fromLatin1(TrayIconController::kIconNormal));
    QVERIFY(!tray->trayIcon()->icon().isNull());
    QCOMPARE(tray->trayIcon()->toolTip(), QStringLiteral("Lumio"));

    tray->changeAmount(3);
    QCOMPARE(tray->currentIconPath(), QString::fromLatin1(TrayIconController::kIconNewInfo));
    QVERIFY(!tray->trayIcon()->icon().isNull());
    const qint64 badgeKey = tray->trayIcon()->icon().cacheKey();

    tray->changeAmount(0);
    QCOMPARE(tray->currentIconPath(), QString::fromLatin1(TrayIconController::kIconNormal));
    QVERIFY(tray->trayIcon()->icon().cacheKey() != badgeKey);

    tray->changeAmount(1);
    QCOMPARE(tray->currentIconPath(), QString::fromLatin1(TrayIconController::kIconNewInfo));
    tray->changeAmount(-1);
    QCOMPARE(tray->currentIconPath(), QString::fromLatin1(TrayIconController::kIconNormal));

    // Both pictures exist in the resources.
    QVERIFY(QFile::exists(QString::fromLatin1(TrayIconController::kIconNormal)));
    QVERIFY(QFile::exists(QString::fromLatin1(TrayIconController::kIconNewInfo)));
}

void TestTray::privacyPrompt_data() {
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("settingsOpen"); // what the prompt's "Settings" button opens
    QTest::addColumn<QString>("grantDesktop"); // the change that grants access: desktop switch ...
    QTest::addColumn<QString>("grantUser");    // ... and user file

    const QString userFolder = QFileInfo(m_dir.filePath("user-consent")).absolutePath();
    // The desktop's panel would not help here: its switch is on, the user's consent file denies.
    QTest::newRow("user file denies") << "false" << valueFile("Deny") << userFolder << "false" << valueFile("Allow");
    QTest::newRow("user file denies, no desktop switch")
        << "none" << valueFile("Deny") << userFolder << "none" << valueFile("Allow");
    QTest::newRow("desktop switch off") << "true" << valueFile("Allow") << "panel camera" << "false" << valueFile("Allow");
}

void TestTray::privacyPrompt() {
    QFETCH(QString, desktop);
    QFETCH(QString, user);
    QFETCH(QString, settingsOpen);
    QFETCH(QString, grantDesktop);
    QFETCH(QString, grantUser);
    setDesktopSwitch(desktop);
    writeRoot(m_machine, valueFile("Allow"));
    writeRoot(m_user, user);
    TrayIconController* tray = TrayIconController::singleton();

    MessageDialog* seen = nullptr;
    QString opened;
    QElapsedTimer sinceGrant;
    // The user presses "Settings", then grants access there while the prompt stays open; the
    // prompt must close by itself.
    auto connection = connect(tray, &TrayIconController::privacyDialogShown, this, [&](MessageDialog* dialog) {
        seen = dialog;
        QCOMPARE(dialog->mode(), 3);
        QVERIFY(tray->privacyChecker()->isPolling());
        // Safety net: never leave the test hanging in the prompt.
        QTimer::singleShot(10000, dialog, &MessageDialog::reject);
        QTimer::singleShot(100, dialog, [&, dialog] {
            auto* settings = dialog->findChild<QPushButton*>("btnRed");
            QVERIFY(settings);
            QVERIFY(settings->isVisible());
            QTest::mouseClick(settings, Qt::LeftButton);
            // The panel is a separate program: give it a moment to note that it ran.
            QTimer::singleShot(300, this, [&] {
                opened = takeOpened();
                setDesktopSwitch(grantDesktop);
                writeRoot(m_user, grantUser);
                sinceGrant.start();
            });
        });
    });

    tray->showMainWindow(); // runs the prompt until it closes
    disconnect(connection);

    QVERIFY(seen);
    QCOMPARE(opened, settingsOpen);
    QVERIFY(sinceGrant.isValid());
    // The watcher checks once a second: the prompt went within about that.
    QVERIFY2(sinceGrant.elapsed() < 2500, qPrintable(QString::number(sinceGrant.elapsed())));
    QVERIFY(tray->privacyDialog() == nullptr);
    QVERIFY(!tray->privacyChecker()->isRunning());
    QVERIFY(MainWindow::instance());
    QVERIFY(MainWindow::instance()->isVisible());
    // The camera list was built afresh.
    QCOMPARE(DeviceManager::singleton()->getDeviceList().size(), 2);
}

void TestTray::cancelledPromptKeepsWindowHidden() {
    writeRoot(m_machine, valueFile("Allow"));
    writeRoot(m_user, valueFile("Deny"));
    TrayIconController* tray = TrayIconController::singleton();
    QSignalSpy shown(tray, &TrayIconController::privacyDialogShown);

    auto connection = connect(tray, &TrayIconController::privacyDialogShown, this, [this](MessageDialog* dialog) {
        QTimer::singleShot(100, dialog, [dialog] {
            auto* cancel = dialog->findChild<QPushButton*>("btnCancel");
            QVERIFY(cancel);
            QVERIFY(cancel->isVisible());
            QTest::mouseClick(cancel, Qt::LeftButton);
        });
    });
    tray->showMainWindow();
    QCOMPARE(shown.count(), 1);
    QVERIFY(MainWindow::instance()->isHidden());
    QVERIFY(!tray->privacyChecker()->isRunning());
    QVERIFY(!tray->privacyChecker()->isPolling());

    // The next attempt asks again.
    tray->onOpenClick();
    QCOMPARE(shown.count(), 2);
    QVERIFY(MainWindow::instance()->isHidden());
    disconnect(connection);

    // Without a Deny the window shows at once, no prompt.
    writeRoot(m_user, valueFile("Allow"));
    tray->onOpenClick();
    QCOMPARE(shown.count(), 2);
    QVERIFY(MainWindow::instance()->isVisible());
}

void TestTray::watcherStopsPromptly() {
    writeRoot(m_machine, valueFile("Deny"));
    Privacychecker checker;
    // Counted on this thread: the watcher emits on its own, and a spy would be written there.
    int enabled = 0;
    connect(&checker, &Privacychecker::privacyEnabled, this, [&enabled] { ++enabled; }, Qt::QueuedConnection);
    checker.startPolling();
    QVERIFY(checker.isRunning());
    QTest::qWait(50);
    checker.stop();
    // Ends within one second, without reporting access.
    QVERIFY(checker.wait(1000));
    QCoreApplication::processEvents();
    QCOMPARE(enabled, 0);

    // A stop right after the start is not lost.
    checker.startPolling();
    checker.stop();
    QVERIFY(checker.wait(1000));
    QCoreApplication::processEvents();
    QCOMPARE(enabled, 0);

    // With access granted the watcher reports once and ends by itself.
    checker.setPollInterval(50);
    checker.startPolling();
    writeRoot(m_machine, valueFile("Allow"));
    QTRY_COMPARE_WITH_TIMEOUT(enabled, 1, 3000);
    QVERIFY(checker.wait(1000));
    QVERIFY(!checker.isPolling());
}

void TestTray::doubleClickRestoresMinimisedWindow() {
    TrayIconController* tray = TrayIconController::singleton();
    tray->showMainWindow();
    MainWindow* window = MainWindow::instance();
    QVERIFY(window->isVisible());
    window->showMinimized();
    QTRY_VERIFY(window->isMinimized());

    tray->trayIconActivated(QSystemTrayIcon::DoubleClick);
    QTRY_VERIFY(!window->isMinimized());
    QVERIFY(window->isVisible());

    // A single click does nothing.
    window->hide();
    tray->trayIconActivated(QSystemTrayIcon::Trigger);
    QVERIFY(window->isHidden());
}

QTEST_MAIN(TestTray)
#include "tst_tray.moc"
