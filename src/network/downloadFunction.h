#pragma once
// Fetches a list of files over HTTP(S), reports combined progress with an estimate of the remaining
// time, stores each file, unpacks zip archives and refuses any download whose signature does not
// verify: the archive and whatever was unpacked from it are removed and the download fails.
//
// Bodies are streamed to disk as they arrive (a "<name>.part" file in the save directory, renamed
// when complete), so a large package never sits in memory. A download is complete only when the
// file was written, exists and has the size the server announced (or the entry expected).
//
// The object and its network objects belong to the thread that created it; every call is made on
// that thread (the firmware updater creates its downloader on its own worker thread).

#include "Util/AuthenticodeVerifier.h"

#include <QElapsedTimer>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class QFile;
class QNetworkAccessManager;

// One entry of the download list; a plain value record.
struct DownloadItem {
    QUrl url;                 // what to fetch; also the key that matches a finished reply to its entry
    qint64 totalSize = 0;     // expected size in bytes; 0 = not yet known (taken from the first progress)
    QString savePath;         // directory in which the file is stored
    QString extractFolder;    // zip: folder (under savePath) to unpack into; empty = named after the archive
    qint64 received = 0;      // bytes received so far
    qint64 remainingMs = 0;   // estimated remaining time; 0 once the entry has finished
    qint64 lastUpdateMs = 0;  // wall-clock time of the last progress update (ms since the epoch)
    int status = 0;           // 0 ok; the QNetworkReply::NetworkError; or a downloadFunction status below
    qint64 maxSize = 0;       // the most this download may be; 0 = kDefaultMaxDownloadBytes
    // A package (a zip): what its signed manifest must say for the offer; the unpacked folder is
    // checked with AuthenticodeVerifier::verifyPackage. Without a kind, each file's own signature is
    // checked (AuthenticodeVerifier::verify).
    AuthenticodeVerifier::PackageExpectation expected;
};

class downloadFunction : public QObject {
    Q_OBJECT
public:
    // Entry status after the signature check failed.
    static constexpr int kStatusSignatureFailed = 299;
    // Entry status after the body could not be stored whole (not written, missing, wrong size) or
    // the archive could not be unpacked safely. Counted as a server-side failure (-2).
    static constexpr int kStatusStoreFailed = 298;
    // Entry status when the body is (or announces itself) larger than the entry's maxSize.
    static constexpr int kStatusTooLarge = 297;
    // Entry status when the save folder's disk has too little room for it. Both count as -2 too.
    static constexpr int kStatusNoSpace = 296;
    // A firmware package is tens of megabytes; anything far past that is not one.
    static constexpr qint64 kDefaultMaxDownloadBytes = 256LL * 1024 * 1024;
    // Room left free on the save folder's disk: a download never fills it to the last byte.
    static constexpr qint64 kDefaultFreeSpaceReserve = 64LL * 1024 * 1024;

    explicit downloadFunction(QObject* parent = nullptr);
    ~downloadFunction() override;

    // Cancels everything outstanding and takes the new list.
    void setDownloadList(QList<DownloadItem> list);
    QList<DownloadItem> downloadList() const { return m_listDownload; }
    // Starts every entry in parallel.
    void startDownload();
    // Stops every outstanding reply and removes the partial files of unfinished entries.
    void cancelDownload();
    // Synchronous connectivity check against the probe URL: true when the probe answered without a
    // network error within 2 seconds. Runs a local event loop (user input excluded).
    bool checkInternet();

    void setProbeUrl(const QString& url) { m_strProbeUrl = url; }
    // Idle times of the stall watchdog: probe the connection after `probeAfterMs` without data,
    // give up after `failAfterMs` (5 and 10 seconds unless changed).
    void setStallLimits(int probeAfterMs, int failAfterMs) {
        m_nProbeAfterMs = probeAfterMs;
        m_nFailAfterMs = failAfterMs;
    }
    QString probeUrl() const { return m_strProbeUrl; }
    // Room to leave free on the save folder's disk. A download whose announced size does not fit
    // beside it is refused before anything is written, and one that eats into it stops; either way
    // what was written is removed.
    void setFreeSpaceReserve(qint64 bytes) { m_nFreeSpaceReserve = bytes; }
    // Body bytes received by the current (or last) run, all entries together.
    qint64 receivedBytes() const { return m_nReceivedBytes; }

    // The file name the download of `url` is stored under in `saveDir`: the URL path's file name
    // ("download" when it is not a plain file name), made unique in that directory by appending ".0", ".1", ...
    static QString getFileName(const QUrl& url, const QString& saveDir);

signals:
    // percent -1..100 (100 only on completion), remaining seconds, combined expected size.
    void downloadPersent(qlonglong persent, qlonglong remainTime, qlonglong totalSize);
    void checkInternetFail();
    // 0 success, -1 network failure, -2 server, storage or signature failure.
    void allDownloadFinished(int nErrorCode);
    void checkServerFail(QString errorMessage);

public slots:
    // Stall watchdog, called periodically while a download runs: no data for more than 10 s fails
    // the download (checkInternetFail); 5-10 s idle starts a connectivity probe that fails it when
    // the probe ends in an error. Never blocks.
    void onCheckNetworkConnect();

private slots:
    void onFinished();
    void onReadyRead();
    void onDownloadProgress(qlonglong bytesReceived, qlonglong bytesTotal);
    void onErrorOccur(QNetworkReply::NetworkError error);
    void onManagerFinished(QNetworkReply* reply);

private:
    struct Transfer; // one reply with its partial file
    int indexOfUrl(const QUrl& url) const;
    Transfer* transferOf(QObject* reply) const;
    void reportOnce(const std::function<void()>& emitter);
    bool storeAndCheck(Transfer* transfer, int index);
    // Stops `transfer` (its partial file goes when it finishes) with the entry status `status`.
    void refuse(Transfer* transfer, int status, const QString& why);
    void onMetaDataChanged();
    bool hasRoomFor(const Transfer* transfer, qint64 bytes) const;
    void evaluateCompletion();

    QNetworkAccessManager* m_pManager = nullptr;
    QList<DownloadItem> m_listDownload;
    std::vector<std::unique_ptr<Transfer>> m_transfers;
    qint64 m_nTotalSize = 1;
    QString m_strProbeUrl;
    QElapsedTimer m_sinceData; // time since the last received data
    int m_nProbeAfterMs = 5000;
    int m_nFailAfterMs = 10000;
    qint64 m_nFreeSpaceReserve = kDefaultFreeSpaceReserve;
    QPointer<QNetworkReply> m_pProbe; // the watchdog's probe while one runs
    bool m_bFinishedReported = false; // one final signal per run
    qint64 m_nReceivedBytes = 0;
    quint64 m_nRun = 0;               // bumped by every start and cancel (drops late timers)
};
