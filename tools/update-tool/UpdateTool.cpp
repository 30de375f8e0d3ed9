/*
 * Runs one update. It parses the seven arguments, opens the result segment, asks the vendor
 * service for an offer newer than the current version, downloads it into an emptied staging
 * folder, then moves it into the versions folder and verifies it again there. report writes each
 * outcome to the segment, and every exit after the segment is open goes through finish, so the
 * process stays until the last message is read. Cancelling is a process-wide atomic flag set by
 * SIGTERM, SIGINT or requestCancel; the run checks it after the query and every 100 ms during the
 * download.
 */
#include "UpdateTool.h"

#include "Util/AuthenticodeVerifier.h"
#include "Util/InstalledVersions.h"
#include "Util/ServiceText.h"
#include "Util/UnzipController.h"
#include "Util/UpdateToolProtocol.h"
#include "network/DownloadInfoRequest.h"
#include "network/VelmiraRecords.h"
#include "network/VelmiraServerController.h"
#include "network/downloadFunction.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTimer>

#include <csignal>
#include <cstdio>

#include <sys/stat.h>

namespace {

// The signal handler does nothing but store to this atomic flag; the run reads it at its own
// checkpoints.
std::atomic<bool> g_bCancel{false};

void onCancelSignal(int) { g_bCancel.store(true); }

// How long a message may wait for Lumio to read it; Lumio reads every half second.
constexpr int kConsumeTimeoutMs = 30000;
// Upper bound of one download (the downloader's own watchdog ends a stalled one sooner).
constexpr int kDownloadCapMs = 30 * 60 * 1000;

// Flushed at once, so a line shows even if the process is killed right after.
void say(const QString& text) {
    std::fprintf(stderr, "lumio-update-tool: %s\n", qPrintable(text));
    std::fflush(stderr);
}

// lstat examines the path itself, so a link is seen as a link and not as its target; a missing
// path gives false.
bool isLink(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Removes `path` (a folder of ours, a file, or a link in its place, never followed).
bool removePath(const QString& path) {
    // The link test comes first because QFileInfo follows links and would report the target's
    // type; a path that does not exist counts as removed.
    if (isLink(path) || QFileInfo(path).isFile())
        return QFile::remove(path);
    if (QFileInfo(path).isDir())
        return QDir(path).removeRecursively();
    return true;
}

} // namespace

void UpdateTool::installCancelHandlers() {
    // sa_flags stays zero, so there is no SA_RESTART and a blocking call interrupted by the signal
    // returns EINTR.
    struct sigaction action {};
    action.sa_handler = onCancelSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

void UpdateTool::requestCancel() { g_bCancel.store(true); }

bool UpdateTool::cancelled() const { return g_bCancel.load(); }

QString UpdateTool::versionsFolder() { return InstalledVersions::versionsFolder(); }

QString UpdateTool::installFolder(const QString& version) {
    // The version comes from the service: it names a folder only when it is a version number.
    return ServiceText::isVersion(version) ? ServiceText::childPath(versionsFolder(), version) : QString();
}

// runningVersion is the verified installed version once queryNewest has set m_strCurrent, else the
// command-line version.
AuthenticodeVerifier::PackageExpectation UpdateTool::expectation(const QString& version) const {
    AuthenticodeVerifier::PackageExpectation expected;
    expected.kind = QString::fromLatin1(AuthenticodeVerifier::kKindApplication);
    expected.product = QStringLiteral("41");
    expected.version = version;
    expected.runningVersion = m_strCurrent.isEmpty() ? m_strVersion : m_strCurrent;
    return expected;
}

bool UpdateTool::parseArguments(const QStringList& arguments, QString* error) {
    // 41 160 <version> <language> Lumio Silvane <application name>
    static const QRegularExpression version(QStringLiteral("^\\d{1,5}(\\.\\d{1,5}){0,3}$"));
    static const QRegularExpression language(QStringLiteral("^([A-Za-z]{2,3}(-[A-Za-z]{2,4})?|Unknown)$"));
    if (arguments.size() != 7) {
        *error = QStringLiteral("expected 7 arguments, got %1").arg(arguments.size());
        return false;
    }
    if (arguments[0] != QLatin1String("41") || arguments[1] != QLatin1String("160")) {
        *error = QStringLiteral("this tool updates product 41, sub-category 160");
        return false;
    }
    if (!version.match(arguments[2]).hasMatch()) {
        *error = QStringLiteral("the version is not a version number");
        return false;
    }
    if (!language.match(arguments[3]).hasMatch()) {
        *error = QStringLiteral("the language is not a language tag");
        return false;
    }
    for (int i = 4; i < 7; ++i) {
        if (arguments[i].isEmpty() || arguments[i].size() > 64) {
            *error = QStringLiteral("argument %1 is empty or too long").arg(i + 1);
            return false;
        }
    }
    m_strVersion = arguments[2];
    m_strLanguage = arguments[3];
    return true;
}

void UpdateTool::report(const QString& text) {
    // Logged first, so stderr shows the message even when writing it fails.
    say(QStringLiteral("report ") + text);
    if (!m_writer.writeWhenConsumed(text, kConsumeTimeoutMs))
        say(QStringLiteral("could not write the segment"));
}

int UpdateTool::finish(int exitCode) {
    // The segment goes with this process: stay until Lumio has read the last message.
    if (!m_writer.waitConsumed(kConsumeTimeoutMs))
        say(QStringLiteral("the last message was not read"));
    return exitCode;
}

// bAnswered stays false when the server cannot be initialised or the request fails. An answered
// offer with an empty version means nothing newer was usable.
UpdateTool::Offer UpdateTool::queryNewest() {
    Offer offer;
    // A version installed earlier whose package still verifies is what this user runs: only a newer
    // one is downloaded.
    m_strCurrent = InstalledVersions::effectiveCurrent(m_strVersion);
    VelmiraServerController server;
    if (server.init() != 0)
        return offer;
    DownloadInfoRequest request;
    request.os = server.exchangeX64OsId(QSysInfo::productVersion());
    request.country = server.exchangeLanguageToCountryId(m_strLanguage);
    request.p_id = QStringLiteral("41");
    request.p_category_s = QStringLiteral("160");
    request.velmira_api = QStringLiteral("quorvel");
    QList<QObject*> packages;
    if (!server.sendRequestForDownloadInfo(request, &packages))
        return offer;
    offer.bAnswered = true;
    // Entries that are not ReturnDetialInfo, have no download address, or carry no version number
    // are skipped. Of the rest, only versions that versionCompare rates above m_strCurrent (result
    // 1) count, and the highest wins: with current 2.0 and offers 2.1 and 2.3, the offer is 2.3.
    for (const QObject* object : std::as_const(packages)) {
        const auto* package = qobject_cast<const ReturnDetialInfo*>(object);
        if (!package || package->download_global().isEmpty())
            continue;
        if (!ServiceText::isVersion(package->version())) {
            say(QStringLiteral("ignoring an offer whose version is not a version number"));
            continue;
        }
        if (VelmiraServerController::versionCompare(package->version(), m_strCurrent) != 1)
            continue;
        if (offer.version.isEmpty() ||
            VelmiraServerController::versionCompare(package->version(), offer.version) == 1) {
            offer.version = package->version();
            offer.url = package->download_global();
        }
    }
    // The returned objects belong to this list and are deleted once read.
    qDeleteAll(packages);
    return offer;
}

int UpdateTool::download(const Offer& offer, const QString& staging, QString* verified) {
    using namespace UpdateToolProtocol;
    const QUrl url = QUrl::fromEncoded(offer.url.toUtf8());
    // Only http and https addresses are accepted; anything else ends as a failed download.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        say(QStringLiteral("unusable download address ") + offer.url);
        return ResultDownloadFailed;
    }
    downloadFunction downloader;
    DownloadItem item;
    item.url = url;
    item.savePath = staging;
    item.remainingMs = 999;
    item.lastUpdateMs = 9999999999LL;
    item.expected = expectation(offer.version);
    downloader.setDownloadList({item});
    downloader.setProbeUrl(offer.url);
    // The staging folder starts empty, so this is the name the downloader stores the package under.
    const QString file = QDir(staging).filePath(downloadFunction::getFileName(url, staging));

    // The nested loop ends on a finishing signal, on a cancel seen by the 100 ms check, or when
    // the cap fires. code stays 1 in the last two cases, so a capped download counts as failed.
    QEventLoop loop;
    int code = 1;
    // Only 0 to 99 percent is forwarded, because run reports 100 itself after a successful
    // download. A negative remaining time is shown as 0.
    QObject::connect(&downloader, &downloadFunction::downloadPersent, &loop,
                     [this](qlonglong percent, qlonglong remainSeconds, qlonglong) {
                         // Progress may be skipped while Lumio has not read the last one.
                         if (percent >= 0 && percent < 100)
                             m_writer.offer(progressText(int(percent), qMax<qlonglong>(0, remainSeconds)));
                     });
    QObject::connect(&downloader, &downloadFunction::allDownloadFinished, &loop, [&](int nErrorCode) {
        code = nErrorCode;
        loop.quit();
    });
    QObject::connect(&downloader, &downloadFunction::checkInternetFail, &loop, [&] {
        code = -1;
        loop.quit();
    });
    QObject::connect(&downloader, &downloadFunction::checkServerFail, &loop, [&](const QString& message) {
        say(QStringLiteral("server failure: ") + message);
        code = -2;
        loop.quit();
    });
    QTimer cancelCheck;
    QObject::connect(&cancelCheck, &QTimer::timeout, &loop, [&] {
        if (cancelled())
            loop.quit();
    });
    QTimer watchdog;
    // Once a second the downloader runs its own connection check.
    QObject::connect(&watchdog, &QTimer::timeout, &downloader, &downloadFunction::onCheckNetworkConnect);
    QTimer cap;
    cap.setSingleShot(true);
    QObject::connect(&cap, &QTimer::timeout, &loop, &QEventLoop::quit);

    m_writer.offer(progressText(0, 0));
    cancelCheck.start(100);
    watchdog.start(1000);
    cap.start(kDownloadCapMs);
    downloader.startDownload();
    loop.exec();
    // The item status is read before cancelDownload; with an empty list it is 0.
    const int status = downloader.downloadList().isEmpty() ? 0 : downloader.downloadList().first().status;
    downloader.cancelDownload();
    // Cancel is tested before the result, so a download that ended while a cancel was pending is
    // reported as cancelled.
    if (cancelled())
        return -2;
    if (code != 0)
        return status == downloadFunction::kStatusSignatureFailed ? ResultSignatureFailed : ResultDownloadFailed;

    *verified = UnzipController::extractionFolder(file, staging, true);
    return -1;
}

// Order matters here. The destination is derived from the version and refused when empty, and the
// versions folder is created and refused if it is a link. An earlier install is then cleared, the
// content is renamed into place, and it is verified again there; if that check fails, the
// destination is removed.
int UpdateTool::install(const QString& verified, const QString& version, QString* folder) {
    using namespace UpdateToolProtocol;
    const QString destination = installFolder(version);
    const QString parent = versionsFolder();
    if (destination.isEmpty()) {
        say(QStringLiteral("refusing to install a version that is not a version number"));
        return ResultInstallFailed;
    }
    if (!QDir().mkpath(parent) || isLink(parent)) {
        say(QStringLiteral("cannot prepare ") + parent);
        return ResultInstallFailed;
    }
    // An earlier install of this version is replaced (a link in its place is removed, not followed).
    if (!removePath(destination)) {
        say(QStringLiteral("cannot replace ") + destination);
        return ResultInstallFailed;
    }
    if (!QDir().rename(verified, destination)) {
        say(QStringLiteral("cannot move the package to ") + destination);
        return ResultInstallFailed;
    }
    // What lies in the user's folder now is checked once more where it will be started from.
    QString reason;
    if (!AuthenticodeVerifier::verifyPackage(destination, expectation(version), &reason)) {
        say(QStringLiteral("installed files failed their check: ") + reason);
        removePath(destination);
        return ResultSignatureFailed;
    }
    *folder = destination;
    return ResultInstalled;
}

int UpdateTool::run(const QStringList& arguments) {
    using namespace UpdateToolProtocol;
    QString error;
    if (!parseArguments(arguments, &error)) {
        say(QStringLiteral("usage: lumio-update-tool 41 160 VERSION LANGUAGE Lumio Silvane APPNAME (%1)").arg(error));
        return ExitUsage;
    }
    // userKey turns the base key into this user's key, and open refuses a segment that is not this
    // user's.
    QString baseKey = qEnvironmentVariable(kKeyEnvironmentVariable);
    if (baseKey.isEmpty())
        baseKey = QString::fromLatin1(kDefaultResultKey);
    // Without the segment nothing can be reported, so this failure goes only to stderr and skips
    // finish.
    if (!m_writer.open(userKey(baseKey), &error)) {
        say(QStringLiteral("cannot open the result segment: ") + error);
        return ExitSegment;
    }

    // 1. Is there a newer version?
    const Offer offer = queryNewest();
    if (cancelled()) {
        report(cancelText());
        return finish(ExitCancelled);
    }
    if (!offer.bAnswered) {
        report(checkResultText(0, CheckNoAnswer));
        return finish(ExitNoAnswer);
    }
    if (offer.version.isEmpty()) {
        report(checkResultText(0, CheckNothingToDo));
        return finish(ExitOk);
    }
    say(QStringLiteral("newer version ") + offer.version);
    report(checkResultText(1, CheckContinue));

    // 2. Download and verify it, in a staging folder of the user's cache that starts empty.
    const QString staging = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                            QStringLiteral("/Velmira/lumio-update-tool/download");
    // Removing the folder first makes staging start empty, which download relies on for the
    // package's file name; the permissions then keep it to the owner.
    if (!removePath(staging) || !QDir().mkpath(staging)) {
        report(resultText(ResultInstallFailed, offer.version, QString()));
        return finish(ExitFailed);
    }
    QFile::setPermissions(staging, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QString verified;
    const int downloaded = download(offer, staging, &verified);
    // Staging is removed on every path once the download has returned.
    if (downloaded == -2) {
        removePath(staging);
        report(cancelText());
        return finish(ExitCancelled);
    }
    if (downloaded != -1) {
        removePath(staging);
        report(resultText(downloaded, offer.version, QString()));
        return finish(ExitFailed);
    }

    // 3. Install it for this user; Lumio shows the download as done, its package being checked and installed.
    report(progressText(100, 0));
    QString folder;
    const int installed = install(verified, offer.version, &folder);
    removePath(staging);
    report(resultText(installed, offer.version, folder));
    return finish(installed == ResultInstalled ? ExitOk : ExitFailed);
}
