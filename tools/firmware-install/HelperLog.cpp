// The helper's own log backend for the LOG() statements of the code it shares with Lumio (the
// manifest check): lines go to standard error, which Lumio logs as the helper's output. The helper
// links no more of Lumio than that code: no logging thread, no camera SDK, no network.
#include "Util/Log.h"

#include <cstdio>

namespace lumio::log {

const char* levelName(Level level) {
    switch (level) {
    case Level::DEBUG: return "DEBUG";
    case Level::INFO: return "INFO";
    case Level::WARNING: return "WARNING";
    case Level::ERR: return "ERROR";
    case Level::FATAL: return "FATAL";
    }
    return "?";
}

bool isEnabled(Level level) { return level != Level::DEBUG; }

QString escaped(QStringView text) {
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

void write(Level level, const char*, int, const char*, const std::string& text) {
    std::fprintf(stderr, "lumio-firmware-install: %s %s\n", levelName(level), escaped(QString::fromStdString(text)).toLocal8Bit().constData());
}

} // namespace lumio::log
