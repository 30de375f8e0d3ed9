// The per-camera worker against the simulated camera rig. A camera told to stall ("stall ID MS")
// answers every call MS milliseconds late, or, with a long stall, not until the stall is lifted:
// that is how a slow or hung camera is made here. What reached the camera is read back from the
// rig ("show ID": values and per-control write counts).

#include "Manager/CameraWorker.h"
#include "Manager/DeviceController.h"
#include "Manager/DeviceSettingManager.h"
#include "Util/LogManager.h"

#include "RigFixture.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QMutex>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <memory>

using namespace KYTSDK;
using namespace KYTSDK::Device;

namespace {
const char* const kCamera = "demo-hx402";
constexpr int kHung = 60000; // a stall no test waits out: it is always lifted by the test

int rigValue(const char* control) {
    return RigFixture::show(kCamera).value("controls").toObject().value(control).toObject().value("value").toInt();
}

// What the worker thread ran, in order; filled on that thread, read on the test's.
struct Journal {
    QMutex mutex;
    QList<int> entries;
    void add(int v) {
        QMutexLocker lock(&mutex);
        entries.append(v);
    }
    QList<int> all() {
        QMutexLocker lock(&mutex);
        return entries;
    }
};
} // namespace

class TestCameraWorker : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void writesWhileStalledEndAtLastValue();
    void callsRunAndAnswerInOrder();
    void notRespondingAndRecovery();
    void destructionDuringStallNeverWaits();
    void answerForGoneContextIsDropped();

private:
    std::shared_ptr<DeviceController> open();

    std::unique_ptr<LogManager> m_log;
    std::unique_ptr<DeviceSettingManager> m_store;
};

void TestCameraWorker::initTestCase() {
    QVERIFY(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"));
    m_log = std::make_unique<LogManager>();
    RigFixture::use(qEnvironmentVariable("LUMIO_BIN_DIR") + "/demo-rig.json", "cameraworker");
    QCOMPARE(KytCore::init(-1, 1, nullptr), KYT_SUCCESS);
    QVERIFY2(RigFixture::command("list"), "rig control socket does not answer");
}

void TestCameraWorker::cleanupTestCase() {
    QVERIFY(RigFixture::stall(kCamera, 0));
    // A thread a test left inside a call must be out before the SDK goes.
    QVERIFY(RigFixture::waitFor([] { return CameraWorker::abandonedCalls() == 0; }, 5000));
    m_store.reset();
    KytCore::uninit();
}

void TestCameraWorker::init() {
    QVERIFY(RigFixture::stall(kCamera, 0));
    m_store = std::make_unique<DeviceSettingManager>("cam", "\\\\?\\usb#vid_5e1a&pid_0402#worker\\global", nullptr);
}

void TestCameraWorker::cleanup() {
    RigFixture::stall(kCamera, 0);
    QVERIFY(RigFixture::waitFor([] { return CameraWorker::abandonedCalls() == 0; }, 5000));
    m_store.reset();
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
    s.remove("Device");
}

// As the device manager makes them: whoever lets go last, the controller goes on the GUI thread.
std::shared_ptr<DeviceController> TestCameraWorker::open() {
    KytVideoSourceDevice device;
    if (KytDeviceManager::getVideoSourceDevice(kCamera, device) != KYT_SUCCESS)
        return {};
    return std::shared_ptr<DeviceController>(new DeviceController(device, m_store.get(), nullptr),
                                             [](DeviceController* c) {
                                                 if (c->thread() == QThread::currentThread())
                                                     delete c;
                                                 else
                                                     c->deleteLater();
                                             });
}

void TestCameraWorker::writesWhileStalledEndAtLastValue() {
    auto controller = open();
    QVERIFY(controller);
    CameraWorker worker(controller);
    QSignalSpy idle(&worker, &CameraWorker::idle);
    const int before = RigFixture::writes(kCamera, "brightness");
    const int start = rigValue("brightness");
    Journal written;
    QList<int> answered;

    // A slider dragged through 20 values while every call takes 150 ms.
    QVERIFY(RigFixture::stall(kCamera, 150));
    for (int i = 1; i <= 20; ++i) {
        const int value = (start + 5 * i) % 256;
        worker.write(
            QStringLiteral("value/brightness"),
            [value, &written](DeviceController& c) {
                written.add(value);
                return QVariant(c.setValue(DEVICE_SETTING_BRIGHTNESS, value));
            },
            this, [value, &answered](const QVariant& ok) {
                if (ok.toBool())
                    answered.append(value);
            });
        QTest::qWait(30);
    }
    const int last = (start + 100) % 256;
    QVERIFY(idle.wait(20000));
    QCOMPARE(worker.pendingCount(), 0);
    QVERIFY(RigFixture::stall(kCamera, 0));

    const QList<int> ran = written.all();
    QCOMPARE(ran.last(), last);
    QVERIFY2(ran.size() < 20, qPrintable(QString::number(ran.size())));
    // Never a value twice, never an older value after a newer one.
    for (int i = 1; i < ran.size(); ++i)
        QVERIFY((ran[i] - start + 256) % 256 > (ran[i - 1] - start + 256) % 256);
    QCOMPARE(answered, ran); // only the calls that ran are answered
    QCOMPARE(rigValue("brightness"), last);
    QCOMPARE(RigFixture::writes(kCamera, "brightness"), before + ran.size());
    QCOMPARE(m_store->getWebCamParameterValue(controller->getWebCamParameterFilterType(), DEVICE_SETTING_BRIGHTNESS),
             last);
}

void TestCameraWorker::callsRunAndAnswerInOrder() {
    auto controller = open();
    QVERIFY(controller);
    CameraWorker worker(controller);
    QSignalSpy idle(&worker, &CameraWorker::idle);
    Journal ran;
    QList<int> answers;
    QVERIFY(RigFixture::stall(kCamera, 50));

    // Different controls are never merged, and a read queued after a write sees it. The first
    // write is in flight before the rest is queued, so it is not merged with the later one.
    const int contrast = rigValue("contrast") == 20 ? 21 : 20;
    std::atomic<bool> entered{false};
    worker.write(QStringLiteral("value/contrast"), [&](DeviceController& c) {
        ran.add(1);
        entered = true;
        return QVariant(c.setValue(DEVICE_SETTING_CONTRAST, contrast));
    });
    QVERIFY(RigFixture::waitFor([&] { return entered.load(); }, 5000));
    worker.write(QStringLiteral("value/sharpness"), [&](DeviceController& c) {
        ran.add(2);
        return QVariant(c.setValue(DEVICE_SETTING_SHARPNESS, 33));
    });
    worker.call(
        [&](DeviceController& c) {
            ran.add(3);
            int v = -1;
            c.getValue(DEVICE_SETTING_CONTRAST, v);
            return QVariant(v);
        },
        this, [&](const QVariant& v) { answers.append(v.toInt()); });
    // A later write of the first control runs after everything queued before it.
    worker.write(QStringLiteral("value/contrast"), [&](DeviceController& c) {
        ran.add(4);
        return QVariant(c.setValue(DEVICE_SETTING_CONTRAST, contrast + 10));
    });
    worker.call(
        [&](DeviceController& c) {
            ran.add(5);
            int v = -1;
            c.getValue(DEVICE_SETTING_CONTRAST, v);
            return QVariant(v);
        },
        this, [&](const QVariant& v) { answers.append(v.toInt()); });

    QVERIFY(idle.wait(10000));
    QCOMPARE(ran.all(), (QList<int>{1, 2, 3, 4, 5}));
    QCOMPARE(answers, (QList<int>{contrast, contrast + 10}));
    QCOMPARE(rigValue("contrast"), contrast + 10);
    QCOMPARE(rigValue("sharpness"), 33);
}

void TestCameraWorker::notRespondingAndRecovery() {
    auto controller = open();
    QVERIFY(controller);
    CameraWorker worker(controller);
    worker.setNotRespondingAfter(400);
    QSignalSpy responding(&worker, &CameraWorker::respondingChanged);
    bool answered = false;

    QVERIFY(RigFixture::stall(kCamera, kHung));
    worker.call([](DeviceController& c) {
        int v = 0;
        return QVariant(c.getValue(DEVICE_SETTING_BRIGHTNESS, v));
    }, this, [&](const QVariant&) { answered = true; });
    // A short wait is no failure yet.
    QTest::qWait(200);
    QVERIFY(worker.isResponding());
    QVERIFY(responding.wait(3000));
    QCOMPARE(responding.last().at(0).toBool(), false);
    QVERIFY(!worker.isResponding());
    QVERIFY(!answered);
    QCOMPARE(worker.pendingCount(), 1);

    QVERIFY(RigFixture::stall(kCamera, 0));
    QVERIFY(RigFixture::waitFor([&] { return answered; }, 5000));
    QVERIFY(worker.isResponding());
    QCOMPARE(responding.count(), 2);
    QCOMPARE(responding.last().at(0).toBool(), true);
}

void TestCameraWorker::destructionDuringStallNeverWaits() {
    auto controller = open();
    QVERIFY(controller);
    auto worker = std::make_unique<CameraWorker>(controller);
    bool answered = false;
    std::atomic<bool> entered{false};
    QVERIFY(RigFixture::stall(kCamera, kHung));
    const int value = rigValue("gamma") == 200 ? 201 : 200;
    worker->write(QStringLiteral("value/gamma"), [&entered, value](DeviceController& c) {
        entered = true;
        return QVariant(c.setValue(DEVICE_SETTING_GAMMA, value));
    }, this, [&](const QVariant&) { answered = true; });
    worker->write(QStringLiteral("value/hue"), [](DeviceController& c) {
        return QVariant(c.setValue(DEVICE_SETTING_HUE, 7));
    });
    QVERIFY(RigFixture::waitFor([&] { return entered.load(); }, 5000));

    QElapsedTimer clock;
    clock.start();
    worker.reset();
    QVERIFY2(clock.elapsed() < 200, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(CameraWorker::abandonedCalls(), 1);
    // The thread keeps its own reference: the controller outlives the test's.
    controller.reset();

    const int hueWrites = RigFixture::writes(kCamera, "hue");
    QVERIFY(RigFixture::stall(kCamera, 0));
    QVERIFY(RigFixture::waitFor([] { return CameraWorker::abandonedCalls() == 0; }, 5000));
    QTest::qWait(100); // a late answer would be delivered now
    QVERIFY(!answered);
    QCOMPARE(rigValue("gamma"), value); // the call in flight completed
    QCOMPARE(RigFixture::writes(kCamera, "hue"), hueWrites); // what was queued behind it did not
}

void TestCameraWorker::answerForGoneContextIsDropped() {
    auto controller = open();
    QVERIFY(controller);
    CameraWorker worker(controller);
    QSignalSpy idle(&worker, &CameraWorker::idle);
    int answers = 0;
    auto context = std::make_unique<QObject>();
    QVERIFY(RigFixture::stall(kCamera, 100));
    for (int i = 0; i < 2; ++i)
        worker.call([](DeviceController&) { return QVariant(true); }, context.get(), [&](const QVariant&) { ++answers; });
    worker.call([](DeviceController&) { return QVariant(true); }, nullptr, [&](const QVariant&) { ++answers; });
    context.reset();
    QVERIFY(idle.wait(5000));
    QCOMPARE(answers, 1);
}

QTEST_GUILESS_MAIN(TestCameraWorker)
#include "tst_cameraworker.moc"
