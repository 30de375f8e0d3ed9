// The cameras around the computer's sleep, on the video page's rig (two HX402s and an S300): the
// rig's played sleep ("sleep" / "resume", cameras lose their settings and answer late) and the
// login manager's PrepareForSleep on a private bus that stands in for the system bus (a fake
// login manager owns org.freedesktop.login1 there). Before sleep the preview stops and the sleep is
// let go; after the wake-up every stored value is back on the cameras and the preview runs again
// where the page still shows its camera. A PrepareForSleep from any other peer changes nothing,
// and Lumio without a system bus starts as before.

#include "PrivateBus.h"
#include "PageHost.h"
#include "RigFixture.h"

#include "FunctionWidget/SleepResumeRestorer.h"
#include "FunctionWidget/VideoSettingRestorer.h"
#include "FunctionWidget/WidgetPageVideoSetting.h"
#include "Manager/DeviceManager.h"
#include "Manager/DeviceSettingManager.h"
#include "Manager/GraphManager.h"
#include "Manager/SleepWatcher.h"
#include "platform/LoginSleepMonitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <memory>

using namespace KYTSDK::Device;
using platform::LoginSleepMonitor;

namespace {

const QString kA = QStringLiteral("hx402-a");
const QString kB = QStringLiteral("hx402-b");
const QString kS = QStringLiteral("s300");
const QString kPathA =
    QStringLiteral("\\\\?\\usb#vid_5e1a&pid_0402&mi_00#7&2f1c3a&0&0000#{e5323777-f976-4f5b-9b55-b94699c46e44}\\global");
const QString kPathS =
    QStringLiteral("\\\\?\\usb#vid_5e1a&pid_0311&mi_00#7&1b9e44&0&0000#{e5323777-f976-4f5b-9b55-b94699c46e44}\\global");
const QString kRig = QStringLiteral("tests/videopage/video-rig.json");

QJsonObject control(const QString& id, const QString& name) {
    return RigFixture::show(id).value("controls").toObject().value(name).toObject();
}
int value(const QString& id, const QString& name) { return control(id, name).value("value").toInt(); }
QJsonObject extended(const QString& id) { return RigFixture::show(id).value("extended").toObject(); }

// What the user stored: every value differs from the camera's default.
void verifyStoredOnRig() {
    QCOMPARE(value(kA, "brightness"), 200);
    QCOMPARE(value(kA, "power_line_frequency"), 1);
    QCOMPARE(value(kA, "exposure"), -7);
    QCOMPARE(control(kA, "exposure").value("mode").toString(), QStringLiteral("manual"));
    QCOMPARE(extended(kA).value("horizontalMirror").toBool(), true);
    QCOMPARE(extended(kA).value("ainrLevel").toInt(), 8);
    QCOMPARE(value(kS, "brightness"), 90);
}

// What a camera that lost power holds.
void verifyDefaultsOnRig() {
    for (const QString& name :
         {QStringLiteral("brightness"), QStringLiteral("power_line_frequency"), QStringLiteral("exposure")})
        QCOMPARE(value(kA, name), control(kA, name).value("default").toInt());
    QCOMPARE(control(kA, "exposure").value("mode").toString(), QStringLiteral("auto"));
    QCOMPARE(extended(kA).value("horizontalMirror").toBool(), false);
    QCOMPARE(extended(kA).value("ainrLevel").toInt(), 5);
    QCOMPARE(value(kS, "brightness"), control(kS, "brightness").value("default").toInt());
}

// The previewRestarted flag of the restoredAfterSleep signal for `id`, or -1 when none came.
int restoredWithPreview(const QSignalSpy& spy, const QString& id) {
    for (const QList<QVariant>& args : spy)
        if (args.value(0).toString() == id)
            return args.value(1).toBool() ? 1 : 0;
    return -1;
}

} // namespace

// The login manager as far as Lumio uses it: Inhibit hands out a lock (one end of a pipe; the lock
// is held while the other end is open somewhere), PrepareForSleep is sent by the test.
class FakeLoginManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    ~FakeLoginManager() override {
        if (m_readFd >= 0)
            ::close(m_readFd);
    }
    int inhibitCalls = 0;
    QString lastWhat;
    QString lastMode;
    // Whether the last lock handed out is still held (no end-of-file on our end yet).
    bool lockHeld() const {
        if (m_readFd < 0)
            return false;
        pollfd p{m_readFd, POLLIN, 0};
        return ::poll(&p, 1, 0) == 0;
    }

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why, const QString& mode) {
        Q_UNUSED(who);
        Q_UNUSED(why);
        ++inhibitCalls;
        lastWhat = what;
        lastMode = mode;
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return {};
        if (m_readFd >= 0)
            ::close(m_readFd);
        m_readFd = fds[0];
        QDBusUnixFileDescriptor lock(fds[1]); // a copy; ours is closed at once
        ::close(fds[1]);
        return lock;
    }

private:
    int m_readFd = -1;
};

class TestSleep : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void rigSleepBringsValuesAndPreviewBack_data();
    void rigSleepBringsValuesAndPreviewBack();
    void hiddenWindowGetsValuesButNoPreview();
    void loginManagerSleep();
    void sleepFromAnotherPeerIgnored_data();
    void sleepFromAnotherPeerIgnored();
    void startUpWithoutBus();

private:
    bool openCamera(const QString& id);
    bool startLoginManager();
    bool sendPrepareForSleep(QDBusConnection bus, bool start);
    // Returns once Lumio's bus connection has handled what `bus` sent it before.
    bool roundTrip(QDBusConnection bus);

    PrivateBus m_bus;
    SleepWatcher* m_pWatcher = nullptr;
    std::unique_ptr<QWidget> m_pHost;
    WidgetPageVideoSetting* m_pPage = nullptr;
    std::unique_ptr<FakeLoginManager> m_pLoginManager;
};

void TestSleep::initTestCase() {
    // The private bus is this process's system bus: no system service is reached or needed.
    QString error;
    const QString address = m_bus.start(&error);
    QVERIFY2(!address.isEmpty(), qPrintable(error));
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address.toUtf8());

    RigFixture::use(kRig, QStringLiteral("sleep"));
    {
        DeviceSettingManager a(kA, kPathA, nullptr);
        a.setWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS, 200);
        a.setWebCamParameterAuto(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS, 0);
        a.setWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_POWER_LINE_FREQ, 1);
        a.setHorizontalFlipMode(1);
        a.setAudioNoiseReductionLevel(8);
        a.setWebCamParameterAuto(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_EXPOSURE, 0);
        a.setWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_EXPOSURE, -7);
        DeviceSettingManager s(kS, kPathS, nullptr);
        s.setWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS, 90);
        s.setWebCamParameterAuto(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS, 0);
    }

    GraphManager::singleton();
    QVERIFY(GraphManager::singleton()->isSdkInitialized());
    QSignalSpy restored(VideoSettingRestorer::install(), &VideoSettingRestorer::restored);
    QVERIFY(RigFixture::waitFor([&] { return restored.count() >= 3; }, 10000));
    m_pWatcher = SleepWatcher::install();
    QVERIFY(m_pWatcher->hearsRig());
    SleepResumeRestorer::install(m_pWatcher);
    verifyStoredOnRig();

    m_pHost = hostPage(&m_pPage, true);
}

void TestSleep::init() {
    QVERIFY(!m_pWatcher->isSleeping());
    QVERIFY(!GraphManager::singleton()->isRunning());
}

void TestSleep::cleanup() {
    // A case that failed half-way leaves neither the rig nor the watcher asleep.
    RigFixture::command(QStringLiteral("resume"), nullptr, true);
    RigFixture::waitFor([&] { return !m_pWatcher->isSleeping(); }, 2000);
    m_pWatcher->onPrepareForSleep(false);
    m_pHost->hide();
    RigFixture::waitFor([] { return !GraphManager::singleton()->isRunning(); }, 2000);
    QTest::qWait(100); // restores of the last wake-up settle
}

void TestSleep::cleanupTestCase() {
    m_pHost.reset();
    SleepResumeRestorer::uninstall();
    SleepWatcher::uninstall();
    GraphManager::destroy();
    m_pLoginManager.reset();
    m_bus.stop();
}

bool TestSleep::openCamera(const QString& id) {
    m_pHost->show();
    if (!QTest::qWaitForWindowExposed(m_pHost.get()))
        return false;
    m_pPage->onDeviceSelected(id);
    return RigFixture::waitFor(
        [&] { return GraphManager::singleton()->isRunning() && GraphManager::singleton()->getGraphDeviceId() == id; });
}

bool TestSleep::startLoginManager() {
    if (m_pLoginManager)
        return m_pWatcher->loginMonitor()->state() == LoginSleepMonitor::Listening;
    QDBusConnection bus = QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("fake-login1"));
    auto fake = std::make_unique<FakeLoginManager>();
    if (!bus.registerObject(QString::fromLatin1(LoginSleepMonitor::kPath), fake.get(),
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QString::fromLatin1(LoginSleepMonitor::kService)))
        return false;
    m_pLoginManager = std::move(fake);
    return RigFixture::waitFor([&] { return m_pWatcher->loginMonitor()->state() == LoginSleepMonitor::Listening; });
}

bool TestSleep::sendPrepareForSleep(QDBusConnection bus, bool start) {
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(LoginSleepMonitor::kPath),
                                                     QString::fromLatin1(LoginSleepMonitor::kInterface),
                                                     QStringLiteral("PrepareForSleep"));
    signal << start;
    return bus.send(signal);
}

bool TestSleep::roundTrip(QDBusConnection bus) {
    const QDBusMessage ping =
        QDBusMessage::createMethodCall(QDBusConnection::systemBus().baseService(), QStringLiteral("/"),
                                       QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    const bool answered = bus.call(ping, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
    QTest::qWait(100); // the signal, handed to the GUI thread before the answer, is handled now
    return answered;
}

// ---------------------------------------------------------------------------------------------

void TestSleep::rigSleepBringsValuesAndPreviewBack_data() {
    QTest::addColumn<int>("wakeDelayMs");
    QTest::newRow("cameras answer at once") << 0;
    // Written back only once they answer: writes made earlier would fail and leave the defaults.
    QTest::newRow("cameras answer 600 ms late") << 600;
}

void TestSleep::rigSleepBringsValuesAndPreviewBack() {
    QFETCH(int, wakeDelayMs);
    QVERIFY(openCamera(kA));
    QSignalSpy back(SleepResumeRestorer::instance(), &SleepResumeRestorer::restoredAfterSleep);

    QVERIFY(RigFixture::command(QStringLiteral("sleep")));
    QTRY_VERIFY(m_pWatcher->isSleeping());
    QVERIFY(!GraphManager::singleton()->isRunning());
    QCOMPARE(SleepResumeRestorer::instance()->pendingPreviewDeviceId(), kA);
    verifyDefaultsOnRig();
    if (QTest::currentTestFailed())
        return;

    QVERIFY(RigFixture::command(QStringLiteral("resume %1").arg(wakeDelayMs)));
    QTRY_COMPARE_WITH_TIMEOUT(restoredWithPreview(back, kA), 1, 5000);
    QTRY_VERIFY(restoredWithPreview(back, kS) == 0); // no preview of its own to restart
    QVERIFY(GraphManager::singleton()->isRunning());
    QCOMPARE(GraphManager::singleton()->getGraphDeviceId(), kA);
    QTRY_COMPARE(m_pPage->previewState(), WidgetPageVideoSetting::PreviewLive); // the page hears it queued
    verifyStoredOnRig();
}

void TestSleep::hiddenWindowGetsValuesButNoPreview() {
    QVERIFY(openCamera(kA));
    QVERIFY(RigFixture::command(QStringLiteral("sleep")));
    QTRY_VERIFY(m_pWatcher->isSleeping());
    m_pHost->hide(); // to the tray while the computer sleeps
    verifyDefaultsOnRig();
    if (QTest::currentTestFailed())
        return;

    QSignalSpy back(SleepResumeRestorer::instance(), &SleepResumeRestorer::restoredAfterSleep);
    QVERIFY(RigFixture::command(QStringLiteral("resume")));
    QTRY_COMPARE(restoredWithPreview(back, kA), 0);
    QTRY_VERIFY(restoredWithPreview(back, kS) == 0); // each camera is restored when it answers
    verifyStoredOnRig();
    if (QTest::currentTestFailed())
        return;
    QTest::qWait(WidgetPageVideoSetting::kPreviewStartDelayMs + 100);
    QVERIFY(!GraphManager::singleton()->isRunning());
    QCOMPARE(SleepResumeRestorer::instance()->pendingPreviewDeviceId(), QString());

    // Shown again, the page resumes the same camera itself.
    m_pHost->show();
    QTRY_COMPARE_WITH_TIMEOUT(GraphManager::singleton()->getGraphDeviceId(), kA, 10000);
}

void TestSleep::loginManagerSleep() {
    LoginSleepMonitor* monitor = m_pWatcher->loginMonitor();
    // The bus is there, the login manager not yet: said once, and heard as soon as it appears.
    QTRY_COMPARE(monitor->state(), LoginSleepMonitor::Unavailable);
    QVERIFY2(monitor->unavailableReason().contains(QLatin1String("no login manager")),
             qPrintable(monitor->unavailableReason()));
    QVERIFY(startLoginManager());
    FakeLoginManager& logind = *m_pLoginManager;
    QTRY_VERIFY(monitor->holdsSleepDelay());
    QCOMPARE(logind.inhibitCalls, 1);
    QCOMPARE(logind.lastWhat, QStringLiteral("sleep"));
    QCOMPARE(logind.lastMode, QStringLiteral("delay"));
    QVERIFY(logind.lockHeld());

    QVERIFY(openCamera(kA));
    QDBusConnection bus = QDBusConnection(QStringLiteral("fake-login1"));
    QVERIFY(sendPrepareForSleep(bus, true));
    QTRY_VERIFY(m_pWatcher->isSleeping());
    QTRY_VERIFY(!GraphManager::singleton()->isRunning()); // stopped from the queued announcement
    // The preview is down: the login manager may let the computer sleep.
    QTRY_VERIFY(!logind.lockHeld());
    QVERIFY(!monitor->holdsSleepDelay());

    // Meanwhile the camera lost some of its settings.
    QVERIFY(RigFixture::set(kA, QStringLiteral("brightness"), QStringLiteral("128")));
    QVERIFY(RigFixture::set(kA, QStringLiteral("horizontal_mirror"), QStringLiteral("off")));
    QSignalSpy back(SleepResumeRestorer::instance(), &SleepResumeRestorer::restoredAfterSleep);
    QVERIFY(sendPrepareForSleep(bus, false));
    QTRY_COMPARE(restoredWithPreview(back, kA), 1);
    QCOMPARE(value(kA, "brightness"), 200);
    QCOMPARE(extended(kA).value("horizontalMirror").toBool(), true);
    QVERIFY(GraphManager::singleton()->isRunning());
    // Ready for the next sleep.
    QTRY_COMPARE(logind.inhibitCalls, 2);
    QTRY_VERIFY(logind.lockHeld());
}

void TestSleep::sleepFromAnotherPeerIgnored_data() {
    QTest::addColumn<bool>("targeted");
    QTest::newRow("broadcast") << false;
    QTest::newRow("sent to Lumio alone") << true;
}

void TestSleep::sleepFromAnotherPeerIgnored() {
    QFETCH(bool, targeted);
    QVERIFY(startLoginManager());
    QVERIFY(openCamera(kA));

    QDBusConnection impostor = QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("impostor"));
    QVERIFY(impostor.isConnected());
    const QString path = QString::fromLatin1(LoginSleepMonitor::kPath);
    const QString iface = QString::fromLatin1(LoginSleepMonitor::kInterface);
    QDBusMessage signal = targeted ? QDBusMessage::createTargetedSignal(QDBusConnection::systemBus().baseService(),
                                                                        path, iface, QStringLiteral("PrepareForSleep"))
                                   : QDBusMessage::createSignal(path, iface, QStringLiteral("PrepareForSleep"));
    signal << true;
    QVERIFY(impostor.send(signal));
    QVERIFY(roundTrip(impostor));
    QVERIFY(!m_pWatcher->isSleeping());
    QVERIFY(GraphManager::singleton()->isRunning());
    QVERIFY(m_pWatcher->loginMonitor()->holdsSleepDelay());

    // The same from the login manager is believed (so the wait above was long enough to tell).
    QDBusConnection logind = QDBusConnection(QStringLiteral("fake-login1"));
    QVERIFY(sendPrepareForSleep(logind, true));
    QVERIFY(roundTrip(logind));
    QVERIFY(m_pWatcher->isSleeping());
    QVERIFY(sendPrepareForSleep(logind, false));
    QTRY_VERIFY(!m_pWatcher->isSleeping());
    QDBusConnection::disconnectFromBus(QStringLiteral("impostor"));
}

void TestSleep::startUpWithoutBus() {
    // The real program, with a system bus address that leads nowhere.
    const QString root = QDir(qEnvironmentVariable("TMPDIR")).filePath(QStringLiteral("nobus"));
    QVERIFY(QDir().mkpath(root));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + root + QStringLiteral("/no-bus"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), root + QStringLiteral("/state"));
    env.insert(QStringLiteral("KYTSDK_RIG_SOCKET"), root + QStringLiteral("/rig.sock"));
    QProcess lumio;
    lumio.setProcessEnvironment(env);
    lumio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lumio.start(qEnvironmentVariable("LUMIO_BIN_DIR") + QStringLiteral("/Lumio"));
    QVERIFY(lumio.waitForStarted(5000));

    const auto logText = [&] {
        QByteArray text;
        QDirIterator it(root + QStringLiteral("/state"), {QStringLiteral("*.log")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                text += file.readAll();
        }
        return text;
    };
    // Start-up ran to the end (the single-instance server is up) and the cameras were set up.
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains("deleteLater socket"), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains("sleep and resume are not followed: no system bus"), 5000);
    QTest::qWait(300);
    const QByteArray text = logText();
    QCOMPARE(text.count("sleep and resume are not followed"), 1);
    QVERIFY(text.contains("the simulated rig's sleep and resume are heard too"));
    QVERIFY(text.contains("VideoSettingRestorer::restore"));
    QCOMPARE(lumio.state(), QProcess::Running);

    lumio.terminate();
    QVERIFY(lumio.waitForFinished(10000));
    QCOMPARE(lumio.exitStatus(), QProcess::NormalExit);
    QCOMPARE(lumio.exitCode(), 0);
}

QTEST_MAIN(TestSleep)
#include "tst_sleep.moc"
