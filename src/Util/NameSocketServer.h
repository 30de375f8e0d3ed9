#pragma once
// The single-instance server: later launches connect and send a command as bare text
// ("CommandToOpenAp", "CommandToSwitchAutoFraming"). It listens on a socket in the user's private
// runtime folder and serves only peers running as the same user.

#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

class NameSocketServer : public QObject {
    Q_OBJECT
public:
    // `serverName` is the socket's full path (see platform::userSocketPath) or a plain name.
    explicit NameSocketServer(QString serverName, QObject* parent = nullptr);

    bool isListening() const { return m_server.isListening(); }
    QString fullServerName() const { return m_server.fullServerName(); }

signals:
    void CommandToOpenAp(QLocalSocket* socket);
    void CommandToSwitchAutoFraming(QLocalSocket* socket);

public slots:
    void newConnected();
    void removeClients();
    void readClients();

private:
    QList<QLocalSocket*> m_listClients;
    QString m_strServerName = QStringLiteral("ApplicationKey_Lumio");
    QLocalServer m_server;
};
