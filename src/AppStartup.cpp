/*
 * Start-up helpers for main(): choosing the interface language and its translator, building the
 * font family list, reading the version, preparing the media plug-in environment and gathering
 * system information for analytics. The language comes from the stored setting, else the system
 * locale, through resolveLanguage into initLanguage, which loads and installs the start-up
 * translator and applies the font. switchLanguage later installs a second translator over the
 * first for a language picked at runtime. Both translators are function-local statics created on
 * first use and not deleted here. The system-information function runs on its own thread and sets
 * the shared analyticsReady flag last.
 */
#include "AppStartup.h"

#include "Manager/GlobalSettingManager.h"
#include "Util/Ga4Library.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "Util/LumioTranslator.h"
#include "Util/PlatformInfoCollector.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QSettings>
#include <QSysInfo>
#include <QThread>
#include <QUuid>
#include <QVersionNumber>
#include <QtDebug>

#include <cstdlib>

namespace startup {

// The flag lives in Ga4Library; forwarding the reference lets the start-up thread and the library
// share one flag.
std::atomic<bool>& analyticsReady() { return Ga4Library::analyticsReady(); }

// A function-local static, built once on the first call with thread-safe initialization.
const QStringList& supportedLanguages() {
    static const QStringList languages = {QStringLiteral("en_US"), QStringLiteral("zh_TW"), QStringLiteral("cs_CZ"),
                                          QStringLiteral("de_DE"), QStringLiteral("es_ES"), QStringLiteral("it_IT"),
                                          QStringLiteral("hu_HU"), QStringLiteral("pt_PT"), QStringLiteral("ru_RU"),
                                          QStringLiteral("fr_FR"), QStringLiteral("ja_JP"), QStringLiteral("ko_KR"),
                                          QStringLiteral("zh_CN"), QStringLiteral("pl_PL"), QStringLiteral("nl_NL"),
                                          QStringLiteral("th_TH")};
    return languages;
}

QString languageFromLocale(const QString& localeName) {
    // This check comes before the exact match, so any name containing "US" maps to en_US. For
    // example, "es_US" gives en_US, "de_DE" gives de_DE, and "de_AT" falls through to en_US.
    if (localeName.contains(QLatin1String("US")))
        return QStringLiteral("en_US");
    for (const QString& language : supportedLanguages())
        if (localeName == language)
            return language;
    return QStringLiteral("en_US");
}

QString resolveLanguage(const QString& stored, const QString& localeName) {
    // isEmpty also covers a null string.
    if (stored.isEmpty() || stored == QLatin1String("Unknown"))
        return languageFromLocale(localeName);
    return stored;
}

QTranslator* startupTranslator() {
    // Each call returns the same object, so install and remove calls elsewhere always act on one
    // translator.
    static LumioTranslator* translator = new LumioTranslator();
    return translator;
}

namespace {

// Linux faces for the scripts that Noto Sans lacks. Noto Sans itself covers Latin, Greek and
// Cyrillic; the CJK faces share their ideographs but draw them the way each region expects, so the
// interface language's own face goes first and the others only catch what it lacks.
QStringList scriptFamilies(const QString& language) {
    // The default order is SC, TC, JP, KR, and a language with its own face moves that face to the
    // front. Example: ko_KR gives KR, SC, TC, JP, then the Thai face. zh_CN and every other
    // language keep the default order, so SC leads.
    QStringList cjk = {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK TC"),
                       QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans CJK KR")};
    QString own;
    if (language == QLatin1String("zh_TW"))
        own = QStringLiteral("Noto Sans CJK TC");
    else if (language == QLatin1String("ja_JP"))
        own = QStringLiteral("Noto Sans CJK JP");
    else if (language == QLatin1String("ko_KR"))
        own = QStringLiteral("Noto Sans CJK KR");
    if (!own.isEmpty())
        cjk.move(cjk.indexOf(own), 0);
    return cjk << QStringLiteral("Noto Sans Thai");
}

} // namespace

QStringList preferredFontFamilies(const QString& language) {
    QStringList families;
    // This snapshot is taken once. The bundled face is checked against a fresh list, because
    // registering it changes the database after the snapshot.
    const QStringList installed = QFontDatabase::families();
    // Which families were found goes to the log file, not to the console of whoever started us.
    const auto append = [&](const QString& family, const QString& note) {
        families << family;
        LOG(INFO) << "initLanguage " << note;
    };
    // Families are appended in a fixed order, and each only when found: the two faces checked
    // first, the Latin face, the script faces, then the last fallback.
    if (installed.contains(QStringLiteral("Microsoft JhengHei")))
        append(QStringLiteral("Microsoft JhengHei"), QStringLiteral("Exist Microsoft JhengHei"));
    if (installed.contains(QStringLiteral("微軟正黑體")))
        append(QStringLiteral("微軟正黑體"), "Exist 微軟正黑體");
    if (installed.contains(QStringLiteral("Noto Sans"))) {
        append(QStringLiteral("Noto Sans"), "Exist Noto Sans");
    } else if (QFileInfo::exists(QStringLiteral(":/NotoSansRegular.otf")) &&
               QFontDatabase::addApplicationFont(QStringLiteral(":/NotoSansRegular.otf")) >= 0 &&
               QFontDatabase::families().contains(QStringLiteral("Noto Sans"))) {
        append(QStringLiteral("Noto Sans"), "Exist Noto Sans, after add from ap.");
    }
    for (const QString& family : scriptFamilies(language)) {
        if (installed.contains(family)) {
            append(family, "Exist " + family);
        }
    }
    if (installed.contains(QStringLiteral("Arial")))
        append(QStringLiteral("Arial"), "Exist Arial");
    return families;
}

void applyInterfaceFont(const QString& language) {
    // Starts from the current application font so its other attributes carry over; an empty family
    // list leaves the family as it was.
    QFont font = QApplication::font();
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setPointSizeF(11.0);
    const QStringList families = preferredFontFamilies(language);
    if (!families.isEmpty())
        font.setFamilies(families);
    QApplication::setFont(font);
}

QTranslator* chosenLanguageTranslator() {
    static LumioTranslator* translator = new LumioTranslator();
    return translator;
}

bool switchLanguage(const QString& language) {
    AutoLogger trace(QStringLiteral("switchLanguage"));
    QTranslator* chosen = chosenLanguageTranslator();
    // Removed first so that a failed load never leaves the previous choice's translation
    // installed; removing a translator that is not installed does nothing.
    QCoreApplication::removeTranslator(chosen);
    // Built-in translations only: a file looked up in the current folder could be anyone's.
    const bool loaded = supportedLanguages().contains(language) &&
                        chosen->load(QStringLiteral(":/") + language + QStringLiteral(".qm"));
    LOG(INFO) << "language = " << language << ", loaded = " << loaded;
    GlobalSettingManager::singleton()->setAppLanguage(language);
    applyInterfaceFont(language);
    if (loaded)
        QCoreApplication::installTranslator(chosen);
    return loaded;
}

QString initLanguage() { return initLanguage(QLocale::system().name()); }

// The load result is only logged. The translator is installed either way, and a failed load leaves
// it empty, so the source strings show.
QString initLanguage(const QString& systemLocaleName) {
    AutoLogger trace(QStringLiteral("initLanguage"));
    GlobalSettingManager* settings = GlobalSettingManager::singleton();
    QString language = resolveLanguage(settings->getAppLanguage(), systemLocaleName);
    const bool loaded = startupTranslator()->load(QStringLiteral(":/") + language + QStringLiteral(".qm"));
    LOG(INFO) << "language = " << language << ", loaded = " << loaded;
    // The replacement runs after the load, so it normalizes only the stored and returned name. For
    // example, a stored "de-DE" loads ":/de-DE.qm" and is saved back as "de_DE".
    language.replace(QLatin1Char('-'), QLatin1Char('_'));
    settings->setAppLanguage(language);
    QCoreApplication::installTranslator(startupTranslator());
    applyInterfaceFont(language);
    return language;
}

QString readVersionFile(const QString& dir) {
    const QString fallback = QStringLiteral("v%1.%2.%3.%4").arg(1).arg(0).arg(0).arg(5);
    const QString path = QDir(dir).filePath(QStringLiteral("ApInfo.ini"));
    // An unreadable file, an INI parse error and an empty key all return the same fallback.
    if (!QFileInfo(path).isReadable())
        return fallback;
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return fallback;
    const QString version = ini.value(QStringLiteral("Ver/version")).toString();
    return version.isEmpty() ? fallback : version;
}

void prepareMediaPluginEnvironment(const QString& dir) {
    const QString pluginDir = dir + QStringLiteral("/Plugin");
    // Only a shipped plug-in folder replaces the system's plug-ins; otherwise GStreamer keeps its own.
    if (QFileInfo(pluginDir).isDir()) {
        qputenv("GST_PLUGIN_SYSTEM_PATH", QFile::encodeName(pluginDir));
        qputenv("GST_PLUGIN_PATH", QFile::encodeName(pluginDir));
    }
    // PATH gets the executable's folder appended even when no plug-in folder exists. An unset PATH
    // becomes ":" followed by the folder.
    QByteArray path = qgetenv("PATH");
    path += ':';
    path += QFile::encodeName(dir);
    qputenv("PATH", path);
}

QString executableDir() {
    // What QCoreApplication reads on Linux too: the kernel's link to the running file, resolved.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
}

void initGaAndSystemInfo(QString version, QString resolution, const std::atomic<bool>& stop) {
    AutoLogger trace(QStringLiteral("initGaAndSystemInfo"));
    GlobalSettingManager* settings = GlobalSettingManager::singleton();

    // A fresh client id is made on each run. The stored user id has its braces stripped, so
    // "{abc}" becomes "abc".
    const QString clientId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString userId = settings->getUserId();
    userId.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    const QString appName = QCoreApplication::applicationName();
    const QString cpu = PlatformInfoCollector::GetCpuName();
    const double memory = PlatformInfoCollector::GetMemorySize();
    const QString board = PlatformInfoCollector::GetMotherBoard();
    QString osName = QSysInfo::productType();
    // Capitalizes the first letter and appends the major version: productType "ubuntu" with
    // version "22.04" gives "Ubuntu22".
    if (!osName.isEmpty())
        osName[0] = osName[0].toUpper();
    const QString os = osName + QString::number(QVersionNumber::fromString(QSysInfo::productVersion()).majorVersion());
    const QString language = settings->getAppLanguage();

    Ga4UserInfo userInfo;
    userInfo.client_id = clientId;
    userInfo.user_id = userId;
    userInfo.Application_Name = appName;
    userInfo.Application_Version = version;
    userInfo.Cpu_Vender = cpu;
    userInfo.OS_System_Info = os;
    userInfo.Mother_Board_Vendor = board;
    userInfo.Screen_Resolution = resolution;
    userInfo.Current_Language = language;
    userInfo.Memory_Capacity = QString::number(memory);
    // The measurement id and secret come from the values stored in Ga4Library.
    Ga4Library::init(Ga4Library::storedMeasurementId(), Ga4Library::storedApiSecret(), userInfo);

    LOG(INFO) << "Cpu_Vender = " << cpu;
    LOG(INFO) << "OS_System_Info = " << os << " " << QSysInfo::productVersion() << " (" << QSysInfo::kernelType()
              << " " << QSysInfo::kernelVersion() << ")";
    LOG(INFO) << "Memory_Capacity = " << memory;
    LOG(INFO) << "Current_Language = " << language;
    LOG(INFO) << "Screen_Resolution = " << resolution;
    LOG(INFO) << "Application_Version = " << version;
    LOG(INFO) << "Mother_Board_Vendor = " << board;

    // Analytics events wait a second after this, as they always have; quitting does not.
    for (int waited = 0; waited < 1000 && !stop.load(); waited += 50)
        QThread::msleep(50);
    // Set only when the full wait ran without a stop request.
    if (!stop.load())
        analyticsReady().store(true);
}

} // namespace startup
