#pragma once
// Sets up the application's file log: one folder per day under the user's temporary folder, a new
// file every minute while tracing is on (the run's first file and its eleven newest are kept), and
// pruning of day folders older than the day before yesterday.

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

class LogManager : public QObject {
    Q_OBJECT
public:
    explicit LogManager(QObject* parent = nullptr);
    ~LogManager() override;

    // The day folder of this run ("" before a log manager exists).
    static QString currentLogFolder();
    // The file the log currently writes to ("" when no file could be opened).
    static QString currentLogFile();
    // QDir::tempPath() + "/Velmira/Lumio/DebugInfo/Log/"
    static QString logRoot();

    // Removes every folder of `root` except those of startDate and the two days before it. Plain
    // files directly in the root stay.
    static void pruneLogRoot(const QString& root, const QDate& startDate);
    // Deletes this run's files (named base + "_" + number + ...) except the first one and the eleven
    // newest up to `counter`. Files of other runs are never touched.
    static void pruneRunFiles(const QString& dayFolder, const QString& base, int counter);

    int fileCounter() const { return m_nCounter; }
    QString filePrefixBase() const { return QStringLiteral("LumioLog_") + m_strMillisecond; }

public slots:
    void onUpdateLogFile();

private:
    bool openLogFile();

    QTimer m_timer;
    int m_nCounter = 0;
    QDateTime m_startTime;
    QString m_strMillisecond;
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
