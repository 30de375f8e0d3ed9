// Measures, on the simulated rig (the demo rig unless KYTSDK_RIG says otherwise):
//  1. camera arrival -> stored values written: from the SDK's arrival callback (timed on the
//     callback thread) until the hidden page's refresh has written the camera's stored values,
//     over N replugs of the HX402; each time another program changed its brightness while it was
//     away, so a write is always needed;
//  2. slider step -> camera write on the GUI thread: the brightness cell's slider moved one step
//     (cell handler, DeviceController write, stored value), and the zoom slider likewise;
//  3. page shown -> first preview frame drawn (needs a display, e.g. Xvfb): from show() of a page
//     with one camera until the preview surface's pixels hold a picture (includes the page's
//     deliberate 250 ms start delay).
//  4. page shown on a slow camera (every call answered --call-ms late, 20 by default; needs a
//     display): how long show() holds the GUI thread, until every row holds the camera's value
//     (the refresh has run and the camera has no call of the page left waiting), the latest a
//     16 ms GUI timer ran while that happened, and until the first preview frame.
//
//   bench_videopage [--replugs N] [--steps N] [--shows N] [--call-ms MS]
// Settings, logs and the rig socket go to a temporary folder.

#include "FunctionWidget/VideoSettingRestorer.h"
#include "FunctionWidget/WidgetPageVideoSetting.h"
#include "Manager/CameraWorker.h"
#include "Manager/DeviceController.h"
#include "Manager/DeviceManager.h"
#include "Manager/DeviceSettingManager.h"
#include "Manager/GraphManager.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QImage>
#include <QLocalSocket>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

using namespace KYTSDK::Device;

namespace {

const QString kCamera = QStringLiteral("demo-hx402");
const QString kOther = QStringLiteral("demo-standard");

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * double(v.size() - 1) + 0.5))];
}

void report(const char* name, const std::vector<double>& ms) {
    std::printf("%-40s n=%-5zu median %8.3f ms  p95 %8.3f ms  worst %8.3f ms\n", name, ms.size(), percentile(ms, 0.5),
                percentile(ms, 0.95), percentile(ms, 1.0));
    std::fflush(stdout);
}

bool rig(const QString& line) {
    QLocalSocket s;
    s.connectToServer(qEnvironmentVariable("KYTSDK_RIG_SOCKET"));
    if (!s.waitForConnected(5000))
        return false;
    s.write((line + "\n").toUtf8());
    s.waitForBytesWritten(5000);
    QByteArray reply;
    while (!reply.contains('\n') && s.waitForReadyRead(5000))
        reply += s.readAll();
    return reply.startsWith("ok");
}

template <typename Pred>
bool waitFor(Pred done, int ms = 5000) {
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return true;
}

// Whether the surface shows a picture rather than a flat fill (the test pattern has many colours).
bool showsPicture(QWidget* surface) {
    // The surface paints the frames itself: what it paints is what the user sees.
    const QImage image = surface->grab().toImage();
    if (image.isNull() || image.width() < 8)
        return false;
    const QRgb first = image.pixel(image.width() / 8, image.height() / 3);
    for (int i = 1; i < 8; ++i)
        if (image.pixel(image.width() * i / 8, image.height() / 3) != first)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir scratch;
    qputenv("XDG_CONFIG_HOME", (scratch.path() + "/config").toUtf8());
    qputenv("XDG_STATE_HOME", (scratch.path() + "/state").toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratch.path() + "/config");
    qputenv("KYTSDK_RIG_SOCKET", (scratch.path() + "/rig.sock").toUtf8());
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"replugs", "Replugs for the arrival series.", "N", "50"});
    parser.addOption({"steps", "Slider steps.", "N", "500"});
    parser.addOption({"shows", "Page shows for the first-frame series (0 to skip).", "N", "10"});
    parser.addOption({"call-ms", "Camera delay per call for the slow-camera series.", "MS", "20"});
    parser.process(app);

    GraphManager* graph = GraphManager::singleton();
    if (!graph->isSdkInitialized()) {
        std::fprintf(stderr, "camera SDK did not start\n");
        return 1;
    }
    VideoSettingRestorer* restorer = VideoSettingRestorer::install();
    DeviceManager* devices = DeviceManager::singleton();
    if (!waitFor([&] { return devices->getDeviceController(kCamera) != nullptr; })) {
        std::fprintf(stderr, "no %s on the rig\n", qPrintable(kCamera));
        return 1;
    }
    DeviceSettingManager* store = devices->getDeviceSetting(kCamera);
    store->setWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS, 200);
    store->setWebCamParameterAuto(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS, 0);
    QCoreApplication::processEvents();

    // 1. Arrival -> written.
    QElapsedTimer clock;
    clock.start();
    std::atomic<qint64> arrivalNs{-1};
    QObject::connect(devices, &DeviceManager::deviceChange, devices,
                     [&](bool bInsert, KytDeviceType, QString id) {
                         if (bInsert && id == kCamera)
                             arrivalNs.store(clock.nsecsElapsed());
                     },
                     Qt::DirectConnection); // runs on the SDK's callback thread, at the callback
    qint64 restoredNs = -1;
    QObject::connect(restorer, &VideoSettingRestorer::restored, restorer, [&](QString id) {
        if (id == kCamera)
            restoredNs = clock.nsecsElapsed();
    });
    std::vector<double> arrival;
    const int replugs = std::max(1, parser.value("replugs").toInt());
    for (int i = 0; i < replugs; ++i) {
        if (!rig("unplug " + kCamera) || !waitFor([&] { return !devices->getDeviceController(kCamera); }))
            return 1;
        rig(QStringLiteral("set %1 brightness %2").arg(kCamera).arg(10 + i % 50));
        arrivalNs.store(-1);
        restoredNs = -1;
        if (!rig("plug " + kCamera) || !waitFor([&] { return restoredNs >= 0; })) {
            std::fprintf(stderr, "camera did not come back\n");
            return 1;
        }
        arrival.push_back(double(restoredNs - arrivalNs.load()) / 1e6);
    }
    report("arrival callback -> stored values written", arrival);

    // 2. Slider steps, on a page that is not shown (the same handlers run).
    {
        graph->setControlDeviceId(kCamera);
        WidgetPageVideoSetting page(nullptr, true);
        page.refreshVideoControlPage(QString());
        auto* brightness = page.findChild<QWidget*>("widgetBrightness")->findChild<QSlider*>("horizontalSlider");
        auto* zoom = page.findChild<QSlider*>("zoomSlider");
        const int steps = std::max(1, parser.value("steps").toInt());
        std::vector<double> ms;
        QElapsedTimer t;
        for (int i = 0; i < steps; ++i) {
            const int target = 20 + i % 60;
            t.start();
            brightness->setValue(target);
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        report("brightness slider step -> camera write", ms);
        int held = -1;
        devices->getDeviceController(kCamera)->getValue(DEVICE_SETTING_BRIGHTNESS, held);
        if (held != brightness->value() * 255 / 100 && std::abs(held - (brightness->value() * 255 + 50) / 100) > 1)
            std::fprintf(stderr, "brightness steps did not reach the camera (slider %d, camera %d)\n",
                         brightness->value(), held);
        DeviceController* controller = devices->getDeviceController(kCamera);
        controller->setAutoFramingStatus(false);
        controller->updateHx402DStatus();
        page.refreshVideoControlPage(QString());
        ms.clear();
        for (int i = 0; i < steps; ++i) {
            const int target = 150 + i % 100;
            t.start();
            zoom->setValue(target);
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        report("zoom slider step -> framing write", ms);
        zoom->setValue(100);
        controller->setAutoFramingStatus(true);
    }

    // 3. Page shown -> first frame drawn.
    const int shows = parser.value("shows").toInt();
    if (shows > 0 && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        rig("unplug " + kOther);
        waitFor([&] { return devices->getDeviceList().size() == 1; });
        WidgetPageVideoSetting page(nullptr, true);
        page.resize(316, 573);
        auto* surface = page.findChild<QWidget*>("widgetPreviewScreen");
        std::vector<double> ms;
        for (int i = 0; i < shows; ++i) {
            graph->stopGraph();
            QElapsedTimer t;
            t.start();
            page.show();
            if (!waitFor([&] { return graph->isRunning() && showsPicture(surface); }, 10000)) {
                std::fprintf(stderr, "no picture within 10 s\n");
                break;
            }
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
            page.hide();
            waitFor([&] { return !graph->isRunning(); }, 2000);
            waitFor([] { return false; }, 300);
        }
        report("page shown -> first preview frame", ms);

        // 4. The same on a camera that answers every call late.
        const int callMs = std::max(0, parser.value("call-ms").toInt());
        std::vector<double> blocked, rowsHeld, firstFrame, lateness;
        for (int i = 0; i < shows; ++i) {
            graph->stopGraph();
            page.hide();
            waitFor([&] { return !graph->isRunning(); }, 2000);
            rig(QStringLiteral("stall %1 %2").arg(kCamera).arg(callMs));
            // A heartbeat of the GUI thread: how late its 16 ms timer runs shows a frozen window.
            QElapsedTimer beat;
            double worst = 0;
            QTimer heartbeat;
            heartbeat.setInterval(16);
            QObject::connect(&heartbeat, &QTimer::timeout, [&] {
                worst = std::max(worst, double(beat.nsecsElapsed()) / 1e6 - 16.0);
                beat.restart();
            });
            beat.start();
            heartbeat.start();
            QElapsedTimer t;
            t.start();
            page.show();
            blocked.push_back(double(t.nsecsElapsed()) / 1e6);
            CameraWorker* worker = devices->cameraWorker(kCamera);
            waitFor([&] { return !worker || worker->pendingCount() == 0; }, 30000);
            rowsHeld.push_back(double(t.nsecsElapsed()) / 1e6);
            if (!waitFor([&] { return graph->isRunning() && showsPicture(surface); }, 30000)) {
                std::fprintf(stderr, "no picture within 30 s\n");
                break;
            }
            firstFrame.push_back(double(t.nsecsElapsed()) / 1e6);
            heartbeat.stop();
            lateness.push_back(worst);
            rig(QStringLiteral("stall %1 0").arg(kCamera));
        }
        const QByteArray suffix = QStringLiteral(" (%1 ms per call)").arg(callMs).toUtf8();
        report(QByteArray("slow camera: show() holds the GUI" + suffix).constData(), blocked);
        report(QByteArray("slow camera: shown -> rows hold values" + suffix).constData(), rowsHeld);
        report(QByteArray("slow camera: shown -> first frame" + suffix).constData(), firstFrame);
        report(QByteArray("slow camera: 16 ms timer, worst lateness" + suffix).constData(), lateness);
        rig("plug " + kOther);
    }
    GraphManager::destroy();
    return 0;
}
