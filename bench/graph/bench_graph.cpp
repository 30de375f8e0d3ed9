// Times the preview graph on the simulated rig: SDK and device-manager start-up (the graph
// manager's construction), start -> running, stop, pause and resume, and showing the camera in a
// second window. Run offscreen (the SDK renders into a fake sink) or on a display (real sink):
//
//   QT_QPA_PLATFORM=offscreen bench_graph [--runs N] [--device ID]
//   DISPLAY=:97 bench_graph --runs 30
//
// Each run waits a little between steps so that the pipeline is really rolling before it is
// stopped. Figures are wall-clock times of the calls on the GUI thread, in milliseconds.

#include "FunctionWidget/PreviewScreen.h"
#include "Manager/GraphManager.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Series {
    const char* name;
    std::vector<double> ms;
};

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5));
    return v[i];
}

double timeMs(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char* argv[]) {
    // A private rig socket, so a running Lumio is not disturbed.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("KYTSDK_RIG_SOCKET"))
        qputenv("KYTSDK_RIG_SOCKET", runtime.filePath(QStringLiteral("bench-rig.sock")).toLocal8Bit());

    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs per figure."), QStringLiteral("N"),
                                  QStringLiteral("30"));
    QCommandLineOption deviceOption(QStringLiteral("device"), QStringLiteral("Camera id."), QStringLiteral("ID"),
                                    QStringLiteral("demo-hx402"));
    parser.addOption(runsOption);
    parser.addOption(deviceOption);
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const QString device = parser.value(deviceOption);

    GraphManager* graph = nullptr;
    const double initMs = timeMs([&] { graph = GraphManager::singleton(); });
    if (!graph->isSdkInitialized()) {
        std::fprintf(stderr, "the camera SDK did not start\n");
        return 1;
    }

    QWidget window;
    window.resize(700, 220);
    auto* screen = new PreviewScreen(&window);
    screen->setGeometry(10, 10, 320, 180);
    auto* second = new PreviewScreen(&window);
    second->setGeometry(350, 10, 320, 180);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was not exposed\n");
        return 1;
    }

    Series start{"start -> running", {}};
    Series stop{"stop", {}};
    Series pause{"pause", {}};
    Series resume{"resume", {}};
    Series show{"show in second window", {}};
    Series hide{"hide second window", {}};
    const int settleMs = 100;

    for (int i = 0; i < runs; ++i) {
        bool ok = false;
        start.ms.push_back(timeMs([&] { ok = graph->startGraph(device, screen, true, true); }));
        if (!ok) {
            std::fprintf(stderr, "startGraph failed for %s\n", qPrintable(device));
            return 1;
        }
        QTest::qWait(settleMs);
        show.ms.push_back(timeMs([&] { ok = graph->showPreview(second, true); }));
        if (!ok) {
            std::fprintf(stderr, "showPreview failed\n");
            return 1;
        }
        QTest::qWait(settleMs);
        hide.ms.push_back(timeMs([&] { graph->showPreview(second, false); }));
        pause.ms.push_back(timeMs([&] { graph->pauseGraph(true); }));
        QTest::qWait(settleMs / 2);
        resume.ms.push_back(timeMs([&] { graph->pauseGraph(false); }));
        if (!graph->isRunning()) {
            std::fprintf(stderr, "resume failed\n");
            return 1;
        }
        QTest::qWait(settleMs);
        stop.ms.push_back(timeMs([&] { graph->stopGraph(); }));
        QTest::qWait(settleMs / 2);
    }

    double teardownMs = timeMs([] { GraphManager::destroy(); });

    std::printf("platform %s, device %s, %d runs\n", qPrintable(QGuiApplication::platformName()),
                qPrintable(device), runs);
    std::printf("%-24s %9s %9s %9s %9s\n", "ms", "median", "p90", "min", "max");
    for (const Series* s : {&start, &stop, &pause, &resume, &show, &hide})
        std::printf("%-24s %9.2f %9.2f %9.2f %9.2f\n", s->name, percentile(s->ms, 0.5), percentile(s->ms, 0.9),
                    *std::min_element(s->ms.begin(), s->ms.end()), *std::max_element(s->ms.begin(), s->ms.end()));
    std::printf("%-24s %9.2f (once)\n", "SDK + devices up", initMs);
    std::printf("%-24s %9.2f (once)\n", "SDK + devices down", teardownMs);
    return 0;
}
