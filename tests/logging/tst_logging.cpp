// Log folders, file rotation and the function tracer, on real files in a throwaway home.

#include "Util/ChildOutput.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "platform/PrivateDir.h"

#include <QDir>
#include <QDirIterator>
#include <QScopeGuard>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

QStringList entries(const QString& dir) {
    QStringList list = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    return list;
}

QString readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

void setAutoLogger(bool on) {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
    s.setValue("Global/EnableAutoLogger", on);
    s.sync();
}

QString ourFile(const QString& day, int ms = 1, int n = 0) {
    return QStringLiteral("LumioLog_%1_%2.g3log.%3-120000.log").arg(ms).arg(n).arg(day);
}

// Every path below `dir` (links listed, never followed), with each file's content.
QStringList snapshot(const QString& dir) {
    QStringList list;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        list << QDir(dir).relativeFilePath(path) + (it.fileInfo().isFile() ? "=" + readAll(path) : QString());
    }
    list.sort();
    return list;
}

int modeOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// Collects what is written to standard error while it lives.
class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        m_file = std::tmpfile();
        ::dup2(::fileno(m_file), STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }
    QString text() {
        restore();
        std::rewind(m_file);
        QByteArray all;
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0)
            all.append(buffer, qsizetype(n));
        return QString::fromLocal8Bit(all);
    }

private:
    void restore() {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    int m_saved = -1;
    std::FILE* m_file = nullptr;
};

// The user's own files that a log folder redirected through a link must never reach. It holds a
// folder named like an old day folder with a file named like ours, which a pruning that followed
// the link would remove.
QString makeHomeFixture() {
    const QString docs = QDir::homePath() + "/Documents";
    QDir(docs).removeRecursively();
    touch(docs + "/photos/pic.jpg");
    touch(docs + "/thesis/chapter1.tex");
    touch(docs + "/20000101/" + ourFile("20000101"));
    return docs;
}
} // namespace

class TestLogging : public QObject {
    Q_OBJECT
private slots:
    void init();
    void stateHomeFromTheEnvironment_data();
    void stateHomeFromTheEnvironment();
    void pruneKeepsThreeDaysAndPlainFiles();
    void pruneRemovesOnlyWhatIsOurs();
    void plantedLinkDeletesNothing_data();
    void plantedLinkDeletesNothing();
    void logFolderIsUserOnly();
    void pruningWaitsForTheSurvivingInstance();
    void sizeCapRotates();
    void runRetention_data();
    void runRetention();
    void rotationKeepsFirstAndNewest();
    void linesReachTheFileAndLevels();
    void autoLoggerSwitchedOffWritesNothing();
    void childOutputGoesToTheLogEscapedAndBounded();
    void unwritableLogRootRunsWithoutFile();
};

void TestLogging::init() {
    // Every case starts from an empty state folder; a planted link is removed, never followed.
    const QString velmira = platform::userStateHome() + "/Velmira";
    if (QFileInfo(velmira).isSymLink() || QFileInfo(velmira).isFile())
        QVERIFY(QFile::remove(velmira));
    QDir(velmira).removeRecursively();
    LogManager::setMaxFileSize(10 * 1024 * 1024);
}

void TestLogging::stateHomeFromTheEnvironment_data() {
    QTest::addColumn<QByteArray>("value"); // of XDG_STATE_HOME; "-" for unset
    QTest::addColumn<QString>("expected"); // "~" stands for the home folder
    QTest::newRow("set") << QByteArray("/srv/state/") << "/srv/state";
    QTest::newRow("unset") << QByteArray("-") << "~/.local/state";
    QTest::newRow("empty") << QByteArray("") << "~/.local/state";
    // A relative value is invalid and must not put logs below whatever the working folder is.
    QTest::newRow("relative") << QByteArray("state") << "~/.local/state";
}

void TestLogging::stateHomeFromTheEnvironment() {
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    auto restore = qScopeGuard([&saved] { qputenv("XDG_STATE_HOME", saved); });
    if (value == "-")
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", value);
    QCOMPARE(platform::userStateHome(), expected.replace("~", QDir::homePath()));
    QCOMPARE(LogManager::logRoot(), expected + "/Velmira/Lumio/DebugInfo/Log/");
}

void TestLogging::pruneKeepsThreeDaysAndPlainFiles() {
    QTemporaryDir root;
    for (const char* day : {"20240305", "20240304", "20240303", "20240301"})
        touch(root.filePath(QString::fromLatin1(day) + "/" + ourFile(QString::fromLatin1(day))));
    touch(root.filePath("stray.txt"));
    // Only folders named exactly like a day are day folders.
    for (const char* other : {"backup", "2024030", "202403011", "20241301", "2024-03-01"})
        touch(root.filePath(QString::fromLatin1(other) + "/" + ourFile("20240301")));

    LogManager::pruneLogRoot(root.path() + "/", QDate(2024, 3, 5));

    QStringList expected{"2024-03-01", "202403011", "2024030", "20240303", "20240304", "20240305", "20241301",
                         "backup", "stray.txt"};
    expected.sort();
    QStringList remaining = entries(root.path());
    remaining.sort();
    QCOMPARE(remaining, expected);
}

void TestLogging::pruneRemovesOnlyWhatIsOurs() {
    const QString docs = makeHomeFixture();
    const QStringList before = snapshot(docs);
    QTemporaryDir root;
    // An old day folder with a file that is not ours: our file goes, the rest and the folder stay.
    touch(root.filePath("20240101/" + ourFile("20240101")));
    touch(root.filePath("20240101/notes.txt"));
    // An old day folder holding only links, one named like our file: nothing behind them is touched.
    QDir().mkpath(root.filePath("20240102"));
    QVERIFY(QFile::link(docs + "/photos/pic.jpg", root.filePath("20240102/" + ourFile("20240102"))));
    QVERIFY(QFile::link(docs + "/thesis", root.filePath("20240102/thesis")));
    // A link named like an old day folder is not a folder of ours.
    QVERIFY(QFile::link(docs, root.filePath("20240103")));
    // An old day folder that only held our files goes.
    touch(root.filePath("20240104/" + ourFile("20240104")));
    touch(root.filePath("20240104/" + ourFile("20240104", 17, 3)));

    LogManager::pruneLogRoot(root.path(), QDate(2024, 3, 5));

    QCOMPARE(entries(root.path()), (QStringList{"20240101", "20240102", "20240103"}));
    QCOMPARE(entries(root.filePath("20240101")), QStringList{"notes.txt"});
    QCOMPARE(entries(root.filePath("20240102")), (QStringList{ourFile("20240102"), "thesis"}));
    QCOMPARE(snapshot(docs), before);

    if (::geteuid() != 0)
        return;
    // A day folder of another user is not ours either (needs root to make one).
    touch(root.filePath("20240105/" + ourFile("20240105")));
    QCOMPARE(::chown(QFile::encodeName(root.filePath("20240105")).constData(), 65534, 65534), 0);
    LogManager::pruneLogRoot(root.path(), QDate(2024, 3, 5));
    QVERIFY(QFileInfo::exists(root.filePath("20240105/" + ourFile("20240105"))));
}

void TestLogging::plantedLinkDeletesNothing_data() {
    // The component of the log folder's path that is a symbolic link to the user's documents.
    QTest::addColumn<QString>("component");
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    QTest::newRow("Velmira") << "Velmira";
    QTest::newRow("Lumio") << "Velmira/Lumio";
    QTest::newRow("DebugInfo") << "Velmira/Lumio/DebugInfo";
    QTest::newRow("log root") << "Velmira/Lumio/DebugInfo/Log";
    QTest::newRow("today's folder") << "Velmira/Lumio/DebugInfo/Log/" + today;
}

void TestLogging::plantedLinkDeletesNothing() {
    QFETCH(QString, component);
    const QString docs = makeHomeFixture();
    const QStringList before = snapshot(docs);
    const QString link = platform::userStateHome() + "/" + component;
    QDir().mkpath(QFileInfo(link).absolutePath());
    QVERIFY(QFile::link(docs, link));

    StderrCapture err;
    {
        LogManager manager;
        manager.pruneOldLogFolders();
        LOG(INFO) << "must not land behind the link";
        manager.onUpdateLogFile();
        QCOMPARE(LogManager::currentLogFile(), QString());
        QCOMPARE(LogManager::currentLogFolder(), QString());
    }
    const QString said = err.text();
    QCOMPARE(said.count('\n'), 1);
    QVERIFY2(said.contains("not logging to a file") && said.contains("symbolic link"), qPrintable(said));
    QVERIFY2(said.contains(component.section('/', -1)), qPrintable(said));
    QCOMPARE(snapshot(docs), before);
    QVERIFY(QFileInfo(link).isSymLink());
}

void TestLogging::logFolderIsUserOnly() {
    // A log root left open to others by an older version is closed up again.
    QDir().mkpath(LogManager::logRoot());
    QVERIFY(QFile::setPermissions(LogManager::logRoot(), QFileDevice::Permissions(0x7755)));
    QString file;
    {
        LogManager manager;
        file = LogManager::currentLogFile();
        QVERIFY(!file.isEmpty());
        QVERIFY(LogManager::currentLogFolder().startsWith(platform::userStateHome() + "/Velmira/Lumio/DebugInfo/Log/"));
    }
    QString path = platform::userStateHome();
    for (const QString& part : QStringList{"Velmira", "Lumio", "DebugInfo", "Log", QDate::currentDate().toString("yyyyMMdd")}) {
        path += "/" + part;
        QCOMPARE(modeOf(path) & 0777, 0700);
    }
    QCOMPARE(modeOf(file) & 077, 0);
}

void TestLogging::pruningWaitsForTheSurvivingInstance() {
    // A day folder from three days ago: a running instance started then still writes there.
    const QString old = LogManager::logRoot() + QDate::currentDate().addDays(-3).toString("yyyyMMdd");
    touch(old + "/" + ourFile("x"));
    LogManager manager;
    QVERIFY(QFileInfo::exists(old)); // setting the log up prunes nothing
    manager.pruneOldLogFolders();    // the instance that goes on running does
    QVERIFY(!QFileInfo::exists(old));
    QVERIFY(QFileInfo(LogManager::currentLogFolder()).isDir());
}

void TestLogging::sizeCapRotates() {
    setAutoLogger(false); // no minute timer: only the size moves the run on
    constexpr qint64 cap = 4096;
    LogManager::setMaxFileSize(cap);
    QString folder;
    QString base;
    const QString filler(300, QLatin1Char('z'));
    {
        LogManager manager;
        folder = LogManager::currentLogFolder();
        base = manager.filePrefixBase();
        for (int i = 0; i < 300; ++i)
            LOG(INFO) << "line " << i << " " << filler;
    } // the worker writes every queued line before the manager is gone

    QMap<int, QString> files; // counter -> name
    for (const QString& name : entries(folder))
        if (name.startsWith(base + "_"))
            files.insert(name.mid(base.size() + 1).section('.', 0, 0).toInt(), name);
    QVERIFY2(files.lastKey() >= 20, qPrintable(QString::number(files.lastKey())));
    // The retention rule holds for size rotations too: the first file and the eleven newest.
    QList<int> expected{0};
    for (int n = files.lastKey() - 10; n <= files.lastKey(); ++n)
        expected << n;
    QCOMPARE(files.keys(), expected);
    for (const QString& name : files) {
        const qint64 size = QFileInfo(folder + "/" + name).size();
        QVERIFY2(size > 0 && size <= cap, qPrintable(name + " " + QString::number(size)));
    }
    QVERIFY(readAll(folder + "/" + files.first()).contains("line 0 zzz"));
    QVERIFY(readAll(folder + "/" + files.last()).contains("line 299 zzz"));
}

void TestLogging::runRetention_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("counter");
    QTest::addColumn<QStringList>("present");   // files of the day folder before pruning
    QTest::addColumn<QStringList>("remaining"); // after

    QStringList run5;
    for (int i = 0; i <= 15; ++i)
        run5 << QStringLiteral("LumioLog_5_%1.g3log.t.log").arg(i);
    QStringList kept5{"LumioLog_5_0.g3log.t.log"};
    for (int i = 5; i <= 15; ++i)
        kept5 << QStringLiteral("LumioLog_5_%1.g3log.t.log").arg(i);

    // Another run of the day whose base is not a prefix-match of ours is untouched.
    QTest::newRow("after 15 rotations") << "LumioLog_5" << 15 << (run5 + QStringList{"LumioLog_6_3.g3log.t.log"})
                                        << (kept5 + QStringList{"LumioLog_6_3.g3log.t.log"});
    // Millisecond 5 is a prefix of 57: run 57's files are not this run's and stay.
    QTest::newRow("prefix collision") << "LumioLog_5" << 15
                                      << QStringList{"LumioLog_5_0.g3log.t.log", "LumioLog_57_2.g3log.t.log",
                                                     "LumioLog_57_0.g3log.t.log", "LumioLog_5_15.g3log.t.log"}
                                      << QStringList{"LumioLog_57_0.g3log.t.log", "LumioLog_57_2.g3log.t.log",
                                                     "LumioLog_5_0.g3log.t.log", "LumioLog_5_15.g3log.t.log"};
    QTest::newRow("counter 11 keeps 1 to 11 exactly")
        << "LumioLog_5" << 11
        << QStringList{"LumioLog_5_0.g3log.t.log", "LumioLog_5_1.g3log.t.log", "LumioLog_5_11.g3log.t.log",
                       "LumioLog_5_12.g3log.t.log", "LumioLog_5_100.g3log.t.log"}
        << QStringList{"LumioLog_5_0.g3log.t.log", "LumioLog_5_1.g3log.t.log", "LumioLog_5_11.g3log.t.log"};
    QTest::newRow("first rotation keeps both") << "LumioLog_5" << 1
                                               << QStringList{"LumioLog_5_0.g3log.t.log"}
                                               << QStringList{"LumioLog_5_0.g3log.t.log"};
}

void TestLogging::runRetention() {
    QFETCH(QString, base);
    QFETCH(int, counter);
    QFETCH(QStringList, present);
    QFETCH(QStringList, remaining);
    QTemporaryDir day;
    for (const QString& name : present)
        touch(day.filePath(name));
    LogManager::pruneRunFiles(day.path(), base, counter);
    QStringList expected = remaining;
    expected.sort();
    QCOMPARE(entries(day.path()), expected);
}

void TestLogging::rotationKeepsFirstAndNewest() {
    setAutoLogger(true);
    LogManager manager;
    const QString folder = LogManager::currentLogFolder();
    QVERIFY(folder.startsWith(platform::userStateHome() + "/Velmira/Lumio/DebugInfo/Log/"));
    QCOMPARE(QFileInfo(folder).fileName(), QDate::currentDate().toString("yyyyMMdd"));

    for (int i = 0; i < 15; ++i) {
        LOG(INFO) << "line of file " << i;
        manager.onUpdateLogFile();
    }
    QCOMPARE(manager.fileCounter(), 15);
    const QString base = manager.filePrefixBase();
    QStringList suffixes;
    for (const QString& name : entries(folder)) {
        if (!name.startsWith(base + "_"))
            continue;
        QVERIFY2(name.contains(".g3log."), qPrintable(name));
        suffixes << name.mid(base.size() + 1).section('.', 0, 0);
    }
    std::sort(suffixes.begin(), suffixes.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    QCOMPARE(suffixes, (QStringList{"0", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"}));
}

void TestLogging::linesReachTheFileAndLevels() {
    QString file;
    {
        LogManager manager;
        file = LogManager::currentLogFile();
        QVERIFY(!file.isEmpty());
        QVERIFY(QFileInfo(file).fileName().startsWith(manager.filePrefixBase() + "_0.g3log."));
        LOG(INFO) << "read version = " << QStringLiteral("v1.2.3.4");
        LOG(ERR) << "something failed, result = " << -3;
        LOG(DEBUG) << "never written";
        // Lines reach the file while the program runs, not only at shut-down.
        QTRY_VERIFY_WITH_TIMEOUT(readAll(file).contains("read version = v1.2.3.4"), 5000);
    }
    const QString text = readAll(file);
    QVERIFY(text.contains("ERR [tst_logging.cpp->"));
    QVERIFY(text.contains("something failed, result = -3"));
    QVERIFY(!text.contains("never written"));
}

void TestLogging::autoLoggerSwitchedOffWritesNothing() {
    LogManager manager;
    const QString file = LogManager::currentLogFile();
    AutoLogger::setEnabled(false);
    {
        AutoLogger trace("Silent::function");
        AutoLogger::writeLog(true, "silent.call()");
    }
    AutoLogger::setEnabled(true);
    {
        AutoLogger trace("Loud::function");
    }
    AutoLogger::setEnabled(false);
    QTRY_VERIFY_WITH_TIMEOUT(readAll(file).contains("LeaveFunction => Loud::function"), 5000);
    const QString text = readAll(file);
    QVERIFY(text.contains("EntryFunction => Loud::function, ThreadId => 0x"));
    QVERIFY(!text.contains("Silent::function"));
    QVERIFY(!text.contains("silent.call()"));
}

void TestLogging::childOutputGoesToTheLogEscapedAndBounded() {
    LogManager manager;
    const QString file = LogManager::currentLogFile();
    QProcess child;
    ChildOutput::logTo(child, "installer");
    // A line with a forged log line and a terminal escape in it, one on standard error, an
    // unfinished last line, and then far more output than is ever logged.
    child.start("/bin/sh", {"-c", "printf 'flashing\\n2026/01/01\\tINFO [x]\\toutcome = 0\\033[2J\\n';"
                                  " echo 'on stderr' >&2; head -c 1000000 /dev/zero | tr '\\0' y; echo; printf 'tail'"});
    QVERIFY(child.waitForFinished(30000));
    QTRY_VERIFY_WITH_TIMEOUT(readAll(file).contains("more bytes of output not logged"), 5000);
    const QString text = readAll(file);
    QVERIFY(text.contains("installer: flashing"));
    QVERIFY(text.contains("installer: on stderr"));
    QVERIFY(!text.contains("\toutcome = 0"));
    QVERIFY(!text.contains(QChar(0x1b)));
    // The whole run logged at most the bound, the rest counted.
    QVERIFY(text.count(QLatin1Char('y')) <= ChildOutput::kMaxLoggedBytes);
    QVERIFY(text.count(QLatin1Char('y')) >= ChildOutput::kMaxLoggedBytes / 2);
}

void TestLogging::unwritableLogRootRunsWithoutFile() {
    // A plain file where the log root's folder should be: nothing can be created below it.
    const QString blocker = platform::userStateHome() + "/Velmira";
    touch(blocker);
    StderrCapture err;
    {
        LogManager manager;
        QCOMPARE(LogManager::currentLogFile(), QString());
        LOG(INFO) << "goes nowhere";
        manager.onUpdateLogFile();
        QCOMPARE(LogManager::currentLogFile(), QString());
    }
    QVERIFY(err.text().contains("not logging to a file: " + blocker));
    QFile::remove(blocker);
}

QTEST_GUILESS_MAIN(TestLogging)
#include "tst_logging.moc"
