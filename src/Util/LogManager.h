#pragma once
// Sets up the application's file log: one folder per day under the user's state folder
// ($XDG_STATE_HOME, default ~/.local/state), a new file every minute while tracing is on and
// whenever a file passes the size cap (the run's first file and its eleven newest are kept), and
// pruning of day folders older than the day before yesterday.

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class RunFileSink;

class LogManager : public QObject {
    Q_OBJECT
public:
    explicit LogManager(QObject* parent = nullptr);
    ~LogManager() override;

    // Makes the writer's queue and thread ahead of the log manager (any thread; the manager takes
    // them over). Its slots are built up front, page by page, which is worth doing off the GUI
    // thread at start.
    static void prepareWriter();

    // The day folder of this run ("" before a log manager exists or when no safe folder could be
    // made for it).
    static QString currentLogFolder();
    // The file the log currently writes to ("" when no file could be opened).
    static QString currentLogFile();
    // userStateHome() + "/Velmira/Lumio/DebugInfo/Log/"
    static QString logRoot();

    // A file that passes this size is closed and the run continues in its next file (10 MB unless
    // changed; the change applies to the next line written).
    static qint64 maxFileSize();
    static void setMaxFileSize(qint64 bytes);

    // Removes the day folders of `root` (named yyyyMMdd, real folders of the user) other than those
    // of startDate and the two days before it; inside them only our own log files are removed, and
    // a folder that still holds anything else stays. Nothing is followed through a symbolic link.
    static void pruneLogRoot(const QString& root, const QDate& startDate);
    // Deletes this run's files (named base + "_" + number + ...) except the first one and the eleven
    // newest up to `counter`. Files of other runs are never touched.
    static void pruneRunFiles(const QString& dayFolder, const QString& base, int counter);

    // Prunes the log root for this run's start day. Only the instance that goes on running calls it:
    // a second launch must not remove the folders of the instance it hands over to.
    void pruneOldLogFolders();

    int fileCounter() const;
    QString filePrefixBase() const { return QStringLiteral("LumioLog_") + m_strMillisecond; }

public slots:
    void onUpdateLogFile();

private:
    QTimer m_timer;
    QDateTime m_startTime;
    QString m_strMillisecond;
    int m_nRootFd = -1;                 // the log root, opened without following links
    std::shared_ptr<RunFileSink> m_pSink; // writes nothing when no safe day folder could be made
};

// Traces a function: an entry line when created and a leave line when destroyed, while tracing is
// switched on for the process.
class AutoLogger {
public:
    AutoLogger(QString name, bool flag = false);
    virtual ~AutoLogger();
    AutoLogger(const AutoLogger&) = delete;
    AutoLogger& operator=(const AutoLogger&) = delete;

    // One entry (entry true) or leave line for an arbitrary text: brackets long blocking calls so
    // that a call that never returns shows as an entry without its leave line.
    static void writeLog(bool entry, const QString& text);
    static void setEnabled(bool enabled);
    static bool isEnabled();

private:
    QString m_strName;
    bool m_bFlag;
};
