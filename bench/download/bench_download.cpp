// Measures the firmware download path on loopback: lumio-vendor-sim serves a signed package of
// SIZE MB (an installer plus a signed data file); downloadFunction fetches it (streamed to disk),
// unpacks it and checks every signature. Prints the time of each run (request to verified
// folder), the throughput, and this process's peak resident memory (VmHWM) against the package
// size. Run from build/bin with a private HOME (the trusted-key setting is written there):
//   HOME=$(mktemp -d) LUMIO_BIN_DIR=$PWD LUMIO_SOURCE_DIR=/path/to/source ./bench_download [MB] [runs]

#include "VendorSimProcess.h"

#include "Util/AuthenticodeVerifier.h"
#include "network/downloadFunction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
long statusKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLong();
    return -1;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qint64 mb = argc > 1 ? QByteArray(argv[1]).toLongLong() : 50;
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
    const qint64 padding = mb * 1024 * 1024;

    QFile pub(qEnvironmentVariable("LUMIO_SOURCE_DIR") + "/tools/vendor-sim/devkey/dev-ed25519.pub.b64");
    if (!pub.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "set LUMIO_SOURCE_DIR to the source tree\n");
        return 2;
    }
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
    settings.setValue(QLatin1String(AuthenticodeVerifier::kSettingsKey), QString::fromLatin1(pub.readAll().trimmed()));
    settings.sync();

    VendorSimProcess sim;
    const QJsonObject files{{"big.zip", QJsonObject{{"package", QJsonObject{{"camera", "demo-hx402"},
                                                                           {"version", "1.45.0"},
                                                                           {"padding", double(padding)}}}}}};
    QString error;
    if (!sim.start({}, QJsonDocument(QJsonObject{{"files", files}}).toJson(), &error)) {
        std::fprintf(stderr, "vendor-sim: %s\n", qPrintable(error));
        return 2;
    }

    QTemporaryDir save;
    const long baselineKb = statusKb("VmRSS:");
    std::vector<double> seconds;
    qint64 packageBytes = 0;
    for (int i = 0; i < runs; ++i) {
        QDir(save.path()).removeRecursively();
        downloadFunction downloader;
        DownloadItem item;
        item.url = QUrl(sim.baseUrl() + "/files/big.zip");
        item.savePath = save.path();
        downloader.setDownloadList({item});
        QEventLoop loop;
        int code = 1;
        // The time ends when the package is stored, unpacked and verified: downloadPersent(100)
        // comes at that moment (allDownloadFinished follows 2 s later by design).
        QObject::connect(&downloader, &downloadFunction::downloadPersent, &loop, [&](qlonglong p, qlonglong, qlonglong) {
            if (p == 100) {
                code = 0;
                loop.quit();
            }
        });
        QObject::connect(&downloader, &downloadFunction::allDownloadFinished, &loop, [&](int c) {
            code = c;
            loop.quit();
        });
        QObject::connect(&downloader, &downloadFunction::checkInternetFail, &loop, [&] { code = -1; loop.quit(); });
        QObject::connect(&downloader, &downloadFunction::checkServerFail, &loop, [&] { code = -2; loop.quit(); });
        QElapsedTimer timer;
        timer.start();
        downloader.startDownload();
        loop.exec();
        const double s = timer.nsecsElapsed() / 1e9;
        if (code != 0) {
            std::fprintf(stderr, "run %d failed: %d\n", i, code);
            return 1;
        }
        packageBytes = QFileInfo(save.filePath("big.zip")).size();
        seconds.push_back(s);
        std::printf("run %d: %.3f s, %.0f MB/s\n", i, s, packageBytes / s / 1e6);
        downloader.cancelDownload();
    }
    std::sort(seconds.begin(), seconds.end());
    const double medianS = seconds[seconds.size() / 2];
    const long peakKb = statusKb("VmHWM:");
    std::printf("package %.1f MB; median %.3f s = %.0f MB/s (download, store, unzip, verify)\n", packageBytes / 1e6,
                medianS, packageBytes / medianS / 1e6);
    std::printf("peak RSS %.1f MB (baseline before downloads %.1f MB, growth %.1f MB = %.2fx package)\n", peakKb / 1024.0,
                baselineKb / 1024.0, (peakKb - baselineKb) / 1024.0, (peakKb - baselineKb) * 1024.0 / packageBytes);
    std::printf("peak RSS / package size = %.2fx\n", peakKb * 1024.0 / packageBytes);
    return 0;
}
