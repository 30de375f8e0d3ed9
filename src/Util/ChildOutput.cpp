#include "Util/ChildOutput.h"

#include "Util/Log.h"

#include <QProcess>
#include <QString>

#include <memory>

namespace ChildOutput {

QByteArray escaped(const QByteArray& text) {
    // Through QString so that a broken UTF-8 sequence becomes a replacement character instead of
    // bytes a terminal or viewer might act on.
    return lumio::log::escaped(QString::fromUtf8(text)).toUtf8();
}

namespace {
struct State {
    QByteArray pending; // an unfinished last line
    qsizetype logged = 0;
    qsizetype dropped = 0;
};

void logLine(State& state, const char* who, const QByteArray& line) {
    if (state.logged >= kMaxLoggedBytes) {
        state.dropped += line.size() + 1;
        return;
    }
    const QByteArray shown = line.left(kMaxLoggedBytes - state.logged);
    state.logged += shown.size() + 1;
    state.dropped += line.size() - shown.size();
    LOG(INFO) << who << ": " << escaped(shown);
}
} // namespace

void logTo(QProcess& process, const char* who) {
    process.setProcessChannelMode(QProcess::MergedChannels);
    auto state = std::make_shared<State>();
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, [&process, state, who] {
        QByteArray chunk = process.readAllStandardOutput();
        if (state->logged >= kMaxLoggedBytes && state->pending.isEmpty()) {
            state->dropped += chunk.size();
            return;
        }
        state->pending += chunk;
        qsizetype start = 0;
        for (qsizetype end = state->pending.indexOf('\n'); end >= 0; end = state->pending.indexOf('\n', start)) {
            logLine(*state, who, state->pending.mid(start, end - start));
            start = end + 1;
        }
        state->pending.remove(0, start);
        // A "line" without an end is logged in pieces rather than held without bound.
        if (state->pending.size() >= 4096) {
            logLine(*state, who, state->pending);
            state->pending.clear();
        }
    });
    QObject::connect(&process, &QProcess::finished, &process, [state, who] {
        if (!state->pending.isEmpty())
            logLine(*state, who, state->pending);
        state->pending.clear();
        if (state->dropped > 0)
            LOG(INFO) << who << ": " << state->dropped << " more bytes of output not logged";
    });
}

} // namespace ChildOutput
