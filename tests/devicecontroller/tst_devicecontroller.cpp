// The device controller against the simulated camera rig. What reached a camera is read back from
// the rig itself ("show ID": its state and a per-control count of writes received), what was
// remembered from the settings file.
//
// The test rig is the demo rig with two changes that make faults visible: the HX402's frame is
// 1280 x 720 (so the 1920 x 1080 fallback differs from a real answer) and its red white-balance
// gain is 97 (so a blue-gain write that touches red shows).

#include "Manager/DeviceController.h"
#include "Manager/DeviceSettingManager.h"
#include "Util/LogManager.h"

#include "RigFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTest>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

using namespace KYTSDK;
using namespace KYTSDK::Device;

namespace {
// Ids of the two rig cameras used throughout. initTestCase rewrites both entries in the rig file:
// this one gets the changed frame and red gain, the other loses its extended block.
const char* const kHx402 = "demo-hx402";
const char* const kStandard = "demo-standard";
constexpr int kFrameW = 1280;
constexpr int kFrameH = 720;

using RigFixture::show;
using RigFixture::writes;

// Reads the rig's "extended.framing" state for a camera. A missing key yields an empty object, so
// a wrong path makes the comparison fail rather than crash.
QJsonObject framing(const char* id) {
    return show(id).value("extended").toObject().value("framing").toObject();
}

// Gives an empty string when the file cannot be opened. The log polls then keep retrying until
// their timeout instead of failing on the first read.
QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Everything the settings file holds for one store, to see that a failed call changed nothing.
QVariantMap dump(const DeviceSettingManager& store) {
    // Reads the settings file directly rather than through the store's getters, so keys no getter
    // exposes are compared too. allKeys() inside the group returns nested keys relative to it.
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
    raw.beginGroup("Device/" + store.groupName());
    QVariantMap map;
    for (const QString& key : raw.allKeys())
        map.insert(key, raw.value(key));
    return map;
}

// A lookup failure is only warned about. The default-constructed device is still returned, and the
// caller's asserts on the controller then report the problem.
KytVideoSourceDevice device(const char* id) {
    KytVideoSourceDevice dev;
    const KytResult r = KytDeviceManager::getVideoSourceDevice(id, dev);
    if (r != KYT_SUCCESS)
        qWarning("getVideoSourceDevice(%s) = %d", id, r);
    return dev;
}

// Compares the four fields one by one; no equality operator on KytRect is used here.
bool sameRect(const KytRect& r, int x, int y, int w, int h) {
    return r.x == x && r.y == y && r.width == w && r.height == h;
}
} // namespace

// Each case gets both cameras plugged and a fresh store in init(). cleanup() wipes the stored
// device settings. The rig's per-control write counters let a case tell a write that was skipped
// from one that was sent.
class TestDeviceController : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void setValueAtCurrentValueStoresWithoutWriting();
    void failedCallStoresNothing_data();
    void failedCallStoresNothing();
    void rangeAndSupportedAreCachedUntilRefresh();
    void autoFramingPositionClampsAndSends();
    void autoFramingPositionWhileRunning_data();
    void autoFramingPositionWhileRunning();
    void autoFramingPositionReadsFrameOfNewCamera();
    void videoResolutionBeforeAndAfterStatusRead();
    void whiteBalanceGainBlueKeepsRed();
    void extendedSettersReachCameraAndStore();
    void autoFramingModeReadsStatus();
    void filterTypeRestoredAndValidated();
    void standardCameraWithoutExtendedController();
    void controllerWithoutAnySdkController();
    void constructionAndDestructionTraceLines();
    void refusalLogLevel_data();
    void refusalLogLevel();
    void statusBlockReadWhilePolled();

private:
    // The controller shares the fixture's store, so the store must outlive it. That holds because
    // the returned pointer dies at the end of the test body, before cleanup() resets m_store.
    std::unique_ptr<DeviceController> open(const char* id);

    // Created once in initTestCase and held for the whole run. Several cases read
    // LogManager::currentLogFile() to find what the controller logged.
    std::unique_ptr<LogManager> m_log;
    // Recreated in every init(). filterTypeRestoredAndValidated also replaces it mid-case so the
    // settings file is read afresh.
    std::unique_ptr<DeviceSettingManager> m_store;
};

void TestDeviceController::initTestCase() {
    QVERIFY(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"));
    m_log = std::make_unique<LogManager>();

    // The demo rig is read from the binary directory named by the environment. It is edited in
    // memory and written to a temporary file; the original stays untouched.
    QFile demo(qEnvironmentVariable("LUMIO_BIN_DIR") + "/demo-rig.json");
    QVERIFY2(demo.open(QIODevice::ReadOnly), qPrintable(demo.fileName()));
    QJsonObject root = QJsonDocument::fromJson(demo.readAll()).object();
    QJsonArray cameras = root.value("cameras").toArray();
    for (int i = 0; i < cameras.size(); ++i) {
        QJsonObject cam = cameras[i].toObject();
        // These cases need a camera of the maker without any extended controller.
        if (cam.value("id").toString() == kStandard) {
            // Without an "extended" block the rig offers no extended controller for this camera.
            // The log cases expect opening one to fail with result 7.
            cam.remove("extended");
            cameras[i] = cam;
            continue;
        }
        if (cam.value("id").toString() != kHx402)
            continue;
        // A frame that differs from the 1920 x 1080 fallback.
        // videoResolutionBeforeAndAfterStatusRead can then tell a real answer from the default.
        cam["frame"] = QJsonArray{kFrameW, kFrameH};
        QJsonObject ext = cam.value("extended").toObject();
        // The pair is [red, blue]. whiteBalanceGainBlueKeepsRed reads index 0 as red and expects
        // [97, 165] after writing blue, so red must not be 128 like blue.
        ext["awb"] = QJsonArray{97, 128};
        QJsonObject fr = ext.value("framing").toObject();
        // Removes both framing rectangles from the demo state, so a rectangle the rig reports
        // later must have been sent by a case.
        fr.remove("rect");
        fr.remove("lastPausedRect");
        ext["framing"] = fr;
        cam["extended"] = ext;
        cameras[i] = cam;
    }
    root["cameras"] = cameras;
    const QString rigPath = QDir::temp().filePath("controller-rig.json");
    QFile out(rigPath);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(root).toJson());
    out.close();

    // The rig is chosen before the SDK starts. The "list" command then proves the rig's control
    // socket answers before any case depends on it.
    RigFixture::use(rigPath, "controller");
    QCOMPARE(KytCore::init(-1, 1, nullptr), KYT_SUCCESS);
    QVERIFY2(RigFixture::command("list"), "rig control socket does not answer");
}

void TestDeviceController::cleanupTestCase() {
    // The store is dropped before the SDK is shut down.
    m_store.reset();
    KytCore::uninit();
}

void TestDeviceController::init() {
    // Both cameras are plugged again for every case, because
    // rangeAndSupportedAreCachedUntilRefresh and controllerWithoutAnySdkController unplug the
    // HX402.
    RigFixture::plug(kHx402);
    RigFixture::plug(kStandard);
    // All cases share this one store group. cleanup() removes the whole "Device" group, so nothing
    // stored carries over to the next case.
    m_store = std::make_unique<DeviceSettingManager>("cam", "\\\\?\\usb#vid_5e1a&pid_0402#test\\global", nullptr);
}

void TestDeviceController::cleanup() {
    m_store.reset();
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
    // Removed and synced so the next init() finds no stored values. AutoLogger is turned off again
    // because constructionAndDestructionTraceLines turns it on.
    s.remove("Device");
    s.sync();
    AutoLogger::setEnabled(false);
}

std::unique_ptr<DeviceController> TestDeviceController::open(const char* id) {
    return std::make_unique<DeviceController>(device(id), m_store.get(), nullptr);
}

// Writing the value a control already has costs no write on the camera, yet it is still stored
// under the active preset (warm). The original preset's -1 shows that nothing was stored there.
void TestDeviceController::setValueAtCurrentValueStoresWithoutWriting() {
    auto dc = open(kHx402);
    QVERIFY(dc->hasStandardController());
    QVERIFY(dc->setWebCamParameterFilterType(VIDEO_FILTER_WARM));

    int current = -1;
    QVERIFY(dc->getValue(DEVICE_SETTING_BRIGHTNESS, current));
    QCOMPARE(current, show(kHx402)["controls"].toObject()["brightness"].toObject()["value"].toInt());
    const int before = writes(kHx402, "brightness");
    QVERIFY(dc->setValue(DEVICE_SETTING_BRIGHTNESS, current));
    QCOMPARE(writes(kHx402, "brightness"), before);
    QCOMPARE(m_store->getWebCamParameterValue(VIDEO_FILTER_WARM, DEVICE_SETTING_BRIGHTNESS), current);
    QCOMPARE(m_store->getWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS), -1);

    // A different value is written once and stored.
    const int other = current == 200 ? 201 : 200;
    QVERIFY(dc->setValue(DEVICE_SETTING_BRIGHTNESS, other));
    QCOMPARE(writes(kHx402, "brightness"), before + 1);
    QCOMPARE(show(kHx402)["controls"].toObject()["brightness"].toObject()["value"].toInt(), other);
    QCOMPARE(m_store->getWebCamParameterValue(VIDEO_FILTER_WARM, DEVICE_SETTING_BRIGHTNESS), other);

    // The mode works the same way.
    ControlFlag flag = CONTROL_FLAG_MANUAL;
    // The initial MANUAL is only a placeholder: getControlMode overwrites it, and the case then
    // flips whatever the camera reports.
    QVERIFY(dc->getControlMode(DEVICE_SETTING_WHITEBALANCE, flag));
    const int modeWrites = writes(kHx402, "white_balance.mode");
    QVERIFY(dc->setControlMode(DEVICE_SETTING_WHITEBALANCE, flag));
    QCOMPARE(writes(kHx402, "white_balance.mode"), modeWrites);
    QCOMPARE(m_store->getWebCamParameterAuto(VIDEO_FILTER_WARM, DEVICE_SETTING_WHITEBALANCE),
             flag == CONTROL_FLAG_AUTO ? 1 : 0);
    const ControlFlag flipped = flag == CONTROL_FLAG_AUTO ? CONTROL_FLAG_MANUAL : CONTROL_FLAG_AUTO;
    QVERIFY(dc->setControlMode(DEVICE_SETTING_WHITEBALANCE, flipped));
    QCOMPARE(writes(kHx402, "white_balance.mode"), modeWrites + 1);
    QCOMPARE(m_store->getWebCamParameterAuto(VIDEO_FILTER_WARM, DEVICE_SETTING_WHITEBALANCE),
             flipped == CONTROL_FLAG_AUTO ? 1 : 0);
}

// Each row holds a camera and a call that must fail. failedCallStoresNothing checks that the
// settings file is byte-for-byte unchanged afterwards.
void TestDeviceController::failedCallStoresNothing_data() {
    QTest::addColumn<QString>("camera");
    QTest::addColumn<std::function<bool(DeviceController&)>>("call");
    using Call = std::function<bool(DeviceController&)>;

    QTest::newRow("value above range") << kHx402 << Call([](DeviceController& d) {
        return d.setValue(DEVICE_SETTING_BRIGHTNESS, 300);
    });
    QTest::newRow("value off the step grid") << kHx402 << Call([](DeviceController& d) {
        return d.setValue(DEVICE_SETTING_WHITEBALANCE, 4605);
    });
    QTest::newRow("unsupported control") << kStandard << Call([](DeviceController& d) {
        return d.setValue(DEVICE_SETTING_POWER_LINE_FREQ, 1);
    });
    QTest::newRow("mode the control lacks") << kHx402 << Call([](DeviceController& d) {
        return d.setControlMode(DEVICE_SETTING_BRIGHTNESS, CONTROL_FLAG_AUTO);
    });
    // 11 is refused, while extendedSettersReachCameraAndStore shows that 8 is accepted.
    QTest::newRow("noise-reduction level above range") << kHx402 << Call([](DeviceController& d) {
        return d.setAnrLevel(11);
    });
    QTest::newRow("blue gain above range") << kHx402 << Call([](DeviceController& d) {
        return d.setWhiteBalanceGainBlue(256);
    });
    QTest::newRow("framing rectangle outside the frame") << kHx402 << Call([](DeviceController& d) {
        // Pausing framing and refreshing the status makes the controller take the sending path, so
        // the refusal must come from the rectangle. x = 1290 starts beyond the 1280-wide frame, so
        // no clamp can make it fit.
        RigFixture::gesture(kHx402, false); // sent only while framing is paused
        d.updateHx402DStatus();
        KytRect r{kFrameW + 10, 0, 100, 100};
        return d.setAutoFramingPosition(r, 200, 0.2f, 0.3f);
    });
}

void TestDeviceController::failedCallStoresNothing() {
    QFETCH(QString, camera);
    QFETCH(std::function<bool(DeviceController&)>, call);
    auto dc = open(camera.toLatin1().constData());
    // Something is stored already, so "nothing changed" is not just "still empty".
    QVERIFY(dc->setValue(DEVICE_SETTING_CONTRAST, 40));
    const QVariantMap before = dump(*m_store);
    QVERIFY(!before.isEmpty());

    QVERIFY(!call(*dc));
    QCOMPARE(dump(*m_store), before);
}

// After a first answer, range and support queries without a refresh come from the controller's
// cache. A refresh always asks the camera, and a failed refresh leaves the cache intact.
void TestDeviceController::rangeAndSupportedAreCachedUntilRefresh() {
    auto dc = open(kHx402);
    KytDeviceControlRange range;
    QVERIFY(dc->getRange(DEVICE_SETTING_BRIGHTNESS, range));
    QCOMPARE(range.mMax, 255);
    bool supported = false;
    QVERIFY(dc->isSupported(DEVICE_SETTING_GAMMA, supported));
    QVERIFY(supported);

    // From here on every call that reaches the camera fails, so a success proves it was not asked.
    QVERIFY(RigFixture::unplug(kHx402));
    KytDeviceControlRange cached;
    QVERIFY(dc->getRange(DEVICE_SETTING_BRIGHTNESS, cached, false));
    QCOMPARE(cached.mMax, 255);
    QCOMPARE(cached.mDflt, 128);
    QVERIFY(dc->isSupported(DEVICE_SETTING_GAMMA, supported, false));
    QVERIFY(supported);
    // A setting never asked for is not answered from nowhere.
    QVERIFY(!dc->getRange(DEVICE_SETTING_CONTRAST, cached, false));
    // A refresh asks the camera, each time; a failed one keeps the cache.
    for (int i = 0; i < 2; ++i) {
        QVERIFY(!dc->getRange(DEVICE_SETTING_BRIGHTNESS, cached, true));
        QVERIFY(!dc->isSupported(DEVICE_SETTING_GAMMA, supported, true));
    }
    // Cleared locally so that the 255 read next can only come from the controller's cache.
    cached = KytDeviceControlRange{};
    QVERIFY(dc->getRange(DEVICE_SETTING_BRIGHTNESS, cached, false));
    QCOMPARE(cached.mMax, 255);
}

void TestDeviceController::autoFramingPositionClampsAndSends() {
    auto dc = open(kHx402);
    // Pausing leaves the stored HDR mode at 0. autoFramingPositionWhileRunning shows that with HDR
    // stored on, zoom and moves are not stored.
    QVERIFY(dc->setAutoFramingStatus(false));
    QCOMPARE(m_store->getHdrMode(), 0);
    QVERIFY(dc->updateHx402DStatus());
    bool running = true;
    QVERIFY(dc->getAutoFramingStatus(running));
    QVERIFY(!running);

    const int before = writes(kHx402, "framing_position");
    // The rectangle is clamped in place through the reference. {-10, 20, 1780, 300} becomes {0,
    // 20, 1280, 300}: x is raised to 0 and the width is cut to the frame.
    KytRect rect{-10, 20, kFrameW + 500, 300};
    QVERIFY(dc->setAutoFramingPosition(rect, 150, 0.25f, 0.75f));
    QVERIFY2(sameRect(rect, 0, 20, kFrameW, 300), "rectangle not clamped in place");
    QCOMPARE(writes(kHx402, "framing_position"), before + 1);
    QCOMPARE(framing(kHx402)["rect"].toArray(), (QJsonArray{0, 20, kFrameW, 300}));
    KytRect current;
    QVERIFY(dc->getAutoFramingPosition(current));
    QVERIFY(sameRect(current, 0, 20, kFrameW, 300));
    QCOMPARE(m_store->getZoomValue(), 150);
    QCOMPARE(m_store->getHorizontalMoveValue(), 0.25f);
    QCOMPARE(m_store->getVerticalMoveValue(), 0.75f);

    // {100, -5, 200, 2160} becomes {100, 0, 200, 720}: y is raised to 0 and the height cut to the
    // 720-pixel frame. The rectangle is still sent even though the other arguments are -1.
    KytRect tall{100, -5, 200, kFrameH * 3};
    QVERIFY(dc->setAutoFramingPosition(tall, -1, -1.0f, -1.0f));
    QVERIFY(sameRect(tall, 100, 0, 200, kFrameH));
    QCOMPARE(framing(kHx402)["rect"].toArray(), (QJsonArray{100, 0, 200, kFrameH}));
    QCOMPARE(writes(kHx402, "framing_position"), before + 2);
    // -1 stores nothing.
    QCOMPARE(m_store->getZoomValue(), 150);
    QCOMPARE(m_store->getHorizontalMoveValue(), 0.25f);
}

// While framing runs, the rectangle is clamped but never sent. Zoom and moves are stored unless
// they are -1 or HDR is stored on; otherwise the reads return 100, 0.5 and 0.5. In the second row
// only v = 0.6 is stored.
void TestDeviceController::autoFramingPositionWhileRunning_data() {
    QTest::addColumn<bool>("hdrStored");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<float>("h");
    QTest::addColumn<float>("v");
    QTest::addColumn<int>("zoomRead");
    QTest::addColumn<float>("hRead");
    QTest::addColumn<float>("vRead");
    QTest::newRow("stored") << false << 200 << 0.3f << 0.6f << 200 << 0.3f << 0.6f;
    QTest::newRow("-1 leaves a value alone") << false << -1 << -1.0f << 0.6f << 100 << 0.5f << 0.6f;
    QTest::newRow("HDR stored on") << true << 200 << 0.3f << 0.6f << 100 << 0.5f << 0.5f;
}

void TestDeviceController::autoFramingPositionWhileRunning() {
    QFETCH(bool, hdrStored);
    QFETCH(int, zoom);
    QFETCH(float, h);
    QFETCH(float, v);
    auto dc = open(kHx402);
    // Mode on, framing running, then a status read, so the controller knows framing runs before
    // the position call.
    QVERIFY(dc->setAutoFramingMode(true));
    QVERIFY(dc->setAutoFramingStatus(true));
    QVERIFY(dc->updateHx402DStatus());
    // Written only to the store, not the camera, so only the stored HDR flag decides whether zoom
    // and moves are kept.
    m_store->setHdrMode(hdrStored ? 1 : 0);

    const int before = writes(kHx402, "framing_position");
    KytRect rect{-10, 0, 640, 360};
    QVERIFY(dc->setAutoFramingPosition(rect, zoom, h, v));
    QVERIFY(sameRect(rect, 0, 0, 640, 360)); // clamped all the same
    QCOMPARE(writes(kHx402, "framing_position"), before);
    QTEST(m_store->getZoomValue(), "zoomRead");
    QTEST(m_store->getHorizontalMoveValue(), "hRead");
    QTEST(m_store->getVerticalMoveValue(), "vRead");
}

void TestDeviceController::autoFramingPositionReadsFrameOfNewCamera() {
    // The re-application of stored values runs right after arrival, before the poller has read
    // the status: the frame size is read then and the stored zoom reaches the camera.
    auto dc = open(kHx402);
    QVERIFY(dc->setAutoFramingStatus(false));
    // A second controller that has never read the status. The first has paused framing on the
    // camera, so this one must read the frame size on demand and send. {320, 180, 640, 360} fits
    // inside 1280 x 720 unchanged.
    auto fresh = open(kHx402);
    QVERIFY(!fresh->isStatusValid());
    const int before = writes(kHx402, "framing_position");
    KytRect rect{320, 180, 640, 360};
    QVERIFY(fresh->setAutoFramingPosition(rect, 200, 0.5f, 0.5f));
    QCOMPARE(writes(kHx402, "framing_position"), before + 1);
    QCOMPARE(framing(kHx402)["rect"].toArray(), (QJsonArray{320, 180, 640, 360}));
}

// Before any status read, the call succeeds with the 1920 x 1080 fallback. After the read it
// reports the rig's 1280 x 720. A camera without an extended controller returns false but still
// fills in the fallback.
void TestDeviceController::videoResolutionBeforeAndAfterStatusRead() {
    auto dc = open(kHx402);
    KytResolution res;
    QVERIFY(dc->getVideoResolution(res));
    QCOMPARE(res.mWidth, 1920);
    QCOMPARE(res.mHeight, 1080);
    QVERIFY(!dc->isStatusValid());

    QVERIFY(dc->updateHx402DStatus());
    QVERIFY(dc->isStatusValid());
    QVERIFY(dc->getVideoResolution(res));
    QCOMPARE(res.mWidth, kFrameW);
    QCOMPARE(res.mHeight, kFrameH);

    auto standard = open(kStandard);
    KytResolution fallback;
    QVERIFY(!standard->getVideoResolution(fallback));
    QCOMPARE(fallback.mWidth, 1920);
    QCOMPARE(fallback.mHeight, 1080);
}

void TestDeviceController::whiteBalanceGainBlueKeepsRed() {
    auto dc = open(kHx402);
    QVERIFY(dc->setWebCamParameterFilterType(VIDEO_FILTER_COOL));
    const int red = show(kHx402)["extended"].toObject()["awb"].toArray()[0].toInt();
    QCOMPARE(red, 97);
    // 165 is written as the blue gain only. The rig must then show [97, 165], and the value is
    // stored under the cool preset alone; the original preset stays at -1.
    QVERIFY(dc->setWhiteBalanceGainBlue(165));
    QCOMPARE(show(kHx402)["extended"].toObject()["awb"].toArray(), (QJsonArray{red, 165}));
    int gain = 0;
    QVERIFY(dc->getWhiteBalanceGainBlue(gain));
    QCOMPARE(gain, 165);
    QCOMPARE(m_store->getWhiteBalanceGainBlue(VIDEO_FILTER_COOL), 165);
    QCOMPARE(m_store->getWhiteBalanceGainBlue(VIDEO_FILTER_ORIGINAL), -1);
}

// Each boolean extended feature is set true, then false, and checked on the rig, through the
// getter and in the store as 1 or 0. Beamforming has no stored value.
void TestDeviceController::extendedSettersReachCameraAndStore() {
    auto dc = open(kHx402);
    struct Case {
        const char* field; // in the rig's "extended" state
        std::function<bool(bool)> set;
        std::function<bool(bool&)> get;
        std::function<int()> stored; // nullptr: not remembered
    };
    DeviceController* d = dc.get();
    DeviceSettingManager* s = m_store.get();
    const Case cases[] = {
        {"hdr", [d](bool b) { return d->setHdrMode(b); }, [d](bool& b) { return d->getHdrMode(b); },
         [s] { return s->getHdrMode(); }},
        {"horizontalMirror", [d](bool b) { return d->setHorizontalFlipMode(b); },
         [d](bool& b) { return d->getHorizontalFlipMode(b); }, [s] { return s->getHorizontalFlipMode(); }},
        {"verticalMirror", [d](bool b) { return d->setVerticalFlipMode(b); },
         [d](bool& b) { return d->getVerticalFlipMode(b); }, [s] { return s->getVerticalFlipMode(); }},
        {"faceAutoFocus", [d](bool b) { return d->setFaceExposureMode(b); },
         [d](bool& b) { return d->getFaceExposureMode(b); }, [s] { return s->getFaceExposureMode(); }},
        {"activeNoiseReduction", [d](bool b) { return d->setAnrMode(b); }, [d](bool& b) { return d->getAnrMode(b); },
         [s] { return s->getAnrMode(); }},
        {"beamforming", [d](bool b) { return d->setBeamforming(b); }, [d](bool& b) { return d->getBeamforming(b); },
         nullptr},
    };
    for (const Case& c : cases) {
        for (bool value : {true, false}) {
            QVERIFY2(c.set(value), c.field);
            QCOMPARE(show(kHx402)["extended"].toObject()[c.field].toBool(), value);
            // Starting at the opposite value means a getter that succeeds without writing its
            // output cannot pass.
            bool read = !value;
            QVERIFY(c.get(read));
            QCOMPARE(read, value);
            if (c.stored)
                QCOMPARE(c.stored(), value ? 1 : 0);
        }
    }
    QVERIFY(dc->setAnrLevel(8));
    QCOMPARE(show(kHx402)["extended"].toObject()["ainrLevel"].toInt(), 8);
    int level = 0;
    QVERIFY(dc->getAnrLevel(level));
    QCOMPARE(level, 8);
    QCOMPARE(m_store->getAudioNoiseReductionLevel(), 8);

    QString version;
    QVERIFY(dc->getFwVersion(version));
    QCOMPARE(version, QString("1.44.0"));
    version.clear();
    QVERIFY(dc->getFwVersion(version, true));
    QCOMPARE(version, QString("1.44.0"));
    // The controller still works after the refresh reopened it.
    QVERIFY(dc->setHdrMode(false));

    const int resets = writes(kHx402, "factory_reset");
    QVERIFY(dc->factoryReset());
    QCOMPARE(writes(kHx402, "factory_reset"), resets + 1);
}

// Setting the mode reads the status as a side effect, which is why isStatusValid() turns true. The
// mode is also written to the settings file as 0 or 1.
void TestDeviceController::autoFramingModeReadsStatus() {
    auto dc = open(kHx402);
    QVERIFY(!dc->isStatusValid());
    QVERIFY(dc->setAutoFramingMode(false));
    QVERIFY(dc->isStatusValid());
    bool on = true;
    QVERIFY(dc->getAutoFramingMode(on));
    QVERIFY(!on);
    QCOMPARE(framing(kHx402)["mode"].toBool(), false);
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
    QCOMPARE(raw.value("Device/" + m_store->groupName() + "/AutoFramingMode").toInt(), 0);

    QVERIFY(dc->setAutoFramingMode(true));
    QVERIFY(dc->getAutoFramingMode(on));
    QVERIFY(on);
    QCOMPARE(framing(kHx402)["osd"].toBool(), false);
    QCOMPARE(framing(kHx402)["sensitivity"].toInt(), 4);
    QCOMPARE(raw.value("Device/" + m_store->groupName() + "/AutoFramingMode").toInt(), 1);
}

// The preset stored before construction becomes the controller's preset. An unknown preset (7) is
// refused, leaving both controller and store unchanged. A stored 42 starts the controller on the
// original preset and is written back as 0.
void TestDeviceController::filterTypeRestoredAndValidated() {
    const QString group = m_store->groupName();
    m_store->setWebCamParameterFilterType(VIDEO_FILTER_COOL);
    auto dc = open(kHx402);
    QCOMPARE(dc->getWebCamParameterFilterType(), VIDEO_FILTER_COOL);
    QVERIFY(dc->setValue(DEVICE_SETTING_HUE, 12));
    QCOMPARE(m_store->getWebCamParameterValue(VIDEO_FILTER_COOL, DEVICE_SETTING_HUE), 12);

    QVERIFY(!dc->setWebCamParameterFilterType(VIDEO_FILTER_TYPE(7)));
    QCOMPARE(dc->getWebCamParameterFilterType(), VIDEO_FILTER_COOL);
    QCOMPARE(m_store->getWebCamParameterFilterType(), VIDEO_FILTER_COOL);

    QVERIFY(dc->setWebCamParameterFilterType(VIDEO_FILTER_FILM));
    QCOMPARE(m_store->getWebCamParameterFilterType(), VIDEO_FILTER_FILM);

    // A damaged stored preset starts the controller on the original look, and is written back.
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
    raw.setValue("Device/" + group + "/WebCamParameterFilterType", 42);
    raw.sync();
    // A new store over the same group rereads the damaged value from the settings file.
    m_store = std::make_unique<DeviceSettingManager>("cam", group, nullptr);
    auto again = open(kHx402);
    QCOMPARE(again->getWebCamParameterFilterType(), VIDEO_FILTER_ORIGINAL);
    m_store.reset(); // writes through
    raw.sync();
    QCOMPARE(raw.value("Device/" + group + "/WebCamParameterFilterType").toInt(), 0);
}

// Every extended call fails on a camera without an extended controller, and none of them touches
// the store. Standard controls still reach the camera.
void TestDeviceController::standardCameraWithoutExtendedController() {
    auto dc = open(kStandard);
    QVERIFY(dc->hasStandardController());
    QVERIFY(!dc->hasExtendedController());
    const QVariantMap before = dump(*m_store);

    bool b = false;
    int n = 0;
    QString text;
    KytRect rect{0, 0, 100, 100};
    KytResolution res;
    QVERIFY(!dc->getHdrMode(b));
    QVERIFY(!dc->setHdrMode(true));
    QVERIFY(!dc->setHorizontalFlipMode(true));
    QVERIFY(!dc->setVerticalFlipMode(true));
    QVERIFY(!dc->setFaceExposureMode(true));
    QVERIFY(!dc->setAnrMode(true));
    QVERIFY(!dc->setAnrLevel(3));
    QVERIFY(!dc->setBeamforming(true));
    QVERIFY(!dc->getWhiteBalanceGainBlue(n));
    QVERIFY(!dc->setWhiteBalanceGainBlue(100));
    QVERIFY(!dc->setAutoFramingStatus(true));
    QVERIFY(!dc->setAutoFramingMode(true));
    QVERIFY(!dc->setAutoFramingPosition(rect, 200, 0.1f, 0.1f));
    QVERIFY(!dc->getFwVersion(text, true));
    QVERIFY(!dc->factoryReset());
    QVERIFY(!dc->updateHx402DStatus());
    QVERIFY(!dc->getAutoFramingMode(b));
    QVERIFY(!dc->getAutoFramingStatus(b));
    QVERIFY(!dc->getAutoFramingPosition(rect));
    QVERIFY(!dc->getAutoFramingLastPausedPosition(rect));
    QVERIFY(!dc->isPreviewState());
    QVERIFY(!dc->getVideoResolution(res));
    QCOMPARE(dump(*m_store), before);

    // The standard family keeps working.
    QVERIFY(dc->setValue(DEVICE_SETTING_SATURATION, 61));
    QCOMPARE(show(kStandard)["controls"].toObject()["saturation"].toObject()["value"].toInt(), 61);
}

void TestDeviceController::controllerWithoutAnySdkController() {
    // The device description is taken while the camera is present; the camera is unplugged before
    // construction, so both controller opens fail.
    const KytVideoSourceDevice dev = device(kHx402);
    QVERIFY(RigFixture::unplug(kHx402));
    DeviceController dc(dev, m_store.get(), nullptr);
    QVERIFY(!dc.hasStandardController());
    QVERIFY(!dc.hasExtendedController());
    int n = 0;
    bool b = false;
    KytDeviceControlRange range;
    ControlFlag flag;
    QVERIFY(!dc.getValue(DEVICE_SETTING_BRIGHTNESS, n));
    QVERIFY(!dc.setValue(DEVICE_SETTING_BRIGHTNESS, 10));
    QVERIFY(!dc.getRange(DEVICE_SETTING_BRIGHTNESS, range));
    QVERIFY(!dc.isSupported(DEVICE_SETTING_BRIGHTNESS, b));
    QVERIFY(!dc.getControlMode(DEVICE_SETTING_BRIGHTNESS, flag));
    QVERIFY(!dc.setControlMode(DEVICE_SETTING_BRIGHTNESS, CONTROL_FLAG_MANUAL));
    QVERIFY(!dc.setHdrMode(true));
    QVERIFY(!dc.updateHx402DStatus());
    QCOMPARE(m_store->getWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS), -1);
    const QString log = LogManager::currentLogFile();
    // Polled for up to 5 s, since a line need not be in the file yet when the call returns.
    QTRY_VERIFY_WITH_TIMEOUT(readAll(log).contains("open KytDeviceController fail, result = "), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(readAll(log).contains("open KytKYTDeviceController fail, result = "), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(readAll(log).contains("m_pKytDeviceController = nullptr"), 5000);
}

void TestDeviceController::constructionAndDestructionTraceLines() {
    AutoLogger::setEnabled(true);
    const QString log = LogManager::currentLogFile();
    // Only what is logged after this offset counts, so lines from earlier cases cannot satisfy the
    // check.
    const qsizetype start = readAll(log).size();
    open(kStandard).reset();
    const QStringList expected{
        "EntryFunction => new KytDeviceController",
        "LeaveFunction => m_pKytDeviceController->open()",
        "EntryFunction => new KytKYTDeviceController",
        "LeaveFunction => m_pKytKYTDeviceController->open()",
        "LeaveFunction => delete m_pKytKYTDeviceController",
        "open KytKYTDeviceController fail, result = 7",
        "EntryFunction => m_pKytDeviceController->close()",
        "LeaveFunction => delete m_pKytDeviceController",
    };
    QTRY_VERIFY_WITH_TIMEOUT(readAll(log).mid(start).contains(expected.last()), 5000);
    const QString text = readAll(log).mid(start);
    qsizetype at = 0;
    // Each search starts where the previous line was found, so the lines must appear in this
    // order.
    for (const QString& line : expected) {
        const qsizetype found = text.indexOf(line, at);
        QVERIFY2(found >= 0, qPrintable("missing or out of order: " + line));
        at = found;
    }
    // The standard controller opened, so it is not deleted at construction.
    QVERIFY(!text.left(text.indexOf("EntryFunction => new KytKYTDeviceController"))
                 .contains("delete m_pKytDeviceController"));
}

// "call" selects a branch of the switch in refusalLogLevel. Row 2 needs no call because
// constructing the controller performs the failing open.
void TestDeviceController::refusalLogLevel_data() {
    QTest::addColumn<QString>("camera");
    QTest::addColumn<int>("call");
    QTest::addColumn<QString>("line");  // the failure line as logged
    QTest::addColumn<QString>("level"); // the level it is logged at

    // "The camera does not have that" (result 7) is information; a refused value is an error.
    QTest::newRow("unsupported control") << kStandard << 0 << "getValue fail, result = 7" << "INFO";
    QTest::newRow("extended feature of a standard model") << kStandard << 1 << "m_pKytKYTDeviceController = nullptr" << "INFO";
    QTest::newRow("extended controller refused at open") << kStandard << 2 << "open KytKYTDeviceController fail, result = 7" << "INFO";
    QTest::newRow("value out of range") << kHx402 << 3 << "setValue fail, result = 8" << "ERR";
}

void TestDeviceController::refusalLogLevel() {
    QFETCH(QString, camera);
    QFETCH(int, call);
    QFETCH(QString, line);
    QFETCH(QString, level);
    const QString log = LogManager::currentLogFile();
    const qsizetype start = readAll(log).size();
    auto dc = open(camera.toLatin1().constData());
    int n = 0;
    bool b = false;
    switch (call) {
    case 0:
        QVERIFY(!dc->getValue(DEVICE_SETTING_POWER_LINE_FREQ, n));
        break;
    case 1:
        QVERIFY(!dc->getHdrMode(b));
        break;
    case 2:
        break; // the constructor's open is the call
    case 3:
        QVERIFY(!dc->setValue(DEVICE_SETTING_BRIGHTNESS, 100000));
        break;
    }
    // Waits until the failure text appears. The first logged line that ends with it must carry the
    // level followed by " [". If the text only occurs in the middle of lines, the case fails.
    QTRY_VERIFY_WITH_TIMEOUT(readAll(log).mid(start).contains(line), 5000);
    const QStringList lines = readAll(log).mid(start).split('\n');
    for (const QString& logged : lines) {
        if (!logged.endsWith(line))
            continue;
        QVERIFY2(logged.contains(level + " ["), qPrintable(logged));
        return;
    }
    QFAIL("the failure line was not found on a line of its own");
}

// A second thread polls the status while this thread reads the status block and the other getters.
// Every valid block must keep the 1280 x 720 frame and a rectangle inside it, which a block read
// mid-update would break.
void TestDeviceController::statusBlockReadWhilePolled() {
    auto dc = open(kHx402);
    QVERIFY(dc->setAutoFramingMode(true));
    QVERIFY(dc->setAutoFramingStatus(true)); // the rectangle keeps moving

    std::atomic<bool> stop{false};
    std::atomic<int> polls{0};
    DeviceController* d = dc.get();
    std::unique_ptr<QThread> poller(QThread::create([&] {
        while (!stop.load()) {
            if (d->updateHx402DStatus())
                polls.fetch_add(1);
        }
    }));
    poller->start();

    // Both sides keep going until each has done its share (bounded, for a stuck poller).
    int reads = 0;
    QElapsedTimer clock;
    clock.start();
    // Runs until both sides reach 300, or 60 s pass. The counts are checked after the thread is
    // joined.
    while ((polls.load() < 300 || reads < 300) && clock.elapsed() < 60000) {
        KytHX402Status st;
        if (d->getHx402Status(st)) {
            ++reads;
            QCOMPARE(st.mFrameWidth, kFrameW);
            QCOMPARE(st.mFrameHeight, kFrameH);
            QVERIFY(st.mAutoFramingOn);
            QVERIFY(st.mCurrentRect.width >= 1 && st.mCurrentRect.x >= 0);
            QVERIFY(st.mCurrentRect.x + st.mCurrentRect.width <= kFrameW);
            QVERIFY(st.mCurrentRect.y + st.mCurrentRect.height <= kFrameH);
        }
        KytRect rect;
        d->getAutoFramingPosition(rect);
        KytResolution res;
        d->getVideoResolution(res);
        d->isPreviewState();
        bool running = false;
        d->getAutoFramingStatus(running);
        KytRect send{0, 0, 640, 360};
        // With framing running, the position call only reads the status block and sends nothing,
        // so it also races with the poller.
        QVERIFY(d->setAutoFramingPosition(send, -1, -1.0f, -1.0f)); // framing runs: reads the block only
    }
    stop.store(true);
    poller->wait();
    QVERIFY2(polls.load() >= 300, "the poller thread made too few status reads");
    QVERIFY2(reads >= 300, "the reader saw too few valid blocks");
}

QTEST_GUILESS_MAIN(TestDeviceController)
#include "tst_devicecontroller.moc"
