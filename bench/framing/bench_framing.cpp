// Measures, on a simulated rig of four HX402 cameras, all streamed (by another program) with AI
// framing running, so every pass reports four drifting crops:
//  1. GUI-thread time of one AI-framing status poll pass: the 500 ms tick that asks for a pass plus
//     the handling of its queued answer (switch, zoom follow, crop map, stored centre, records, and
//     on every 10th pass a gesture on one camera with its announcement). The camera reads run on
//     the poller's thread and are not counted.
//  2. GUI-thread time of one mouse move while dragging the zoomed picture at 200 % (crop computed,
//     written to the camera, centre stored, crop announced).
//
//   bench_framing [--passes N] [--moves N]
// Settings, logs and the rig socket go to a temporary folder; the rig is four-hx402-rig.json unless
// KYTSDK_RIG says otherwise.

#include "FunctionWidget/PreviewScreen.h"
#include "FunctionWidget/VideoSettingRestorer.h"
#include "FunctionWidget/WidgetPageVideoSetting.h"
#include "Manager/AutoFramingStatusPoller.h"
#include "Manager/DeviceController.h"
#include "Manager/DeviceManager.h"
#include "Manager/DeviceSettingManager.h"
#include "Manager/GraphManager.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

using namespace KYTSDK;

namespace {

const QStringList kCameras{"hx402-a", "hx402-b", "hx402-c", "hx402-d"};

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * double(v.size() - 1) + 0.5))];
}

void report(const char* name, const std::vector<double>& ms) {
    std::printf("%-52s n=%-5zu median %8.3f ms  p95 %8.3f ms  worst %8.3f ms\n", name, ms.size(), percentile(ms, 0.5),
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

// Times every queued call delivered to one object (here: the poll's answers reaching the page).
class TimingApp : public QApplication {
public:
    using QApplication::QApplication;
    QObject* watched = nullptr;
    std::vector<double> ms;
    bool notify(QObject* receiver, QEvent* event) override {
        if (receiver != watched || event->type() != QEvent::MetaCall)
            return QApplication::notify(receiver, event);
        QElapsedTimer t;
        t.start();
        const bool done = QApplication::notify(receiver, event);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        return done;
    }
};

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir scratch;
    qputenv("XDG_CONFIG_HOME", (scratch.path() + "/config").toUtf8());
    qputenv("XDG_STATE_HOME", (scratch.path() + "/state").toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratch.path() + "/config");
    qputenv("KYTSDK_RIG_SOCKET", (scratch.path() + "/rig.sock").toUtf8());
    if (qEnvironmentVariableIsEmpty("KYTSDK_RIG"))
        qputenv("KYTSDK_RIG", LUMIO_BENCH_RIG);
    TimingApp app(argc, argv);

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"passes", "Poll passes to time.", "N", "60"});
    parser.addOption({"moves", "Drag moves to time.", "N", "2000"});
    parser.process(app);

    GraphManager* graph = GraphManager::singleton();
    if (!graph->isSdkInitialized()) {
        std::fprintf(stderr, "camera SDK did not start\n");
        return 1;
    }
    VideoSettingRestorer::install();
    DeviceManager* devices = DeviceManager::singleton();
    if (!waitFor([&] { return devices->getDeviceList().size() == kCameras.size(); })) {
        std::fprintf(stderr, "the rig does not have four cameras\n");
        return 1;
    }
    for (const QString& id : kCameras)
        rig("busy " + id + " on");
    // The device poller has read every camera's status block.
    waitFor([&] {
        for (const QString& id : kCameras) {
            AutoFramingSample s;
            if (!AutoFramingStatusPoller::readOne(id, s, false))
                return false;
        }
        return true;
    });
    graph->setControlDeviceId(kCameras.first());

    // 1. The poll, on an interactive page that is not shown (the window in the tray).
    {
        WidgetPageVideoSetting page(nullptr, true);
        page.refreshVideoControlPage(QString());
        app.watched = &page;
        const int passes = std::max(1, parser.value("passes").toInt());
        // Counted on the poll thread, so the only queued calls the page gets are its own answers.
        std::atomic<int> handled{0};
        QObject::connect(page.autoFramingPoller(), &AutoFramingStatusPoller::sampled, page.autoFramingPoller(),
                         [&](quint64, AutoFramingSamples samples) {
                             if (samples.size() == kCameras.size())
                                 ++handled;
                         },
                         Qt::DirectConnection);
        std::vector<double> ticks;
        // Besides the page's own 500 ms timer, this one calls the same slot so that ticks are timed; a
        // tick that finds a pass under way costs the same and starts none.
        QTimer tickTimer;
        QObject::connect(&tickTimer, &QTimer::timeout, &page, [&] {
            QElapsedTimer t;
            t.start();
            QMetaObject::invokeMethod(&page, "onQueryAutoFramingStatus", Qt::DirectConnection);
            ticks.push_back(double(t.nsecsElapsed()) / 1e6);
        });
        tickTimer.start(WidgetPageVideoSetting::kAutoFramingPollMs);
        int lastGesturePass = 0;
        waitFor([&] {
            if (handled / 10 > lastGesturePass) {
                lastGesturePass = handled / 10;
                rig(QStringLiteral("gesture hx402-c %1").arg(lastGesturePass % 2 ? "pause" : "run"));
            }
            return handled >= passes;
        }, passes * 1500 + 5000);
        tickTimer.stop();
        waitFor([] { return false; }, 600); // the last answer in flight
        app.watched = nullptr;
        const std::vector<double>& handling = app.ms;
        // Each pass is one tick and one answer; pair them in order.
        std::vector<double> total;
        for (size_t i = 0; i < std::min(handling.size(), ticks.size()); ++i)
            total.push_back(handling[i] + ticks[i]);
        report("poll tick (ask for a pass)", ticks);
        report("poll answer handled (4 cameras)", handling);
        report("poll pass on the GUI thread (tick + answer)", total);
        rig("gesture hx402-c run");
    }

    // 2. Dragging at 200 % on hx402-a, AI framing paused.
    {
        WidgetPageVideoSetting page(nullptr, true);
        DeviceController* controller = devices->getDeviceController(kCameras.first());
        controller->setAutoFramingStatus(false);
        controller->updateHx402DStatus(); // paused, so the crop below reaches the camera
        KytRect rect{480, 270, 960, 540};
        controller->setAutoFramingPosition(rect, 200, 0.5f, 0.5f);
        waitFor([&] {
            controller->updateHx402DStatus();
            return PreviewScreen::isMovable(true);
        });
        auto* surface = page.findChild<PreviewScreen*>("widgetPreviewScreen");
        const auto send = [&](QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
            QMouseEvent event(type, QPointF(pos), QPointF(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                              buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(surface, &event);
        };
        KytRect start;
        controller->getAutoFramingPosition(start);
        send(QEvent::MouseButtonPress, QPoint(150, 90), Qt::LeftButton);
        if (!surface->isDragging()) {
            std::fprintf(stderr, "the picture is not movable\n");
            return 1;
        }
        const int moves = std::max(1, parser.value("moves").toInt());
        std::vector<double> ms;
        for (int i = 0; i < moves; ++i) {
            // Back and forth over 400 pixels, one pixel per event, as a steady hand does.
            const int step = i % 800;
            const int x = 150 + (step < 400 ? step : 800 - step) - 200;
            QElapsedTimer t;
            t.start();
            send(QEvent::MouseMove, QPoint(x, 90), Qt::LeftButton);
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        KytRect reached;
        controller->getAutoFramingPosition(reached);
        send(QEvent::MouseButtonRelease, QPoint(150, 90), Qt::NoButton);
        // Where the last move left the view: it moves against the pointer.
        const int last = (moves - 1) % 800;
        const int expected = std::clamp(start.x - ((last < 400 ? last : 800 - last) - 200), 0, 960);
        if (reached.x != expected) {
            std::fprintf(stderr, "the drag did not reach the camera (x %d, expected %d)\n", reached.x, expected);
            return 1;
        }
        report("drag: one mouse move (crop written to the camera)", ms);
        controller->setAutoFramingStatus(true);
    }
    for (const QString& id : kCameras)
        rig("busy " + id + " off");
    GraphManager::destroy();
    return 0;
}
