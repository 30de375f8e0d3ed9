// Times what a slider step costs the GUI thread on the simulated rig: DeviceController::setValue
// (read the camera, write it, record the value in the settings store), the same followed by one
// pass of the event loop (where the settings file is written), a framing-rectangle write, and a
// status-block copy. Settings and the rig socket go to a temporary folder.
//
//   QT_QPA_PLATFORM=offscreen bench_devicecontroller [--steps N] [--device ID]

#include "Manager/DeviceController.h"
#include "Manager/DeviceSettingManager.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace KYTSDK;
using namespace KYTSDK::Device;

namespace {
// Nearest-rank percentile with rounding: for 2000 samples and p = 0.95 the index is int(0.95 *
// 1999 + 0.5) = 1899, and p = 1.0 gives the maximum. The vector is taken by value, so sorting
// leaves the caller's samples untouched; an empty series reports 0.
double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * double(v.size() - 1) + 0.5))];
}

void report(const char* name, const std::vector<double>& ms) {
    std::printf("%-34s n=%-6zu median %.3f ms  p95 %.3f ms  max %.3f ms\n", name, ms.size(), percentile(ms, 0.5),
                percentile(ms, 0.95), percentile(ms, 1.0));
}

// Times each call of `step` on its own and passes the step index, so a series can vary the value
// it writes; returns one millisecond figure per step, in order.
std::vector<double> time(int steps, const std::function<void(int)>& step) {
    std::vector<double> ms;
    ms.reserve(size_t(steps));
    QElapsedTimer t;
    for (int i = 0; i < steps; ++i) {
        t.start();
        step(i);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return ms;
}
} // namespace

int main(int argc, char** argv) {
    QTemporaryDir scratch;
    // Must run before any QSettings object exists, so the store created below writes under the
    // scratch folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratch.path());
    qputenv("KYTSDK_RIG_SOCKET", (scratch.path() + "/rig.sock").toUtf8());
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"steps", "Steps per series.", "N", "2000"});
    parser.addOption({"device", "Camera id of the rig.", "ID", "demo-hx402"});
    parser.process(app);
    // A zero, negative or non-numeric `--steps` (toInt gives 0) becomes 1, so every series has at
    // least one sample.
    const int steps = std::max(1, parser.value("steps").toInt());

    if (KytCore::init(-1, 1, nullptr) != KYT_SUCCESS) {
        std::fprintf(stderr, "KytCore::init failed\n");
        return 1;
    }
    int rc = 0;
    {
        KytVideoSourceDevice device;
        if (KytDeviceManager::getVideoSourceDevice(parser.value("device").toStdString(), device) != KYT_SUCCESS) {
            std::fprintf(stderr, "no camera %s on the rig\n", qPrintable(parser.value("device")));
            // Init succeeded, so the SDK is shut down on this early exit too.
            KytCore::uninit();
            return 1;
        }
        DeviceSettingManager store(QString::fromStdString(device.mId), QString::fromStdString(device.mPath), nullptr);
        DeviceController controller(device, &store, nullptr);

        // Brightness cycles through 100..149 (i % 50), so each step writes a value that differs
        // from the one before and reaches the camera and the store.
        report("setValue (camera + store)", time(steps, [&](int i) {
                   controller.setValue(DEVICE_SETTING_BRIGHTNESS, 100 + i % 50);
               }));
        report("setValue + event-loop pass", time(steps, [&](int i) {
                   controller.setValue(DEVICE_SETTING_CONTRAST, 20 + i % 50);
                   QCoreApplication::processEvents();
               }));
        report("setValue at current value", time(steps, [&](int) {
                   controller.setValue(DEVICE_SETTING_SATURATION, 50);
               }));
        // Framing is switched off and the status refreshed first, so the rectangle writes below
        // reach the camera.
        controller.setAutoFramingStatus(false);
        controller.updateHx402DStatus();
        report("setAutoFramingPosition (sent)", time(steps, [&](int i) {
                   KytRect r{i % 100, 0, 960, 540};
                   controller.setAutoFramingPosition(r, 200, 0.5f, 0.5f);
               }));
        report("status block copy", time(steps, [&](int) {
                   KytHX402Status s;
                   controller.getHx402Status(s);
               }));
        // The timings are still printed; only the exit code reports a missing standard controller.
        if (!controller.hasStandardController())
            rc = 1;
    }
    KytCore::uninit();
    return rc;
}
