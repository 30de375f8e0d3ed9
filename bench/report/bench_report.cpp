// Builds the diagnostic report of a 50 MB log folder and zips the same folder with `zip -r`
// (default level, as the report's), alternating, and prints the median time and throughput of each
// and their ratio. While each report is built, a 16 ms timer on the main (GUI) thread records the
// longest gap between two of its ticks: the GUI thread's longest stall.
//
// Run it in a throwaway home (it writes settings): tests/common/isolated.sh build/bin/bench_report [MB] [runs]

#include "Util/DebugReportGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// Log-like text: timestamps, levels, functions, values; about as compressible as the real log.
void writeLogFolder(const QString& folder, qint64 totalBytes) {
    // Creates the folder and any missing parents; the result is not checked.
    QDir().mkpath(folder);
    // A fixed seed gives the same log bytes on every run, so runs compare on identical input.
    QRandomGenerator random(2025);
    const char* levels[] = {"INFO", "DEBUG", "WARNING", "ERR"};
    const char* functions[] = {"DeviceManager::deviceChangeEvent", "GraphManager::startGraph", "AutoLogger",
                               "DeviceController::setProperty", "FirmwareUpdateChecker::run", "MainWindow::showEvent"};
    qint64 written = 0;
    // Each outer pass writes one file of about 10 MiB, so the default 50 MB gives five files; the
    // loop ends once the running total reaches totalBytes.
    for (int file = 0; written < totalBytes; ++file) {
        // The file index is zero-padded to two digits, so file 3 becomes "03".
        QFile out(folder + QStringLiteral("/LumioLog_%1_1.g3log.20250307-1200%2.log").arg(4242).arg(file, 2, 10, QLatin1Char('0')));
        out.open(QIODevice::WriteOnly);
        QByteArray chunk;
        qint64 fileBytes = 0;
        // Both limits are checked before each 1000-line chunk, so a file, and the whole folder,
        // can overshoot by up to one chunk.
        while (fileBytes < 10 * 1024 * 1024 && written + fileBytes < totalBytes) {
            chunk.clear();
            for (int i = 0; i < 1000; ++i) {
                // Every field is drawn at random within its bound; the last is a random 64-bit
                // value in hex, which keeps part of each line hard to compress.
                chunk += QStringLiteral("2025/03/07 12:%1:%2.%3 %4 [%5 ../src/Manager/Device.cpp->%6:%7] value = %8 id = %9\n")
                             .arg(random.bounded(60), 2, 10, QLatin1Char('0'))
                             .arg(random.bounded(60), 2, 10, QLatin1Char('0'))
                             .arg(random.bounded(1000000), 6, 10, QLatin1Char('0'))
                             .arg(QLatin1String(levels[random.bounded(4)]))
                             .arg(random.bounded(100000))
                             .arg(QLatin1String(functions[random.bounded(6)]))
                             .arg(random.bounded(2000))
                             .arg(random.bounded(100000))
                             .arg(random.generate64(), 0, 16)
                             .toLatin1();
            }
            out.write(chunk);
            fileBytes += chunk.size();
        }
        written += fileBytes;
    }
}

// Only regular files directly in the folder are summed, which matches the flat layout
// writeLogFolder produces.
qint64 folderBytes(const QString& folder) {
    qint64 total = 0;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files))
        total += info.size();
    return total;
}

// Takes the list by value, so sorting leaves the caller's list as it was. It picks index
// floor(p·n), clamped to the last index: with n=180, p=0.99 gives 178 and p=1.0 gives 179, the
// maximum. An empty list yields 0.
double percentile(QList<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(std::min<qsizetype>(values.size() - 1, qsizetype(p * values.size())));
}

// For an even count this is the upper median: with four values, index 2 is the third smallest. The
// list must not be empty.
double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Arguments are not validated; text that is not a number converts to 0.
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 50;
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 3;
    // Empty when zip is not on PATH; the zip runs are then skipped and the comparison is not
    // printed.
    const QString zipTool = QStandardPaths::findExecutable(QStringLiteral("zip"));

    // The XXXXXX is replaced by unique characters. The folder, including every zip written into
    // it, is removed when dir goes out of scope at the end of main.
    QTemporaryDir dir(QDir::homePath() + QStringLiteral("/bench-report-XXXXXX"));
    const QString logs = dir.filePath(QStringLiteral("20250307"));
    writeLogFolder(logs, megabytes * 1024 * 1024);
    const qint64 bytes = folderBytes(logs);
    QTextStream out(stdout);
    out << "log folder: " << bytes / (1024.0 * 1024.0) << " MB in " << QDir(logs).entryList(QDir::Files).size()
        << " files\n";

    // The same timer with nothing else to do: what the machine's scheduling alone gives.
    QList<double> idleGaps;
    {
        QElapsedTimer sinceTick;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        // Each tick records the milliseconds since the previous tick (nanoseconds / 1e6) and
        // restarts the measurement.
        QObject::connect(&tick, &QTimer::timeout, [&] { idleGaps << sinceTick.nsecsElapsed() / 1e6; sinceTick.restart(); });
        QEventLoop loop;
        // Quits the loop after 3 s, about 187 ticks at 16 ms.
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        sinceTick.start();
        tick.start(16);
        loop.exec();
    }
    out << QStringLiteral("idle 16 ms timer over 3 s: gaps p50 %1 ms, p99 %2 ms, longest %3 ms\n")
               .arg(percentile(idleGaps, 0.5), 0, 'f', 1)
               .arg(percentile(idleGaps, 0.99), 0, 'f', 1)
               .arg(percentile(idleGaps, 1.0), 0, 'f', 1);

    // reportGaps pools every tick of every run for the percentiles, while stallsMs keeps one
    // maximum per run.
    QList<double> reportSeconds, zipSeconds, stallsMs, reportGaps;
    qint64 reportSize = 0, zipSize = 0;
    for (int run = 0; run < runs; ++run) {
        // The report, with the GUI thread's timer running.
        {
            const QString zipPath = dir.filePath(QStringLiteral("report-%1.zip").arg(run));
            // A fresh generator each run, so no state carries over between runs.
            DebugReportGenerator generator;
            generator.setPath(logs, zipPath);
            generator.setIssueContent(QStringLiteral("bench"));
            QEventLoop loop;
            // Queued, so the quit arrives as an event in this thread's loop; if the signal fires
            // before loop.exec() starts, the event waits in the queue and still ends the loop.
            QObject::connect(&generator, &DebugReportGenerator::generateReportFinish, &loop, &QEventLoop::quit,
                             Qt::QueuedConnection);
            QElapsedTimer sinceTick;
            qint64 longestGap = 0;
            QTimer tick;
            tick.setTimerType(Qt::PreciseTimer);
            QObject::connect(&tick, &QTimer::timeout, [&] {
                const double gap = sinceTick.nsecsElapsed() / 1e6;
                sinceTick.restart();
                reportGaps << gap;
                // The gap is truncated to whole milliseconds for the stall figure, so 23.9 ms
                // counts as 23.
                longestGap = std::max(longestGap, qint64(gap));
            });
            QElapsedTimer timer;
            timer.start();
            sinceTick.start();
            // The tick is started before generator.start(), so the first gap also covers whatever
            // start() does on this thread.
            tick.start(16);
            generator.start();
            loop.exec();
            // The time is read after wait() returns, so it includes anything the generator does
            // after emitting generateReportFinish.
            generator.wait();
            const double seconds = timer.nsecsElapsed() / 1e9;
            tick.stop();
            // Any failed run ends the benchmark with exit code 1 before anything is summarized.
            if (generator.result() != DebugReportGenerator::Result::Success) {
                out << "report failed\n";
                return 1;
            }
            reportSeconds << seconds;
            stallsMs << double(longestGap);
            // Only the last run's size is kept. It is read from the path the generator reports
            // rather than from zipPath.
            reportSize = QFileInfo(generator.writtenZipPath()).size();
        }
        // zip -r of the same folder, when the tool is installed.
        if (!zipTool.isEmpty()) {
            const QString zipPath = dir.filePath(QStringLiteral("zip-%1.zip").arg(run));
            QProcess zip;
            // Running from inside the folder and archiving "." stores entries under relative
            // names; -q silences zip's listing.
            zip.setWorkingDirectory(logs);
            QElapsedTimer timer;
            timer.start();
            zip.start(zipTool, {QStringLiteral("-r"), QStringLiteral("-q"), zipPath, QStringLiteral(".")});
            // Waits without a timeout; zip's exit status is not looked at.
            zip.waitForFinished(-1);
            zipSeconds << timer.nsecsElapsed() / 1e9;
            zipSize = QFileInfo(zipPath).size();
        }
    }
    // Bytes converted to MiB, e.g. 52428800 bytes becomes 50.0.
    const double mb = bytes / (1024.0 * 1024.0);
    const double report = median(reportSeconds);
    // Throughput is MiB divided by the median seconds, e.g. 50 MiB in 2.5 s gives 20.0 MB/s.
    out << QStringLiteral("report:  median %1 s, %2 MB/s, zip %3 MB, longest GUI-timer gap %4 ms (all runs: %5)\n")
               .arg(report, 0, 'f', 3)
               .arg(mb / report, 0, 'f', 1)
               .arg(reportSize / (1024.0 * 1024.0), 0, 'f', 2)
               .arg(*std::max_element(stallsMs.begin(), stallsMs.end()))
               .arg([&] {
                   QStringList s;
                   for (double v : stallsMs)
                       s << QString::number(v);
                   return s.join(QLatin1Char(' '));
               }());
    out << QStringLiteral("report:  GUI-timer gaps over all runs p50 %1 ms, p99 %2 ms (%3 ticks)\n")
               .arg(percentile(reportGaps, 0.5), 0, 'f', 1)
               .arg(percentile(reportGaps, 0.99), 0, 'f', 1)
               .arg(reportGaps.size());
    if (zipSeconds.isEmpty()) {
        out << "zip -r: not installed\n";
        return 0;
    }
    const double zip = median(zipSeconds);
    out << QStringLiteral("zip -r:  median %1 s, %2 MB/s, zip %3 MB\n")
               .arg(zip, 0, 'f', 3)
               .arg(mb / zip, 0, 'f', 1)
               .arg(zipSize / (1024.0 * 1024.0), 0, 'f', 2);
    // Both throughputs divide the same size, so their ratio is zip time / report time: report 2 s
    // and zip 4 s give 2.00.
    out << QStringLiteral("report throughput / zip -r throughput = %1\n").arg(zip / report, 0, 'f', 2);
    return 0;
}
