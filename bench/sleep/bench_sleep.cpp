// Measures, on the simulated rig (the demo rig unless KYTSDK_RIG says otherwise), how long after the
// computer wakes up the cameras' stored values are back on them: the rig plays a sleep (its cameras
// lose their settings) and a resume, N times; each round is timed from just before "resume" is sent
// over the rig socket until the HX402's stored values have been written back (the restore writes
// synchronously, so the rig holds them then), and until every camera's have. Each round checks on
// the rig that the HX402's stored brightness is really back.
//
//   bench_sleep [--rounds N] [--wake-delay MS]
// Settings, logs and the rig socket go to a temporary folder; the system bus is not used.

#include "FunctionWidget/SleepResumeRestorer.h"
#include "FunctionWidget/VideoSettingRestorer.h"
#include "Manager/DeviceManager.h"
#include "Manager/DeviceSettingManager.h"
#include "Manager/GraphManager.h"
#include "Manager/SleepWatcher.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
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
    std::printf("%-44s n=%-4zu median %8.3f ms  p95 %8.3f ms  worst %8.3f ms\n", name, ms.size(), percentile(ms, 0.5),
                percentile(ms, 0.95), percentile(ms, 1.0));
    std::fflush(stdout);
}

bool rig(const QString& line, QByteArray* payload = nullptr) {
    QLocalSocket s;
    s.connectToServer(qEnvironmentVariable("KYTSDK_RIG_SOCKET"));
    if (!s.waitForConnected(5000))
        return false;
    s.write((line + "\n").toUtf8());
    s.waitForBytesWritten(5000);
    QByteArray reply;
    while (!reply.contains('\n') && s.waitForReadyRead(5000))
        reply += s.readAll();
    if (payload)
        *payload = reply.mid(3).trimmed();
    return reply.startsWith("ok");
}

int brightnessOnRig(const QString& id) {
    QByteArray payload;
    if (!rig("show " + id, &payload))
        return -1;
    return QJsonDocument::fromJson(payload)
        .object()
        .value("controls")
        .toObject()
        .value("brightness")
        .toObject()
        .value("value")
        .toInt(-1);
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

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir scratch;
    qputenv("XDG_CONFIG_HOME", (scratch.path() + "/config").toUtf8());
    qputenv("XDG_STATE_HOME", (scratch.path() + "/state").toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratch.path() + "/config");
    qputenv("KYTSDK_RIG_SOCKET", (scratch.path() + "/rig.sock").toUtf8());
    // Only the rig plays the sleep here.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + scratch.path() + "/no-bus").toUtf8());
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"rounds", "Sleep and resume rounds.", "N", "20"});
    parser.addOption({"wake-delay", "Milliseconds the cameras take to answer after the resume.", "MS", "0"});
    parser.process(app);

    GraphManager* graph = GraphManager::singleton();
    if (!graph->isSdkInitialized()) {
        std::fprintf(stderr, "camera SDK did not start\n");
        return 1;
    }
    VideoSettingRestorer::install();
    SleepWatcher* watcher = SleepWatcher::install();
    SleepResumeRestorer* restorer = SleepResumeRestorer::install(watcher);
    DeviceManager* devices = DeviceManager::singleton();
    if (!watcher->hearsRig() || !waitFor([&] { return devices->getDeviceController(kCamera) != nullptr; })) {
        std::fprintf(stderr, "no %s on a rig that plays sleep\n", qPrintable(kCamera));
        return 1;
    }
    const int stored = 200;
    DeviceSettingManager* store = devices->getDeviceSetting(kCamera);
    store->setWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS, stored);
    store->setWebCamParameterAuto(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS, 0);
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    qint64 cameraNs = -1;
    qint64 allNs = -1;
    QSet<QString> expected;
    QSet<QString> back;
    QObject::connect(restorer, &SleepResumeRestorer::restoredAfterSleep, restorer, [&](QString id, bool) {
        back.insert(id);
        if (id == kCamera)
            cameraNs = clock.nsecsElapsed();
        if (back.contains(expected))
            allNs = clock.nsecsElapsed();
    });

    const int rounds = std::max(1, parser.value("rounds").toInt());
    const int wakeDelay = std::max(0, parser.value("wake-delay").toInt());
    std::vector<double> one;
    std::vector<double> all;
    for (int i = 0; i < rounds; ++i) {
        expected.clear();
        for (const DeviceInfo& device : devices->getDeviceList())
            if (devices->getDeviceController(device.id))
                expected.insert(device.id);
        if (!rig("sleep") || !waitFor([&] { return watcher->isSleeping(); }) || brightnessOnRig(kCamera) == stored) {
            std::fprintf(stderr, "the rig did not sleep (or kept its settings)\n");
            return 1;
        }
        back.clear();
        cameraNs = allNs = -1;
        const qint64 startNs = clock.nsecsElapsed();
        if (!rig(QStringLiteral("resume %1").arg(wakeDelay)) || !waitFor([&] { return allNs >= 0; })) {
            std::fprintf(stderr, "the cameras did not get their values back\n");
            return 1;
        }
        if (brightnessOnRig(kCamera) != stored) {
            std::fprintf(stderr, "the stored brightness is not on the camera after the resume\n");
            return 1;
        }
        one.push_back(double(cameraNs - startNs) / 1e6);
        all.push_back(double(allNs - startNs) / 1e6);
    }
    std::printf("cameras answering %d ms after the resume\n", wakeDelay);
    report("resume -> HX402's stored values on the rig", one);
    report("resume -> every camera's stored values", all);

    SleepResumeRestorer::uninstall();
    SleepWatcher::uninstall();
    GraphManager::destroy();
    return 0;
}
