#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a normal quit of the Qt event loop, so that a session
// logout or `kill` shuts Lumio down in order and the log keeps its last lines. Every event loop
// ends, including those of open dialogs that refuse to close while work runs behind them.

namespace platform {
void quitEventLoopOnTerminationSignals();
}
