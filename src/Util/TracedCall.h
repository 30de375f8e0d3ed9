#pragma once
// Blocking SDK calls are bracketed by tracer lines (AutoLogger::writeLog) so that a call that never
// returns shows in the log as an entry without its leave line; a failed call is logged as the
// operation's name followed by " fail, result = " and the code. These helpers write exactly those
// lines, so a function that makes several such calls reads as its steps:
//
//     if (!tracedSdkCall("m_pGraph->runGraph()", "runGraph", [&] { return m_pGraph->runGraph(); }))
//         return false;

#include "Util/Log.h"
#include "Util/LogManager.h"

#include <kytsdk/kytsdk.h>

#include <QString>

#include <source_location>
#include <utility>

namespace lumio::log {
#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
// libstdc++ offers std::source_location only to compilers with __builtin_source_location; clang 14
// (the fuzz build) has the older builtins, which give the same three facts.
struct SourceLocation {
    static constexpr SourceLocation current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE(),
                                            const char* function = __builtin_FUNCTION()) {
        return SourceLocation{file, line, function};
    }
    constexpr const char* file_name() const { return m_file; }
    constexpr unsigned line() const { return m_line; }
    constexpr const char* function_name() const { return m_function; }

    const char* m_file = "";
    unsigned m_line = 0;
    const char* m_function = "";
};
#endif
} // namespace lumio::log

// Runs `call` between the entry and the leave line of `label`; the leave line is written even when
// the call throws. Returns what the call returns.
template <typename Call>
decltype(auto) traced(const QString& label, Call&& call) {
    struct Leave {
        const QString& label;
        ~Leave() { AutoLogger::writeLog(false, label); }
    };
    AutoLogger::writeLog(true, label);
    const Leave leave{label};
    return std::forward<Call>(call)();
}

// Runs an SDK call that answers with a result code (0 success) between the tracer lines of `label`.
// On failure runs `onFailure` first (tidying up that belongs before the failure line, traced on its
// own if it calls the SDK), then logs "<operation> fail, result = <code>" as an error of the calling
// function (as information when the answer is that the camera lacks the feature). True on success; tidying up that follows the failure line is the caller's.
template <typename Call, typename OnFailure>
bool tracedSdkCall(const QString& label, const char* operation, Call&& call, OnFailure&& onFailure,
                   const ::lumio::log::SourceLocation where = ::lumio::log::SourceLocation::current()) {
    const auto result = traced(label, std::forward<Call>(call));
    if (result == 0)
        return true;
    std::forward<OnFailure>(onFailure)();
    // A camera that lacks a feature answers so every time it is asked: information, not an error.
    const auto level = result == KYTSDK::KYT_ERR_NOT_SUPPORTED ? ::lumio::log::Level::INFO : ::lumio::log::Level::ERR;
    ::lumio::log::LogLine(level, where.file_name(), int(where.line()), where.function_name())
        << operation << " fail, result = " << result;
    return false;
}

struct NoTidyingUp {
    void operator()() const {}
};

template <typename Call>
bool tracedSdkCall(const QString& label, const char* operation, Call&& call,
                   const ::lumio::log::SourceLocation where = ::lumio::log::SourceLocation::current()) {
    return tracedSdkCall(label, operation, std::forward<Call>(call), NoTidyingUp{}, where);
}
