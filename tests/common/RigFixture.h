#pragma once
// The simulated camera rig as the suites use it: point the camera SDK at a rig file of the test
// (before the SDK starts), then drive and read the rig through its control socket, as lumio-rigctl
// does. Every call reports failure instead of hiding it, so a test asserts on the result.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

namespace RigFixture {

// Points the SDK at `rigFile` (absolute, or relative to the source tree) and at a control socket of
// this suite in its private runtime folder. Call before the SDK starts.
inline void use(const QString& rigFile, const QString& suiteName) {
    const QString path = rigFile.startsWith('/') ? rigFile : qEnvironmentVariable("LUMIO_SOURCE_DIR") + '/' + rigFile;
    qputenv("KYTSDK_RIG", path.toUtf8());
    qputenv("KYTSDK_RIG_SOCKET",
            (qEnvironmentVariable("XDG_RUNTIME_DIR") + "/rig-" + suiteName + ".sock").toUtf8());
}

// Sends one command line to the rig; the answer without its "ok " prefix (or the rig's error text)
// lands in *payload. True when the rig answered "ok". `quiet` keeps an expected refusal (unplugging
// a camera that is already out) out of the test log.
inline bool command(const QString& line, QString* payload = nullptr, bool quiet = false) {
    QLocalSocket s;
    s.connectToServer(qEnvironmentVariable("KYTSDK_RIG_SOCKET"));
    QString text;
    if (s.waitForConnected(5000)) {
        s.write((line + "\n").toUtf8());
        s.waitForBytesWritten(5000);
        QByteArray reply;
        while (!reply.contains('\n') && s.waitForReadyRead(10000))
            reply += s.readAll();
        text = QString::fromUtf8(reply).trimmed();
    } else {
        text = QStringLiteral("error cannot reach the rig: ") + s.errorString();
    }
    const bool ok = text == QLatin1String("ok") || text.startsWith(QLatin1String("ok "));
    if (payload)
        *payload = ok ? text.mid(3) : text;
    if (!ok && !quiet)
        qWarning().noquote() << "rig command" << line << "failed:" << (text.isEmpty() ? QStringLiteral("no answer") : text);
    return ok;
}

// Runs the real lumio-rigctl (for tests of the tool itself); returns its exit code, -1 when it did
// not finish. Standard output and error land in *out when given.
inline int rigctl(const QStringList& args, QByteArray* out = nullptr) {
    QProcess ctl;
    ctl.start(qEnvironmentVariable("LUMIO_BIN_DIR") + "/lumio-rigctl", args);
    if (!ctl.waitForFinished(15000) || ctl.exitStatus() != QProcess::NormalExit)
        return -1;
    if (out)
        *out = ctl.readAllStandardOutput() + ctl.readAllStandardError();
    return ctl.exitCode();
}

inline bool plug(const QString& id) { return command("plug " + id); }
inline bool unplug(const QString& id) { return command("unplug " + id); }
// Takes the camera out whether or not it is plugged (the rig refuses to unplug it twice).
inline void ensureUnplugged(const QString& id) { command("unplug " + id, nullptr, true); }
inline bool busy(const QString& id, bool on) { return command("busy " + id + (on ? " on" : " off")); }
inline bool gesture(const QString& id, bool run) { return command("gesture " + id + (run ? " run" : " pause")); }
// Every SDK call about the camera takes `ms` milliseconds from now on; 0 ends it and releases the
// calls that are waiting.
inline bool stall(const QString& id, int ms) { return command("stall " + id + ' ' + QString::number(ms)); }
// Moves the framing crop (frame pixels).
inline bool crop(const QString& id, int x, int y, int w, int h) {
    return command(QStringLiteral("crop %1 %2 %3 %4 %5").arg(id).arg(x).arg(y).arg(w).arg(h));
}
// A firmware update: the camera leaves and returns after `seconds` reporting `version`.
inline bool flash(const QString& id, const QString& version, int seconds) {
    return command(QStringLiteral("flash %1 %2 %3").arg(id, version).arg(seconds));
}
// Another program changes a control (a name such as "brightness" or "hdr", or a setting number).
inline bool set(const QString& id, const QString& control, const QString& value) {
    return command("set " + id + ' ' + control + ' ' + value);
}

// The camera's whole state ("show ID"): controls, extended state and per-control write counts. An
// empty object when the rig did not answer.
inline QJsonObject show(const QString& id) {
    QString payload;
    if (!command("show " + id, &payload))
        return {};
    return QJsonDocument::fromJson(payload.toUtf8()).object();
}

// How many writes the camera received for one control (as named in "show"'s "writes" object).
inline int writes(const QString& id, const QString& control) {
    return show(id).value("writes").toObject().value(control).toInt();
}

// Waits, processing events, until `done` holds or `ms` pass; returns whether it held.
template <typename Pred>
inline bool waitFor(Pred done, int ms = 5000) {
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

} // namespace RigFixture
