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

#include <QString>

#include <source_location>
#include <utility>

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
// function. True on success; tidying up that follows the failure line is the caller's.
template <typename Call, typename OnFailure>
bool tracedSdkCall(const QString& label, const char* operation, Call&& call, OnFailure&& onFailure,
                   const std::source_location where = std::source_location::current()) {
    const auto result = traced(label, std::forward<Call>(call));
    if (result == 0)
        return true;
    std::forward<OnFailure>(onFailure)();
    ::lumio::log::LogLine(::lumio::log::Level::ERR, where.file_name(), int(where.line()), where.function_name())
        << operation << " fail, result = " << result;
    return false;
}

struct NoTidyingUp {
    void operator()() const {}
};

template <typename Call>
bool tracedSdkCall(const QString& label, const char* operation, Call&& call,
                   const std::source_location where = std::source_location::current()) {
    return tracedSdkCall(label, operation, std::forward<Call>(call), NoTidyingUp{}, where);
}
