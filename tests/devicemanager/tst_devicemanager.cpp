// The device manager on the simulated demo rig: listing, the vendor filter, supported and
// unsupported hot-plug with exactly the signals announced, controllers, the status poller.

#include "Manager/DeviceController.h"
#include "Manager/DeviceManager.h"
#include "Util/DeviceInfoController.h"

#include "RigFixture.h"

#include <kytsdk/kytsdk.h>

#include <QFile>
#include <QSettings>
#include <QTest>
#include <QThread>

#include <sys/stat.h>

using namespace KYTSDK;
using namespace KYTSDK::Device;

namespace {
struct Change {
    bool supported;
    bool insert;
    QString id;
};
} // namespace

class TestDeviceManager : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void vendorFilter_data();
    void vendorFilter();
    void pnpIdPadding_data();
    void pnpIdPadding();
    void startupListing();
    void hotplug_data();
    void hotplug();
    void secondArrivalKeepsController();
    void pollerRefreshesExtendedCamera();
    void pollerWithoutExtendedCamera();
    void listsStayWholeDuringHotplug();
    void arrivalWithUnchangedValuesLeavesSettingsFile();

private:
    QList<Change> m_changes;
};

void TestDeviceManager::initTestCase() {
    RigFixture::use(qEnvironmentVariable("LUMIO_BIN_DIR") + "/demo-rig.json", "devicemanager");
    QCOMPARE(KytCore::init(-1, 1, nullptr), 0);
    DeviceManager* manager = DeviceManager::singleton();
    connect(manager, &DeviceManager::deviceChange, this,
            [this](bool insert, KytDeviceType, QString id) { m_changes.append({true, insert, id}); }, Qt::QueuedConnection);
    connect(manager, &DeviceManager::notSupportVelmiraDeviceChange, this,
            [this](bool insert, KytDeviceType, QString id) { m_changes.append({false, insert, id}); }, Qt::QueuedConnection);
    manager->init();
}

void TestDeviceManager::cleanupTestCase() {
    DeviceManager::singleton()->shutdown();
    KytCore::uninit();
}

void TestDeviceManager::init() {
    // Every test starts with the whole demo rig attached and no change recorded.
    for (const char* id : {"demo-hx402", "demo-standard", "demo-unlisted", "demo-foreign"})
        RigFixture::plug(QString::fromLatin1(id));
    QTRY_COMPARE_WITH_TIMEOUT(DeviceManager::singleton()->getDeviceList().size(), 2, 5000);
    QTest::qWait(100);
    m_changes.clear();
}

void TestDeviceManager::vendorFilter_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("passes");
    QTest::newRow("lower case") << R"(\\?\usb#vid_5e1a&pid_0402&mi_00#7&2f1c3a&0&0000#{e5323777}\global)" << true;
    QTest::newRow("upper case") << R"(\\?\USB#VID_5E1A&PID_0402&MI_00#7&2F1C3A&0&0000#{E5323777}\GLOBAL)" << true;
    QTest::newRow("capital V, lower digits") << R"(\\?\usb#Vid_5e1a&pid_0402)" << false;
    QTest::newRow("lower vid, upper digits") << R"(\\?\usb#vid_5E1A&pid_0402)" << false;
    QTest::newRow("other vendor") << R"(\\?\usb#vid_2e7f&pid_0101)" << false;
}

void TestDeviceManager::vendorFilter() {
    QFETCH(QString, path);
    QFETCH(bool, passes);
    QCOMPARE(DeviceManager::passesVendorFilter(path), passes);
}

void TestDeviceManager::pnpIdPadding_data() {
    QTest::addColumn<quint32>("vid");
    QTest::addColumn<quint32>("pid");
    QTest::addColumn<QString>("pnp");
    QTest::newRow("pid 1A2") << 0x5e1au << 0x1a2u << "vid_5e1a&pid_01a2";
    QTest::newRow("small numbers") << 0x1u << 0x2u << "vid_0001&pid_0002";
    QTest::newRow("upper-case digits come out lower") << 0xABCDu << 0xEF01u << "vid_abcd&pid_ef01";
    QTest::newRow("wider than four digits") << 0x12345u << 0x0u << "vid_12345&pid_0000";
}

void TestDeviceManager::pnpIdPadding() {
    QFETCH(quint32, vid);
    QFETCH(quint32, pid);
    QFETCH(QString, pnp);
    QCOMPARE(DeviceManager::pnpId(vid, pid), pnp);
}

void TestDeviceManager::startupListing() {
    DeviceManager* manager = DeviceManager::singleton();
    QStringList supported;
    for (const DeviceInfo& d : manager->getDeviceList())
        supported << d.id;
    QCOMPARE(supported, (QStringList{"demo-hx402", "demo-standard"}));
    QStringList video;
    for (const DeviceInfo& d : manager->getVideoDeviceList())
        video << d.id;
    video.sort();
    QCOMPARE(video, (QStringList{"demo-hx402", "demo-standard", "demo-unlisted"})); // the foreign camera is filtered
    QVERIFY(manager->isVelmiraVideoDeviceExist());

    const DeviceInfo hx = manager->getDeviceList().first();
    QCOMPARE(hx.vendorId, 0x5e1au);
    QCOMPARE(hx.productId, 0x0402u);
    QVERIFY(hx.usbSpeed >= 5);
    QVERIFY(!hx.serialNumber.isEmpty());
    QCOMPARE(manager->getProductName("demo-hx402"), hx.name);
    QCOMPARE(manager->getProductName("demo-unlisted"), QString());

    QVERIFY(manager->getDeviceController("demo-hx402"));
    QVERIFY(manager->getDeviceController("demo-standard"));
    QVERIFY(!manager->getDeviceController("demo-unlisted"));
    QVERIFY(manager->getDeviceInfo("demo-hx402")->mProductType.contains("HX402"));
    QVERIFY(!manager->getDeviceInfo("demo-standard")->mProductType.contains("HX402"));
    QVERIFY(!manager->getDeviceInfo("demo-unlisted"));
    QVERIFY(manager->checkIsInCurrentDeviceList("demo-standard"));
    QVERIFY(!manager->checkIsInCurrentDeviceList("demo-unlisted"));
}

void TestDeviceManager::hotplug_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("expectedUnplug"); // the changes announced, as "s-" / "n+" ...
    QTest::addColumn<QString>("expectedPlug");
    QTest::addColumn<bool>("hasController");
    QTest::newRow("supported") << "demo-hx402" << "s-" << "s+" << true;
    QTest::newRow("supported standard") << "demo-standard" << "s-" << "s+" << true;
    QTest::newRow("maker's, not in catalogue") << "demo-unlisted" << "" << "n+" << false;
    QTest::newRow("other vendor") << "demo-foreign" << "" << "" << false;
}

void TestDeviceManager::hotplug() {
    QFETCH(QString, id);
    QFETCH(QString, expectedUnplug);
    QFETCH(QString, expectedPlug);
    QFETCH(bool, hasController);
    DeviceManager* manager = DeviceManager::singleton();
    const auto announced = [this] {
        QString text;
        for (const Change& c : m_changes)
            text += QString(c.supported ? "s" : "n") + (c.insert ? "+" : "-");
        return text;
    };

    const auto listed = [manager, id] {
        int count = 0;
        for (const DeviceInfo& d : manager->getVideoDeviceList())
            count += d.id == id;
        return count;
    };
    RigFixture::unplug(id);
    QTRY_COMPARE_WITH_TIMEOUT(listed(), 0, 3000);
    QTest::qWait(300); // let any queued signal arrive
    QCOMPARE(announced(), expectedUnplug);
    QVERIFY(!manager->getDeviceController(id));
    QVERIFY(!manager->checkIsInCurrentDeviceList(id));

    m_changes.clear();
    RigFixture::plug(id);
    QTest::qWait(300);
    QCOMPARE(announced(), expectedPlug);
    for (const Change& c : std::as_const(m_changes))
        QCOMPARE(c.id, id);
    QCOMPARE(manager->getDeviceController(id) != nullptr, hasController);
    QCOMPARE(manager->checkIsInCurrentDeviceList(id), hasController);
    // Listed once, however often it came and went.
    QCOMPARE(listed(), id == "demo-foreign" ? 0 : 1);
}

void TestDeviceManager::secondArrivalKeepsController() {
    DeviceManager* manager = DeviceManager::singleton();
    DeviceController* before = manager->getDeviceController("demo-hx402");
    QVERIFY(before);
    manager->onDeviceChanged(true, KYT_DEVICE_TYPE_VIDEO, "demo-hx402");
    QCOMPARE(manager->getDeviceController("demo-hx402"), before);
    QVERIFY(manager->reopenDeviceController("demo-hx402"));
    QVERIFY(manager->getDeviceController("demo-hx402"));
    QVERIFY(!manager->reopenDeviceController("no-such-camera"));
}

void TestDeviceManager::pollerRefreshesExtendedCamera() {
    DeviceManager* manager = DeviceManager::singleton();
    QVERIFY(manager->poller()->isRunningLoop());
    // Framing runs on the demo camera and would move the crop by itself: pause it first.
    RigFixture::gesture("demo-hx402", false);
    RigFixture::crop("demo-hx402", 100, 60, 640, 360);
    // The poller reads the status block on its own; the controller answers from it.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            KytRect rect;
            DeviceController* c = manager->getDeviceController("demo-hx402");
            return c && c->getAutoFramingPosition(rect) && rect.x == 100 && rect.y == 60 && rect.width == 640;
        }(),
        3000);
    KytRect rect;
    QVERIFY(manager->getDeviceController("demo-hx402")->getAutoFramingPosition(rect));
    QCOMPARE(rect.height, 360);
    RigFixture::gesture("demo-hx402", true);
}

void TestDeviceManager::pollerWithoutExtendedCamera() {
    DeviceManager* manager = DeviceManager::singleton();
    RigFixture::unplug("demo-hx402");
    QTRY_COMPARE_WITH_TIMEOUT(manager->getDeviceList().size(), 1, 3000);
    QTest::qWait(1200); // two passes with only the standard camera
    QVERIFY(manager->poller()->isRunningLoop());
    manager->poller()->pollOnce();
    QVERIFY(manager->getDeviceController("demo-standard"));
}

void TestDeviceManager::listsStayWholeDuringHotplug() {
    DeviceManager* manager = DeviceManager::singleton();
    QThread* toggler = QThread::create([] {
        for (int i = 0; i < 10; ++i) {
            RigFixture::unplug("demo-standard");
            RigFixture::plug("demo-standard");
        }
    });
    toggler->start();
    int reads = 0;
    while (!toggler->isFinished()) {
        for (const DeviceInfo& d : manager->getDeviceList())
            QVERIFY(!d.id.isEmpty() && !d.path.isEmpty());
        manager->getProductName("demo-standard");
        manager->isVideoDeviceAvailable("demo-standard", false);
        QCoreApplication::processEvents();
        ++reads;
    }
    toggler->wait();
    delete toggler;
    QVERIFY(reads > 0);
    QTRY_COMPARE_WITH_TIMEOUT(manager->getDeviceList().size(), 2, 3000);
    QTRY_VERIFY_WITH_TIMEOUT(manager->getDeviceController("demo-standard") != nullptr, 3000);
}

// A camera that returns with nothing changed must not rewrite the settings file: with many cameras
// every rewrite of the whole file on the GUI thread added up to a start-up that grew with the square
// of their count.
void TestDeviceManager::arrivalWithUnchangedValuesLeavesSettingsFile() {
    DeviceManager* manager = DeviceManager::singleton();
    const QString path = QSettings(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio").fileName();
    // Both cameras arrived at start-up and stored their filter type; let that reach the file.
    QTRY_VERIFY_WITH_TIMEOUT(QFile(path).size() > 0, 3000);
    QTest::qWait(200);
    QFile before(path);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    QVERIFY(bytes.contains("WebCamParameterFilterType"));
    struct stat was {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &was), 0);

    for (const char* id : {"demo-hx402", "demo-standard"}) {
        RigFixture::unplug(id);
        QTRY_VERIFY_WITH_TIMEOUT(!manager->getDeviceController(id), 3000);
        RigFixture::plug(id);
        QTRY_VERIFY_WITH_TIMEOUT(manager->getDeviceController(id), 3000);
    }
    QTest::qWait(300); // the store writes on its own schedule, from the event loop

    struct stat is {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &is), 0);
    QCOMPARE(quint64(is.st_ino), quint64(was.st_ino)); // a rewrite replaces the file
    QCOMPARE(is.st_mtim.tv_sec, was.st_mtim.tv_sec);
    QCOMPARE(is.st_mtim.tv_nsec, was.st_mtim.tv_nsec);
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), bytes);
}

QTEST_GUILESS_MAIN(TestDeviceManager)
#include "tst_devicemanager.moc"
