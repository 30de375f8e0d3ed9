// Measures, on the simulated demo rig:
//  - arrival: from the SDK's hot-plug callback (entered on a non-GUI thread) until deviceChange has
//    been handled on the GUI thread with the camera's controller created;
//  - one poller pass with the extended camera attached.
// Run from build/bin (it needs demo-rig.json and deviceInfoINI there), with a private HOME and
// runtime folder if Lumio runs at the same time:
//   QT_QPA_PLATFORM=offscreen ./bench_devicemanager [iterations]

#include "Manager/DeviceController.h"
#include "Manager/DeviceManager.h"

#include <kytsdk/kytsdk.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

using namespace KYTSDK;
using namespace KYTSDK::Device;

namespace {
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(p * v.size()))];
}
} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const int iterations = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    const QString bin = QCoreApplication::applicationDirPath();
    if (qEnvironmentVariableIsEmpty("KYTSDK_RIG"))
        qputenv("KYTSDK_RIG", QFile::encodeName(bin + "/demo-rig.json"));
    if (qEnvironmentVariableIsEmpty("KYTSDK_RIG_SOCKET"))
        qputenv("KYTSDK_RIG_SOCKET", QFile::encodeName(QDir::tempPath() + "/bench-devicemanager.sock"));
    if (KytCore::init(-1, 1, nullptr) != 0) {
        std::fprintf(stderr, "KytCore::init failed\n");
        return 1;
    }
    DeviceManager* manager = DeviceManager::singleton();
    manager->init();
    const QString id = QStringLiteral("demo-hx402");
    const QByteArray rawId = id.toUtf8();

    QElapsedTimer clock;
    clock.start();
    qint64 handledAt = 0;
    // Connected after the manager's own queued connection, so it runs once the controller exists.
    QObject::connect(manager, &DeviceManager::deviceChange, &app, [&](bool insert, KytDeviceType, QString changed) {
        if (insert && changed == id && manager->getDeviceController(id))
            handledAt = clock.nsecsElapsed();
    }, Qt::QueuedConnection);

    std::vector<double> arrivalMs;
    for (int i = 0; i < iterations; ++i) {
        // Take the camera out of the manager's lists (as a removal would), then time its arrival.
        std::thread([&] { DeviceManager::deviceChangeEvent(KYT_DEVICE_TYPE_VIDEO, KYT_DEVICE_EVENT_REMOVAL, rawId.constData(), manager); }).join();
        QCoreApplication::processEvents();
        handledAt = 0;
        qint64 startedAt = 0;
        std::thread([&] {
            startedAt = clock.nsecsElapsed();
            DeviceManager::deviceChangeEvent(KYT_DEVICE_TYPE_VIDEO, KYT_DEVICE_EVENT_ARRIVAL, rawId.constData(), manager);
        }).join();
        while (handledAt == 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        arrivalMs.push_back((handledAt - startedAt) / 1e6);
    }

    std::vector<double> passMs;
    for (int i = 0; i < iterations * 10; ++i) {
        const qint64 t0 = clock.nsecsElapsed();
        manager->poller()->pollOnce();
        passMs.push_back((clock.nsecsElapsed() - t0) / 1e6);
    }

    std::printf("arrival callback -> deviceChange handled with controller (ms): median %.3f  p90 %.3f  n=%d\n",
                median(arrivalMs), percentile(arrivalMs, 0.9), iterations);
    std::printf("poller pass with the extended camera (ms): median %.4f  p90 %.4f  n=%d\n", median(passMs),
                percentile(passMs, 0.9), iterations * 10);
    manager->shutdown();
    KytCore::uninit();
    return 0;
}
