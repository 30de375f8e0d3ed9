#pragma once
// Builds the diagnostic report on its own thread: one zip in the user's save folder holding the
// day's log folder, the user's description (Description.txt), the system description (dxdiag.txt),
// the USB device tree (UsbTree.xml, UsbTree.txt) and the exported settings (setting.ini). Secrets
// (the analytics API secret, the catalogue key, URLs carrying them) are removed from every file on
// the way in. The zip appears under its name only once it is complete.

#include "Util/SystemReportWriter.h"

#include <QDateTime>
#include <QString>
#include <QThread>

#include <atomic>
#include <mutex>

class DebugReportGenerator : public QThread {
    Q_OBJECT
public:
    enum class Result {
        Success,
        FolderMissing, // the save folder does not exist
        NotWritable,   // nothing can be created in the save folder
        DiskFull,      // writing stopped part-way (no space, a size limit, an I/O error)
        NotPrivate,    // the report folder is a link, another user's, or others may write to it
        Cancelled,     // requestCancel() came first; nothing was left behind
    };
    Q_ENUM(Result)

    explicit DebugReportGenerator(QObject* parent = nullptr);
    // Waits for a report still being built: the thread never outlives its object.
    ~DebugReportGenerator() override;

    void setPath(const QString& sourceFolder, const QString& zipPath);
    void setIssueContent(const QString& text);
    // Where the system description and the USB tree are read from (tests use fixture trees).
    void setSystemRoots(const SystemReportWriter::Roots& roots);
    // Stops a report being built at its next chunk (quitting does not wait for a whole report); it
    // then ends as Cancelled, its temporary files removed. Any thread.
    void requestCancel() { m_bCancel.store(true); }

    // Valid once generateReportFinish has been emitted.
    Result result() const { return m_result.load(); }
    // The report written; when the name asked for was taken, a numbered one beside it.
    QString writtenZipPath() const;

    // The folder reports go to for the FilePath setting: <filePath>/Velmira Lumio, or filePath
    // itself when it already names that folder.
    static QString reportFolder(const QString& filePath);
    // "yyyyMMdd_hhmmss.zip" for that moment.
    static QString reportFileName(const QDateTime& when);
    // Says whether reports may go to `folder`, first making it (user-only) when missing and `create`
    // is set: only a real folder (never a link) of this user that no one else can write to is used,
    // since a folder someone else made in a shared save folder would let them read every report. A
    // folder of the user's that others could write to is made user-only. Success, FolderMissing,
    // NotWritable or NotPrivate; `why` gets a line for the log.
    static Result prepareReportFolder(const QString& folder, bool create, QString* why = nullptr);
    // Removes what an earlier report left in `folder` when it was ended part-way (its hidden
    // scratch folders and unfinished archives, recognised by their names); links among them are
    // removed, never followed. The number of entries removed.
    static int removeLeftovers(const QString& folder);

signals:
    void generateReportFinish(bool bSuccess);
    // 0..100, as the work goes on.
    void progressChanged(int nProgress);

protected:
    void run() override;

private:
    Result build();

    QString m_strSourceFolder;
    QString m_strZipPath;
    QString m_strIssue;
    SystemReportWriter::Roots m_roots;
    std::atomic<Result> m_result{Result::Success};
    std::atomic<bool> m_bCancel{false};
    mutable std::mutex m_pathMutex; // guards m_strWrittenZipPath, written by run(), read by the page
    QString m_strWrittenZipPath;
    int m_lastProgress = -1;
};
