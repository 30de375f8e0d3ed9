#pragma once
// A private D-Bus daemon for one suite (dbus-daemon from the dbus-daemon package), so a test can
// play the system's services (the login manager, ...) without touching the machine's own buses.

#include <QProcess>
#include <QStandardPaths>
#include <QString>

class PrivateBus {
public:
    ~PrivateBus() { stop(); }

    // Starts the daemon and returns its address; empty (with *error set) when it cannot.
    QString start(QString* error = nullptr) {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) {
            if (error)
                *error = QStringLiteral("dbus-daemon not found (scripts/install-deps installs it)");
            return {};
        }
        m_process.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                                 QStringLiteral("--print-address")});
        if (!m_process.waitForStarted(5000) || !waitForLine()) {
            if (error)
                *error = QStringLiteral("dbus-daemon did not start: ") + m_process.errorString() +
                         QString::fromLocal8Bit(m_process.readAllStandardError());
            stop();
            return {};
        }
        return m_address;
    }

    QString address() const { return m_address; }

    void stop() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

private:
    bool waitForLine() {
        QByteArray out;
        while (!out.contains('\n')) {
            if (!m_process.waitForReadyRead(5000))
                return false;
            out += m_process.readAllStandardOutput();
        }
        m_address = QString::fromUtf8(out.left(out.indexOf('\n'))).trimmed();
        return !m_address.isEmpty();
    }

    QProcess m_process;
    QString m_address;
};
