#pragma once
// The single-instance server: later launches connect and send a command as bare text
// ("CommandToOpenAp", "CommandToSwitchAutoFraming"). It listens on a socket in the user's private
// runtime folder and serves only peers running as the same user. Clients are bounded: at most
// kMaxClients at once (a newcomer pushes the oldest out), each dropped after kIdleTimeoutMs without
// data or once it has sent more than kMaxClientBytes, so held connections cannot exhaust the
// process's file handles.

#include <QByteArray>
#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

class NameSocketServer : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxClients = 32;
    static constexpr int kIdleTimeoutMs = 3000;
    static constexpr qint64 kMaxClientBytes = 64 * 1024;
    // Commands are echoed to the log and the console only up to this many characters.
    static constexpr int kLoggedCommandChars = 200;

    // What a later launch asked for, read from the bytes it sent in one go (local 8-bit text, the
    // whole text being the command).
    enum class Command { Unknown, OpenAp, SwitchAutoFraming };
    static Command commandOf(const QByteArray& data);

    // `serverName` is the socket's full path (see platform::userSocketPath) or a plain name.
    explicit NameSocketServer(QString serverName, QObject* parent = nullptr);

    bool isListening() const { return m_server.isListening(); }
    QString fullServerName() const { return m_server.fullServerName(); }
    int clientCount() const { return int(m_listClients.size()); }

signals:
    void CommandToOpenAp(QLocalSocket* socket);
    void CommandToSwitchAutoFraming(QLocalSocket* socket);

public slots:
    void newConnected();
    void removeClients();
    void readClients();

private:
    void dropClient(QLocalSocket* socket, const char* why);

    QList<QLocalSocket*> m_listClients;
    QString m_strServerName = QStringLiteral("ApplicationKey_Lumio");
    QLocalServer m_server;
};
