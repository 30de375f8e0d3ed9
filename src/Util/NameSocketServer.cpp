#include "Util/NameSocketServer.h"

#include "Util/Log.h"
#include "Util/LogManager.h"
#include "platform/LocalPeer.h"

#include <QLocalSocket>
#include <QtDebug>

namespace {
// A socket file left by a killed instance answers nobody; it may be replaced.
bool isStale(const QString& name) {
    QLocalSocket probe;
    probe.connectToServer(name);
    const bool alive = probe.waitForConnected(500);
    probe.abort();
    return !alive;
}
} // namespace

NameSocketServer::NameSocketServer(QString serverName, QObject* parent)
    : QObject(parent), m_strServerName(std::move(serverName)) {
    AutoLogger trace(QStringLiteral("NameSocketServer::NameSocketServer"));
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    bool listening = m_server.listen(m_strServerName);
    if (!listening && m_server.serverError() == QAbstractSocket::AddressInUseError && isStale(m_strServerName)) {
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
        m_listClients.append(socket);
        connect(socket, &QLocalSocket::readyRead, this, &NameSocketServer::readClients);
        connect(socket, &QLocalSocket::disconnected, this, &NameSocketServer::removeClients);
        qInfo() << "NameSocketServer::newConnected" << "  Current Count => " << m_listClients.size();
    }
}

void NameSocketServer::readClients() {
    AutoLogger trace(QStringLiteral("NameSocketServer::readClients"));
    // Every connected client is read, not only the one that signalled; each read is one command.
    const QList<QLocalSocket*> clients = m_listClients;
    for (QLocalSocket* socket : clients) {
        if (socket->state() != QLocalSocket::ConnectedState || socket->bytesAvailable() <= 0)
            continue;
        const QString command = QString::fromLocal8Bit(socket->readAll());
        qInfo() << "NameSocketServer::readClients" << "  strCommand => " << command;
        if (command == QLatin1String("CommandToOpenAp")) {
            emit CommandToOpenAp(socket);
        } else if (command == QLatin1String("CommandToSwitchAutoFraming")) {
            emit CommandToSwitchAutoFraming(socket);
        } else {
            LOG(INFO) << "unknown command = " << command.left(200);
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
