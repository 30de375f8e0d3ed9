// Times what N camera arrivals cost the GUI thread in the per-camera settings store, as at a start
// with N known cameras: each arrival opens the camera's store, reads its filter type and stores it
// again (what the device controller does), then one pass of the event loop lets the store write
// whatever changed. "unchanged" is a start where every value is as stored; "changed" stores a
// different filter type on each arrival, which costs what every arrival used to cost when even an
// unchanged value rewrote the whole file.
//
// Each count runs in a fresh process on a fresh settings file in a temporary folder, filled first
// with N cameras' values.
//
//   bench_settingsarrival [--counts 250,500,1000,2000]

#include "Manager/DeviceSettingManager.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>

using namespace KYTSDK::Device;

namespace {
QString cameraPath(int i) { return QStringLiteral("\\\\?\\usb#vid_5e1a&pid_0402#bench%1\\global").arg(i); }

// Fills the file the way earlier runs left it: every camera with its preset and a few values.
void prepare(int count) {
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Velmira"), QStringLiteral("Lumio"));
    for (int i = 0; i < count; ++i) {
        raw.beginGroup(QStringLiteral("Device/") + cameraPath(i));
        raw.setValue(QStringLiteral("WebCamParameterFilterType"), 2);
        for (int s = 0; s < 7; ++s)
            raw.setValue(QStringLiteral("Effect_2/") +
                             DeviceSettingManager::convertKytDeviceSettingToString(KytDeviceSetting(s)) +
                             QStringLiteral("_Value"),
                         100 + s);
        raw.setValue(QStringLiteral("ZoomValue"), 150);
        raw.endGroup();
    }
    raw.sync();
}

int child(int count, bool changed) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        // Kept, as the device manager keeps its stores.
        auto* store = new DeviceSettingManager(QStringLiteral("cam-%1").arg(i), cameraPath(i), qApp);
        const VIDEO_FILTER_TYPE type = store->getWebCamParameterFilterType();
        store->setWebCamParameterFilterType(changed ? VIDEO_FILTER_TYPE(type == 2 ? 3 : 2) : type);
        QCoreApplication::processEvents();
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const QString file =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Velmira"), QStringLiteral("Lumio"))
            .fileName();
    std::printf("%-9s N=%-6d file %8.1f KiB  arrivals %9.1f ms  per arrival %7.3f ms\n",
                changed ? "changed" : "unchanged", count, double(QFileInfo(file).size()) / 1024.0, ms, ms / count);
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"counts", "Camera counts, comma-separated.", "LIST", "250,500,1000,2000"});
    parser.addOption({"child", "(internal) run one count: N,mode,folder", "ARGS"});
    parser.process(app);

    if (parser.isSet("child")) {
        const QStringList args = parser.value("child").split(',');
        if (args.size() != 3)
            return 2;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, args[2]);
        const int count = args[0].toInt();
        if (args[1] == QLatin1String("prepare")) {
            prepare(count);
            return 0;
        }
        return child(count, args[1] == QLatin1String("changed"));
    }

    for (const QString& text : parser.value("counts").split(',')) {
        const int count = text.toInt();
        if (count <= 0)
            continue;
        for (const char* mode : {"unchanged", "changed"}) {
            QTemporaryDir scratch;
            for (const QString& step : {QStringLiteral("prepare"), QString::fromLatin1(mode)}) {
                QProcess p;
                p.setProcessChannelMode(QProcess::ForwardedOutputChannel);
                p.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--child"), QStringLiteral("%1,%2,%3").arg(count).arg(step, scratch.path())});
                if (!p.waitForFinished(-1) || p.exitCode() != 0) {
                    std::fprintf(stderr, "run N=%d %s failed\n", count, qPrintable(step));
                    return 1;
                }
            }
        }
    }
    return 0;
}
