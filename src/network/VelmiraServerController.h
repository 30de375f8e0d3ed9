#pragma once
// The application's way to the vendor's software service: loads the reference lists once (and again
// when a caller clears the loaded flag), asks which downloads exist for a product, turns the user's
// language and the operating system into the service's country and OS ids, and compares version
// texts. Safe to call from the GUI thread and from worker threads; every request waits at most four
// seconds on a local event loop of the calling thread.

#include "network/ApiGetControll.h"
#include "network/ApiPostControll.h"
#include "network/DownloadInfoRequest.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <mutex>

class VelmiraServerController : public QObject {
    Q_OBJECT
public:
    // The process-wide controller (created on first call, never deleted).
    static VelmiraServerController* singleton();

    // A controller of its own (with its own lists), for a one-off check; reads the test-server
    // override now.
    explicit VelmiraServerController(QObject* parent = nullptr);

    // Loads the reference lists unless they are loaded: 0 when they are (now or before), 1 when
    // loading failed (the loaded flag stays false and the next call tries again). A call made while
    // another thread is loading waits for that load (the waiting thread keeps processing its
    // events) and reports its outcome; a call made from inside this thread's own load (a nested
    // event loop) returns 1 at once, since that load cannot finish before the call returns.
    int init();

    // The loaded flag. The firmware checker clears it to force a reload at its next init().
    bool isInitialized() const { return m_bInitialized.load(); }
    void setInitialized(bool value) { m_bInitialized.store(value); }

    // Asks which downloads exist. True when the query completed (the list then holds zero or more
    // ReturnDetialInfo objects, owned by the caller); false otherwise, with the list empty.
    bool sendRequestForDownloadInfo(const DownloadInfoRequest& request, QList<QObject*>* result);

    // The service's country abbreviation for a language such as "en-US" ("" when none matches).
    QString exchangeLanguageToCountryId(const QString& language) const;
    // The service's OS id for the operating-system version the caller passes
    // (QSysInfo::productVersion()). "10"/"11" (Windows) pick the matching Windows entry; the
    // version of the Linux system this runs on picks the service's Linux entry. "" when none matches.
    QString exchangeX64OsId(const QString& osVersion) const;
    // 1 when a is newer than b, 0 when equal, -1 when older. Each text is read as dotted numbers
    // from its start ("1.2.3beta" is 1.2.3, "abc" is no version, older than any version);
    // "1.2" is older than "1.2.0".
    static int versionCompare(const QString& a, const QString& b);

    ApiGetControll& getControll() { return m_apiGet; }
    const ApiGetControll& getControll() const { return m_apiGet; }
    ApiPostControll& postControll() { return m_apiPost; }

signals:
    // Emitted (to waiting callers) whenever a load ends, whatever its outcome.
    void initFinished();

private:
    std::atomic<bool> m_bInitialized{false};
    ApiGetControll m_apiGet;
    ApiPostControll m_apiPost;

    std::mutex m_mutex;              // guards the two fields below; never held across a request
    bool m_bLoading = false;     // a load is running
    QThread* m_pLoadingThread = nullptr;
    bool m_bLastLoadOk = false;  // outcome of the last finished load
};
