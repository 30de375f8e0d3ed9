#include "Util/ShareMemoryComunication.h"

#include "Util/ChildOutput.h"
#include "Manager/GlobalSettingManager.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "Util/UpdateToolProtocol.h"
#include "platform/PrivateDir.h"

#include <QAtomicPointer>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMutexLocker>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cstring>

#include <signal.h>
#include <sys/stat.h>

namespace {

QAtomicPointer<ShareMemoryComunication> g_pBridge;
QMutex g_bridgeMutex;

const char* const kLogPrefix = "ShareMemoryComunication::timeToRead ";
// The longest the poll waits for the segment's lock (the tool holds it for a copy).
constexpr int kLockWaitMs = 50;

// The field list in Qt's debug notation, e.g. ("1", "1", "0").
QString fieldList(const QStringList& fields) {
    QString text;
    QDebug(&text).noquote() << fields;
    return UpdateToolProtocol::forLog(text);
}

// A plain file or folder name: nothing that walks elsewhere.
bool isPlainName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

bool isRealDirectory(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Copies the folder `from` into the new folder `to`, files and sub-folders only: links are not
// followed, so nothing outside `from` is copied.
bool copyFolder(const QString& from, const QString& to) {
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString target = to + QLatin1Char('/') + info.fileName();
        if (info.isSymLink())
            continue;
        if (info.isDir()) {
            if (!copyFolder(path, target))
                return false;
        } else if (info.isFile()) {
            if (!QFile::copy(path, target))
                return false;
        }
    }
    return true;
}

} // namespace

ShareMemoryComunication* ShareMemoryComunication::singleton() {
    if (ShareMemoryComunication* bridge = g_pBridge.loadAcquire())
        return bridge;
    QMutexLocker lock(&g_bridgeMutex);
    if (!g_pBridge.loadAcquire()) {
        auto* bridge = new ShareMemoryComunication(defaultIniPath());
        // The poll needs an event loop: the GUI thread's, whichever thread asked first.
        if (QCoreApplication* app = QCoreApplication::instance(); app && bridge->thread() != app->thread())
            bridge->moveToThread(app->thread());
        g_pBridge.storeRelease(bridge);
    }
    return g_pBridge.loadAcquire();
}

QString ShareMemoryComunication::defaultIniPath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/UpdateIni");
}

ShareMemoryComunication::ShareMemoryComunication(const QString& iniPath, QObject* parent) : QObject(parent) {
    const char* const where = "ShareMemoryComunication::ShareMemoryComunication";
    // 1. The bridge settings; whatever is missing takes its default.
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Windows"));
    m_strResultKey = ini.value(QStringLiteral("Key_ToApCheckResult"), QString::fromLatin1(UpdateToolProtocol::kDefaultResultKey)).toString();
    m_strCommandKey = ini.value(QStringLiteral("Key_FromApCommand"), QStringLiteral("FotrelApCommand")).toString();
    m_strToolName = ini.value(QStringLiteral("Setting_ToolName"), QStringLiteral("VelmiraUpdateSoftwareProgram.exe")).toString();
    QString path = ini.value(QStringLiteral("Setting_Path"), QStringLiteral("VelmiraUpdateTool")).toString();
    m_strToolSupportVersion = ini.value(QStringLiteral("Setting_ToolSupportVersion"), QStringLiteral("1.0.0.0")).toString();
    m_bIsCustomPath = ini.value(QStringLiteral("Setting_IsCustomPath"), false).toBool();
    ini.endGroup();

    // The tool is started by name from its folder: a name with a path in it would start something
    // else, and the default folder's parts must stay inside the data folder.
    if (!isPlainName(m_strToolName)) {
        LOG(WARNING) << where << " unusable Setting_ToolName, the default applies";
        m_strToolName = QStringLiteral("VelmiraUpdateSoftwareProgram.exe");
    }
    if (m_strResultKey.isEmpty())
        m_strResultKey = QString::fromLatin1(UpdateToolProtocol::kDefaultResultKey);
    if (m_bIsCustomPath) {
        m_strToolFolder = QDir::isAbsolutePath(path) ? path : QCoreApplication::applicationDirPath() + QLatin1Char('/') + path;
    } else {
        if (!isPlainName(path) || !isPlainName(m_strToolSupportVersion)) {
            LOG(WARNING) << where << " unusable Setting_Path or Setting_ToolSupportVersion, the defaults apply";
            path = QStringLiteral("VelmiraUpdateTool");
            m_strToolSupportVersion = QStringLiteral("1.0.0.0");
        }
        m_strToolFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("//") + path +
                          QStringLiteral("//") + m_strToolSupportVersion;
        m_toolFolderParts = QStringList{path, m_strToolSupportVersion};
    }
    LOG(INFO) << where << " toolName = " << m_strToolName;
    LOG(INFO) << where << " bIsCustomPath = " << m_bIsCustomPath;
    LOG(INFO) << where << " toolSupportVersion = " << m_strToolSupportVersion;
    LOG(INFO) << where << " updateToolPath = " << m_strToolFolder;

    // 2. The tool folder.
    makeToolFolder();

    // 3. The segments' keys (per user, as the tool derives them too).
    m_resultMemory.setKey(segmentKey());
    m_commandMemory.setKey(UpdateToolProtocol::userKey(m_strCommandKey));

    // 4. What the tool is told, and the poll.
    m_strApVersion = QCoreApplication::applicationVersion();
    m_strApVersion.remove(QLatin1Char('v'), Qt::CaseInsensitive);
    updateLanguage();
    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(kPollIntervalMs);
    connect(m_pTimer, &QTimer::timeout, this, &ShareMemoryComunication::timeToRead);
    // Started here; moving the bridge to another thread restarts the timer there.
    m_pTimer->start();
}

ShareMemoryComunication::~ShareMemoryComunication() = default;

void ShareMemoryComunication::makeToolFolder() {
    // Ours below the application's data folder: user-only like every folder above it, never through
    // a link. A custom folder from the tool's settings is the user's choice and is only created.
    if (m_toolFolderParts.isEmpty()) {
        if (!QFileInfo::exists(m_strToolFolder))
            QDir().mkpath(m_strToolFolder);
        return;
    }
    QString error;
    if (platform::privateAppDataPath(m_toolFolderParts, &error).isEmpty())
        LOG(WARNING) << "update tool folder not made: " << error;
}

QString ShareMemoryComunication::segmentKey() const { return UpdateToolProtocol::userKey(m_strResultKey); }

void ShareMemoryComunication::updateLanguage() {
    QString language = GlobalSettingManager::singleton()->getAppLanguage();
    language.replace(QLatin1Char('_'), QLatin1Char('-'));
    QMutexLocker lock(&m_mutex);
    m_strLanguage = language;
}

QString ShareMemoryComunication::language() const {
    QMutexLocker lock(&m_mutex);
    return m_strLanguage;
}

QStringList ShareMemoryComunication::toolArguments() const {
    return {m_strServerProductId, m_strServerCategory, m_strApVersion, language(),
            m_strProductName,     m_strSettingName,    QCoreApplication::applicationName()};
}

bool ShareMemoryComunication::isToolRunning() const {
    QMutexLocker lock(&m_mutex);
    return m_bToolRunning;
}

ShareMemoryComunication::Phase ShareMemoryComunication::phase() const {
    QMutexLocker lock(&m_mutex);
    return m_ePhase;
}

bool ShareMemoryComunication::handOverResources() {
    // Resources that came with the program move into the tool's folder once. They are looked for
    // in the program's own folder, not the current one: on this system the current folder is
    // usually the user's home, and a "Lumio" folder there belongs to the user.
    const QString source = QCoreApplication::applicationDirPath() + QStringLiteral("/Lumio");
    const QString destination = m_strToolFolder + QStringLiteral("/Resource/Lumio");
    if (!isRealDirectory(source) || QFileInfo::exists(destination))
        return true;
    LOG(INFO) << "resource hand-over " << source << " -> " << destination;
    if (!copyFolder(source, destination)) {
        LOG(ERR) << "resource copy failed";
        return false;
    }
    if (!QDir(source).removeRecursively()) {
        LOG(ERR) << "resource removal failed";
        return false;
    }
    return true;
}

bool ShareMemoryComunication::startUpdateToolAndWait() {
    AutoLogger trace(QStringLiteral("ShareMemoryComunication::startUpdateToolAndWait"), true);
    updateLanguage();
    makeToolFolder();
    {
        // One tool at a time: a second request while one runs (a card and a pop-up, or the
        // automatic start) would start a second installer over the first.
        QMutexLocker lock(&m_mutex);
        if (m_bToolRunning) {
            LOG(INFO) << "the update tool already runs";
            return false;
        }
        m_bToolRunning = true;
    }
    auto notStarted = [this] {
        QMutexLocker lock(&m_mutex);
        m_bToolRunning = false;
        m_nToolPid = 0;
    };

    if (!handOverResources()) {
        notStarted();
        emit toolNotStarted();
        return false;
    }
    const QFileInfo executable(toolExecutable());
    LOG(INFO) << " absoluteFilePath()" << executable.absoluteFilePath();
    if (!executable.exists()) {
        LOG(INFO) << " file is not exists()";
        notStarted();
        emit toolNotStarted();
        return false;
    }
    LOG(INFO) << " file is exists()";

    QProcess process;
    process.setProgram(executable.absoluteFilePath());
    process.setArguments(toolArguments());
    process.setWorkingDirectory(executable.absolutePath());
    // The command line is fixed; the segment key of UpdateIni travels in the environment.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(UpdateToolProtocol::kKeyEnvironmentVariable), m_strResultKey);
    process.setProcessEnvironment(environment);
    // Its output goes to the log instead of piling up unread.
    ChildOutput::logTo(process, "update tool");
    connect(&process, &QProcess::finished, this, [this](int nExitCode, QProcess::ExitStatus) { processFinished(nExitCode); });
    {
        QMutexLocker lock(&m_mutex);
        m_ePhase = PhaseStarted;
        m_nLastProgress = -1;
    }
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(10000)) {
        LOG(ERR) << "the update tool did not start: " << process.errorString();
        {
            QMutexLocker lock(&m_mutex);
            m_ePhase = PhaseIdle;
        }
        notStarted();
        emit toolNotStarted();
        return false;
    }
    {
        QMutexLocker lock(&m_mutex);
        m_nToolPid = process.processId();
    }
    emit toolStarted();
    process.waitForFinished(-1);
    {
        QMutexLocker lock(&m_mutex);
        m_nToolPid = 0;
        m_bToolRunning = false;
    }
    LOG(INFO) << "keep Going.";
    return true;
}

void ShareMemoryComunication::cancelUpdateTool() {
    QMutexLocker lock(&m_mutex);
    if (m_bToolRunning && m_nToolPid > 0) {
        LOG(INFO) << "asking the update tool to stop, pid = " << m_nToolPid;
        ::kill(pid_t(m_nToolPid), SIGTERM);
    }
}

void ShareMemoryComunication::processFinished(int nErrorCode) {
    LOG(INFO) << " nErrorCode = " << nErrorCode;
    // A last message may still wait in the segment.
    timeToRead();
    bool bReported = false;
    {
        QMutexLocker lock(&m_mutex);
        bReported = m_ePhase == PhaseFinished;
        if (m_ePhase != PhaseIdle)
            m_ePhase = PhaseFinished;
    }
    if (!bReported)
        LOG(WARNING) << "the update tool ended without reporting how its run ended";
    emit toolEnded(bReported);
}

void ShareMemoryComunication::logRefusal(const QString& reason) {
    if (reason == m_strLastRefusal)
        return;
    m_strLastRefusal = reason;
    LOG(WARNING) << kLogPrefix << "segment not read: " << reason;
}

bool ShareMemoryComunication::readSegment(QString* text) {
    using namespace UpdateToolProtocol;
    const QString key = segmentKey();
    bool bExists = false;
    qsizetype size = 0;
    QString problem;
    if (!checkOwnership(key, &bExists, &size, &problem)) {
        logRefusal(problem);
        return false;
    }
    if (!bExists) {
        // The tool has not created it (or has gone): nothing to say.
        m_strLastRefusal.clear();
        return false;
    }
    if (size > kMaxSegmentSize) {
        logRefusal(QStringLiteral("the segment is oversized (%1 bytes)").arg(size));
        return false;
    }
    // Read with a bounded wait for its lock: this runs on the GUI thread, and a process of this user
    // that holds the lock for ever must not freeze the window (nor keep a quit from ending it).
    QByteArray bytes;
    switch (readAndClearSegment(key, kLockWaitMs, &bytes, &problem)) {
    case SegmentRead::Read:
        break;
    case SegmentRead::Absent:
        return false;
    case SegmentRead::Busy:
        logRefusal(QStringLiteral("its lock is held; read at the next poll"));
        return false;
    case SegmentRead::Failed:
        logRefusal(problem);
        return false;
    }
    m_strLastRefusal.clear();
    const DecodeStatus status = decodeSegment(bytes.constData(), bytes.size(), text);

    switch (status) {
    case DecodeOk:
        return true;
    case DecodeMalformed:
        LOG(WARNING) << kLogPrefix << "malformed segment ignored";
        break;
    case DecodeOversized:
        LOG(WARNING) << kLogPrefix << "oversized message ignored";
        break;
    case DecodeEmpty:
        break;
    }
    text->clear();
    return false;
}

void ShareMemoryComunication::timeToRead() {
    if (m_bIsProcessing) {
        LOG(INFO) << kLogPrefix << "[bIsProcessing]" << m_bIsProcessing;
        return;
    }
    m_bIsProcessing = true;
    QString text;
    if (readSegment(&text) && !text.isEmpty())
        handleMessage(text);
    m_bIsProcessing = false;
}

void ShareMemoryComunication::handleMessage(const QString& text) {
    using namespace UpdateToolProtocol;
    const Message message = parseMessage(text);
    if (message.kind == KindCancel)
        LOG(INFO) << kLogPrefix << "[CancelUpdate]" << fieldList(message.fields);
    else if (message.kind == KindCheckResult)
        LOG(INFO) << kLogPrefix << "[IsNewVersion]" << fieldList(message.fields);
    if (!message.valid) {
        LOG(WARNING) << kLogPrefix << "message ignored (" << message.problem << "): " << forLog(text);
        return;
    }

    // Each message must fit where the run stands: a check result opens the run, progress and the
    // outcome follow a check that went on to install, and nothing follows the end.
    enum { None, Check, Cancel, Progress, Installed, Failed } action = None;
    {
        QMutexLocker lock(&m_mutex);
        switch (message.kind) {
        case KindCheckResult:
            if (m_ePhase == PhaseStarted) {
                m_ePhase = (message.a != 0 && message.b == CheckContinue) ? PhaseInstalling : PhaseFinished;
                action = Check;
            }
            break;
        case KindCancel:
            if (m_ePhase == PhaseStarted || m_ePhase == PhaseInstalling) {
                m_ePhase = PhaseFinished;
                action = Cancel;
            }
            break;
        case KindProgress:
            if (m_ePhase == PhaseInstalling && message.percent >= m_nLastProgress) {
                m_nLastProgress = message.percent;
                action = Progress;
            }
            break;
        case KindResult:
            if (m_ePhase == PhaseInstalling) {
                m_ePhase = PhaseFinished;
                action = message.resultCode == ResultInstalled ? Installed : Failed;
            }
            break;
        default:
            break;
        }
    }
    switch (action) {
    case None:
        LOG(WARNING) << kLogPrefix << "out-of-order message ignored: " << forLog(text) << ", phase = " << int(phase());
        break;
    case Check:
        emit checkResult(message.a, message.b);
        break;
    case Cancel:
        emit updateCancelled();
        break;
    case Progress:
        emit updateProgress(message.percent, message.remainSeconds);
        break;
    case Installed:
        LOG(INFO) << kLogPrefix << "installed " << message.version << " in " << forLog(message.folder);
        emit updateInstalled(message.version, message.folder);
        break;
    case Failed:
        LOG(INFO) << kLogPrefix << "update failed, code = " << message.resultCode;
        emit updateFailed(message.resultCode);
        break;
    }
}
