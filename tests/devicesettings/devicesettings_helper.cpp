// A separate program run for the restart test: "write ID GROUP" stores a set of values the way the
// running program does (the store is never deleted, as the device manager keeps its stores until
// the process ends) and quits through the event loop; "read ID GROUP" prints what a new run finds.

#include "Manager/DeviceSettingManager.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

using namespace KYTSDK::Device;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    // Kept, like the manager's: reachable until the end, never deleted (no destructor sync).
    static auto* store = new DeviceSettingManager(args[2], args[3], nullptr);
    if (args[1] == QLatin1String("write")) {
        store->setWebCamParameterFilterType(VIDEO_FILTER_COOL);
        store->setWebCamParameterValue(VIDEO_FILTER_COOL, DEVICE_SETTING_BRIGHTNESS, 201);
        store->setWebCamParameterValue(VIDEO_FILTER_COOL, DEVICE_SETTING_EXPOSURE, -7);
        store->setWebCamParameterAuto(VIDEO_FILTER_COOL, DEVICE_SETTING_EXPOSURE, 0);
        store->setWhiteBalanceGainBlue(VIDEO_FILTER_COOL, 165);
        store->setZoomValue(250);
        store->setHorizontalMoveValue(0.25f);
        store->setHdrMode(1);
        store->setAudioNoiseReductionLevel(8);
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        return app.exec();
    }
    if (args[1] == QLatin1String("read")) {
        QTextStream out(stdout);
        const VIDEO_FILTER_TYPE type = store->getWebCamParameterFilterType();
        out << int(type) << ' ' << store->getWebCamParameterValue(type, DEVICE_SETTING_BRIGHTNESS) << ' '
            << store->getWebCamParameterValue(type, DEVICE_SETTING_EXPOSURE) << ' '
            << store->getWebCamParameterAuto(type, DEVICE_SETTING_EXPOSURE) << ' '
            << store->getWhiteBalanceGainBlue(type) << ' ' << store->getZoomValue() << ' '
            << store->getHorizontalMoveValue() << ' ' << store->getHdrMode() << ' '
            << store->getAudioNoiseReductionLevel() << '\n';
        return 0;
    }
    return 2;
}
