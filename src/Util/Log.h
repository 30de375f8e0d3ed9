#pragma once
// The application's streaming log statement:
//
//     LOG(INFO) << "read version = " << version;
//
// Levels are DEBUG (switched off, never written), INFO, WARNING, ERR and FATAL. Each line carries the
// source file, line and calling function. Lines are queued to the log worker thread and reach the
// current log file promptly; see LogManager.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sstream>
#include <string>
#include <type_traits>

namespace lumio::log {

enum class Level { DEBUG, INFO, WARNING, ERR, FATAL };

const char* levelName(Level level);
bool isEnabled(Level level);
void write(Level level, const char* file, int line, const char* function, const std::string& text);

// `text` as it can be logged when it came from outside (a peer, a file): a line break or another
// control character would let the sender start a line of its own that reads like the program's.
// Backslashes and control characters are written as escapes (\\, \n, \r, \t, \xNN), so the text
// stays on its line and can be read back exactly.
QString escaped(QStringView text);

// One log statement: collects the streamed values and hands the finished line over on destruction.
class LogLine {
public:
    LogLine(Level level, const char* file, int line, const char* function)
        : m_level(level), m_file(file), m_line(line), m_function(function), m_enabled(isEnabled(level)) {}
    LogLine(const LogLine&) = delete;
    LogLine& operator=(const LogLine&) = delete;
    ~LogLine() {
        if (m_enabled)
            write(m_level, m_file, m_line, m_function, m_stream.str());
    }

    LogLine& operator<<(const QString& value) { if (m_enabled) m_stream << value.toStdString(); return *this; }
    LogLine& operator<<(const QByteArray& value) { if (m_enabled) m_stream << value.toStdString(); return *this; }
    LogLine& operator<<(const QStringList& value) {
        if (m_enabled) m_stream << value.join(QStringLiteral(", ")).toStdString();
        return *this;
    }
    LogLine& operator<<(QChar value) { if (m_enabled) m_stream << QString(value).toStdString(); return *this; }
    LogLine& operator<<(bool value) { if (m_enabled) m_stream << (value ? "true" : "false"); return *this; }
    template <typename T>
    LogLine& operator<<(const T& value) {
        if (m_enabled) m_stream << value;
        return *this;
    }

private:
    Level m_level;
    const char* m_file;
    int m_line;
    const char* m_function;
    bool m_enabled;
    std::ostringstream m_stream;
};

} // namespace lumio::log

#define LOG(level) ::lumio::log::LogLine(::lumio::log::Level::level, __FILE__, __LINE__, __PRETTY_FUNCTION__)
// The same statement at a level chosen when it runs (a ::lumio::log::Level value).
#define LOG_AT(levelValue) ::lumio::log::LogLine((levelValue), __FILE__, __LINE__, __PRETTY_FUNCTION__)
