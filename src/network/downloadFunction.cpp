/*
 * Downloads a list of files in parallel through one network access manager, streaming each body
 * into a ".part" file beside its final name and refusing bodies that announce or grow past their
 * size bound or would leave the disk below the free-space reserve; complete files are renamed,
 * zips are unpacked and signatures are checked. A signal is traced to its Transfer through the
 * reply that sent it, and to its DownloadItem through the URL; an item counts as settled once its
 * remainingMs is 0. evaluateCompletion turns the settled statuses into one final signal per run
 * through reportOnce. cancelDownload increments m_nRun, so timers and callbacks started in an
 * earlier run see a different number and do nothing.
 */
#include "network/downloadFunction.h"

#include "Util/AuthenticodeVerifier.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "Util/ServiceText.h"
#include "Util/UnzipController.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QStorageInfo>
#include <QTimer>

namespace {
// The whole file is requested as a byte range; the probe range asks for just the first two bytes,
// enough to tell whether the probe host answers.
const QByteArray kRangeAll = "bytes=0-9999999999";
const QByteArray kRangeProbe = "bytes=0-1";
// How long a connectivity probe may stay silent before it is abandoned.
constexpr int kProbeMs = 2000;
// Pause between the 100 percent progress signal and allDownloadFinished(0).
constexpr int kSuccessDelayMs = 2000;
// getFileName also treats a name whose partial file exists as taken, so two entries never share a
// partial file.
const QString kPartialSuffix = QStringLiteral(".part");
// How often (in bytes written) the free space is looked at again while a download runs.
constexpr qint64 kRoomCheckEvery = 4LL * 1024 * 1024;

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

QNetworkRequest makeRequest(const QUrl& url, const QByteArray& range) {
    QNetworkRequest request(url);
    request.setRawHeader("Range", range);
    // Up to 20 redirects are followed before the reply fails.
    request.setMaximumRedirectsAllowed(20);
    return request;
}

// Removes a file or folder of ours; a link in its place is removed itself, never followed.
void removePath(const QString& path) {
    // An empty path is ignored, for example the unpack folder of a download that is no zip.
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    // The link test comes first because isFile and isDir follow links: a link to a folder would
    // otherwise have the folder it points to emptied.
    if (info.isSymLink() || info.isFile()) {
        if (!QFile::remove(path))
            LOG(WARNING) << "signature check cleanup failed, file: " << path;
    } else if (info.isDir()) {
        if (!QDir(path).removeRecursively())
            LOG(WARNING) << "signature check cleanup failed, folder: " << path;
    }
}
} // namespace

// One Transfer per started entry, kept in m_transfers until cancelDownload clears them; the
// QPointer turns null once the reply object is deleted.
struct downloadFunction::Transfer {
    QPointer<QNetworkReply> reply;
    QUrl url;
    QString finalPath;            // where the complete file goes
    std::unique_ptr<QFile> file;  // the partial file while data arrives
    qint64 written = 0;
    qint64 declaredSize = 0;      // the size the caller gave for the entry (0: unknown)
    qint64 maxSize = 0;           // the most it may be
    qint64 checkedRoomAt = 0;     // `written` when the free space was last looked at
    // Nonzero means the reply was aborted on purpose; onFinished records this status instead of
    // the error that the abort produces.
    int refusedStatus = 0;        // kStatusTooLarge or kStatusNoSpace once it was stopped for that
    bool writeFailed = false;
    bool done = false;
};

// The manager is a child of this object, so every reply it creates lives no longer than the
// downloader.
downloadFunction::downloadFunction(QObject* parent)
    : QObject(parent), m_pManager(new QNetworkAccessManager(this)),
      m_strProbeUrl(QStringLiteral("https://download.velmira.com/interaction/face/facelist.json")) {
    connect(m_pManager, &QNetworkAccessManager::finished, this, &downloadFunction::onManagerFinished);
    m_sinceData.start();
}

// Destruction aborts running replies and deletes their partial files.
downloadFunction::~downloadFunction() { cancelDownload(); }

void downloadFunction::setDownloadList(QList<DownloadItem> list) {
    cancelDownload();
    m_listDownload = std::move(list);
    qint64 sum = 0;
    for (const DownloadItem& item : std::as_const(m_listDownload))
        sum += item.totalSize;
    // Two entries of 300 and 700 bytes give 1000; a total of 0 becomes 1, so the percentage never
    // divides by zero.
    m_nTotalSize = sum == 0 ? 1 : sum;
}

QString downloadFunction::getFileName(const QUrl& url, const QString& saveDir) {
    // Only the last path segment of the decoded URL is used as a name, so the service's address
    // cannot choose a folder.
    QString name = QFileInfo(url.path(QUrl::FullyDecoded)).fileName();
    // The address comes from the service: only a plain name is used as it is.
    if (!ServiceText::isPlainFileName(name))
        name = QStringLiteral("download");
    const QDir dir(saveDir);
    auto taken = [&](const QString& candidate) {
        const QFileInfo info(dir.filePath(candidate));
        // isSymLink catches a dangling link, for which exists() is false because it follows the
        // link.
        return info.exists() || info.isSymLink() || QFileInfo::exists(dir.filePath(candidate + kPartialSuffix));
    };
    if (!taken(name))
        return name;
    // When "setup.exe" is taken, "setup.exe.0", then "setup.exe.1" and so on are tried until one
    // is free.
    for (int i = 0;; ++i) {
        const QString candidate = name + QLatin1Char('.') + QString::number(i);
        if (!taken(candidate))
            return candidate;
    }
}

int downloadFunction::indexOfUrl(const QUrl& url) const {
    const QString text = url.toString();
    // Compares the full URL text; when two entries share a URL, the first one's index is returned.
    for (int i = 0; i < m_listDownload.size(); ++i)
        if (m_listDownload.at(i).url.toString() == text)
            return i;
    return -1;
}

downloadFunction::Transfer* downloadFunction::transferOf(QObject* reply) const {
    if (!reply)
        return nullptr;
    // A linear search; a reply whose Transfer has already released it (null QPointer) no longer
    // matches.
    for (const auto& transfer : m_transfers)
        if (transfer->reply == reply)
            return transfer.get();
    return nullptr;
}

void downloadFunction::reportOnce(const std::function<void()>& emitter) {
    // Once a final signal has gone out in this run, later outcomes are swallowed.
    if (m_bFinishedReported)
        return;
    m_bFinishedReported = true;
    emitter();
}

void downloadFunction::startDownload() {
    AutoLogger trace(QStringLiteral("downloadFunction::startDownload"));
    m_sinceData.restart();
    // Cancelling first ends any earlier run; the run number is read afterwards, so the deferred
    // check below belongs to this run.
    cancelDownload();
    m_bFinishedReported = false;
    m_nReceivedBytes = 0;
    const quint64 run = m_nRun;

    // With nothing to download, a probe decides between reporting success and reporting no
    // connection.
    if (m_listDownload.isEmpty()) {
        const bool online = checkInternet();
        cancelDownload();
        if (online)
            reportOnce([this] { emit allDownloadFinished(0); });
        else
            reportOnce([this] { emit checkInternetFail(); });
        return;
    }

    for (DownloadItem& item : m_listDownload) {
        // 999 is any nonzero value: it marks the entry as unsettled until onFinished or a refusal
        // sets it to 0.
        item.remainingMs = 999;
        item.received = 0;
        item.lastUpdateMs = nowMs();
        item.status = 0;

        auto transfer = std::make_unique<Transfer>();
        transfer->url = item.url;
        transfer->declaredSize = item.totalSize;
        transfer->maxSize = item.maxSize > 0 ? item.maxSize : kDefaultMaxDownloadBytes;
        // A size known to be too large is refused before any request; status and remainingMs 0
        // settle the entry at once.
        if (item.totalSize > transfer->maxSize) {
            LOG(WARNING) << "download refused, expected size = " << item.totalSize << " is over " << transfer->maxSize;
            item.status = kStatusTooLarge;
            item.remainingMs = 0;
            continue;
        }
        // The body goes straight to a partial file beside its final name; nothing of it stays in
        // memory. A leftover partial file of an earlier attempt is ours and is replaced.
        QDir().mkpath(item.savePath);
        transfer->finalPath = QDir(item.savePath).filePath(getFileName(item.url, item.savePath));
        const QString partial = transfer->finalPath + kPartialSuffix;
        // The link check removes a dangling link too; NewOnly then makes the open fail if anything
        // reappears at that name, instead of writing through it.
        if (QFileInfo(partial).isSymLink() || QFileInfo::exists(partial))
            QFile::remove(partial);
        transfer->file = std::make_unique<QFile>(partial);
        if (!transfer->file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            LOG(WARNING) << "Could not open " << partial << " for writing: " << transfer->file->errorString();
            item.status = kStatusStoreFailed;
            item.remainingMs = 0;
            transfer->file.reset();
            continue;
        }

        // Signals are connected right after get(), before control returns to the event loop, so no
        // data or finish of this reply is missed.
        QNetworkReply* reply = m_pManager->get(makeRequest(item.url, kRangeAll));
        transfer->reply = reply;
        connect(reply, &QNetworkReply::metaDataChanged, this, &downloadFunction::onMetaDataChanged);
        connect(reply, &QNetworkReply::downloadProgress, this, &downloadFunction::onDownloadProgress);
        connect(reply, &QNetworkReply::readyRead, this, &downloadFunction::onReadyRead);
        connect(reply, &QNetworkReply::finished, this, &downloadFunction::onFinished);
        connect(reply, &QNetworkReply::errorOccurred, this, &downloadFunction::onErrorOccur);
        m_transfers.push_back(std::move(transfer));
    }
    // Entries that could not even start are settled like finished ones.
    QTimer::singleShot(0, this, [this, run] {
        if (run == m_nRun)
            evaluateCompletion();
    });
}

void downloadFunction::cancelDownload() {
    LOG(INFO) << "downloadFunction::cancelDownload +";
    // Increments the run first, so any pending timers or probe callbacks of this run do nothing.
    ++m_nRun;
    for (auto& transfer : m_transfers) {
        if (QNetworkReply* reply = transfer->reply) {
            // Disconnected before the abort, so the finished signal the abort raises never reaches
            // onFinished; deleteLater because the reply may be emitting a signal right now.
            disconnect(reply, nullptr, this, nullptr);
            reply->abort();
            reply->deleteLater();
        }
        if (transfer->file) {
            // An unfinished body is of no use to anyone: its partial file goes.
            transfer->file->close();
            // remove() also closes; the partial file is deleted even when the body was nearly
            // complete.
            transfer->file->remove();
        }
    }
    // Destroying the Transfers also destroys their files.
    m_transfers.clear();
    if (m_pProbe) {
        disconnect(m_pProbe, nullptr, this, nullptr);
        m_pProbe->abort();
        m_pProbe->deleteLater();
        m_pProbe = nullptr;
    }
    LOG(INFO) << "downloadFunction::cancelDownload -";
}

bool downloadFunction::checkInternet() {
    AutoLogger trace(QStringLiteral("downloadFunction::checkInternet"));
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(makeRequest(QUrl(m_strProbeUrl), kRangeProbe));
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(kProbeMs);
    // Blocks for up to two seconds with user input excluded; a separate manager keeps this probe
    // apart from running downloads.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Online when the probe came back without an error (a redirect or a ranged answer included).
    // A probe that is still silent when the time is up, or that failed, is no connection.
    const bool online = reply->error() == QNetworkReply::NoError && (reply->isFinished() || reply->bytesAvailable() > 0);
    // Aborted before deletion, so no request outlives this call.
    if (!reply->isFinished())
        reply->abort();
    LOG(INFO) << "checkInternet = " << online << ", error = " << int(reply->error());
    delete reply;
    return online;
}

void downloadFunction::onCheckNetworkConnect() {
    if (m_transfers.empty() || m_bFinishedReported)
        return;
    const qint64 idle = m_sinceData.elapsed();
    LOG(INFO) << "downloadFunction::onCheckNetworkConnect idle ms = " << idle;
    // Silence longer than the failure limit ends the run as no connection; between the probe limit
    // and the failure limit, a single probe at a time checks the link.
    if (idle > m_nFailAfterMs) {
        reportOnce([this] { emit checkInternetFail(); });
        return;
    }
    if (idle < m_nProbeAfterMs || m_pProbe)
        return;
    // The probe runs beside the download; a probe still silent after 2 seconds counts as online.
    QNetworkReply* probe = m_pManager->get(makeRequest(QUrl(m_strProbeUrl), kRangeProbe));
    m_pProbe = probe;
    const quint64 run = m_nRun;
    // The captured run keeps a probe from an earlier run from reporting a failure in this one.
    connect(probe, &QNetworkReply::finished, this, [this, probe, run] {
        const bool failed = probe->error() != QNetworkReply::NoError;
        if (m_pProbe == probe)
            m_pProbe = nullptr;
        probe->deleteLater();
        if (failed && run == m_nRun) {
            LOG(WARNING) << "connectivity probe failed: " << probe->errorString();
            reportOnce([this] { emit checkInternetFail(); });
        }
    });
    // The timer is bound to the probe, so it is dropped if the probe is deleted first;
    // disconnecting before the abort keeps the abort from counting as a failure, which is how a
    // silent probe ends up counting as online.
    QTimer::singleShot(kProbeMs, probe, [this, probe] {
        if (m_pProbe == probe) {
            m_pProbe = nullptr;
            disconnect(probe, nullptr, this, nullptr);
            probe->abort();
            probe->deleteLater();
        }
    });
}

void downloadFunction::onReadyRead() {
    // Any data restarts the idle clock that onCheckNetworkConnect watches, whichever reply it came
    // from.
    m_sinceData.restart();
    Transfer* transfer = transferOf(sender());
    if (!transfer || !transfer->reply)
        return;
    // Read even for a refused or failed transfer, so the reply's buffer is drained rather than
    // left to grow.
    const QByteArray chunk = transfer->reply->readAll();
    m_nReceivedBytes += chunk.size();
    if (transfer->writeFailed || transfer->refusedStatus || !transfer->file)
        return;
    // With a 100 MB bound, 99 MB written and a 2 MB chunk, the chunk is refused, not written.
    if (transfer->written + chunk.size() > transfer->maxSize) {
        refuse(transfer, kStatusTooLarge, QStringLiteral("grew past %1 bytes").arg(transfer->maxSize));
        return;
    }
    // The disk is looked at again every few megabytes: another program may be filling it too.
    if (transfer->written + chunk.size() - transfer->checkedRoomAt >= kRoomCheckEvery) {
        transfer->checkedRoomAt = transfer->written + chunk.size();
        if (!hasRoomFor(transfer, chunk.size())) {
            refuse(transfer, kStatusNoSpace, QStringLiteral("the disk is nearly full"));
            return;
        }
    }
    // A short write means the file cannot be trusted; the transfer is marked failed rather than
    // retried.
    if (transfer->file->write(chunk) != chunk.size()) {
        LOG(WARNING) << "Could not write " << transfer->file->fileName() << ": " << transfer->file->errorString();
        transfer->writeFailed = true;
        transfer->reply->abort(); // finishes the reply; onFinished settles the entry
        return;
    }
    transfer->written += chunk.size();
}

bool downloadFunction::hasRoomFor(const Transfer* transfer, qint64 bytes) const {
    if (!transfer->file)
        return true;
    // Asks the volume that holds the partial file, so each entry is checked against its own disk.
    QStorageInfo disk(QFileInfo(transfer->file->fileName()).absolutePath());
    disk.refresh();
    // A disk that cannot be asked is not refused for it; a failing write still stops the download.
    if (!disk.isValid() || disk.bytesAvailable() < 0)
        return true;
    // Free space minus the incoming bytes must stay at least the reserve: with 500 MB free and 100
    // MB coming, a 450 MB reserve refuses and a 400 MB reserve allows.
    return disk.bytesAvailable() - bytes >= m_nFreeSpaceReserve;
}

void downloadFunction::refuse(Transfer* transfer, int status, const QString& why) {
    LOG(WARNING) << "download stopped: " << why << ", url = " << transfer->url.toString(QUrl::RemoveQuery);
    transfer->refusedStatus = status;
    if (transfer->reply)
        transfer->reply->abort(); // finishes the reply; onFinished settles the entry and removes the file
}

void downloadFunction::onMetaDataChanged() {
    Transfer* transfer = transferOf(sender());
    // Refused transfers are skipped, so an abort in progress is not refused again.
    if (!transfer || !transfer->reply || transfer->refusedStatus)
        return;
    // Refused from its announcement, before a byte of it is written.
    const QVariant length = transfer->reply->header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid())
        return;
    const qint64 announced = length.toLongLong();
    // The size bound is checked before the disk, so an oversized body is reported as too large
    // even on a full disk.
    if (announced > transfer->maxSize)
        refuse(transfer, kStatusTooLarge,
               QStringLiteral("announces %1 bytes, more than %2").arg(announced).arg(transfer->maxSize));
    else if (!hasRoomFor(transfer, announced))
        refuse(transfer, kStatusNoSpace, QStringLiteral("%1 bytes do not fit on the disk").arg(announced));
}

void downloadFunction::onDownloadProgress(qlonglong bytesReceived, qlonglong bytesTotal) {
    qint64 maxRemaining = 0;
    qint64 sum = 0;
    bool matched = false;
    for (DownloadItem& item : m_listDownload) {
        // The signal does not name its entry here, so the entry is found by size: the one whose
        // totalSize is within 40 bytes of bytesTotal, and entries of nearly equal size all take
        // the same update.
        if (item.totalSize >= bytesTotal - 40 && item.totalSize <= bytesTotal + 40) {
            matched = true;
            const qint64 now = nowMs();
            const qint64 elapsed = std::max<qint64>(1, now - item.lastUpdateMs);
            qint64 speed = (bytesReceived - item.received) / elapsed;
            if (speed < 1)
                speed = 1000;
            // 500,000 more bytes in 250 ms give 2000 bytes per ms; 4,000,000 bytes left then mean
            // 2000 ms; a rate below one byte per ms is replaced by 1000.
            item.remainingMs = (bytesTotal - bytesReceived) / speed;
            item.received = bytesReceived;
            item.lastUpdateMs = now;
        }
        maxRemaining = std::max(maxRemaining, item.remainingMs);
        sum += item.received;
    }
    if (!matched) {
        for (DownloadItem& item : m_listDownload) {
            // An update that matches no entry gives its size to the first entry with unknown size
            // and adds it to the total, for example 1 plus 5000 gives 5001.
            if (item.totalSize == 0) {
                item.totalSize = bytesTotal;
                m_nTotalSize += bytesTotal;
                break;
            }
        }
    }
    if (m_nTotalSize == 0)
        m_nTotalSize = 1000;
    // One is subtracted so progress stays below 100 (a full sum shows 99) until the success path
    // itself sends 100; remaining time is sent in seconds.
    qint64 percent = std::clamp<qint64>(sum * 100 / m_nTotalSize, 0, 100) - 1;
    emit downloadPersent(percent, std::max<qint64>(maxRemaining, 0) / 1000, m_nTotalSize);
}

// Only logged; the error is settled by onFinished, which every reply reaches.
void downloadFunction::onErrorOccur(QNetworkReply::NetworkError error) {
    LOG(INFO) << "downloadFunction::onErrorOccur " << int(error);
}

void downloadFunction::onManagerFinished(QNetworkReply* reply) {
    LOG(INFO) << "downloadFunction::onManagerFinished " << int(reply->error());
}

// Returns false only when the file could not be completed or moved into place; unpacking and
// signature failures set their own status and return true, so the caller's store failure does not
// overwrite them.
bool downloadFunction::storeAndCheck(Transfer* transfer, int index) {
    QNetworkReply* reply = transfer->reply;
    // Whatever is still buffered belongs to the file too.
    if (!transfer->writeFailed && reply->bytesAvailable() > 0) {
        const QByteArray rest = reply->readAll();
        if (transfer->file->write(rest) != rest.size())
            transfer->writeFailed = true;
        else
            transfer->written += rest.size();
    }
    const QString partial = transfer->file->fileName();
    const bool flushed = transfer->file->flush();
    transfer->file->close();
    transfer->file.reset();

    // Complete means: written without error, and as long as the server said (and as the caller
    // expected, when it knew).
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    const qint64 announced = length.isValid() ? length.toLongLong() : -1;
    // Every known size must agree: 998 bytes written against 1000 announced means incomplete, and
    // the partial file is deleted.
    bool ok = flushed && !transfer->writeFailed && QFileInfo(partial).size() == transfer->written &&
              (announced < 0 || transfer->written == announced) &&
              (transfer->declaredSize <= 0 || transfer->written == transfer->declaredSize);
    if (!ok) {
        LOG(WARNING) << "download incomplete: " << transfer->url.toString() << ", written = " << transfer->written
                     << ", announced = " << announced << ", expected = " << transfer->declaredSize;
        QFile::remove(partial);
        return false;
    }
    // QFile::rename does not replace an existing file, which getFileName avoided when it picked
    // the name.
    if (!QFile::rename(partial, transfer->finalPath)) {
        LOG(WARNING) << "Could not store " << transfer->finalPath;
        QFile::remove(partial);
        return false;
    }
    const QString filePath = transfer->finalPath;
    const QFileInfo fileInfo(filePath);
    const DownloadItem& item = m_listDownload.at(index);

    QString unpackFolder;
    // Any suffix containing "zip", in any case, counts as an archive.
    if (fileInfo.suffix().toLower().contains(QLatin1String("zip"))) {
        // With no extract folder given, the archive is unpacked into a subfolder beside it;
        // otherwise into that folder.
        const bool subfolder = item.extractFolder.isEmpty();
        const QString dest = subfolder ? fileInfo.path() : fileInfo.path() + QLatin1Char('/') + item.extractFolder;
        unpackFolder = UnzipController::extractionFolder(filePath, dest, subfolder);
        // A folder left from before is not part of this download.
        removePath(unpackFolder);
        if (!UnzipController::extractArchive(filePath, dest, subfolder)) {
            LOG(WARNING) << "downloadFunction::onFinished unpacking failed: " << filePath;
            removePath(filePath);
            removePath(unpackFolder);
            m_listDownload[index].status = kStatusStoreFailed;
            // True because this entry's status is already set; the caller must not replace it.
            return true;
        }
    }

    const QString target = unpackFolder.isEmpty() ? filePath : unpackFolder;
    QString reason;
    // A package is what its manifest says or nothing (a download that is no zip has no folder to check).
    const bool verified = item.expected.kind.isEmpty()
                              ? AuthenticodeVerifier::verify(target, &reason)
                              : !unpackFolder.isEmpty() && AuthenticodeVerifier::verifyPackage(unpackFolder, item.expected, &reason);
    if (!verified) {
        LOG(WARNING) << "downloadFunction::onFinished signature check failed: " << reason;
        // Nothing of a download that failed its check stays where a later step could run it.
        removePath(filePath);
        removePath(unpackFolder);
        m_listDownload[index].status = kStatusSignatureFailed;
    }
    return true;
}

void downloadFunction::onFinished() {
    Transfer* transfer = transferOf(sender());
    if (!transfer || !transfer->reply)
        return;
    QNetworkReply* reply = transfer->reply;
    // Status is first set to the reply's error, so a clean finish leaves 0 unless a later step
    // changes it.
    transfer->done = true;
    const int index = indexOfUrl(transfer->url);
    if (index >= 0) {
        m_listDownload[index].remainingMs = 0;
        m_listDownload[index].status = reply->error();
    }

    // A deliberate refusal or failed write is recorded as such and does not end the whole run the
    // way network errors below do.
    if (transfer->refusedStatus) {
        if (index >= 0)
            m_listDownload[index].status = transfer->refusedStatus;
    } else if (transfer->writeFailed) {
        if (index >= 0)
            m_listDownload[index].status = kStatusStoreFailed;
    } else if (reply->error() != QNetworkReply::NoError) {
        const int code = reply->error();
        const QString text = reply->errorString().toLower();
        LOG(WARNING) << "downloadFunction::onFinished " << code << ", url => " << transfer->url.toString();
        LOG(WARNING) << "downloadFunction::onFinished " << text;
        // Every error ends the download with a signal, whatever words its text uses.
        if (code <= 99)
            reportOnce([this] { emit checkInternetFail(); });
        else if (code >= 401)
            reportOnce([this, text] { emit checkServerFail(text); });
        else
            reportOnce([this] { emit allDownloadFinished(-1); });
        // One network error stops all other transfers; this reply is still in m_transfers, so
        // cancelDownload disposes of it.
        cancelDownload();
        return;
    } else if (index >= 0 && !storeAndCheck(transfer, index)) {
        m_listDownload[index].status = kStatusStoreFailed;
    }

    // A refused or failed transfer still holds its open partial file, which is deleted here.
    if (transfer->file) {
        transfer->file->close();
        transfer->file->remove();
        transfer->file.reset();
    }
    reply->deleteLater();
    // Nulling the pointer makes transferOf stop matching this reply.
    transfer->reply = nullptr;
    evaluateCompletion();
}

void downloadFunction::evaluateCompletion() {
    bool allDone = true, anyFailed = false, serverFailed = false;
    for (const DownloadItem& item : std::as_const(m_listDownload)) {
        allDone = allDone && item.remainingMs == 0;
        // Statuses 1 to 99 are connection failures; 401 and above and this class's own failure
        // statuses count as server-side failures and take precedence.
        anyFailed = anyFailed || (item.status >= 1 && item.status <= 99);
        serverFailed = serverFailed || item.status >= 401 || item.status == kStatusSignatureFailed ||
                       item.status == kStatusStoreFailed || item.status == kStatusTooLarge ||
                       item.status == kStatusNoSpace;
    }
    LOG(INFO) << "downloadFunction::onFinished allDone = " << allDone << ", anyFailed = " << anyFailed
              << ", serverFailed = " << serverFailed;
    // Waits until every entry has remainingMs 0; a run already reported is not reported again.
    if (!allDone || m_bFinishedReported)
        return;
    if (serverFailed) {
        reportOnce([this] { emit allDownloadFinished(-2); });
        cancelDownload();
    } else if (anyFailed) {
        reportOnce([this] { emit allDownloadFinished(-1); });
        cancelDownload();
    } else {
        // The flag is set directly, so errors arriving during the delay stay silent; the run check
        // drops the delayed success if the downloads were cancelled or restarted meanwhile.
        m_bFinishedReported = true;
        emit downloadPersent(100, 0, m_nTotalSize);
        const quint64 run = m_nRun;
        QTimer::singleShot(kSuccessDelayMs, this, [this, run] {
            if (run != m_nRun)
                return;
            emit allDownloadFinished(0);
            cancelDownload();
        });
    }
}
