#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a normal quit of the Qt event loop, so that a session
// logout or `kill` shuts Lumio down in order and the log keeps its last lines.

namespace platform {
void quitEventLoopOnTerminationSignals();
}
