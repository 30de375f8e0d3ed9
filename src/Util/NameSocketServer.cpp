#include "Util/NameSocketServer.h"

#include "Util/Log.h"
#include "Util/LogManager.h"
#include "platform/LocalPeer.h"

#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QtDebug>

namespace {

constexpr const char* kIdleTimerName = "lumioIdleTimer";
constexpr const char* kBytesProperty = "lumioBytesRead";

// A socket file left by a killed instance answers nobody, and one served by another user is not
// ours to keep: either may be replaced (the folder is the user's own).
bool mayReplace(const QString& name) {
    QLocalSocket probe;
    probe.connectToServer(name);
    const bool alive = probe.waitForConnected(500);
    const bool ours = alive && platform::isPeerSameUser(&probe);
    probe.abort();
    return !ours;
}

} // namespace

NameSocketServer::NameSocketServer(QString serverName, QObject* parent)
    : QObject(parent), m_strServerName(std::move(serverName)) {
    AutoLogger trace(QStringLiteral("NameSocketServer::NameSocketServer"));
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    bool listening = m_server.listen(m_strServerName);
    if (!listening && m_server.serverError() == QAbstractSocket::AddressInUseError && mayReplace(m_strServerName)) {
        QLocalServer::removeServer(m_strServerName);
        listening = m_server.listen(m_strServerName);
    }
    if (!listening)
        LOG(WARNING) << "listen fail, serverName = " << m_strServerName << ", error = " << m_server.errorString();
    connect(&m_server, &QLocalServer::newConnection, this, &NameSocketServer::newConnected);
}

void NameSocketServer::newConnected() {
    AutoLogger trace(QStringLiteral("NameSocketServer::newConnected"));
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        if (!platform::isPeerSameUser(socket)) {
            LOG(WARNING) << "reject peer of another user";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A launch writes its command right after connecting, so the oldest client is the one that
        // has had the longest chance to speak.
        while (m_listClients.size() >= kMaxClients)
            dropClient(m_listClients.first(), "too many clients");
        m_listClients.append(socket);
        socket->setReadBufferSize(kMaxClientBytes);
        auto* idle = new QTimer(socket);
        idle->setObjectName(QLatin1String(kIdleTimerName));
        idle->setSingleShot(true);
        idle->setInterval(kIdleTimeoutMs);
        connect(idle, &QTimer::timeout, this, [this, guard = QPointer<QLocalSocket>(socket)] {
            if (guard)
                dropClient(guard, "idle");
        });
        idle->start();
        connect(socket, &QLocalSocket::readyRead, this, &NameSocketServer::readClients);
        connect(socket, &QLocalSocket::disconnected, this, &NameSocketServer::removeClients);
        qInfo() << "NameSocketServer::newConnected" << "  Current Count => " << m_listClients.size();
    }
}

NameSocketServer::Command NameSocketServer::commandOf(const QByteArray& data) {
    const QString command = QString::fromLocal8Bit(data);
    if (command == QLatin1String("CommandToOpenAp"))
        return Command::OpenAp;
    if (command == QLatin1String("CommandToSwitchAutoFraming"))
        return Command::SwitchAutoFraming;
    return Command::Unknown;
}

void NameSocketServer::readClients() {
    AutoLogger trace(QStringLiteral("NameSocketServer::readClients"));
    // Every connected client is read, not only the one that signalled; each read is one command.
    // A handler may run a nested event loop (the privacy prompt), in which other clients go away and
    // are deleted: the walk holds guarded pointers, never bare ones.
    QList<QPointer<QLocalSocket>> clients;
    clients.reserve(m_listClients.size());
    for (QLocalSocket* socket : std::as_const(m_listClients))
        clients.append(socket);
    for (const QPointer<QLocalSocket>& socket : std::as_const(clients)) {
        if (!socket || socket->state() != QLocalSocket::ConnectedState || socket->bytesAvailable() <= 0)
            continue;
        const QByteArray data = socket->readAll();
        const qint64 total = socket->property(kBytesProperty).toLongLong() + data.size();
        socket->setProperty(kBytesProperty, total);
        if (auto* idle = socket->findChild<QTimer*>(QLatin1String(kIdleTimerName), Qt::FindDirectChildrenOnly))
            idle->start();
        // Whatever the client sent is shown escaped: it must not be able to write log lines of its own.
        const QString command = lumio::log::escaped(QString::fromLocal8Bit(data).left(kLoggedCommandChars));
        qInfo().noquote() << "NameSocketServer::readClients"
                          << "  strCommand => " << command;
        if (total > kMaxClientBytes) {
            // No command is anywhere near this long.
            dropClient(socket, "too much data");
        } else if (const Command verb = commandOf(data); verb == Command::OpenAp) {
            emit CommandToOpenAp(socket);
        } else if (verb == Command::SwitchAutoFraming) {
            emit CommandToSwitchAutoFraming(socket);
        } else {
            LOG(INFO) << "unknown command = " << command;
        }
    }
}

void NameSocketServer::removeClients() {
    for (int i = m_listClients.size() - 1; i >= 0; --i) {
        QLocalSocket* socket = m_listClients.at(i);
        if (socket->state() == QLocalSocket::ConnectedState)
            continue;
        m_listClients.removeAt(i);
        socket->deleteLater();
        qInfo() << "NameSocketServer::removeClients" << "  remain Count => " << m_listClients.size();
    }
}

void NameSocketServer::dropClient(QLocalSocket* socket, const char* why) {
    if (!m_listClients.removeOne(socket))
        return;
    LOG(INFO) << "drop client, reason = " << why << ", remain Count = " << m_listClients.size();
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
}
