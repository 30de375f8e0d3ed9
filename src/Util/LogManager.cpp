#include "Util/LogManager.h"

#include "Manager/GlobalSettingManager.h"
#include "Util/Log.h"
#include "platform/PrivateDir.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <spdlog/async.h>
#include <spdlog/async_logger.h>
#include <spdlog/details/thread_pool.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The logger that LOG() writes to; it lives for the whole run and its sink switches files.
std::mutex g_logMutex;
std::shared_ptr<spdlog::details::thread_pool> g_pool;
std::shared_ptr<spdlog::logger> g_logger;
std::shared_ptr<RunFileSink> g_sink;
QString g_dayFolder;

std::atomic<bool> g_traceEnabled{false};
std::atomic<qint64> g_maxFileSize{10 * 1024 * 1024};

spdlog::level::level_enum toSpd(lumio::log::Level level) {
    using L = lumio::log::Level;
    switch (level) {
    case L::DEBUG: return spdlog::level::debug;
    case L::INFO: return spdlog::level::info;
    case L::WARNING: return spdlog::level::warn;
    case L::ERR: return spdlog::level::err;
    case L::FATAL: return spdlog::level::critical;
    }
    return spdlog::level::info;
}

const char* baseName(const char* path) {
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\')
            name = p + 1;
    return name;
}

QString threadIdText() {
    std::ostringstream out;
    out << reinterpret_cast<const void*>(QThread::currentThreadId());
    return QString::fromStdString(out.str());
}

// The queue's slots are built up front (a few hundred bytes each, touched page by page): 1024 hold
// any burst of the start, and a full queue makes the caller wait for the writer rather than drop a
// line.
std::shared_ptr<spdlog::details::thread_pool> makeWriterPool() {
    return std::make_shared<spdlog::details::thread_pool>(1024, 1);
}

bool isRegularFileOfOurs(int dirFd, const QByteArray& name) {
    struct stat info {};
    return ::fstatat(dirFd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
           info.st_uid == ::geteuid();
}

// A day folder's name is exactly a date written yyyyMMdd.
bool isDayFolderName(const QByteArray& name) {
    if (name.size() != 8)
        return false;
    for (char c : name)
        if (c < '0' || c > '9')
            return false;
    return QDate::fromString(QString::fromLatin1(name), QStringLiteral("yyyyMMdd")).isValid();
}

// Only files this program writes (LumioLog_<ms>_<n>.g3log.<time>.log) are ever removed.
bool isOurLogFileName(const QByteArray& name) {
    static const QRegularExpression ours(QStringLiteral("^LumioLog_\\d+_\\d+\\.g3log\\.[^/]*\\.log$"));
    return ours.match(QString::fromLatin1(name)).hasMatch();
}

void pruneLogRootAt(int rootFd, const QDate& startDate) {
    QByteArrayList keep;
    for (int back = 0; back <= 2; ++back)
        keep << startDate.addDays(-back).toString(QStringLiteral("yyyyMMdd")).toLatin1();
    const uid_t me = ::geteuid();
    for (const QByteArray& name : platform::entryNames(rootFd)) {
        if (!isDayFolderName(name) || keep.contains(name))
            continue;
        const int dayFd = ::openat(rootFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (dayFd < 0)
            continue; // a link, a plain file or something we may not open: not ours to remove
        struct stat info {};
        if (::fstat(dayFd, &info) == 0 && info.st_uid == me) {
            for (const QByteArray& entry : platform::entryNames(dayFd))
                if (isOurLogFileName(entry) && isRegularFileOfOurs(dayFd, entry))
                    ::unlinkat(dayFd, entry.constData(), 0);
            // Fails, and so keeps the folder, while anything that is not ours is left in it.
            ::unlinkat(rootFd, name.constData(), AT_REMOVEDIR);
        }
        ::close(dayFd);
    }
}

void pruneRunFilesAt(int dayFd, const QString& base, int counter) {
    // A file belongs to this run only when its name is base + "_" + counter + "." + ...; a plain
    // substring test would take another run whose millisecond text starts with ours (5 and 57) for
    // this one and delete its files.
    const QRegularExpression ours(QStringLiteral("^%1_(\\d+)\\.").arg(QRegularExpression::escape(base)));
    for (const QByteArray& name : platform::entryNames(dayFd)) {
        const QRegularExpressionMatch match = ours.match(QFile::decodeName(name));
        if (!match.hasMatch() || !isRegularFileOfOurs(dayFd, name))
            continue;
        const int number = match.captured(1).toInt();
        const bool keep = number == 0 || (number <= counter && number >= counter - 10);
        if (!keep)
            ::unlinkat(dayFd, name.constData(), 0);
    }
}

} // namespace

// Writes the run's lines to its current file in the day folder and moves on to the next file when
// told to (every minute) or when the current one passes the size cap. Files are created through the
// day folder's descriptor, user-only, and never through a link.
class RunFileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    RunFileSink(int dayFd, QString dayFolder, QString base)
        : m_nDayFd(dayFd), m_strDayFolder(std::move(dayFolder)), m_strBase(std::move(base)) {
        openLocked();
    }
    ~RunFileSink() override {
        closeLocked();
        if (m_nDayFd >= 0)
            ::close(m_nDayFd);
    }

    void rotate() {
        std::lock_guard lock(mutex_);
        rotateLocked();
    }
    int counter() {
        std::lock_guard lock(mutex_);
        return m_nCounter;
    }
    QString currentFile() {
        std::lock_guard lock(mutex_);
        return m_pFile ? m_strCurrentFile : QString();
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t formatted;
        formatter_->format(msg, formatted);
        const qint64 size = qint64(formatted.size());
        if (m_pFile && m_nFileSize > 0 && m_nFileSize + size > g_maxFileSize.load(std::memory_order_relaxed))
            rotateLocked();
        if (!m_pFile)
            return;
        std::fwrite(formatted.data(), 1, formatted.size(), m_pFile);
        m_nFileSize += size;
    }
    void flush_() override {
        if (m_pFile)
            std::fflush(m_pFile);
    }

private:
    void rotateLocked() {
        ++m_nCounter;
        if (m_nDayFd < 0)
            return;
        pruneRunFilesAt(m_nDayFd, m_strBase, m_nCounter);
        openLocked();
    }

    void closeLocked() {
        if (m_pFile)
            std::fclose(m_pFile);
        m_pFile = nullptr;
        m_nFileSize = 0;
    }

    void openLocked() {
        closeLocked();
        if (m_nDayFd < 0)
            return;
        // File names follow the form "<prefix>.g3log.<yyyyMMdd-hhmmss>.log".
        const QString name = m_strBase + QLatin1Char('_') + QString::number(m_nCounter) + QStringLiteral(".g3log.") +
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")) +
                             QStringLiteral(".log");
        const QByteArray encoded = QFile::encodeName(name);
        const int fd = ::openat(m_nDayFd, encoded.constData(),
                                O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            if (fd >= 0)
                ::close(fd);
            return; // run on without a file until the next rotation
        }
        m_pFile = ::fdopen(fd, "a");
        if (!m_pFile) {
            ::close(fd);
            return;
        }
        m_nFileSize = info.st_size;
        m_strCurrentFile = m_strDayFolder + QLatin1Char('/') + name;
    }

    int m_nDayFd;
    QString m_strDayFolder;
    QString m_strBase;
    int m_nCounter = 0;
    std::FILE* m_pFile = nullptr;
    qint64 m_nFileSize = 0;
    QString m_strCurrentFile;
};

namespace lumio::log {

QString escaped(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\')
            out += QLatin1String("\\\\");
        else if (u == u'\n')
            out += QLatin1String("\\n");
        else if (u == u'\r')
            out += QLatin1String("\\r");
        else if (u == u'\t')
            out += QLatin1String("\\t");
        else if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0x2028 || u == 0x2029)
            out += (u > 0xff ? QStringLiteral("\\u%1") : QStringLiteral("\\x%1"))
                       .arg(int(u), u > 0xff ? 4 : 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

const char* levelName(Level level) {
    switch (level) {
    case Level::DEBUG: return "DEBUG";
    case Level::INFO: return "INFO";
    case Level::WARNING: return "WARNING";
    case Level::ERR: return "ERR";
    case Level::FATAL: return "FATAL";
    }
    return "INFO";
}

bool isEnabled(Level level) { return level != Level::DEBUG; }

void write(Level level, const char* file, int line, const char* function, const std::string& text) {
    std::lock_guard lock(g_logMutex);
    if (!g_logger)
        return;
    // The level name is part of the text so that ERR reads as ERR (spdlog's names are fixed).
    g_logger->log(spdlog::source_loc{file, line, function}, toSpd(level), "{} [{}->{}:{}]\t{}",
                  levelName(level), baseName(file), function, line, text);
}

} // namespace lumio::log

void LogManager::prepareWriter() {
    // Made outside the lock: a log manager that comes first makes its own and this one is dropped.
    auto pool = makeWriterPool();
    std::lock_guard lock(g_logMutex);
    if (!g_pool)
        g_pool = std::move(pool);
}

LogManager::LogManager(QObject* parent) : QObject(parent) {
    m_startTime = QDateTime::currentDateTime();
    m_strMillisecond = QString::number(m_startTime.time().msec());

    const QString root = logRoot();
    const QString day = m_startTime.toString(QStringLiteral("yyyyMMdd"));
    QString error;
    int dayFd = -1;
    m_nRootFd = platform::openPrivateDir(platform::userStateHome(),
                                         {QStringLiteral("Velmira"), QStringLiteral("Lumio"),
                                          QStringLiteral("DebugInfo"), QStringLiteral("Log")},
                                         &error);
    if (m_nRootFd >= 0)
        dayFd = platform::openPrivateDirAt(m_nRootFd, QDir::cleanPath(root), {day}, &error);
    if (dayFd < 0) {
        // Keep running without a log file; say so once, where the user starting us can see it.
        std::fprintf(stderr, "Lumio: not logging to a file: %s\n", error.toLocal8Bit().constData());
        std::fflush(stderr);
    }
    const QString dayFolder = dayFd >= 0 ? root + day : QString();
    m_pSink = std::make_shared<RunFileSink>(dayFd, dayFolder, filePrefixBase());

    {
        std::lock_guard lock(g_logMutex);
        g_dayFolder = dayFolder;
        g_sink = m_pSink;
        if (!g_pool)
            g_pool = makeWriterPool();
        g_logger.reset();
        if (dayFd >= 0) {
            g_logger = std::make_shared<spdlog::async_logger>("g3log", m_pSink, g_pool,
                                                              spdlog::async_overflow_policy::block);
            g_logger->set_pattern("%Y/%m/%d %H:%M:%S.%f\t%v");
            g_logger->set_level(spdlog::level::info);
            // Every line is flushed by the worker, so a hang or a crash leaves the last lines on disk.
            g_logger->flush_on(spdlog::level::info);
        }
    }

    // Read only: the start writes the switch back after the first frame.
    if (GlobalSettingManager::singleton()->value(GlobalSettingManager::Key::EnableAutoLogger).toBool()) {
        connect(&m_timer, &QTimer::timeout, this, &LogManager::onUpdateLogFile);
        m_timer.start(60000);
    }
}

LogManager::~LogManager() {
    m_timer.stop();
    m_timer.disconnect();
    std::shared_ptr<spdlog::logger> last;
    std::shared_ptr<spdlog::details::thread_pool> pool;
    {
        std::lock_guard lock(g_logMutex);
        last.swap(g_logger);
        pool.swap(g_pool);
        g_sink.reset();
    }
    if (last)
        last->flush();
    last.reset();
    // The pool's destructor lets its worker write every queued line before it joins.
    pool.reset();
    m_pSink.reset();
    if (m_nRootFd >= 0)
        ::close(m_nRootFd);
}

QString LogManager::logRoot() {
    return platform::userStateHome() + QStringLiteral("/Velmira/Lumio/DebugInfo/Log/");
}

qint64 LogManager::maxFileSize() { return g_maxFileSize.load(); }

void LogManager::setMaxFileSize(qint64 bytes) { g_maxFileSize.store(qMax<qint64>(1, bytes)); }

QString LogManager::currentLogFolder() {
    std::lock_guard lock(g_logMutex);
    return g_dayFolder;
}

QString LogManager::currentLogFile() {
    std::shared_ptr<RunFileSink> sink;
    {
        std::lock_guard lock(g_logMutex);
        sink = g_sink;
    }
    return sink ? sink->currentFile() : QString();
}

int LogManager::fileCounter() const { return m_pSink->counter(); }

void LogManager::pruneOldLogFolders() {
    if (m_nRootFd >= 0)
        pruneLogRootAt(m_nRootFd, m_startTime.date());
}

void LogManager::pruneLogRoot(const QString& root, const QDate& startDate) {
    const int fd = platform::openOwnDirNoFollow(QDir::cleanPath(root));
    if (fd < 0)
        return;
    pruneLogRootAt(fd, startDate);
    ::close(fd);
}

void LogManager::pruneRunFiles(const QString& dayFolder, const QString& base, int counter) {
    const int fd = platform::openOwnDirNoFollow(QDir::cleanPath(dayFolder));
    if (fd < 0)
        return;
    pruneRunFilesAt(fd, base, counter);
    ::close(fd);
}

void LogManager::onUpdateLogFile() { m_pSink->rotate(); }

// --- AutoLogger ----------------------------------------------------------------------------------

AutoLogger::AutoLogger(QString name, bool flag) : m_strName(std::move(name)), m_bFlag(flag) {
    if (g_traceEnabled.load(std::memory_order_relaxed))
        writeLog(true, m_strName);
}

AutoLogger::~AutoLogger() {
    if (g_traceEnabled.load(std::memory_order_relaxed))
        writeLog(false, m_strName);
}

void AutoLogger::writeLog(bool entry, const QString& text) {
    if (!g_traceEnabled.load(std::memory_order_relaxed))
        return;
    LOG(INFO) << "\nAutoLoggerTime => " << QTime::currentTime().toString(QStringLiteral("hh:mm:ss:zzz")) << ", "
              << (entry ? "EntryFunction" : "LeaveFunction") << " => " << text << ", ThreadId => " << threadIdText();
}

void AutoLogger::setEnabled(bool enabled) { g_traceEnabled.store(enabled); }
bool AutoLogger::isEnabled() { return g_traceEnabled.load(); }
