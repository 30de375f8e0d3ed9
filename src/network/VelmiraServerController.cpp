/*
 * Implements the controller: a lazily created process-wide instance, a reference-list load that
 * only one thread runs at a time while other threads wait for its initFinished signal, a download
 * query whose records reach the caller only on success, and lookups that scan the loaded country
 * and OS lists by substring. The mutex guards only the loading bookkeeping; the request itself
 * runs unlocked, so waiting threads and the GUI keep processing events. Version comparison is
 * stateless and folds QVersionNumber's ordering into -1, 0 or 1.
 */
#include "network/VelmiraServerController.h"

#include "Util/Log.h"
#include "Util/LogManager.h"
#include "network/VelmiraRecords.h"

#include <QEventLoop>
#include <QSysInfo>
#include <QVersionNumber>

#include <mutex>

VelmiraServerController* VelmiraServerController::singleton() {
    static std::once_flag once;
    static VelmiraServerController* instance = nullptr;
    // std::call_once lets exactly one of several racing first callers create the instance; the
    // others block until it exists and then get the same pointer.
    std::call_once(once, [] { instance = new VelmiraServerController(); });
    return instance;
}

VelmiraServerController::VelmiraServerController(QObject* parent) : QObject(parent) {}

int VelmiraServerController::init() {
    AutoLogger trace("VelmiraServerController::init");
    // Lock-free fast path; the flag is checked again under the lock, because another thread may
    // finish loading between this check and taking the lock.
    if (m_bInitialized.load())
        return 0;

    QThread* const self = QThread::currentThread();
    {
        std::unique_lock lock(m_mutex);
        if (m_bInitialized.load())
            return 0;
        // A nested call on the loading thread, for example from an event handled inside the load's
        // own wait, would otherwise wait for a load that cannot end until it returns.
        if (m_bLoading && m_pLoadingThread == self) {
            LOG(INFO) << "VelmiraServerController::init already loading on this thread";
            return 1;
        }
        if (m_bLoading) {
            // Another thread is loading: wait for it without blocking this thread's events. The
            // connection is made before the lock is released, so its end cannot be missed.
            QEventLoop loop;
            // Queued, so the loader's emit posts an event to this thread, where it quits the loop;
            // since the connection exists before the lock is released, an emit that happens even
            // before exec() runs is still delivered once the loop starts.
            connect(this, &VelmiraServerController::initFinished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
            lock.unlock();
            loop.exec();
            lock.lock();
            // The lock is taken again to read the outcome of the most recently finished load.
            return m_bLastLoadOk ? 0 : 1;
        }
        m_bLoading = true;
        m_pLoadingThread = self;
    }

    // Runs without the lock; m_bLoading alone keeps other callers out while the lists load.
    const int result = m_apiGet.init();
    {
        std::lock_guard lock(m_mutex);
        // Only success sets the loaded flag, so a failed load leaves the next init() free to try
        // again.
        if (result == 0)
            m_bInitialized.store(true);
        m_bLastLoadOk = (result == 0);
        m_bLoading = false;
        m_pLoadingThread = nullptr;
    }
    // Emitted after the bookkeeping is reset and outside the lock, so a woken waiter can take the
    // lock at once and read the finished state.
    emit initFinished();
    return result == 0 ? 0 : 1;
}

bool VelmiraServerController::sendRequestForDownloadInfo(const DownloadInfoRequest& request, QList<QObject*>* result) {
    AutoLogger trace("VelmiraServerController::sendRequestForDownloadInfo");
    QList<QObject*> records;
    const int code = m_apiPost.getReturnDetialInfo(request, records);
    // On failure, records already created are deleted, so the caller never receives a partial
    // list.
    if (code != 0) {
        qDeleteAll(records);
        records.clear();
    }
    if (result != nullptr)
        *result = records;
    else
        qDeleteAll(records);
    return code == 0;
}

QString VelmiraServerController::exchangeLanguageToCountryId(const QString& language) const {
    // "en-US" splits into "en" and "US", and "us" is sought; an empty or dash-terminated language
    // leaves an empty part and yields "".
    const QStringList parts = language.split(QLatin1Char('-'), Qt::KeepEmptyParts);
    if (parts.isEmpty())
        return QString();
    const QString wanted = parts.last().toLower();
    if (wanted.isEmpty())
        return QString();
    // The shared pointer keeps this list alive while the loop reads it, even if another thread
    // publishes a new one meanwhile.
    const ServerRecordListPtr countries = m_apiGet.countryList();
    for (const CountryInfo* country : countries->as<CountryInfo>()) {
        LOG(INFO) << "VelmiraServerController::exchangeLanguageToCountryId" << " country_abb = "
                  << country->country_abb() << ", id = " << country->id();
        // A substring test in list order: the first country whose abbreviation occurs inside the
        // wanted text wins.
        if (wanted.contains(country->country_abb()))
            return country->country_abb();
    }
    return QString();
}

namespace {
// The service describes operating systems with Windows names ("Windows 10 x64", "Windows 11") and a
// Linux entry. On Linux QSysInfo::productVersion() is the distribution's version ("12" on Debian
// 12), which says nothing about those names, so the version of the running Linux system is mapped
// to the service's Linux entry of this machine's word size.
bool isThisLinuxVersion(const QString& osVersion) {
#ifdef Q_OS_LINUX
    return !osVersion.isEmpty() && osVersion == QSysInfo::productVersion();
#else
    Q_UNUSED(osVersion);
    return false;
#endif
}

QString linuxOsId(const QList<const SupportOsTypeInfo*>& osTypes) {
    const QString arch = QSysInfo::currentCpuArchitecture();
    // Only x86_64 and arm64 get a tag; on any other CPU the first Linux entry is taken.
    const QString tag = arch == QLatin1String("x86_64") ? QStringLiteral("x64")
                        : arch == QLatin1String("arm64") ? QStringLiteral("arm64")
                                                         : QString();
    const SupportOsTypeInfo* fallback = nullptr;
    for (const SupportOsTypeInfo* os : osTypes) {
        if (!os->os().contains(QLatin1String("Linux"), Qt::CaseInsensitive))
            continue;
        // On x86_64 an entry such as "Linux x64" is taken at once; otherwise the first Linux entry
        // seen remains the fallback.
        if (!tag.isEmpty() && os->os().contains(tag, Qt::CaseInsensitive))
            return os->id();
        if (fallback == nullptr)
            fallback = os;
    }
    return fallback != nullptr ? fallback->id() : QString();
}
} // namespace

QString VelmiraServerController::exchangeX64OsId(const QString& osVersion) const {
    const ServerRecordListPtr list = m_apiGet.supportOsTypeList();
    const QList<const SupportOsTypeInfo*> osTypes = list->as<SupportOsTypeInfo>();
    // The Linux check comes first, because a distribution version such as "10" would otherwise be
    // matched against the Windows names.
    if (isThisLinuxVersion(osVersion))
        return linuxOsId(osTypes);
    const bool windows11 = osVersion == QLatin1String("11");
    for (const SupportOsTypeInfo* os : osTypes) {
        if (!os->os().contains(osVersion))
            continue;
        // "10" needs an entry containing both "10" and "x64"; "11" takes the first entry
        // containing "11".
        if (windows11 || os->os().contains(QLatin1String("x64")))
            return os->id();
    }
    return QString();
}

int VelmiraServerController::versionCompare(const QString& a, const QString& b) {
    // fromString reads the leading dotted numbers, so "1.10" against "1.9" compares 10 with 9 and
    // gives 1.
    const int order = QVersionNumber::compare(QVersionNumber::fromString(a), QVersionNumber::fromString(b));
    return order > 0 ? 1 : (order < 0 ? -1 : 0);
}
