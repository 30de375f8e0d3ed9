// The real Lumio executable in a throwaway profile: single instance, the hand-over of a second
// launch, the per-user socket and the dated log folder.

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QString lumioPath() { return qEnvironmentVariable("LUMIO_BIN_DIR") + "/Lumio"; }
QString socketPath() { return qEnvironmentVariable("XDG_RUNTIME_DIR") + "/ApplicationKey_Lumio"; }
QString logRoot() { return QDir::tempPath() + "/Velmira/Lumio/DebugInfo/Log"; }

QString allLogs() {
    QString text;
    QDirIterator it(logRoot(), {"*.log"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(f.readAll());
    }
    return text;
}

bool serverAnswers() {
    QLocalSocket probe;
    probe.connectToServer(socketPath());
    return probe.waitForConnected(200);
}
} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void secondLaunchHandsOver();
    void commandInTwoChunksIsNotObeyed();
    void unknownCommandIsLoggedAndIgnored();
    void socketIsPrivateToTheUser();
    void staleSocketAfterKillIsReplaced();

private:
    void startFirst();
    void stopFirst();
    QProcess* m_first = nullptr;
};

void TestSingleInstance::init() {
    QDir(logRoot()).removeRecursively();
    startFirst();
}

void TestSingleInstance::cleanup() { stopFirst(); }

void TestSingleInstance::startFirst() {
    m_first = new QProcess(this);
    m_first->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_first->start(lumioPath(), {});
    QVERIFY2(m_first->waitForStarted(10000), qPrintable(m_first->errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(serverAnswers(), 15000);
}

void TestSingleInstance::stopFirst() {
    if (!m_first)
        return;
    if (m_first->state() != QProcess::NotRunning) {
        m_first->terminate(); // SIGTERM quits the event loop in order
        if (!m_first->waitForFinished(10000)) {
            m_first->kill();
            m_first->waitForFinished(5000);
        }
    }
    delete m_first;
    m_first = nullptr;
}

void TestSingleInstance::secondLaunchHandsOver() {
    QProcess second;
    QElapsedTimer clock;
    clock.start();
    second.start(lumioPath(), {"OpenMainWindow"});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(allLogs().contains("CommandToOpenAp +"), 5000);
    QVERIFY(allLogs().contains("isOpen"));

    // The first instance shuts down in order on SIGTERM and its log keeps the closing line.
    m_first->terminate();
    QVERIFY(m_first->waitForFinished(10000));
    QCOMPARE(m_first->exitCode(), 0);
    QVERIFY(allLogs().contains("LeaveFunction => a.exec()"));

    // The log of the run is in today's folder, named after the run's start millisecond.
    const QString day = logRoot() + "/" + QDate::currentDate().toString("yyyyMMdd");
    const QStringList files = QDir(day).entryList({"LumioLog_*_0.g3log.*.log"}, QDir::Files);
    QCOMPARE(files.size(), 2); // one per launch
}

void TestSingleInstance::commandInTwoChunksIsNotObeyed() {
    QLocalSocket client;
    client.connectToServer(socketPath());
    QVERIFY(client.waitForConnected(2000));
    client.write("CommandTo");
    QVERIFY(client.waitForBytesWritten(2000));
    QTRY_VERIFY_WITH_TIMEOUT(allLogs().contains("unknown command = CommandTo\n"), 5000);
    client.write("OpenAp");
    QVERIFY(client.waitForBytesWritten(2000));
    QTRY_VERIFY_WITH_TIMEOUT(allLogs().contains("unknown command = OpenAp"), 5000);
    client.disconnectFromServer();
    QVERIFY(!allLogs().contains("CommandToOpenAp +"));
}

void TestSingleInstance::unknownCommandIsLoggedAndIgnored() {
    for (const QByteArray& command : {QByteArray("commandtoopenap"), QByteArray("CommandToOpenAp\n"),
                                      QByteArray("CommandToSwitchAutoFraming")}) {
        QLocalSocket client;
        client.connectToServer(socketPath());
        QVERIFY(client.waitForConnected(2000));
        client.write(command);
        QVERIFY(client.waitForBytesWritten(2000));
        client.disconnectFromServer();
    }
    QTRY_VERIFY_WITH_TIMEOUT(allLogs().contains("unknown command = commandtoopenap"), 5000);
    QVERIFY(serverAnswers());
    QVERIFY(!allLogs().contains("CommandToOpenAp +"));
    QCOMPARE(m_first->state(), QProcess::Running);
}

void TestSingleInstance::socketIsPrivateToTheUser() {
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(socketPath()).constData(), &info), 0);
    QVERIFY(S_ISSOCK(info.st_mode));
    QCOMPARE(int(info.st_mode & 077), 0); // no group or other access
    QCOMPARE(info.st_uid, ::getuid());

    if (::geteuid() != 0)
        QSKIP("switching to another user needs root");
    // Another user's process tries to connect; only async-signal-safe calls after fork().
    const QByteArray path = QFile::encodeName(socketPath());
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        ::strncpy(addr.sun_path, path.constData(), sizeof(addr.sun_path) - 1);
        const int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        ::_exit(rc == 0 ? 1 : 0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

void TestSingleInstance::staleSocketAfterKillIsReplaced() {
    m_first->kill();
    QVERIFY(m_first->waitForFinished(5000));
    QVERIFY(QFileInfo::exists(socketPath())); // left behind by the killed process
    QVERIFY(!serverAnswers());
    delete m_first;
    m_first = nullptr;

    startFirst(); // must take over the stale socket
    QProcess second;
    second.start(lumioPath(), {});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(allLogs().contains("CommandToOpenAp +"), 5000);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
