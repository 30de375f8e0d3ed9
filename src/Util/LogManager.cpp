#include "Util/LogManager.h"

#include "Manager/GlobalSettingManager.h"
#include "Util/Log.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <spdlog/async.h>
#include <spdlog/async_logger.h>
#include <spdlog/details/thread_pool.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace {

// The logger that LOG() writes to. It is replaced at every rotation; a line being queued holds the
// logger alive, so lines written across a rotation reach the old or the new file, never neither.
std::mutex g_logMutex;
std::shared_ptr<spdlog::details::thread_pool> g_pool;
std::shared_ptr<spdlog::logger> g_logger;
QString g_dayFolder;
QString g_currentFile;

std::atomic<bool> g_traceEnabled{false};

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

void removeRecursively(const QString& path) {
    // Depth first; a folder whose contents could not all be removed stays.
    QDir dir(path);
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            removeRecursively(entry.absoluteFilePath());
        else if (!QFile::remove(entry.absoluteFilePath()))
            return;
    }
    dir.rmdir(path);
}

} // namespace

namespace lumio::log {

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

LogManager::LogManager(QObject* parent) : QObject(parent) {
    m_startTime = QDateTime::currentDateTime();
    m_strMillisecond = QString::number(m_startTime.time().msec());

    const QString root = logRoot();
    const QString dayFolder = root + m_startTime.toString(QStringLiteral("yyyyMMdd"));
    QDir().mkpath(dayFolder);
    {
        std::lock_guard lock(g_logMutex);
        g_dayFolder = dayFolder;
    }
    pruneLogRoot(root, m_startTime.date());

    {
        std::lock_guard lock(g_logMutex);
        if (!g_pool)
            g_pool = std::make_shared<spdlog::details::thread_pool>(8192, 1);
    }
    openLogFile();

    if (GlobalSettingManager::singleton()->getEnableAutoLogger()) {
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
        g_currentFile.clear();
    }
    if (last)
        last->flush();
    last.reset();
    // The pool's destructor lets its worker write every queued line before it joins.
    pool.reset();
}

QString LogManager::logRoot() { return QDir::tempPath() + QStringLiteral("/Velmira/Lumio/DebugInfo/Log/"); }

QString LogManager::currentLogFolder() {
    std::lock_guard lock(g_logMutex);
    return g_dayFolder;
}

QString LogManager::currentLogFile() {
    std::lock_guard lock(g_logMutex);
    return g_currentFile;
}

bool LogManager::openLogFile() {
    const QString prefix = filePrefixBase() + QLatin1Char('_') + QString::number(m_nCounter);
    std::lock_guard lock(g_logMutex);
    // File names follow the form "<prefix>.g3log.<yyyyMMdd-hhmmss>.log".
    const QString path = g_dayFolder + QLatin1Char('/') + prefix + QStringLiteral(".g3log.") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")) +
                         QStringLiteral(".log");
    std::shared_ptr<spdlog::logger> next;
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(QFile::encodeName(path).toStdString());
        next = std::make_shared<spdlog::async_logger>("g3log", std::move(sink), g_pool,
                                                      spdlog::async_overflow_policy::block);
        next->set_pattern("%Y/%m/%d %H:%M:%S.%f\t%v");
        next->set_level(spdlog::level::info);
        // Every line is flushed by the worker, so a hang or a crash leaves the last lines on disk.
        next->flush_on(spdlog::level::info);
    } catch (const spdlog::spdlog_ex&) {
        // The folder could not be created or the file not opened: run on without a log file.
        next.reset();
    }
    if (g_logger)
        g_logger->flush();
    g_logger = next;
    g_currentFile = next ? path : QString();
    return next != nullptr;
}

void LogManager::pruneLogRoot(const QString& root, const QDate& startDate) {
    QDir rootDir(root);
    const QString rootAbs = rootDir.absolutePath();
    QStringList keep;
    for (int back = 0; back <= 2; ++back)
        keep << QDir(rootAbs + QLatin1Char('/') + startDate.addDays(-back).toString(QStringLiteral("yyyyMMdd"))).absolutePath();

    const QFileInfoList entries = rootDir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        const QString path = entry.absoluteFilePath();
        if (keep.contains(QDir(path).absolutePath()))
            continue;
        // "." and ".." resolve to paths no longer than the root's and are never removed.
        if (!entry.isDir() || entry.isSymLink() || QDir(path).absolutePath().length() <= rootAbs.length())
            continue;
        removeRecursively(path);
    }
}

void LogManager::pruneRunFiles(const QString& dayFolder, const QString& base, int counter) {
    // A file belongs to this run only when its name is base + "_" + counter + "." + ...; a plain
    // substring test would take another run whose millisecond text starts with ours (5 and 57) for
    // this one and delete its files.
    const QRegularExpression ours(QStringLiteral("^%1_(\\d+)\\.").arg(QRegularExpression::escape(base)));
    QDir dir(dayFolder);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        const QRegularExpressionMatch match = ours.match(entry.fileName());
        if (!match.hasMatch())
            continue;
        const int number = match.captured(1).toInt();
        const bool keep = number == 0 || (number <= counter && number >= counter - 10);
        if (!keep)
            QFile::remove(entry.absoluteFilePath());
    }
}

void LogManager::onUpdateLogFile() {
    ++m_nCounter;
    pruneRunFiles(currentLogFolder(), filePrefixBase(), m_nCounter);
    openLogFile();
}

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
