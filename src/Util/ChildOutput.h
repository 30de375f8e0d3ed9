#pragma once
// Output of the programs Lumio starts (the firmware installer, the update tool) goes to Lumio's log,
// not to the terminal Lumio was started from: the terminal stays quiet, and a report carries what the
// program said. A chatty or hostile program cannot fill the log or memory: what is logged per run is
// bounded, the rest is read and dropped, and control characters are shown escaped so a line of its
// output cannot pass for a line of Lumio's own.

#include <QByteArray>

class QProcess;

namespace ChildOutput {

// At most this much of one program's output is written to the log.
inline constexpr qsizetype kMaxLoggedBytes = 64 * 1024;

// Merges the program's standard output and error and logs them, line by line, as "<who>: <line>".
// Call before the process starts; the process must outlive nothing of this (it owns the connection).
void logTo(QProcess& process, const char* who);

// The text as lumio::log::escaped shows it (control characters and line breaks visible), invalid
// UTF-8 replaced; for logging bytes that came from outside.
QByteArray escaped(const QByteArray& text);

} // namespace ChildOutput
