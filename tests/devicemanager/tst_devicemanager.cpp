// The device manager on the simulated demo rig (plus one unlisted camera of the maker whose path
// says "unknown"): listing, the vendor filter, the support list, supported and unsupported hot-plug
// with exactly the signals announced, controllers, the status poller, a stalled camera against the
// GUI thread's lookups, and listing again while cameras come and go.

#include "RigFixture.h"

#include "Manager/DeviceController.h"
#include "Manager/DeviceManager.h"
#include "Util/DeviceInfoController.h"

#include <kytsdk/kytsdk.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

#include <sys/stat.h>

using namespace KYTSDK;
using namespace KYTSDK::Device;

namespace {
struct Change {
    bool supported;
    bool insert;
    QString id;
};


const char* const kUnknownPath = "demo-unknown-path";

// The demo rig with one more camera: the maker's vendor id, a product the catalogue does not list,
// "unknown" in its device path (the catalogue has a section of that name), and a name and serial
// number far longer than a USB descriptor can hold.
QString writeRig(const QString& folder) {
    QFile demo(qEnvironmentVariable("LUMIO_BIN_DIR") + "/demo-rig.json");
    if (!demo.open(QIODevice::ReadOnly))
        return {};
    QJsonObject rig = QJsonDocument::fromJson(demo.readAll()).object();
    QJsonArray cameras = rig.value("cameras").toArray();
    QJsonObject camera;
    for (const QJsonValue& c : std::as_const(cameras))
        if (c.toObject().value("id").toString() == QLatin1String("demo-unlisted"))
            camera = c.toObject();
    if (camera.isEmpty())
        return {};
    camera["id"] = QString::fromLatin1(kUnknownPath);
    camera["productId"] = QStringLiteral("0x0998");
    camera["name"] = QString(100 * 1024, QLatin1Char('N'));
    camera["serialNumber"] = QString(300, QLatin1Char('7'));
    camera["path"] = QStringLiteral(R"(\\?\usb#vid_5e1a&pid_0998&mi_00#7&unknown&0&0000#{e5323777-f976-4f5b-9b55-b94699c46e44}\global)");
    cameras.append(camera);
    rig["cameras"] = cameras;
    QFile out(folder + "/devicemanager-rig.json");
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(rig).toJson()) <= 0)
        return {};
    return out.fileName();
}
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
    void pnpIdForm_data();
    void pnpIdForm();
    void supportListHoldsModelsOnly();
    void startupListing();
    void hotplug_data();
    void hotplug();
    void secondArrivalKeepsController();
    void pollerRefreshesExtendedCamera();
    void pollerWithoutExtendedCamera();
    void pollerStoppedRightAfterStartEnds();
    void listsStayWholeDuringHotplug();
    void stalledCameraNeverBlocksLookups_data();
    void stalledCameraNeverBlocksLookups();
    void relistingFollowsChangesMeanwhile_data();
    void relistingFollowsChangesMeanwhile();
    void arrivalWithUnchangedValuesLeavesSettingsFile();

private:
    QList<Change> m_changes;
    QTemporaryDir m_dir;
};

void TestDeviceManager::initTestCase() {
    const QString rigFile = writeRig(m_dir.path());
    QVERIFY(!rigFile.isEmpty());
    RigFixture::use(rigFile, "devicemanager");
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
    for (const char* id : {"demo-hx402", "demo-standard", "demo-unlisted", "demo-foreign", kUnknownPath})
        RigFixture::command(QStringLiteral("plug ") + id, nullptr, true); // already plugged is fine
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

void TestDeviceManager::pnpIdForm_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pnp");
    QTest::newRow("model") << "vid_5e1a&pid_0402" << true;
    QTest::newRow("upper case") << "VID_5E1A&PID_0402" << true;
    QTest::newRow("fallback section") << "Unknown" << false;
    QTest::newRow("vendor only") << "vid_5e1a" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("trailing text") << "vid_5e1a&pid_0402&mi_00" << false;
    QTest::newRow("leading text") << "usb#vid_5e1a&pid_0402" << false;
    QTest::newRow("not hexadecimal") << "vid_5g1a&pid_0402" << false;
}

void TestDeviceManager::pnpIdForm() {
    QFETCH(QString, text);
    QFETCH(bool, pnp);
    QCOMPARE(DeviceManager::isPnpId(text), pnp);
}

void TestDeviceManager::supportListHoldsModelsOnly() {
    // The catalogue also has its "Unknown" fallback section; only the models decide support.
    QStringList sections;
    for (const auto& entry : DeviceInfoController::getDeviceSupportList())
        sections << entry.first;
    QVERIFY(sections.contains("Unknown", Qt::CaseInsensitive));
    const QStringList support = DeviceManager::singleton()->supportList();
    QVERIFY(support.contains("vid_5e1a&pid_0402"));
    QVERIFY(!support.contains("Unknown", Qt::CaseInsensitive));
    for (const QString& entry : support)
        QVERIFY2(DeviceManager::isPnpId(entry), qPrintable(entry));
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
    // The foreign camera is filtered; the unlisted ones are the maker's but not supported.
    QCOMPARE(video, (QStringList{"demo-hx402", "demo-standard", kUnknownPath, "demo-unlisted"}));
    QVERIFY(manager->isVelmiraVideoDeviceExist());
    // Texts past what a camera can report are cut on reading, not carried into every label and log.
    for (const DeviceInfo& d : manager->getVideoDeviceList()) {
        if (d.id != QLatin1String(kUnknownPath))
            continue;
        QCOMPARE(d.name, QString(126, QLatin1Char('N')));
        QCOMPARE(d.serialNumber, QString(126, QLatin1Char('7')));
    }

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
    QVERIFY(!manager->getDeviceController(kUnknownPath));
    QVERIFY(!manager->checkIsInCurrentDeviceList(kUnknownPath));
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
    QTest::newRow("maker's, \"unknown\" in its path") << kUnknownPath << "" << "n+" << false;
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

void TestDeviceManager::pollerStoppedRightAfterStartEnds() {
    // Quitting right after start: the stop comes before the new thread has run. Repeated, as the
    // thread's start is a matter of scheduling.
    for (int i = 0; i < 50; ++i) {
        DevicePoller poller;
        poller.start();
        poller.stop();
        QVERIFY2(poller.wait(5000), qPrintable(QStringLiteral("round %1: the poller did not end").arg(i)));
    }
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

void TestDeviceManager::stalledCameraNeverBlocksLookups_data() {
    QTest::addColumn<int>("worker"); // which worker-thread camera call meets the stall
    QTest::newRow("status poll") << 0;
    QTest::newRow("firmware read of the firmware check") << 1;
}

// A camera that stalls inside an SDK call must not freeze the window: while a worker thread waits
// on the stalled camera, the GUI thread's lookups (which take the device-list lock) go on.
void TestDeviceManager::stalledCameraNeverBlocksLookups() {
    QFETCH(int, worker);
    DeviceManager* manager = DeviceManager::singleton();
    constexpr int kStallMs = 2000;
    QVERIFY(RigFixture::stall("demo-hx402", kStallMs));

    std::atomic<bool> done{false};
    QElapsedTimer callTime;
    callTime.start();
    QThread* thread = QThread::create([&] {
        if (worker == 0) {
            manager->poller()->pollOnce(); // what the poller does every 500 ms
        } else {
            QString version;
            manager->readCameraFirmwareVersion("demo-hx402", version); // how the firmware check reads it
        }
        done = true;
    });
    thread->start();

    qint64 longestRead = 0;
    int reads = 0;
    while (!done) {
        QElapsedTimer read;
        read.start();
        const QList<DeviceInfo> list = manager->getDeviceList();
        manager->getProductName("demo-hx402");
        manager->getFirmwareVersion("demo-hx402");
        manager->getDeviceController("demo-standard");
        longestRead = std::max(longestRead, read.elapsed());
        QCOMPARE(list.size(), 2);
        ++reads;
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    const qint64 workerTook = callTime.elapsed();
    thread->wait();
    delete thread;
    QVERIFY(RigFixture::stall("demo-hx402", 0));

    // The worker really waited on the camera, and the lookups meanwhile did not wait for it.
    QVERIFY2(workerTook >= kStallMs - 100, qPrintable(QString::number(workerTook)));
    QVERIFY(reads > 10);
    QVERIFY2(longestRead < 500, qPrintable(QStringLiteral("longest list read %1 ms").arg(longestRead)));
}

void TestDeviceManager::relistingFollowsChangesMeanwhile_data() {
    QTest::addColumn<bool>("pluggedBefore"); // demo-standard's state when the listing starts
    QTest::newRow("removed during the listing") << true;
    QTest::newRow("plugged during the listing") << false;
}

// Listing again (access granted while Lumio runs) while a camera comes or goes: the hot-plug
// change, newer than the listing, wins, and what the firmware check found stays.
void TestDeviceManager::relistingFollowsChangesMeanwhile() {
    QFETCH(bool, pluggedBefore);
    DeviceManager* manager = DeviceManager::singleton();
    const QString toggled = QStringLiteral("demo-standard");
    if (!pluggedBefore) {
        QVERIFY(RigFixture::unplug(toggled));
        QTRY_COMPARE_WITH_TIMEOUT(manager->getDeviceList().size(), 1, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(!manager->getDeviceController(toggled), 3000);
    }
    QVERIFY(manager->updateFirmwareInfo("demo-hx402", true, "1.45.0.0", "1.44.0"));
    QTest::qWait(100);
    m_changes.clear();

    // The listing reads the HX402's USB details first; the stall holds it there while the other
    // camera changes.
    QVERIFY(RigFixture::stall("demo-hx402", 800));
    QThread* toggler = QThread::create([&] {
        QThread::msleep(200);
        pluggedBefore ? RigFixture::unplug(toggled) : RigFixture::plug(toggled);
    });
    toggler->start();
    manager->init();
    toggler->wait();
    delete toggler;
    QVERIFY(RigFixture::stall("demo-hx402", 0));

    const auto listed = [&](const QString& id) {
        int n = 0;
        for (const DeviceInfo& d : manager->getDeviceList())
            n += d.id == id;
        return n;
    };
    const auto announced = [&](bool insert) {
        int n = 0;
        for (const Change& c : std::as_const(m_changes))
            n += c.supported && c.insert == insert && c.id == toggled;
        return n;
    };
    const int expected = pluggedBefore ? 0 : 1;
    QTRY_COMPARE_WITH_TIMEOUT(manager->getDeviceController(toggled) != nullptr, !pluggedBefore, 3000);
    QTest::qWait(300); // any late signal
    QCOMPARE(listed(toggled), expected);
    int inVideoList = 0;
    for (const DeviceInfo& d : manager->getVideoDeviceList())
        inVideoList += d.id == toggled;
    QCOMPARE(inVideoList, expected);
    QCOMPARE(manager->checkIsInCurrentDeviceList(toggled), !pluggedBefore);
    QCOMPARE(announced(false), pluggedBefore ? 1 : 0);
    QCOMPARE(announced(true), pluggedBefore ? 0 : 1);

    // The HX402's record was listed again, not replaced by a blank one.
    QCOMPARE(listed("demo-hx402"), 1);
    DeviceInfo hx;
    for (const DeviceInfo& d : manager->getDeviceList())
        if (d.id == "demo-hx402")
            hx = d;
    QVERIFY(hx.bNewFirmwareAvailable);
    QCOMPARE(hx.strLatestFirmwareVersion, QStringLiteral("1.45.0.0"));
    QCOMPARE(hx.strFirmwareVersion, QStringLiteral("1.44.0"));
    QCOMPARE(hx.productId, 0x0402u);
    QVERIFY(manager->getDeviceController("demo-hx402"));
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
