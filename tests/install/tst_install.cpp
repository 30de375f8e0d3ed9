// `cmake --install` into a fresh prefix: the layout the program needs, menu and autostart entries
// that desktop-file-validate accepts and that start the installed copy, and that copy coming up
// (in German, from its installed translations) and shutting down on SIGTERM.

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Where the program logs: the user's state folder (the suite's private one under CTest).
QString logRoot() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty())
        state = QDir::homePath() + "/.local/state";
    return state + "/Velmira/Lumio/DebugInfo/Log";
}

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
    probe.connectToServer(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/ApplicationKey_Lumio");
    return probe.waitForConnected(200);
}

// The [Desktop Entry] group of a desktop file, string escapes undone.
QHash<QString, QString> readDesktopEntry(const QString& path) {
    QHash<QString, QString> entry;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entry;
    bool inGroup = false;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split('\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith('[')) {
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (!inGroup || line.startsWith('#') || eq < 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        value.replace("\\s", " ").replace("\\n", "\n").replace("\\t", "\t").replace("\\\\", "\\");
        entry.insert(line.left(eq).trimmed(), value);
    }
    return entry;
}

// An Exec value split into program and arguments by the desktop entry quoting rules.
QStringList splitExec(const QString& exec) {
    QStringList args;
    QString current;
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == '\\' && i + 1 < exec.size())
                current += exec.at(++i);
            else if (c == '"')
                quoted = false;
            else
                current += c;
        } else if (c == '"') {
            quoted = any = true;
        } else if (c == ' ') {
            if (any)
                args << current;
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any)
        args << current;
    for (QString& arg : args)
        arg.replace("%%", "%");
    return args;
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void layout_data();
    void layout();
    void programLoadsItsOwnSdk();
    void librariesNeverSearchedInTheWorkingFolder_data();
    void librariesNeverSearchedInTheWorkingFolder();
    void desktopEntries_data();
    void desktopEntries();
    void metainfo();
    void installedProgramRuns();

private:
    QString installed(const QString& relative) const { return m_prefix + '/' + relative; }
    QTemporaryDir m_dir;
    QString m_prefix;
};

void TestInstall::initTestCase() {
    QVERIFY(m_dir.isValid());
    // A space in the prefix makes the entries quote the program's path.
    m_prefix = m_dir.filePath("Lumio test prefix");
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(LUMIO_CMAKE_COMMAND, {"--install", LUMIO_BUILD_DIR, "--prefix", m_prefix});
    QVERIFY(install.waitForFinished(120000));
    const QByteArray output = install.readAll();
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0, output.constData());
}

void TestInstall::layout_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("program") << "lib/lumio/Lumio";
    QTest::newRow("camera SDK") << "lib/lumio/libkytsdk.so.1";
    QTest::newRow("camera SDK's preview library") << "lib/lumio/kytsdk-preview.so";
    QTest::newRow("version file") << "lib/lumio/ApInfo.ini";
    QTest::newRow("device catalogue") << "lib/lumio/deviceInfoINI";
    QTest::newRow("demo rig") << "lib/lumio/demo-rig.json";
    QTest::newRow("launcher") << "bin/lumio";
    QTest::newRow("icon") << "share/icons/hicolor/scalable/apps/com.velmira.Lumio.svg";
    QTest::newRow("menu entry") << "share/applications/com.velmira.Lumio.desktop";
    QTest::newRow("autostart entry") << "etc/xdg/autostart/com.velmira.Lumio.desktop";
    QTest::newRow("software-centre metainfo") << "share/metainfo/com.velmira.Lumio.metainfo.xml";
    QTest::newRow("manual page") << "share/man/man1/lumio.1";
    const QStringList sources = QDir(qEnvironmentVariable("LUMIO_SOURCE_DIR") + "/translations")
                                    .entryList({"*.ts"}, QDir::Files);
    QVERIFY(!sources.isEmpty());
    for (const QString& ts : sources) {
        const QString qm = "lib/lumio/Ts/" + QFileInfo(ts).completeBaseName() + ".qm";
        QTest::newRow(qPrintable(qm)) << qm;
    }
}

void TestInstall::layout() {
    QFETCH(QString, path);
    const QFileInfo info(installed(path));
    QVERIFY2(info.exists(), qPrintable(info.filePath() + " is missing"));
    QVERIFY(info.size() > 0);
    if (path.startsWith("bin/")) {
        // A relative link, so the prefix can move; it resolves to the program in its own folder.
        QVERIFY(info.isSymLink());
        QCOMPARE(QFileInfo(info.symLinkTarget()).canonicalFilePath(),
                 QFileInfo(installed("lib/lumio/Lumio")).canonicalFilePath());
        QCOMPARE(QDir(installed("bin")).relativeFilePath(info.symLinkTarget()), QStringLiteral("../lib/lumio/Lumio"));
    }
    if (path.endsWith("/Lumio") || path.startsWith("bin/"))
        QVERIFY(info.isExecutable());
}

// The installed program must not reach back into the build tree for its camera SDK.
void TestInstall::programLoadsItsOwnSdk() {
    QProcess ldd;
    ldd.start("ldd", {installed("lib/lumio/Lumio")});
    QVERIFY(ldd.waitForFinished(30000));
    const QString out = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    const QRegularExpression line("libkytsdk\\.so\\.1 => (.+) \\(0x");
    const auto match = line.match(out);
    QVERIFY2(match.hasMatch(), qPrintable(out));
    QCOMPARE(QFileInfo(match.captured(1)).canonicalFilePath(),
             QFileInfo(installed("lib/lumio/libkytsdk.so.1")).canonicalFilePath());
}

// Where the loader looks for the libraries, from a folder that is not the program's: every place is
// a full path. A relative one (an empty RUNPATH entry, as a build RUNPATH padded for rewriting at
// install has) would load any library of that name from wherever the program is started.
void TestInstall::librariesNeverSearchedInTheWorkingFolder_data() {
    QTest::addColumn<QString>("program");
    const QString bin = qEnvironmentVariable("LUMIO_BIN_DIR");
    QTest::newRow("built program") << bin + "/Lumio";
    QTest::newRow("built update tool") << bin + "/lumio-update-tool";
    QTest::newRow("installed program") << installed("lib/lumio/Lumio");
    QTest::newRow("installed update tool") << installed("lib/lumio/lumio-update-tool");
}

void TestInstall::librariesNeverSearchedInTheWorkingFolder() {
    QFETCH(QString, program);
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    QProcess ldd;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_DEBUG", "libs");
    ldd.setProcessEnvironment(env);
    ldd.setWorkingDirectory(elsewhere.path());
    ldd.setProcessChannelMode(QProcess::MergedChannels);
    ldd.start("ldd", {program});
    QVERIFY(ldd.waitForFinished(30000));
    QCOMPARE(ldd.exitCode(), 0);
    const QString out = QString::fromLocal8Bit(ldd.readAll());
    const QRegularExpression tried("trying file=(\\S+)");
    int attempts = 0;
    for (auto it = tried.globalMatch(out); it.hasNext();) {
        const QString path = it.next().captured(1);
        QVERIFY2(QDir::isAbsolutePath(path), qPrintable(path));
        ++attempts;
    }
    QVERIFY2(attempts > 0, qPrintable(out)); // the loader did report its search
}

void TestInstall::desktopEntries_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("arguments");
    // From the menu the window opens; at login Lumio starts into the tray only.
    QTest::newRow("menu") << "share/applications/com.velmira.Lumio.desktop" << QStringList{"OpenMainWindow"};
    QTest::newRow("autostart") << "etc/xdg/autostart/com.velmira.Lumio.desktop" << QStringList{};
}

void TestInstall::desktopEntries() {
    QFETCH(QString, path);
    QFETCH(QStringList, arguments);
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    QVERIFY2(!validator.isEmpty(), "desktop-file-validate not found: scripts/install-deps installs desktop-file-utils");
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(validator, {installed(path)});
    QVERIFY(validate.waitForFinished(30000));
    const QString report = QString::fromLocal8Bit(validate.readAll());
    QVERIFY2(validate.exitCode() == 0 && !report.contains("error:"), qPrintable(report));

    const QHash<QString, QString> entry = readDesktopEntry(installed(path));
    QCOMPARE(entry.value("Type"), QStringLiteral("Application"));
    QCOMPARE(entry.value("Name"), QStringLiteral("Lumio"));
    const QStringList exec = splitExec(entry.value("Exec"));
    QVERIFY2(!exec.isEmpty(), qPrintable(entry.value("Exec")));
    QCOMPARE(exec.first(), installed("bin/lumio"));
    QCOMPARE(exec.mid(1), arguments);
    QCOMPARE(entry.value("TryExec"), installed("bin/lumio"));
    QVERIFY(QFileInfo(exec.first()).isExecutable());
    QVERIFY(QFileInfo::exists(installed("share/icons/hicolor/scalable/apps/") + entry.value("Icon") + ".svg"));
}

// What software centres read: valid AppStream, the version the program reports, and the cameras it
// is suggested for written as the kernel writes a USB modalias (upper-case hex), or no plugged-in
// camera would ever match.
void TestInstall::metainfo() {
    const QString path = installed("share/metainfo/com.velmira.Lumio.metainfo.xml");
    const QString validator = QStandardPaths::findExecutable("appstreamcli");
    QVERIFY2(!validator.isEmpty(), "appstreamcli not found: scripts/install-deps installs appstream");
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(validator, {"validate", "--no-net", path});
    QVERIFY(validate.waitForFinished(30000));
    QVERIFY2(validate.exitCode() == 0, validate.readAll().constData());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QStringList modaliases, releases, launchables;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"modalias")
            modaliases << xml.readElementText();
        else if (xml.name() == u"release")
            releases << xml.attributes().value("version").toString();
        else if (xml.name() == u"launchable")
            launchables << xml.readElementText();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));

    QSettings apInfo(installed("lib/lumio/ApInfo.ini"), QSettings::IniFormat);
    const QString version = apInfo.value("Ver/version").toString();
    QVERIFY(version.startsWith('v'));
    QCOMPARE(releases.value(0), version.mid(1));
    QCOMPARE(launchables, QStringList{"com.velmira.Lumio.desktop"});
    QVERIFY(QFileInfo::exists(installed("share/applications/") + launchables.value(0)));
    QVERIFY2(modaliases.contains("usb:v5E1Ap0402*"), qPrintable(modaliases.join(' ')));
    QVERIFY2(modaliases.contains("usb:v5E1Ap0311*"), qPrintable(modaliases.join(' ')));
    const QRegularExpression form("^usb:v[0-9A-F]{4}p[0-9A-F]{4}\\*$");
    for (const QString& alias : modaliases)
        QVERIFY2(form.match(alias).hasMatch(), qPrintable(alias));
}

// Started as the autostart entry starts it, in a German session with a fresh profile.
void TestInstall::installedProgramRuns() {
    QDir(logRoot()).removeRecursively();
    const QHash<QString, QString> autostart = readDesktopEntry(installed("etc/xdg/autostart/com.velmira.Lumio.desktop"));
    const QStringList exec = splitExec(autostart.value("Exec"));
    QVERIFY(!exec.isEmpty());

    QProcess lumio;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "de_DE.UTF-8");
    env.insert("LANG", "de_DE.UTF-8");
    lumio.setProcessEnvironment(env);
    lumio.start(exec.first(), exec.mid(1));
    QVERIFY2(lumio.waitForStarted(10000), qPrintable(lumio.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(serverAnswers(), 20000);

    QSettings apInfo(installed("lib/lumio/ApInfo.ini"), QSettings::IniFormat);
    const QString version = apInfo.value("Ver/version").toString();
    QVERIFY(!version.isEmpty());
    const QString log = allLogs();
    QVERIFY2(log.contains("filePath = " + QFileInfo(installed("lib/lumio")).canonicalFilePath()), qPrintable(log));
    QVERIFY2(log.contains("read version = " + version), qPrintable(log));
    QVERIFY2(log.contains("language = de_DE, loaded = true"), qPrintable(log));

    lumio.terminate();
    QVERIFY(lumio.waitForFinished(10000));
    QCOMPARE(lumio.exitStatus(), QProcess::NormalExit);
    QCOMPARE(lumio.exitCode(), 0);
    QVERIFY(allLogs().contains("LeaveFunction => a.exec()"));
    const QString errors = QString::fromLocal8Bit(lumio.readAllStandardError());
    QVERIFY2(!errors.contains("kytsdk:"), qPrintable(errors)); // the SDK found its rig beside the program
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
