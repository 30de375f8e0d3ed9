// The real Lumio executable in a throwaway profile: single instance, the hand-over of a second
// launch, the per-user socket and its limits, and the dated log folder.

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include <csignal>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QString lumioPath() { return qEnvironmentVariable("LUMIO_BIN_DIR") + "/Lumio"; }
QString socketPath() { return qEnvironmentVariable("XDG_RUNTIME_DIR") + "/ApplicationKey_Lumio"; }
QString stateHome() { return qEnvironmentVariable("XDG_STATE_HOME", QDir::homePath() + "/.local/state"); }
QString logRoot() { return stateHome() + "/Velmira/Lumio/DebugInfo/Log"; }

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

bool serverAnswers(const QString& path = socketPath()) {
    QLocalSocket probe;
    probe.connectToServer(path);
    return probe.waitForConnected(200);
}

int connectRaw(const QByteArray& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    ::strncpy(addr.sun_path, path.constData(), sizeof(addr.sun_path) - 1);
    // A full backlog answers EAGAIN; the server drains it, so try again for a while.
    for (int attempt = 0; attempt < 5000; ++attempt) {
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0)
            return fd;
        if (errno != EAGAIN)
            break;
        ::usleep(1000);
    }
    ::close(fd);
    return -1;
}

// True once the server has closed its end: EOF or a reset.
bool closedByPeer(int fd) {
    char byte;
    const ssize_t n = ::recv(fd, &byte, 1, MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

// Who serves the socket (uid and pid from the kernel), or nothing when nobody answers.
std::optional<ucred> servingPeer(const QString& path = socketPath()) {
    QLocalSocket probe;
    probe.connectToServer(path);
    if (!probe.waitForConnected(200))
        return std::nullopt;
    ucred cred {};
    socklen_t len = sizeof(cred);
    if (::getsockopt(int(probe.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return std::nullopt;
    return cred;
}
long servingUid() {
    const auto peer = servingPeer();
    return peer ? long(peer->uid) : -1;
}
long servingPid() {
    const auto peer = servingPeer();
    return peer ? long(peer->pid) : -1;
}

int openFileCount(qint64 pid) {
    return int(QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size());
}
} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void secondLaunchHandsOver();
    void secondLaunchWhileFirstOpensItsWindow();
    void trayStartBuildsTheWindowAhead();
    void commandInTwoChunksIsNotObeyed();
    void unknownCommandIsLoggedAndIgnored();
    void socketIsPrivateToTheUser();
    void staleSocketAfterKillIsReplaced();
    void secondLaunchKeepsTheRunningInstancesLogs();
    void heldConnectionsUnderAFileLimit();
    void consoleStaysQuiet();
    void rejectedRuntimeFolderNeverFallsBackToTmp();
    void anotherUsersSocketIsNotHandedOver();
    void simultaneousLaunchesLeaveOne();

private:
    void startFirst(const QString& program = lumioPath(), const QStringList& arguments = {},
                    QProcess::ProcessChannelMode mode = QProcess::ForwardedErrorChannel,
                    const QString& answeringPath = socketPath());
    void stopFirst();
    QProcess* m_first = nullptr;
};

void TestSingleInstance::init() {
    QDir(logRoot()).removeRecursively();
    startFirst();
}

void TestSingleInstance::cleanup() { stopFirst(); }

void TestSingleInstance::startFirst(const QString& program, const QStringList& arguments,
                                    QProcess::ProcessChannelMode mode, const QString& answeringPath) {
    m_first = new QProcess(this);
    m_first->setProcessChannelMode(mode);
    m_first->start(program, arguments);
    QVERIFY2(m_first->waitForStarted(10000), qPrintable(m_first->errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(serverAnswers(answeringPath), 15000);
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

    // Two launches put nothing in the shared temporary folder (launches are serialised by a lock in
    // the private runtime folder, not by a system semaphore with a key file there).
    QCOMPARE(QDir(QDir::tempPath()).entryList({"qipc_*", "*Lumio*"}, QDir::AllEntries | QDir::Hidden | QDir::System),
             QStringList());

    // The first instance shuts down in order on SIGTERM and its log keeps the closing line.
    m_first->terminate();
    QVERIFY(m_first->waitForFinished(10000));
    QCOMPARE(m_first->exitCode(), 0);
    QVERIFY(allLogs().contains("LeaveFunction => a.exec()"));
    // and takes its socket file with it
    QVERIFY(!QFileInfo::exists(socketPath()));

    // The log of the run is in today's folder, named after the run's start millisecond.
    const QString day = logRoot() + "/" + QDate::currentDate().toString("yyyyMMdd");
    const QStringList files = QDir(day).entryList({"LumioLog_*_0.g3log.*.log"}, QDir::Files);
    QCOMPARE(files.size(), 2); // one per launch
}

// Started into the tray, the first instance builds its window ahead once the start has settled and
// keeps it hidden; the application-version check, which a window starts, still waits until the
// window is first shown.
void TestSingleInstance::trayStartBuildsTheWindowAhead() {
    QTRY_VERIFY_WITH_TIMEOUT(allLogs().contains("LeaveFunction => MainWindow::prepareAhead"), 10000);
    QTest::qWait(1500); // past the second after which a window made to show checks even unshown
    QVERIFY(!allLogs().contains("current version = "));

    QProcess second;
    second.start(lumioPath(), {"OpenMainWindow"});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(allLogs().contains("CommandToOpenAp -"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(allLogs().contains("current version = "), 5000);
    // The window shown is the one built ahead.
    QCOMPARE(allLogs().count("EntryFunction => MainWindow::MainWindow"), 1);
}

// A first instance that opens its window at start serves the socket only after the window's first
// frame; a launch that comes meanwhile waits for it and still hands over instead of running twice.
void TestSingleInstance::secondLaunchWhileFirstOpensItsWindow() {
    stopFirst();
    QDir(logRoot()).removeRecursively();
    m_first = new QProcess(this);
    m_first->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_first->start(lumioPath(), {"OpenMainWindow"});
    QVERIFY2(m_first->waitForStarted(10000), qPrintable(m_first->errorString()));
    // Past its single-instance check (it logs the folder after it), not yet necessarily serving.
    QTRY_VERIFY_WITH_TIMEOUT(allLogs().contains("filePath = "), 10000);

    QProcess second;
    second.start(lumioPath(), {"OpenMainWindow"});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(allLogs().contains("CommandToOpenAp +"), 5000);
    QCOMPARE(m_first->state(), QProcess::Running);
    QVERIFY(serverAnswers());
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

void TestSingleInstance::secondLaunchKeepsTheRunningInstancesLogs() {
    // The running instance's day folder as it is once its start day lies three days back.
    const QString old = logRoot() + "/" + QDate::currentDate().addDays(-3).toString("yyyyMMdd");
    const QString oldFile = old + "/LumioLog_7_0.g3log.20000101-120000.log";
    QVERIFY(QDir().mkpath(old));
    {
        QFile f(oldFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("the running instance's lines\n");
    }
    QProcess second;
    second.start(lumioPath(), {});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(allLogs().contains("CommandToOpenAp +"), 5000);
    QVERIFY(QFileInfo::exists(oldFile));

    // An instance that goes on running still prunes.
    stopFirst();
    startFirst();
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(old), 5000);
}

void TestSingleInstance::heldConnectionsUnderAFileLimit() {
    constexpr int kHeld = 1100;
    // This test holds the connections itself and needs more handles than Lumio gets.
    rlimit limit {};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < rlim_t(kHeld + 200))
        QSKIP("the hard limit on open files is too low to hold 1,100 connections");
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 4096);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &limit), 0);

    stopFirst();
    startFirst("/bin/sh", {"-c", "ulimit -n 1024 && exec \"$0\"", lumioPath()}, QProcess::SeparateChannels);
    const qint64 pid = m_first->processId();
    const int filesBefore = openFileCount(pid);

    const QByteArray path = QFile::encodeName(socketPath());
    std::vector<int> held;
    for (int i = 0; i < kHeld; ++i) {
        const int fd = connectRaw(path);
        QVERIFY2(fd >= 0, qPrintable(QStringLiteral("connection %1: %2").arg(i).arg(qt_error_string(errno))));
        held.push_back(fd);
    }
    auto closeHeld = qScopeGuard([&held] { for (int fd : held) ::close(fd); });

    QTest::qWait(500);
    QCOMPARE(m_first->state(), QProcess::Running);
    QVERIFY(QFileInfo(socketPath()).exists());
    // Lumio's handles stay bounded by its client cap, far from the limit.
    const int filesDuring = openFileCount(pid);
    QVERIFY2(filesDuring < filesBefore + 64, qPrintable(QStringLiteral("%1 -> %2").arg(filesBefore).arg(filesDuring)));

    // A second launch is still answered while the connections are held.
    QProcess second;
    second.start(lumioPath(), {});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(allLogs().contains("CommandToOpenAp +"), 5000);

    // Connections that send nothing are dropped: pushed out by newer ones or timed out.
    const auto closedCount = [&held] {
        return int(std::count_if(held.begin(), held.end(), [](int fd) { return closedByPeer(fd); }));
    };
    QTRY_COMPARE_WITH_TIMEOUT(closedCount(), kHeld, 15000);
    QCOMPARE(m_first->state(), QProcess::Running);
    QVERIFY(serverAnswers());
}

void TestSingleInstance::consoleStaysQuiet() {
    stopFirst();
    startFirst(lumioPath(), {}, QProcess::MergedChannels);
    const QByteArray garbage(2 * 1024 * 1024, 'x');
    {
        QLocalSocket client;
        client.connectToServer(socketPath());
        QVERIFY(client.waitForConnected(2000));
        client.write(garbage);
        client.waitForBytesWritten(5000);
        QTRY_VERIFY_WITH_TIMEOUT(allLogs().contains("unknown command = xxxx"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(client.state() != QLocalSocket::ConnectedState || allLogs().contains("too much data"), 5000);
    }
    // Text that would forge a log line of its own arrives escaped: one line, its breaks visible.
    {
        QLocalSocket client;
        client.connectToServer(socketPath());
        QVERIFY(client.waitForConnected(2000));
        client.write("Hello\n2026/01/01 00:00:00.000000\tINFO [FwUpdater.cpp]\tfirmware update outcome = 0\x1b[2J");
        client.waitForBytesWritten(5000);
        QTRY_VERIFY_WITH_TIMEOUT(allLogs().contains("unknown command = Hello\\n2026/01/01"), 5000);
    }
    QVERIFY(!allLogs().contains("\tfirmware update outcome = 0"));
    QVERIFY(!allLogs().contains("\x1b"));
    QVERIFY(allLogs().contains("\\tfirmware update outcome = 0\\x1b[2J"));
    m_first->terminate();
    QVERIFY(m_first->waitForFinished(10000));
    // The connection and command lines are in the log, not on the terminal.
    const QByteArray console = m_first->readAll();
    QVERIFY2(!console.contains("strCommand") && !console.contains("Count"), console.left(2000).constData());
    QVERIFY2(console.size() < 4 * 1024, console.left(2000).constData());
    QVERIFY(allLogs().contains("strCommand = xxxx"));
    QVERIFY(!allLogs().contains(QString(201, 'x')));
    // The start-up's font report goes to the log file (where a font it names is installed), not
    // to the console.
    QVERIFY(!console.contains("initLanguage"));
    if (QFileInfo::exists("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"))
        QVERIFY(allLogs().contains("initLanguage Exist Noto Sans"));
}

void TestSingleInstance::rejectedRuntimeFolderNeverFallsBackToTmp() {
    stopFirst();
    // No runtime folder is set, and the one Qt falls back to in the temporary folder is taken:
    // another user's open folder (as root) or a plain file. Qt rejects it.
    const passwd* user = ::getpwuid(::getuid());
    QVERIFY(user);
    const QString taken = QDir::tempPath() + "/runtime-" + QString::fromLocal8Bit(user->pw_name);
    if (::geteuid() == 0) {
        QVERIFY(QDir().mkpath(taken));
        QCOMPARE(::chown(QFile::encodeName(taken).constData(), 65534, 65534), 0);
        QCOMPARE(::chmod(QFile::encodeName(taken).constData(), 0777), 0);
    } else {
        QFile f(taken);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("XDG_RUNTIME_DIR");
    const QString privatePath = stateHome() + "/Velmira/Lumio/ApplicationKey_Lumio";

    m_first = new QProcess(this);
    m_first->setProcessEnvironment(env);
    m_first->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_first->start(lumioPath(), {});
    QVERIFY(m_first->waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(serverAnswers(privatePath), 15000);
    QVERIFY(!QFileInfo::exists(QDir::tempPath() + "/ApplicationKey_Lumio"));
    QVERIFY(!QFileInfo::exists(taken + "/ApplicationKey_Lumio"));
    QCOMPARE(QFileInfo(QFileInfo(privatePath).absolutePath()).permissions() & 0x0077, QFileDevice::Permissions());

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(lumioPath(), {});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(allLogs().contains("CommandToOpenAp +"), 5000);
    QCOMPARE(m_first->state(), QProcess::Running);
}

void TestSingleInstance::anotherUsersSocketIsNotHandedOver() {
    if (::geteuid() != 0)
        QSKIP("listening as another user needs root");
    stopFirst();
    QFile::remove(socketPath());
    // Another user's program listens where our socket belongs; only async-signal-safe calls after fork().
    const QByteArray path = QFile::encodeName(socketPath());
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        ::strncpy(addr.sun_path, path.constData(), sizeof(addr.sun_path) - 1);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0)
            ::_exit(2);
        ::chmod(path.constData(), 0777);
        // The listener's credentials are taken at listen(): from here on it is user 65534.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0 || ::listen(fd, 16) != 0)
            ::_exit(3);
        for (;;)
            ::pause();
    }
    auto reap = qScopeGuard([child] {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    });
    QTRY_COMPARE_WITH_TIMEOUT(servingUid(), 65534L, 5000);

    // Lumio starts all the same and takes its socket back.
    m_first = new QProcess(this);
    m_first->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_first->start(lumioPath(), {});
    QVERIFY(m_first->waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(allLogs().contains("the single-instance socket is served by another user"), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(servingUid(), long(::getuid()), 15000);
    QCOMPARE(m_first->state(), QProcess::Running);

    QProcess second;
    second.start(lumioPath(), {});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(allLogs().contains("CommandToOpenAp +"), 5000);
}

void TestSingleInstance::simultaneousLaunchesLeaveOne() {
    stopFirst();
    QDir(logRoot()).removeRecursively();
    // Twenty launches at once, as an impatient double-clicker or a login that starts it twice makes:
    // one goes on running, every other one hands over to it and ends.
    constexpr int kLaunches = 20;
    std::vector<std::unique_ptr<QProcess>> launches;
    for (int i = 0; i < kLaunches; ++i) {
        launches.push_back(std::make_unique<QProcess>());
        launches.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        launches.back()->start(lumioPath(), {});
    }
    auto stopAll = qScopeGuard([&launches] {
        for (auto& p : launches)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
    });
    for (auto& p : launches)
        QVERIFY2(p->waitForStarted(10000), qPrintable(p->errorString()));
    const auto finished = [&launches] {
        return int(std::count_if(launches.begin(), launches.end(),
                                 [](const auto& p) { return p->state() == QProcess::NotRunning; }));
    };
    QTRY_COMPARE_WITH_TIMEOUT(finished(), kLaunches - 1, 90000);

    // The one left running is the one that serves the socket, and it was asked to show its window
    // once by each of the others.
    const auto survivor = std::find_if(launches.begin(), launches.end(),
                                       [](const auto& p) { return p->state() != QProcess::NotRunning; });
    QVERIFY(survivor != launches.end());
    QTRY_COMPARE_WITH_TIMEOUT(servingPid(), long((*survivor)->processId()), 5000);
    for (const auto& p : launches) {
        if (p == *survivor)
            continue;
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }
    QTRY_COMPARE_WITH_TIMEOUT(int(allLogs().count("CommandToOpenAp +")), kLaunches - 1, 10000);

    // Nothing else is left: the survivor ends in order, and then nobody serves the socket.
    (*survivor)->terminate();
    QVERIFY((*survivor)->waitForFinished(10000));
    QCOMPARE((*survivor)->exitStatus(), QProcess::NormalExit);
    QCOMPARE((*survivor)->exitCode(), 0);
    QCOMPARE(finished(), kLaunches);
    QVERIFY(!serverAnswers());
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
