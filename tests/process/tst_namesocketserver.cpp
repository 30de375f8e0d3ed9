// The single-instance server in process: clients that go away while a command's handler runs a
// nested event loop, and the bounds on clients.

#include "Util/NameSocketServer.h"

#include <QDir>
#include <QEventLoop>
#include <QLocalSocket>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

namespace {
QString serverPath() { return QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(QStringLiteral("tst-nss")); }

std::unique_ptr<QLocalSocket> connectClient() {
    auto client = std::make_unique<QLocalSocket>();
    client->connectToServer(serverPath());
    if (!client->waitForConnected(2000))
        return nullptr;
    return client;
}
} // namespace

class TestNameSocketServer : public QObject {
    Q_OBJECT
private slots:
    void clientLeavingDuringTheNestedLoop();
    void clientsAreBounded();
};

void TestNameSocketServer::clientLeavingDuringTheNestedLoop() {
    NameSocketServer server(serverPath());
    QVERIFY(server.isListening());
    auto first = connectClient();
    QVERIFY(first);
    QTRY_COMPARE(server.clientCount(), 1);
    auto second = connectClient();
    QVERIFY(second);
    QTRY_COMPARE(server.clientCount(), 2);

    // The second client speaks first, which hands us its server-side socket.
    QPointer<QLocalSocket> secondServerSide;
    connect(&server, &NameSocketServer::CommandToSwitchAutoFraming, this,
            [&](QLocalSocket* socket) { secondServerSide = socket; });
    second->write("CommandToSwitchAutoFraming");
    QVERIFY(second->waitForBytesWritten(2000));
    QTRY_VERIFY(secondServerSide);

    int calls = 0;
    bool deletedUnderTheLoop = false;
    connect(&server, &NameSocketServer::CommandToOpenAp, this, [&](QLocalSocket* client) {
        ++calls;
        const QPointer<QLocalSocket> guard(client);
        if (calls == 1) {
            // Like the privacy prompt: a nested event loop, during which the other client leaves
            // and its server-side socket is deleted, while the walk over the clients is under way.
            second->abort();
            QEventLoop loop;
            QTimer poll;
            connect(&poll, &QTimer::timeout, &loop, [&] {
                if (!secondServerSide)
                    loop.quit();
            });
            poll.start(10);
            QTimer::singleShot(3000, &loop, &QEventLoop::quit);
            loop.exec();
            deletedUnderTheLoop = secondServerSide.isNull();
        }
        if (guard && guard->state() == QLocalSocket::ConnectedState)
            guard->write("OK");
    });

    first->write("CommandToOpenAp");
    QVERIFY(first->waitForBytesWritten(2000));
    QTRY_COMPARE(calls, 1);
    QVERIFY(deletedUnderTheLoop);
    QTRY_VERIFY(first->bytesAvailable() > 0 || first->waitForReadyRead(50));
    QCOMPARE(first->readAll(), QByteArray("OK"));
    QCOMPARE(server.clientCount(), 1);

    // The server goes on serving.
    auto third = connectClient();
    QVERIFY(third);
    third->write("CommandToOpenAp");
    QTRY_COMPARE(calls, 2);
}

void TestNameSocketServer::clientsAreBounded() {
    NameSocketServer server(serverPath());
    QVERIFY(server.isListening());

    // A newcomer pushes the oldest silent client out; the count never passes the cap.
    std::vector<std::unique_ptr<QLocalSocket>> clients;
    for (int i = 0; i < NameSocketServer::kMaxClients + 8; ++i) {
        clients.push_back(connectClient());
        QVERIFY(clients.back());
    }
    QTRY_COMPARE(server.clientCount(), NameSocketServer::kMaxClients);
    QTRY_COMPARE(clients.front()->state(), QLocalSocket::UnconnectedState);
    QCOMPARE(clients.back()->state(), QLocalSocket::ConnectedState);

    // More than any command can be is not kept listening to.
    auto talker = connectClient();
    QVERIFY(talker);
    talker->write(QByteArray(NameSocketServer::kMaxClientBytes + 1024, 'x'));
    QTRY_COMPARE(talker->state(), QLocalSocket::UnconnectedState);

    // Clients that say nothing are dropped after the idle time.
    QTRY_COMPARE_WITH_TIMEOUT(server.clientCount(), 0, NameSocketServer::kIdleTimeoutMs + 3000);
    QTRY_COMPARE(clients.back()->state(), QLocalSocket::UnconnectedState);
}

QTEST_GUILESS_MAIN(TestNameSocketServer)
#include "tst_namesocketserver.moc"
