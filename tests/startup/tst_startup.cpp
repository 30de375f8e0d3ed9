// Start-up pieces: language choice, translation look-up, the version file, the media plug-ins'
// environment, platform facts, and the data folders the running program makes for itself.

#include "AppStartup.h"
#include "Util/Tool.h"
#include "Manager/GlobalSettingManager.h"
#include "Util/LumioTranslator.h"
#include "Util/PlatformInfoCollector.h"
#include "Manager/MessageManager.h"
#include "RigFixture.h"
#include "TsFile.h"
#include "VendorSimProcess.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLocalSocket>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>
#include <QTest>

#include <sys/stat.h>

namespace {
// Whether a running Lumio answers on this user's single-instance socket: its start has then run
// through to the server, the last step of the work after the first frame.
bool instanceReachable() {
    QLocalSocket probe;
    probe.connectToServer(qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + startup::kApplicationKey);
    return probe.waitForConnected(200);
}
} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void languageFromLocale_data();
    void languageFromLocale();
    void initLanguageStoresAndTranslates();
    void startsInTheSystemLanguage_data();
    void startsInTheSystemLanguage();
    void fontCoversEveryScript_data();
    void fontCoversEveryScript();
    void versionFile_data();
    void versionFile();
    void mediaPluginEnvironment_data();
    void mediaPluginEnvironment();
    void platformFacts();
    void effectFoldersMadeAtStart();
    void tracingSwitchWrittenBackWithTheWindow();
    void trayStartFilesFirmwareMessage();
    void styleSheetParses();
    void stylePropertyFollowsPolish();
};

void TestStartup::languageFromLocale_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("es_US contains US") << "Unknown" << "es_US" << "en_US";
    QTest::newRow("de_AT is not supported") << "Unknown" << "de_AT" << "en_US";
    QTest::newRow("zh_TW exact") << "Unknown" << "zh_TW" << "zh_TW";
    QTest::newRow("empty stored value") << "" << "ja_JP" << "ja_JP";
    QTest::newRow("stored language wins") << "fr_FR" << "de_DE" << "fr_FR";
    QTest::newRow("C locale") << "Unknown" << "C" << "en_US";
}

void TestStartup::languageFromLocale() {
    QFETCH(QString, stored);
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    QCOMPARE(startup::resolveLanguage(stored, locale), expected);
}

void TestStartup::initLanguageStoresAndTranslates() {
    GlobalSettingManager::singleton()->setAppLanguage("en_US");
    QCOMPARE(startup::initLanguage(), QStringLiteral("en_US"));
    QCOMPARE(GlobalSettingManager::singleton()->getAppLanguage(), QStringLiteral("en_US"));
    // Every class finds the shared texts through its own tr() context.
    QCOMPARE(QCoreApplication::translate("WidgetPageHome", "LAB_TAB_HOME"), QStringLiteral("Home"));
    QCOMPARE(QCoreApplication::translate("Lumio", "LAB_BTN_CLOSE"), QStringLiteral("Close"));
    QCOMPARE(QCoreApplication::translate("Anything", "not a key"), QStringLiteral("not a key"));
    QCOMPARE(QApplication::font().pointSizeF(), 11.0);
}

// A new user whose desktop speaks the language: nothing stored yet, so the locale decides, the
// built-in translation of that language is installed and the home page's texts come out translated.
void TestStartup::startsInTheSystemLanguage_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("German") << "de_DE";
    QTest::newRow("Japanese") << "ja_JP";
    QTest::newRow("Thai") << "th_TH";
}

void TestStartup::startsInTheSystemLanguage() {
    QFETCH(QString, locale);
    const TsFile ts = readTs(qEnvironmentVariable("LUMIO_SOURCE_DIR") + "/translations/" + locale + ".ts");
    QVERIFY2(ts.error.isEmpty(), qPrintable(locale + ".ts: " + ts.error));

    GlobalSettingManager::singleton()->setAppLanguage("Unknown");
    QCOMPARE(startup::initLanguage(locale), locale);
    QCOMPARE(GlobalSettingManager::singleton()->getAppLanguage(), locale);
    QTranslator* translator = startup::startupTranslator();
    QVERIFY(!translator->isEmpty());
    QCOMPARE(translator->language(), locale); // the file's own language attribute, so the right file

    for (const char* key : {"LAB_HOME", "LAB_MY_DEVICES", "LAB_FEATURED", "LAB_NO_DEVICES_CONNECTED"}) {
        const QString shown = QCoreApplication::translate("WidgetPageHome", key);
        QCOMPARE(shown, ts.messages.value(key).text);
        QVERIFY2(shown != QLatin1String(key) && !shown.isEmpty(), key);
    }
    QVERIFY(QCoreApplication::translate("WidgetPageHome", "LAB_HOME") != QStringLiteral("Home"));
}

// The interface font list names, for every language, an installed face that draws its script, and
// for the CJK languages the face of their own region comes first. The list is the same faces in every
// language, so the native names in the language list draw too.
void TestStartup::fontCoversEveryScript_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("writingSystem");
    QTest::addColumn<QString>("face"); // the first face in the list that draws that script
    for (const QString& language : startup::supportedLanguages()) {
        if (language == "ru_RU")
            QTest::newRow(qPrintable(language)) << language << int(QFontDatabase::Cyrillic) << "Noto Sans";
        else if (language == "ja_JP")
            QTest::newRow(qPrintable(language)) << language << int(QFontDatabase::Japanese) << "Noto Sans CJK JP";
        else if (language == "ko_KR")
            QTest::newRow(qPrintable(language)) << language << int(QFontDatabase::Korean) << "Noto Sans CJK KR";
        else if (language == "zh_CN")
            QTest::newRow(qPrintable(language)) << language << int(QFontDatabase::SimplifiedChinese)
                                                << "Noto Sans CJK SC";
        else if (language == "zh_TW")
            QTest::newRow(qPrintable(language)) << language << int(QFontDatabase::TraditionalChinese)
                                                << "Noto Sans CJK TC";
        else if (language == "th_TH")
            QTest::newRow(qPrintable(language)) << language << int(QFontDatabase::Thai) << "Noto Sans Thai";
        else
            QTest::newRow(qPrintable(language)) << language << int(QFontDatabase::Latin) << "Noto Sans";
    }
}

void TestStartup::fontCoversEveryScript() {
    QFETCH(QString, language);
    QFETCH(int, writingSystem);
    QFETCH(QString, face);
    const QStringList families = startup::preferredFontFamilies(language);
    const auto firstDrawing = [&](QFontDatabase::WritingSystem system) {
        for (const QString& family : families)
            if (QFontDatabase::writingSystems(family).contains(system))
                return family;
        return QString();
    };
    QCOMPARE(firstDrawing(QFontDatabase::WritingSystem(writingSystem)), face);
    for (QFontDatabase::WritingSystem system :
         {QFontDatabase::Latin, QFontDatabase::Cyrillic, QFontDatabase::Thai, QFontDatabase::Japanese,
          QFontDatabase::Korean, QFontDatabase::SimplifiedChinese, QFontDatabase::TraditionalChinese})
        QVERIFY2(!firstDrawing(system).isEmpty(), qPrintable(QFontDatabase::writingSystemName(system)));
}

void TestStartup::versionFile_data() {
    QTest::addColumn<QByteArray>("content"); // null: no file at all
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("expected");
    QTest::newRow("valid") << QByteArray("[Ver]\nversion=v2.3.4.5\n") << true << "v2.3.4.5";
    QTest::newRow("used as read") << QByteArray("[Ver]\nversion=7.0\n") << true << "7.0";
    QTest::newRow("missing file") << QByteArray() << true << "v1.0.0.5";
    QTest::newRow("empty key") << QByteArray("[Ver]\nversion=\n") << true << "v1.0.0.5";
    QTest::newRow("other group") << QByteArray("[Other]\nversion=v9.9.9.9\n") << true << "v1.0.0.5";
    QTest::newRow("garbage") << QByteArray("\x00\xff\xfe[[[=\n\x01", 8) << true << "v1.0.0.5";
    QTest::newRow("unreadable") << QByteArray("[Ver]\nversion=v2.3.4.5\n") << false << "v1.0.0.5";
}

void TestStartup::versionFile() {
    QFETCH(QByteArray, content);
    QFETCH(bool, readable);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    if (!content.isNull()) {
        QFile f(dir.filePath("ApInfo.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        if (!readable) {
            if (geteuid() == 0)
                QSKIP("root reads every file");
            f.setPermissions(QFileDevice::WriteOwner);
        }
    }
    QCOMPARE(startup::readVersionFile(dir.path()), expected);
}

void TestStartup::mediaPluginEnvironment_data() {
    QTest::addColumn<bool>("shipsPlugins");
    QTest::newRow("plug-in folder shipped") << true;
    QTest::newRow("no plug-in folder") << false;
}

// The SDK's media plug-ins: a Plugin folder beside the program replaces the system's, the program's
// folder joins PATH. main() sets this before it has the application object, from the folder the
// kernel names for the running file, which must be the folder the application object reports.
void TestStartup::mediaPluginEnvironment() {
    QFETCH(bool, shipsPlugins);
    QCOMPARE(startup::executableDir(), QCoreApplication::applicationDirPath());

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (shipsPlugins)
        QVERIFY(QDir(dir.path()).mkdir("Plugin"));
    const QByteArray pathBefore = qgetenv("PATH");
    qunsetenv("GST_PLUGIN_SYSTEM_PATH");
    qunsetenv("GST_PLUGIN_PATH");

    startup::prepareMediaPluginEnvironment(dir.path());
    const QByteArray plugins = shipsPlugins ? QFile::encodeName(dir.filePath("Plugin")) : QByteArray();
    QCOMPARE(qgetenv("GST_PLUGIN_SYSTEM_PATH"), plugins);
    QCOMPARE(qgetenv("GST_PLUGIN_PATH"), plugins);
    QCOMPARE(qgetenv("PATH"), pathBefore + ':' + QFile::encodeName(dir.path()));

    qputenv("PATH", pathBefore);
    qunsetenv("GST_PLUGIN_SYSTEM_PATH");
    qunsetenv("GST_PLUGIN_PATH");
}

void TestStartup::platformFacts() {
    QTemporaryDir fake;
    QDir().mkpath(fake.filePath("proc"));
    QDir().mkpath(fake.filePath("sys/class/dmi/id"));
    QDir().mkpath(fake.filePath("sys/bus/pci/devices/0000:00:02.0"));
    QDir().mkpath(fake.filePath("sys/bus/pci/devices/0000:01:00.0"));
    const auto write = [&](const QString& path, const QByteArray& text) {
        QFile f(fake.filePath(path));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("proc/cpuinfo", "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i7-9700 CPU @ 3.00GHz\n");
    write("proc/meminfo", "MemTotal:       16318412 kB\nMemFree:         1000 kB\n");
    write("sys/class/dmi/id/board_vendor", "ASUSTeK COMPUTER INC.\n");
    write("sys/class/dmi/id/board_name", "PRIME B360M-A\n");
    write("sys/bus/pci/devices/0000:00:02.0/class", "0x030000\n");
    write("sys/bus/pci/devices/0000:00:02.0/vendor", "0x8086\n");
    write("sys/bus/pci/devices/0000:00:02.0/device", "0x3e98\n");
    write("sys/bus/pci/devices/0000:01:00.0/class", "0x030000\n");
    write("sys/bus/pci/devices/0000:01:00.0/vendor", "0x10de\n");
    write("sys/bus/pci/devices/0000:01:00.0/device", "0x1f82\n");
    PlatformInfoCollector::setRootsForTest(fake.filePath("proc"), fake.filePath("sys"));

    QCOMPARE(PlatformInfoCollector::GetCpuName(), QStringLiteral("Intel(R) Core(TM) i7-9700 CPU @ 3.00GHz"));
    QCOMPARE(PlatformInfoCollector::GetMemorySize(), 16.0);
    QCOMPARE(PlatformInfoCollector::GetMotherBoard(), QStringLiteral("[ASUSTeK COMPUTER INC.][PRIME B360M-A]"));
    QCOMPARE(PlatformInfoCollector::memorySizeFromMemInfo("nothing here"), -1.0);
    QCOMPARE(PlatformInfoCollector::pickVgaName({"", "Intel UHD 630", "NVIDIA GeForce GTX 1650"}),
             QStringLiteral("NVIDIA GeForce GTX 1650"));
    QCOMPARE(PlatformInfoCollector::pickVgaName({"", "Intel UHD 630", "Matrox"}), QStringLiteral("Intel UHD 630"));
    QCOMPARE(PlatformInfoCollector::pickVgaName({}), QString());
    // Two display adapters found; the discrete one is preferred whatever the name database says.
    const QString vga = PlatformInfoCollector::GetVgaName();
    QVERIFY2(vga.contains("10de") || vga.contains("NVIDIA", Qt::CaseInsensitive), qPrintable(vga));
    PlatformInfoCollector::setRootsForTest("/proc", "/sys");
}

void TestStartup::effectFoldersMadeAtStart() {
    // The running program's data folder: Qt's per-application folder under XDG_DATA_HOME (no
    // organisation name is set, so it is the application name alone).
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    QVERIFY(!dataHome.isEmpty());
    const QString base = dataHome + QLatin1Char('/') + QLatin1String(startup::kApplicationName) + "/EffectResource";
    QVERIFY(!QFileInfo::exists(base));

    QProcess lumio;
    lumio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lumio.start(qEnvironmentVariable("LUMIO_BIN_DIR") + "/Lumio", {});
    QVERIFY2(lumio.waitForStarted(10000), qPrintable(lumio.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(instanceReachable(), 15000);

    // Lumio's own folders and settings are the user's alone.
    const auto mode = [](const QString& path) {
        struct stat info {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
    };
    QCOMPARE(mode(dataHome + QLatin1Char('/') + QLatin1String(startup::kApplicationName)), 0700);
    for (const char* sub : {"", "/params", "/params/models", "/OFFICIAL", "/CUSTOM"}) {
        const QFileInfo folder(base + QLatin1String(sub));
        QVERIFY2(folder.isDir() && !folder.isSymLink(), qPrintable(folder.filePath()));
        QVERIFY(folder.isWritable());
        QCOMPARE(mode(folder.filePath()), 0700);
    }
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Velmira");
    QCOMPARE(mode(config), 0700);
    QCOMPARE(mode(config + QStringLiteral("/Lumio.conf")), 0600);

    lumio.terminate();
    QVERIFY(lumio.waitForFinished(10000));
    QCOMPARE(lumio.exitCode(), 0);
}

void TestStartup::trayStartFilesFirmwareMessage() {
    // Started into the tray, as at a login, with the service answering at once: the first firmware
    // check runs long before any window exists, and its offer still becomes the camera's message
    // (which the pop-up card and the bell show).
    VendorSimProcess sim;
    QString error;
    QVERIFY2(sim.startWithOffers({}, {}, &error), qPrintable(error));
    setServerOverride(sim.apiUrl());
    RigFixture::use(qEnvironmentVariable("LUMIO_BIN_DIR") + "/demo-rig.json", QStringLiteral("startup"));
    auto firmwareMessages = [] {
        QStringList found;
        const MessageManager stored; // reads what the running Lumio has written
        for (const MESSAGE_INFO_ID& message : stored.getMessageList())
            if (message.type == 1)
                found << message.deviceId + ' ' + message.version;
        return found;
    };
    QCOMPARE(firmwareMessages(), QStringList());

    QProcess lumio;
    lumio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lumio.start(qEnvironmentVariable("LUMIO_BIN_DIR") + "/Lumio", {});
    QVERIFY2(lumio.waitForStarted(10000), qPrintable(lumio.errorString()));
    // The demo's HX402 runs 1.44.0 and is offered 1.45.0.0; the standard model is up to date.
    QTRY_COMPARE_WITH_TIMEOUT(firmwareMessages(), QStringList{"demo-hx402 1.45.0.0"}, 30000);

    // By now it has listed the cameras, read their controls and checked for updates, all without
    // the media engine: nothing of GStreamer is mapped until a preview runs.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(lumio.processId()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    QVERIFY(mapped.contains("libkytsdk.so"));
    QVERIFY2(!mapped.contains("libgst"), "GStreamer is mapped in a Lumio started into the tray");
    QVERIFY(!mapped.contains("kytsdk-preview.so"));

    lumio.terminate();
    QVERIFY(lumio.waitForFinished(10000));
    QCOMPARE(lumio.exitCode(), 0);
    setServerOverride({});
}

void TestStartup::tracingSwitchWrittenBackWithTheWindow() {
    // A first start that opens the window reads the tracing switch before the first frame and
    // writes it back with the work that follows that frame: once the instance is reachable, the
    // switch is in the new settings file.
    QTemporaryDir config;
    QVERIFY(config.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    QProcess lumio;
    lumio.setProcessEnvironment(environment);
    lumio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lumio.start(qEnvironmentVariable("LUMIO_BIN_DIR") + "/Lumio", {QStringLiteral("OpenMainWindow")});
    QVERIFY2(lumio.waitForStarted(10000), qPrintable(lumio.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(instanceReachable(), 15000);

    const QSettings written(config.path() + QStringLiteral("/Velmira/Lumio.conf"), QSettings::IniFormat);
    QVERIFY(written.contains(QStringLiteral("Global/EnableAutoLogger")));
    QCOMPARE(written.value(QStringLiteral("Global/EnableAutoLogger")).toBool(), true);

    lumio.terminate();
    QVERIFY(lumio.waitForFinished(10000));
    QCOMPARE(lumio.exitCode(), 0);
}

// The whole application style sheet must parse: Qt drops an unparsable sheet with one warning and
// every window then shows unstyled.
void TestStartup::styleSheetParses() {
    const QString sheet = Tool::getStyleSheet(QStringLiteral("Skin01"));
    QVERIFY(!sheet.isEmpty());
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        warnings << m;
    });
    QWidget widget;
    widget.setStyleSheet(sheet);
    widget.ensurePolished();
    qInstallMessageHandler(previous);
    for (const QString& w : std::as_const(warnings))
        QVERIFY2(!w.contains(QLatin1String("Could not parse")), qPrintable(w));
}

QTEST_MAIN(TestStartup)
// A style property set before the widget's first polish (while a page is being built) counts when
// the widget is polished for showing; one set afterwards re-polishes it at once.
void TestStartup::stylePropertyFollowsPolish() {
    QWidget host;
    host.setStyleSheet(QStringLiteral("QLabel[cssClass=\"a\"] { color: #ff0000; } QLabel[cssClass=\"b\"] { color: #0000ff; }"));
    auto* label = new QLabel(QStringLiteral("x"), &host);
    Tool::setStyleProperty(label, "cssClass", QStringLiteral("a"));
    Tool::setStyleProperty(label, "cssClass", QStringLiteral("b"));
    QVERIFY(!label->testAttribute(Qt::WA_WState_Polished));
    host.ensurePolished(); // what showing the window does first
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    Tool::setStyleProperty(label, "cssClass", QStringLiteral("a"));
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

#include "tst_startup.moc"
