// The tray icon controller and the camera privacy check: the consent roots and their order, the
// privacy prompt that closes itself once access is granted, cancelling it, the watcher's prompt
// stop, restoring a minimised window, and the unread badge on the tray icon.

#include "Manager/DeviceManager.h"
#include "Manager/GraphManager.h"
#include "UiController/TrayIconController.h"
#include "Util/Privacychecker.h"
#include "dialog/MessageDialog.h"
#include "mainwindow.h"
#include "platform/CameraConsent.h"

#include "RigFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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

} // namespace

class TestTray : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void consent_data();
    void consent();
    void defaultConsentPaths();
    void trayIconFollowsUnreadCount();
    void privacyPromptClosesWhenAccessIsGranted();
    void cancelledPromptKeepsWindowHidden();
    void watcherStopsPromptly();
    void doubleClickRestoresMinimisedWindow();

private:
    QTemporaryDir m_dir;
    QString m_machine;
    QString m_user;
};

void TestTray::initTestCase() {
    QVERIFY(m_dir.isValid());
    qRegisterMetaType<MessageDialog*>();
    m_machine = m_dir.filePath("machine-consent");
    m_user = m_dir.filePath("user-consent");
    qputenv("LUMIO_CAMERA_CONSENT_MACHINE", m_machine.toUtf8());
    qputenv("LUMIO_CAMERA_CONSENT_USER", m_user.toUtf8());

    RigFixture::use(qEnvironmentVariable("LUMIO_BIN_DIR") + "/demo-rig.json", "tray");
    QVERIFY(GraphManager::singleton()->isSdkInitialized());
    QVERIFY(TrayIconController::singleton());
}

void TestTray::init() {
    writeRoot(m_machine, QString());
    writeRoot(m_user, QString());
    if (MainWindow* window = MainWindow::instance())
        window->hide();
}

void TestTray::cleanupTestCase() { GraphManager::destroy(); }

void TestTray::consent_data() {
    QTest::addColumn<QString>("machine"); // null: no file
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("machine Allow, user Deny") << valueFile("Allow") << valueFile("Deny") << false;
    QTest::newRow("machine missing, user Deny") << QString() << valueFile("Deny") << true;
    QTest::newRow("lower-case deny") << valueFile("Allow") << valueFile("deny") << true;
    QTest::newRow("both missing") << QString() << QString() << true;
    QTest::newRow("machine Deny, user missing") << valueFile("Deny") << QString() << false;
    QTest::newRow("both Allow") << valueFile("Allow") << valueFile("Allow") << true;
    // A root without a readable value ends the check like a missing one.
    QTest::newRow("machine without value, user Deny") << QStringLiteral("[webcam]\n") << valueFile("Deny") << true;
    QTest::newRow("machine value too long, user Deny")
        << valueFile(QString(300, QLatin1Char('A'))) << valueFile("Deny") << true;
    QTest::newRow("blanks around the line, user Deny") << valueFile("Allow") << QStringLiteral("  Value = Deny  \r\n") << false;
    QTest::newRow("empty value, user Deny") << valueFile(QString("")) << valueFile("Deny") << false;
    QTest::newRow("other key named like Value") << valueFile("Allow") << QStringLiteral("Values=Deny\n") << true;
}

void TestTray::consent() {
    QFETCH(QString, machine);
    QFETCH(QString, user);
    QFETCH(bool, allowed);
    writeRoot(m_machine, machine);
    writeRoot(m_user, user);
    QCOMPARE(Privacychecker::isCameraPrivacyEnable(), allowed);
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

void TestTray::privacyPromptClosesWhenAccessIsGranted() {
    writeRoot(m_machine, valueFile("Allow"));
    writeRoot(m_user, valueFile("Deny"));
    TrayIconController* tray = TrayIconController::singleton();

    MessageDialog* seen = nullptr;
    QElapsedTimer sinceGrant;
    // Access is granted while the prompt is open; the prompt must close by itself.
    auto connection = connect(tray, &TrayIconController::privacyDialogShown, this, [&](MessageDialog* dialog) {
        seen = dialog;
        QCOMPARE(dialog->mode(), 3);
        QVERIFY(tray->privacyChecker()->isPolling());
        QTimer::singleShot(300, this, [&] {
            writeRoot(m_user, valueFile("Allow"));
            sinceGrant.start();
        });
        // Safety net: never leave the test hanging in the prompt.
        QTimer::singleShot(10000, dialog, &MessageDialog::reject);
    });

    tray->showMainWindow(); // runs the prompt until it closes
    disconnect(connection);

    QVERIFY(seen);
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
    QSignalSpy enabled(&checker, &Privacychecker::privacyEnabled);
    checker.startPolling();
    QVERIFY(checker.isRunning());
    QTest::qWait(50);
    checker.stop();
    // Ends within one second, without reporting access.
    QVERIFY(checker.wait(1000));
    QCOMPARE(enabled.count(), 0);

    // A stop right after the start is not lost.
    checker.startPolling();
    checker.stop();
    QVERIFY(checker.wait(1000));
    QCOMPARE(enabled.count(), 0);

    // With access granted the watcher reports once and ends by itself.
    checker.setPollInterval(50);
    checker.startPolling();
    writeRoot(m_machine, valueFile("Allow"));
    QTRY_COMPARE_WITH_TIMEOUT(enabled.count(), 1, 3000);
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
