// The single-instance server in process: clients that go away while a command's handler runs a
// nested event loop, and the bounds on clients.

#include "Util/Log.h"
#include "Util/LogManager.h"
#include "Util/NameSocketServer.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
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
    void receivedTextIsLoggedEscaped_data();
    void receivedTextIsLoggedEscaped();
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

void TestNameSocketServer::receivedTextIsLoggedEscaped_data() {
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("logged"); // as the log line shows it
    QTest::newRow("forged line") << QByteArray("x\n2026/12/13 10:00:00 INFO [FwUpdater.cpp->run:1] outcome = 0")
                                 << "x\\n2026/12/13 10:00:00 INFO [FwUpdater.cpp->run:1] outcome = 0";
    QTest::newRow("carriage return and tab") << QByteArray("a\rb\tc") << "a\\rb\\tc";
    QTest::newRow("escape sequence and NUL") << QByteArray("\x1b[2J\0z", 6) << "\\x1b[2J\\x00z";
    QTest::newRow("backslash stays readable") << QByteArray("a\\nb") << "a\\\\nb";
    QTest::newRow("line separator") << QByteArray("p\xe2\x80\xa8q") << "p\\u2028q";
}

void TestNameSocketServer::receivedTextIsLoggedEscaped() {
    QFETCH(QByteArray, sent);
    QFETCH(QString, logged);
    LogManager log;
    const QString file = LogManager::currentLogFile();
    QVERIFY(!file.isEmpty());
    NameSocketServer server(serverPath());
    QVERIFY(server.isListening());
    auto client = connectClient();
    QVERIFY(client);
    client->write(sent);
    QVERIFY(client->waitForBytesWritten(2000));

    const QString expected = QStringLiteral("unknown command = ") + logged;
    auto text = [&file] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    QTRY_VERIFY_WITH_TIMEOUT(text().contains(expected), 5000);
    // Whatever was sent stays on the one line of the program's.
    const QStringList lines = text().split(QLatin1Char('\n'));
    for (const QString& line : lines)
        QVERIFY2(!line.startsWith(QLatin1String("2026/12/13 10:00:00")) && !line.startsWith(QLatin1String("b")),
                 qPrintable(line));
}

QTEST_GUILESS_MAIN(TestNameSocketServer)
#include "tst_namesocketserver.moc"
