#pragma once
// Timestamps of Lumio's start, for the launch bench. Off unless the environment variable
// LUMIO_STARTUP_TIMES names a file: then every mark() is kept in memory (steady clock, which is
// CLOCK_MONOTONIC on Linux and so comparable with a launcher's own clock read) and written to that
// file once the main window has been exposed for the first time, one "name nanoseconds" line each.
// A "procstart" line gives the kernel's process start time on the same clock (10 ms resolution).

#include <QByteArray>
#include <QList>
#include <QPair>

class QWindow;

namespace StartupTimes {

// True when the environment asks for the timestamps (read once).
bool enabled();
// Records `name` with the current time (any thread; cheap when off).
void mark(const char* name);
// Marks "shown" now and "exposed" when `window` is first exposed after this call; once
// exposed the marks are written out (the first time only) and the window is not watched any more.
void watchNextExpose(QWindow* window);
// The marks so far, in order.
QList<QPair<QByteArray, qint64>> marks();
// Writes the marks to the file the environment names (appending, so a later show adds its lines).
bool writeOut();

} // namespace StartupTimes
