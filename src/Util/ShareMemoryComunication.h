#pragma once
// Lumio's side of the bridge to the update tool. Lumio never replaces itself: to install a newer
// version it starts the update tool with a fixed command line and waits for it to exit; meanwhile
// the tool reports through a shared-memory segment that Lumio polls twice a second.
//
// Settings come from the INI file "UpdateIni" beside the executable (group "Windows"). The tool
// runs from its folder: <app data>//<Setting_Path>//<Setting_ToolSupportVersion>, or Setting_Path
// itself when Setting_IsCustomPath is true (a relative custom path is taken from the program's own
// folder).
//
// Lumio reads the segment but never trusts it: it attaches only to a segment of this user that
// nobody else can open (UpdateToolProtocol::checkOwnership), and a message that is malformed,
// oversized or does not fit where the tool's run stands is logged and ignored. The messages are
// listed in UpdateToolProtocol.h; what they announce is passed on by the signals below.
//
// The poll runs on the thread that owns the bridge (the GUI thread: singleton() moves the bridge
// there whichever thread asks first). startUpdateToolAndWait() blocks and runs on worker threads.

#include <QMutex>
#include <QObject>
#include <QSharedMemory>
#include <QString>
#include <QStringList>

class QTimer;

class ShareMemoryComunication : public QObject {
    Q_OBJECT
public:
    // Where a run of the tool stands, as far as its messages have told.
    enum Phase {
        PhaseIdle,       // no tool started by this bridge
        PhaseStarted,    // started, its version check not yet reported
        PhaseInstalling, // it found a newer version and is downloading and installing it
        PhaseFinished,   // it reported its outcome, a cancel, or ended
    };
    Q_ENUM(Phase)

    static constexpr int kPollIntervalMs = 500;

    // The process-wide bridge over the UpdateIni beside the executable; created on first call.
    static ShareMemoryComunication* singleton();
    static QString defaultIniPath();

    // A bridge over the settings file `iniPath` (the program uses singleton(); tests make their own).
    explicit ShareMemoryComunication(const QString& iniPath, QObject* parent = nullptr);
    ~ShareMemoryComunication() override;

    // Starts the tool and returns when it has exited. False when no tool was started: the tool is
    // missing, its resources could not be handed over, it could not be run, or one already runs.
    bool startUpdateToolAndWait();
    // Re-reads the interface language handed to the tool.
    void updateLanguage();
    // Asks a running tool to stop; it reports the cancel through the segment.
    void cancelUpdateTool();

    bool isToolRunning() const;
    Phase phase() const;

    QString toolFolder() const { return m_strToolFolder; }
    QString toolName() const { return m_strToolName; }
    QString toolExecutable() const { return m_strToolFolder + QStringLiteral("//") + m_strToolName; }
    QString toolSupportVersion() const { return m_strToolSupportVersion; }
    bool isCustomPath() const { return m_bIsCustomPath; }
    // The keys as UpdateIni gives them, and the per-user key the segment really has.
    QString resultKey() const { return m_strResultKey; }
    QString commandKey() const { return m_strCommandKey; }
    QString segmentKey() const;
    QString applicationVersion() const { return m_strApVersion; }
    QString language() const;
    // The tool's command line, in order.
    QStringList toolArguments() const;

signals:
    void toolStarted();
    // No tool was started (missing, resources not handed over, not runnable).
    void toolNotStarted();
    void checkResult(int a, int b);
    void updateProgress(int nProgress, qlonglong nRemainSeconds);
    void updateInstalled(QString version, QString folder);
    void updateFailed(int nCode);
    void updateCancelled();
    // The tool process ended; bReported tells whether it had reported how its run ended.
    void toolEnded(bool bReported);

private slots:
    void timeToRead();
    void processFinished(int nErrorCode);

private:
    void startPolling();
    bool handOverResources();
    // Reads and consumes one message; false when there was none to read.
    bool readSegment(QString* text);
    void handleMessage(const QString& text);
    void logRefusal(const QString& reason);
    void makeToolFolder();

    QSharedMemory m_commandMemory; // keyed, never written: reserved for commands to the tool
    QSharedMemory m_resultMemory;
    QTimer* m_pTimer = nullptr;
    QString m_strApVersion;
    QString m_strLanguage;
    const QString m_strServerCategory = QStringLiteral("160");
    const QString m_strServerProductId = QStringLiteral("41");
    const QString m_strProductName = QStringLiteral("Lumio");
    const QString m_strSettingName = QStringLiteral("Silvane");
    bool m_bIsProcessing = false;
    QString m_strToolFolder;
    QStringList m_toolFolderParts; // below the application's data folder; empty for a custom path
    QString m_strToolSupportVersion;
    QString m_strToolName;
    QString m_strResultKey;
    QString m_strCommandKey;
    bool m_bIsCustomPath = false;

    mutable QMutex m_mutex; // guards what the worker thread and the poll share, below
    Phase m_ePhase = PhaseIdle;
    bool m_bToolRunning = false;
    qint64 m_nToolPid = 0;
    int m_nLastProgress = -1;
    QString m_strLastRefusal; // the last refusal logged, so a lasting one is logged once
};
