// The v4l2 backend through the SDK's public calls, on replayed UVC cameras (two-s300.json, what
// their ioctls and udev answer) behind the backend's Io seam: listing and grouping, control ranges and modes,
// writes the driver refuses, hot-plug, control changes made by another program, a busy camera, and
// the choice of the default backend.
#include "replay_io.h"

#include <kytsdk/kytsdk.h>

#include <QTest>

#include <linux/videodev2.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <thread>

using namespace KYTSDK;
using namespace KYTSDK::Device;
using namespace KYTSDK::Graph;

namespace {

const std::string kPortA = "v4l2:1-2";
const std::string kPortB = "v4l2:1-3";

struct Events {
    std::mutex mutex;
    std::vector<std::pair<int, std::string>> hotplug;                   // event, id
    std::vector<std::pair<std::string, KytDeviceSetting>> controls;   // id, setting
    bool offThread = true;
    std::thread::id testThread = std::this_thread::get_id();

    static void onHotplug(KytDeviceType, KytDeviceEvent event, const char* id, void* user)
    {
        auto* self = static_cast<Events*>(user);
        std::lock_guard lock(self->mutex);
        self->offThread = self->offThread && std::this_thread::get_id() != self->testThread;
        self->hotplug.emplace_back(event, id);
    }
    static void onControl(const char* id, KytDeviceSetting setting, void* user)
    {
        auto* self = static_cast<Events*>(user);
        std::lock_guard lock(self->mutex);
        self->offThread = self->offThread && std::this_thread::get_id() != self->testThread;
        self->controls.emplace_back(id, setting);
    }
    size_t hotplugCount()
    {
        std::lock_guard lock(mutex);
        return hotplug.size();
    }
    std::vector<std::pair<int, std::string>> hotplugSnapshot()
    {
        std::lock_guard lock(mutex);
        return hotplug;
    }
    std::vector<std::pair<std::string, KytDeviceSetting>> controlSnapshot()
    {
        std::lock_guard lock(mutex);
        return controls;
    }
};

KytVideoSourceDevice device(const std::string& id)
{
    KytVideoSourceDevice d;
    KytDeviceManager::getVideoSourceDevice(id, d);
    return d;
}

} // namespace

class TstV4l2 : public QObject {
    Q_OBJECT

    std::shared_ptr<ReplayIo> m_io;

    void loadReplay()
    {
        QString error;
        m_io = ReplayIo::load(QFINDTESTDATA("two-s300.json"), error);
        QVERIFY2(m_io, qPrintable(error));
        KYTSDK::Internal::V4l2::setIoForTesting(m_io);
    }

private Q_SLOTS:
    void init()
    {
        loadReplay();
        qputenv("KYTSDK_BACKEND", "v4l2");
        QCOMPARE(KytCore::init(-1, 1, nullptr), KYT_SUCCESS);
    }

    void cleanup()
    {
        if (KytCore::isInitialized())
            QCOMPARE(KytCore::uninit(), KYT_SUCCESS);
        // Every descriptor the backend opened is closed again once the SDK is down.
        if (m_io)
            QCOMPARE(m_io->openDescriptors(), 0);
        KYTSDK::Internal::V4l2::setIoForTesting(nullptr);
        m_io.reset();
    }

    // Two identical cameras, each with a capture and a metadata node, make two devices told apart
    // by their port; the platform node and the unplugged camera are not listed.
    void listingGroupsNodesByUsbDevice()
    {
        std::vector<KytVideoSourceDevice> list;
        QCOMPARE(KytDeviceManager::getVideoSourceDeviceList(list), KYT_SUCCESS);
        QCOMPARE(list.size(), size_t(2));
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.mId < b.mId; });
        QCOMPARE(list[0].mId, kPortA);
        QCOMPARE(list[1].mId, kPortB);
        QCOMPARE(list[0].mPath, std::string("usb#vid_5e1a&pid_0311&mi_00#1-2"));
        QCOMPARE(list[1].mPath, std::string("usb#vid_5e1a&pid_0311&mi_00#1-3"));
        QCOMPARE(list[0].mName, std::string("Velmira Webcam S300"));

        for (const KytVideoSourceDevice& d : list) {
            KytUSBDeviceInfo usb;
            QCOMPARE(KytDeviceManager::getUSBDeviceInfo(d.mId, KYT_DEVICE_TYPE_VIDEO, usb), KYT_SUCCESS);
            QCOMPARE(usb.mVendorId, 0x5e1au);
            QCOMPARE(usb.mProductId, 0x0311u);
            QCOMPARE(usb.mUsbSpeed, 3u);  // 480 Mbit/s
            QCOMPARE(usb.mSerialNumber, std::string("S300A23071215"));
        }

        // The modes of ENUM_FMT/FRAMESIZES/FRAMEINTERVALS; the 10-bit format the SDK has no
        // number for is left out, and 1001/30000 s reads as 30000/1001 frames per second.
        const auto& caps = list[0].mCapabilities;
        QCOMPARE(caps.size(), size_t(5));
        QCOMPARE(caps[0].mFormat, KYT_VIDEO_FORMAT_MJPG);
        QCOMPARE(caps[0].mWidth, 1920);
        QCOMPARE(caps[0].mHeight, 1080);
        QCOMPARE(caps[0].mFrameRates.size(), size_t(2));
        QCOMPARE(caps[0].mFrameRates[1].mNumerator, 15);
        QCOMPARE(caps[2].mFrameRates[1].mNumerator, 30000);
        QCOMPARE(caps[2].mFrameRates[1].mDenominator, 1001);
        QCOMPARE(caps[3].mFormat, KYT_VIDEO_FORMAT_YUY2);
        QCOMPARE(caps[3].mFrameRates[0].mNumerator, 10);
    }

    void controlRanges_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("dflt");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("value");
        QTest::newRow("brightness") << int(DEVICE_SETTING_BRIGHTNESS) << 0 << 255 << 1 << 128 << 2 << 128;
        QTest::newRow("hue negative") << int(DEVICE_SETTING_HUE) << -180 << 180 << 1 << 0 << 2 << 0;
        QTest::newRow("white balance auto pair") << int(DEVICE_SETTING_WHITEBALANCE) << 2800 << 6500 << 10 << 4600 << 3 << 4600;
        // 3..2047 units of 100 µs is 1/3333 s .. 0.2 s: log2 seconds -12 .. -2; 250 is 1/40 s.
        QTest::newRow("exposure in log2 seconds") << int(DEVICE_SETTING_EXPOSURE) << -12 << -2 << 1 << -5 << 3 << -5;
        QTest::newRow("power line menu") << int(DEVICE_SETTING_POWER_LINE_FREQ) << 0 << 2 << 1 << 2 << 2 << 2;
        QTest::newRow("ae priority boolean") << int(DEVICE_SETTING_AE_PRIORITY) << 0 << 1 << 1 << 0 << 2 << 0;
        QTest::newRow("pan arc seconds") << int(DEVICE_SETTING_PAN) << -36000 << 36000 << 3600 << 0 << 2 << 0;
        QTest::newRow("zoom") << int(DEVICE_SETTING_ZOOM) << 100 << 400 << 1 << 100 << 2 << 100;
    }

    void controlRanges()
    {
        QFETCH(int, setting);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, step);
        QFETCH(int, dflt);
        QFETCH(int, flags);
        QFETCH(int, value);
        KytDeviceController c(device(kPortA));
        QCOMPARE(c.open(), KYT_SUCCESS);
        const auto s = static_cast<KytDeviceSetting>(setting);
        bool supported = false;
        QCOMPARE(c.isSupported(s, supported), KYT_SUCCESS);
        QVERIFY(supported);
        KytDeviceControlRange r;
        QCOMPARE(c.getRange(s, r), KYT_SUCCESS);
        QCOMPARE(r.mMin, min);
        QCOMPARE(r.mMax, max);
        QCOMPARE(r.mStep, step);
        QCOMPARE(r.mDflt, dflt);
        QCOMPARE(r.mControlFlag, flags);
        int v = 12345;
        QCOMPARE(c.getValue(s, v), KYT_SUCCESS);
        QCOMPARE(v, value);
    }

    // A fixed-focus camera: focus is not there, and says so.
    void missingControl()
    {
        KytDeviceController c(device(kPortA));
        QCOMPARE(c.open(), KYT_SUCCESS);
        bool supported = true;
        QCOMPARE(c.isSupported(DEVICE_SETTING_FOCUS, supported), KYT_SUCCESS);
        QVERIFY(!supported);
        KytDeviceControlRange r;
        QCOMPARE(c.getRange(DEVICE_SETTING_FOCUS, r), KYT_ERR_NOT_SUPPORTED);
        QCOMPARE(c.setValue(DEVICE_SETTING_FOCUS, 10), KYT_ERR_NOT_SUPPORTED);
    }

    // Automatic and manual through the V4L2 pairs; exposure values in log2 seconds reach the
    // camera as 100 µs units.
    void autoAndManual()
    {
        KytDeviceController c(device(kPortA));
        QCOMPARE(c.open(), KYT_SUCCESS);
        ControlFlag f = CONTROL_FLAG_MANUAL;
        QCOMPARE(c.getControlMode(DEVICE_SETTING_WHITEBALANCE, f), KYT_SUCCESS);
        QCOMPARE(f, CONTROL_FLAG_AUTO);
        QCOMPARE(c.setControlMode(DEVICE_SETTING_WHITEBALANCE, CONTROL_FLAG_MANUAL), KYT_SUCCESS);
        QCOMPARE(m_io->value("/dev/video0", V4L2_CID_AUTO_WHITE_BALANCE), 0);
        QCOMPARE(c.getControlMode(DEVICE_SETTING_WHITEBALANCE, f), KYT_SUCCESS);
        QCOMPARE(f, CONTROL_FLAG_MANUAL);
        // The other camera keeps its own state.
        QCOMPARE(m_io->value("/dev/video2", V4L2_CID_AUTO_WHITE_BALANCE), 1);

        // Exposure's automatic mode is a menu; this camera offers manual (1) and aperture
        // priority (3), so those two are what the modes write.
        QCOMPARE(c.getControlMode(DEVICE_SETTING_EXPOSURE, f), KYT_SUCCESS);
        QCOMPARE(f, CONTROL_FLAG_AUTO);
        QCOMPARE(c.setControlMode(DEVICE_SETTING_EXPOSURE, CONTROL_FLAG_MANUAL), KYT_SUCCESS);
        QCOMPARE(m_io->value("/dev/video0", V4L2_CID_EXPOSURE_AUTO), int(V4L2_EXPOSURE_MANUAL));
        QCOMPARE(c.setValue(DEVICE_SETTING_EXPOSURE, -7), KYT_SUCCESS);
        QCOMPARE(m_io->value("/dev/video0", V4L2_CID_EXPOSURE_ABSOLUTE), 78);  // 1/128 s
        int v = 0;
        QCOMPARE(c.getValue(DEVICE_SETTING_EXPOSURE, v), KYT_SUCCESS);
        QCOMPARE(v, -7);
        QCOMPARE(c.setValue(DEVICE_SETTING_EXPOSURE, -12), KYT_SUCCESS);  // the camera's shortest
        QCOMPARE(m_io->value("/dev/video0", V4L2_CID_EXPOSURE_ABSOLUTE), 3);
        QCOMPARE(c.setControlMode(DEVICE_SETTING_EXPOSURE, CONTROL_FLAG_AUTO), KYT_SUCCESS);
        QCOMPARE(m_io->value("/dev/video0", V4L2_CID_EXPOSURE_AUTO), int(V4L2_EXPOSURE_APERTURE_PRIORITY));

        // A control without an automatic counterpart is manual only.
        QCOMPARE(c.getControlMode(DEVICE_SETTING_BRIGHTNESS, f), KYT_SUCCESS);
        QCOMPARE(f, CONTROL_FLAG_MANUAL);
        QCOMPARE(c.setControlMode(DEVICE_SETTING_BRIGHTNESS, CONTROL_FLAG_AUTO), KYT_ERR_NOT_SUPPORTED);
    }

    // Values off the range or the step grid never reach the driver.
    void offRangeNeverWritten_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("value");
        QTest::addColumn<uint>("cid");
        QTest::newRow("above") << int(DEVICE_SETTING_BRIGHTNESS) << 256 << uint(V4L2_CID_BRIGHTNESS);
        QTest::newRow("off the step") << int(DEVICE_SETTING_WHITEBALANCE) << 4605 << uint(V4L2_CID_WHITE_BALANCE_TEMPERATURE);
        QTest::newRow("pan off the step") << int(DEVICE_SETTING_PAN) << 100 << uint(V4L2_CID_PAN_ABSOLUTE);
        QTest::newRow("exposure too long") << int(DEVICE_SETTING_EXPOSURE) << 0 << uint(V4L2_CID_EXPOSURE_ABSOLUTE);
        QTest::newRow("power line auto") << int(DEVICE_SETTING_POWER_LINE_FREQ) << 3 << uint(V4L2_CID_POWER_LINE_FREQUENCY);
    }

    void offRangeNeverWritten()
    {
        QFETCH(int, setting);
        QFETCH(int, value);
        QFETCH(uint, cid);
        KytDeviceController c(device(kPortA));
        QCOMPARE(c.open(), KYT_SUCCESS);
        QCOMPARE(c.setValue(static_cast<KytDeviceSetting>(setting), value), KYT_ERR_OUT_OF_RANGE);
        QCOMPARE(m_io->writes("/dev/video0", cid), 0);
    }

    // A value the SDK lets through but the driver refuses comes back as a failure, and the
    // camera keeps its value.
    void refusedByDriver_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("result");
        QTest::newRow("EINVAL") << EINVAL << int(KYT_ERR_OUT_OF_RANGE);
        QTest::newRow("EBUSY") << EBUSY << int(KYT_ERR_DEVICE_BUSY);
        QTest::newRow("EACCES inactive") << EACCES << int(KYT_ERR_INVALID_STATE);
        QTest::newRow("EIO gone") << EIO << int(KYT_ERR_DEVICE_REMOVED);
    }

    void refusedByDriver()
    {
        QFETCH(int, error);
        QFETCH(int, result);
        m_io->setWriteError("/dev/video0", V4L2_CID_BRIGHTNESS, error);
        m_io->setWriteError("/dev/video0", V4L2_CID_AUTO_WHITE_BALANCE, error);
        KytDeviceController c(device(kPortA));
        QCOMPARE(c.open(), KYT_SUCCESS);
        QCOMPARE(c.setValue(DEVICE_SETTING_BRIGHTNESS, 200), result);
        QCOMPARE(m_io->writes("/dev/video0", V4L2_CID_BRIGHTNESS), 1);
        int v = 0;
        QCOMPARE(c.getValue(DEVICE_SETTING_BRIGHTNESS, v), KYT_SUCCESS);
        QCOMPARE(v, 128);
        QCOMPARE(c.setControlMode(DEVICE_SETTING_WHITEBALANCE, CONTROL_FLAG_MANUAL), result);
        ControlFlag f = CONTROL_FLAG_MANUAL;
        QCOMPARE(c.getControlMode(DEVICE_SETTING_WHITEBALANCE, f), KYT_SUCCESS);
        QCOMPARE(f, CONTROL_FLAG_AUTO);
    }

    // udev remove and add: one removal and one arrival per camera (not per node), on an SDK
    // thread; a controller opened before the removal stays dead, a new one works.
    void hotplug()
    {
        Events ev;
        const int h = KytDeviceManager::registerHotplugCallback(Events::onHotplug, &ev);
        QVERIFY(h >= 0);
        KytDeviceController before(device(kPortB));
        QCOMPARE(before.open(), KYT_SUCCESS);

        m_io->unplug("1-3");
        QTRY_COMPARE(ev.hotplugCount(), size_t(1));
        QCOMPARE(ev.hotplugSnapshot()[0], std::make_pair(int(KYT_DEVICE_EVENT_REMOVAL), kPortB));
        std::vector<KytVideoSourceDevice> list;
        QCOMPARE(KytDeviceManager::getVideoSourceDeviceList(list), KYT_SUCCESS);
        QCOMPARE(list.size(), size_t(1));
        int v = 0;
        QCOMPARE(before.getValue(DEVICE_SETTING_BRIGHTNESS, v), KYT_ERR_DEVICE_REMOVED);

        m_io->plug("1-3");
        m_io->plug("1-5");  // another camera, of another vendor, on a slower link
        QTRY_COMPARE(ev.hotplugCount(), size_t(3));
        QTest::qWait(50);  // a second arrival for a camera's metadata node would come by now
        const auto events = ev.hotplugSnapshot();
        QCOMPARE(events.size(), size_t(3));
        QCOMPARE(events[1], std::make_pair(int(KYT_DEVICE_EVENT_ARRIVAL), kPortB));
        QCOMPARE(events[2], std::make_pair(int(KYT_DEVICE_EVENT_ARRIVAL), std::string("v4l2:1-5")));
        {
            std::lock_guard lock(ev.mutex);
            QVERIFY(ev.offThread);
        }
        QCOMPARE(before.getValue(DEVICE_SETTING_BRIGHTNESS, v), KYT_ERR_DEVICE_REMOVED);
        KytDeviceController after(device(kPortB));
        QCOMPARE(after.open(), KYT_SUCCESS);
        QCOMPARE(after.setValue(DEVICE_SETTING_BRIGHTNESS, 90), KYT_SUCCESS);
        QCOMPARE(m_io->value("/dev/video2", V4L2_CID_BRIGHTNESS), 90);

        // The device's own texts are untrusted: no control characters, at most 127 bytes.
        const KytVideoSourceDevice other = device("v4l2:1-5");
        QVERIFY(other.mName.rfind("Test Camera with a name", 0) == 0);
        QCOMPARE(other.mName.size(), size_t(127));
        QVERIFY(other.mPath.find("vid_f00d&pid_0001") != std::string::npos);
        KytUSBDeviceInfo usb;
        QCOMPARE(KytDeviceManager::getUSBDeviceInfo("v4l2:1-5", KYT_DEVICE_TYPE_VIDEO, usb), KYT_SUCCESS);
        QCOMPARE(usb.mUsbSpeed, 2u);
        QCOMPARE(usb.mSerialNumber, std::string());
        QCOMPARE(KytDeviceManager::deregisterHotplugCallback(h), KYT_SUCCESS);
    }

    // Another program sets a control: the registered callbacks hear which device and setting
    // changed (the automatic half of a pair counts as its setting), and the new value reads back.
    // Our own writes are not reported back to us.
    void controlChangedByAnotherProgram()
    {
        Events ev;
        const int h = KytDeviceManager::registerControlChangeCallback(Events::onControl, &ev);
        QVERIFY(h >= 0);
        QCOMPARE(KytDeviceManager::deregisterHotplugCallback(h), KYT_ERR_INVALID_ARGUMENT);
        KytDeviceController c(device(kPortA));
        QCOMPARE(c.open(), KYT_SUCCESS);

        QCOMPARE(c.setValue(DEVICE_SETTING_CONTRAST, 70), KYT_SUCCESS);  // ours: no event
        m_io->changeControl("/dev/video0", V4L2_CID_BRIGHTNESS, 20);
        QTRY_COMPARE(ev.controlSnapshot().size(), size_t(1));
        QCOMPARE(ev.controlSnapshot()[0], std::make_pair(kPortA, DEVICE_SETTING_BRIGHTNESS));
        int v = 0;
        QCOMPARE(c.getValue(DEVICE_SETTING_BRIGHTNESS, v), KYT_SUCCESS);
        QCOMPARE(v, 20);

        m_io->changeControl("/dev/video2", V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_MANUAL);
        QTRY_COMPARE(ev.controlSnapshot().size(), size_t(2));
        QCOMPARE(ev.controlSnapshot()[1], std::make_pair(kPortB, DEVICE_SETTING_EXPOSURE));
        {
            std::lock_guard lock(ev.mutex);
            QVERIFY(ev.offThread);
        }

        QCOMPARE(KytDeviceManager::deregisterControlChangeCallback(h), KYT_SUCCESS);
        m_io->changeControl("/dev/video0", V4L2_CID_GAIN, 5);
        m_io->changeControl("/dev/video0", V4L2_CID_BRIGHTNESS, 30);
        QTRY_COMPARE(m_io->value("/dev/video0", V4L2_CID_BRIGHTNESS), 30);
        QTest::qWait(50);
        QCOMPARE(ev.controlSnapshot().size(), size_t(2));
    }

    // Another program streams from the camera: it is reported unavailable and a preview of it
    // fails with the busy code; the other camera is unaffected.
    void busyCamera()
    {
        m_io->setBusy("/dev/video0", true);
        bool available = true;
        QCOMPARE(KytDeviceManager::isDeviceAvailable(kPortA, KYT_DEVICE_TYPE_VIDEO, available), KYT_SUCCESS);
        QVERIFY(!available);
        QCOMPARE(KytDeviceManager::isDeviceAvailable(kPortB, KYT_DEVICE_TYPE_VIDEO, available), KYT_SUCCESS);
        QVERIFY(available);

        KytGraphFeature feature;
        feature.mGraphicsAPI = GRAPHICS_API_VULKAN;
        KytGraph graph(feature);
        QCOMPARE(graph.createGraph(), KYT_SUCCESS);
        KytVideoSourceProperty p;
        p.mDevice = device(kPortA);
        p.mFormat = KYT_VIDEO_FORMAT_MJPG;
        p.mResolution = {1280, 720};
        p.mFrameRate = {30, 1};
        int source = -1;
        QCOMPARE(graph.addSource(p, source), KYT_SUCCESS);
        QCOMPARE(graph.runGraph(), KYT_SUCCESS);
        QCOMPARE(graph.startPreview(), KYT_ERR_DEVICE_BUSY);

        // A mode the camera does not offer is refused when the source is added.
        KytGraph other(feature);
        QCOMPARE(other.createGraph(), KYT_SUCCESS);
        p.mResolution = {1280, 960};
        QCOMPARE(other.addSource(p, source), KYT_ERR_NOT_SUPPORTED);

        // Our own preview holds the driver's buffers too; that is not another program.
        {
            KytGraph own(feature);
            QCOMPARE(own.createGraph(), KYT_SUCCESS);
            p.mDevice = device(kPortB);
            p.mResolution = {1280, 720};
            QCOMPARE(own.addSource(p, source), KYT_SUCCESS);
            QCOMPARE(own.runGraph(), KYT_SUCCESS);
            QCOMPARE(own.startPreview(), KYT_SUCCESS);
            QCOMPARE(m_io->previews("/dev/video2"), 1);
            m_io->setBusy("/dev/video2", true);
            QCOMPARE(KytDeviceManager::isDeviceAvailable(kPortB, KYT_DEVICE_TYPE_VIDEO, available), KYT_SUCCESS);
            QVERIFY(available);
        }
        QCOMPARE(m_io->previews("/dev/video2"), 0);
        QCOMPARE(KytDeviceManager::isDeviceAvailable(kPortB, KYT_DEVICE_TYPE_VIDEO, available), KYT_SUCCESS);
        QVERIFY(!available);
    }

    // The extended controller has no V4L2 form here: it does not open.
    void extendedUnsupported()
    {
        KytKYTDeviceController ext(device(kPortA));
        QCOMPARE(ext.open(), KYT_ERR_NOT_SUPPORTED);
        std::string version;
        QCOMPARE(ext.getAPVersion(version), KYT_ERR_NOT_OPEN);
    }

    // Without KYTSDK_BACKEND the SDK takes the cameras when a USB capture node exists, and the
    // simulated rig otherwise.
    void defaultBackend_data()
    {
        QTest::addColumn<bool>("cameras");
        QTest::addColumn<QString>("firstId");
        QTest::newRow("camera attached") << true << QString::fromStdString(kPortA);
        QTest::newRow("none attached") << false << QStringLiteral("demo-");
    }

    void defaultBackend()
    {
        QFETCH(bool, cameras);
        QFETCH(QString, firstId);
        QCOMPARE(KytCore::uninit(), KYT_SUCCESS);
        if (!cameras) {
            m_io->unplug("1-2");
            m_io->unplug("1-3");
        }
        const QString rig = qEnvironmentVariable("LUMIO_BIN_DIR") + "/demo-rig.json";
        qputenv("KYTSDK_RIG", rig.toLocal8Bit());
        qunsetenv("KYTSDK_BACKEND");
        const KytResult r = KytCore::init(-1, 1, nullptr);
        qputenv("KYTSDK_BACKEND", "v4l2");
        QCOMPARE(r, KYT_SUCCESS);
        std::vector<KytVideoSourceDevice> list;
        QCOMPARE(KytDeviceManager::getVideoSourceDeviceList(list), KYT_SUCCESS);
        QVERIFY(!list.empty());
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.mId < b.mId; });
        QVERIFY2(QString::fromStdString(list[0].mId).startsWith(firstId), list[0].mId.c_str());
    }

    // Explicitly asked for with no camera at all: an empty list, not a failure.
    void noCameras()
    {
        QCOMPARE(KytCore::uninit(), KYT_SUCCESS);
        m_io->unplug("1-2");
        m_io->unplug("1-3");
        QCOMPARE(KytCore::init(-1, 1, nullptr), KYT_SUCCESS);
        std::vector<KytVideoSourceDevice> list{KytVideoSourceDevice{}};
        QCOMPARE(KytDeviceManager::getVideoSourceDeviceList(list), KYT_SUCCESS);
        QVERIFY(list.empty());
        KytVideoSourceDevice d;
        QCOMPARE(KytDeviceManager::getVideoSourceDevice(kPortA, d), KYT_ERR_DEVICE_NOT_FOUND);
    }
};

QTEST_GUILESS_MAIN(TstV4l2)
#include "tst_v4l2.moc"
