// Log folders, file rotation and the function tracer, on real files in a throwaway TMPDIR.

#include "Util/Log.h"
#include "Util/LogManager.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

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
} // namespace

class TestLogging : public QObject {
    Q_OBJECT
private slots:
    void pruneKeepsThreeDaysAndPlainFiles();
    void runRetention_data();
    void runRetention();
    void rotationKeepsFirstAndNewest();
    void linesReachTheFileAndLevels();
    void autoLoggerSwitchedOffWritesNothing();
    void unwritableLogRootRunsWithoutFile();
};

void TestLogging::pruneKeepsThreeDaysAndPlainFiles() {
    QTemporaryDir root;
    for (const char* day : {"20240305", "20240304", "20240303", "20240301"})
        touch(root.filePath(QString::fromLatin1(day) + "/LumioLog_1_0.g3log.x.log"));
    touch(root.filePath("20240301/nested/deep/.hidden"));
    touch(root.filePath("stray.txt"));

    LogManager::pruneLogRoot(root.path() + "/", QDate(2024, 3, 5));

    QCOMPARE(entries(root.path()), (QStringList{"20240303", "20240304", "20240305", "stray.txt"}));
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
    QVERIFY(folder.startsWith(QDir::tempPath() + "/Velmira/Lumio/DebugInfo/Log/"));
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

void TestLogging::unwritableLogRootRunsWithoutFile() {
    // A plain file where the log root's folder should be: nothing can be created below it.
    const QString blocker = QDir::tempPath() + "/Velmira";
    QDir(blocker).removeRecursively();
    touch(blocker);
    {
        LogManager manager;
        QCOMPARE(LogManager::currentLogFile(), QString());
        LOG(INFO) << "goes nowhere";
        manager.onUpdateLogFile();
        QCOMPARE(LogManager::currentLogFile(), QString());
    }
    QFile::remove(blocker);
}

QTEST_GUILESS_MAIN(TestLogging)
#include "tst_logging.moc"
