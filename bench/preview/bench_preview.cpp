// The live preview on the simulated rig (30 frames a second), measured where it costs:
//   - GUI-thread time per painted frame: each repaint of the window showing the picture (the
//     paint event and putting the result on screen), median and p95;
//   - the age of a frame when painted: from its arrival from the SDK to the end of that repaint;
//   - the process's CPU share of one core while previewing,
// for the page's 317 x 178 surface and a 1280 x 720 separate window, and, for comparison in the
// same run, the SDK rendering into a native window itself (the window-id path: glimagesink, or
// ximagesink when GL is unavailable or KYTSDK_PREVIEW_SINK says so). Needs a display for the
// native-window rows (under Xvfb: DISPLAY=:97 bench_preview); offscreen it skips them.
//
//   bench_preview [--seconds N] [--device ID]

#include "FunctionWidget/PreviewFrames.h"
#include "FunctionWidget/PreviewScreen.h"
#include "Manager/DeviceManager.h"
#include "Manager/GraphManager.h"

#include <kytsdk/kytsdk.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <sys/resource.h>
#include <vector>

using namespace KYTSDK;
using namespace KYTSDK::Graph;

namespace {

qint64 steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

// Times every repaint of the watched window and, when it showed a new frame, that frame's age.
class TimingApp : public QApplication {
public:
    using QApplication::QApplication;
    QWidget* window = nullptr;
    PreviewScreen* screen = nullptr;
    std::vector<double> repaintMs;
    std::vector<double> ageMs;

    bool notify(QObject* receiver, QEvent* event) override {
        if (!window || receiver != window || event->type() != QEvent::UpdateRequest)
            return QApplication::notify(receiver, event);
        const qint64 before = screen->pictureArrivedNs();
        const qint64 start = steadyNs();
        const bool result = QApplication::notify(receiver, event);
        const qint64 end = steadyNs();
        const qint64 arrived = screen->pictureArrivedNs();
        if (arrived != 0 && arrived != before) {
            repaintMs.push_back((end - start) / 1e6);
            ageMs.push_back((end - arrived) / 1e6);
        }
        return result;
    }
};

KytVideoSourceProperty sourceOf(const QString& deviceId) {
    KytVideoSourceProperty prop;
    Device::KytDeviceManager::getVideoSourceDevice(deviceId.toStdString(), prop.mDevice);
    prop.mFormat = Device::KYT_VIDEO_FORMAT_MJPG;
    prop.mResolution = {1920, 1080};
    prop.mFrameRate = {30, 1};
    return prop;
}

// Runs a preview of `deviceId` for `seconds` into the frame sink or the native window given.
bool runPreview(const QString& deviceId, KytFrameSink* sink, KytWindowHandle window, int seconds, double& cpuShare,
                double& guiCpuSeconds, const std::function<void()>& measuring = {}) {
    KytGraphFeature feature;
    feature.mStartPreview = true;
    feature.mGraphicsAPI = GRAPHICS_API_VULKAN;
    feature.mFrameSink = sink;
    feature.mWindowID = window;
    KytGraph graph(feature);
    int sourceId = -1;
    if (graph.createGraph() != KYT_SUCCESS || graph.addSource(sourceOf(deviceId), sourceId) != KYT_SUCCESS ||
        graph.runGraph() != KYT_SUCCESS || graph.startPreview() != KYT_SUCCESS) {
        std::fprintf(stderr, "the preview of %s did not start\n", qPrintable(deviceId));
        return false;
    }
    QTest::qWait(1000); // rolling, first frames through
    if (measuring)
        measuring();
    const double cpu0 = processCpuSeconds();
    const double gui0 = threadCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(seconds * 1000);
    cpuShare = 100.0 * (processCpuSeconds() - cpu0) / (wall.nsecsElapsed() / 1e9);
    guiCpuSeconds = threadCpuSeconds() - gui0;
    graph.destroyGraph();
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("KYTSDK_RIG_SOCKET"))
        qputenv("KYTSDK_RIG_SOCKET", runtime.filePath(QStringLiteral("bench-rig.sock")).toLocal8Bit());
    TimingApp app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Seconds per row."), QStringLiteral("N"),
                                     QStringLiteral("5"));
    QCommandLineOption deviceOption(QStringLiteral("device"), QStringLiteral("Camera id."), QStringLiteral("ID"),
                                    QStringLiteral("demo-hx402"));
    parser.addOption(secondsOption);
    parser.addOption(deviceOption);
    parser.process(app);
    const int seconds = std::max(1, parser.value(secondsOption).toInt());
    const QString device = parser.value(deviceOption);

    if (!GraphManager::singleton()->isSdkInitialized()) {
        std::fprintf(stderr, "the camera SDK did not start\n");
        return 1;
    }
    std::printf("platform %s, device %s, %d s per row, 30 frames/s from the rig\n",
                qPrintable(QGuiApplication::platformName()), qPrintable(device), seconds);
    std::printf("%-34s %7s %9s %9s %9s %9s %9s %8s\n", "", "painted", "gui med", "gui p95", "gui cpu",
                "age med", "age p95", "cpu %");

    const QSize sizes[] = {{317, 178}, {1280, 720}};
    for (const QSize& size : sizes) {
        PreviewScreen screen;
        screen.setWindowTitle(QStringLiteral("bench_preview"));
        screen.resize(size);
        screen.show();
        if (!QTest::qWaitForWindowExposed(&screen)) {
            std::fprintf(stderr, "the window was not exposed\n");
            return 1;
        }
        app.screen = &screen;
        app.repaintMs.clear();
        app.ageMs.clear();
        double cpu = 0, gui = 0;
        if (!runPreview(device, screen.frames().get(), 0, seconds, cpu, gui, [&] { app.window = &screen; }))
            return 1;
        app.window = nullptr;
        const size_t painted = app.repaintMs.size();
        std::printf("%-34s %7zu %9.3f %9.3f %9.3f %9.1f %9.1f %8.1f\n",
                    qPrintable(QStringLiteral("frames, painted %1x%2").arg(size.width()).arg(size.height())), painted,
                    percentile(app.repaintMs, 0.5), percentile(app.repaintMs, 0.95),
                    painted ? 1000.0 * gui / painted : 0.0, percentile(app.ageMs, 0.5), percentile(app.ageMs, 0.95),
                    cpu);
    }

    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        for (const QSize& size : sizes) {
            QWidget native;
            native.setAttribute(Qt::WA_NativeWindow);
            native.resize(size);
            native.show();
            if (!QTest::qWaitForWindowExposed(&native))
                return 1;
            double cpu = 0, gui = 0;
            if (!runPreview(device, nullptr, native.winId(), seconds, cpu, gui))
                return 1;
            std::printf("%-34s %7s %9s %9s %9s %9s %9s %8.1f\n",
                        qPrintable(QStringLiteral("native window %1x%2 (%3)")
                                       .arg(size.width())
                                       .arg(size.height())
                                       .arg(qEnvironmentVariable("KYTSDK_PREVIEW_SINK", QStringLiteral("default")))),
                        "-", "-", "-", "-", "-", "-", cpu);
        }
    } else {
        std::printf("(no X11 display: the native-window rows need one)\n");
    }
    GraphManager::destroy();
    return 0;
}
