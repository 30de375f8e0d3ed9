#pragma once
// One run of the update tool: check the vendor service for a newer Lumio, download its package,
// check the package's signed manifest as the firmware path does, and install it for this user, reporting
// each step through the result segment.
//
// "Installing" here means: the verified package is unpacked into the user's own data folder,
// <data>/Velmira/Lumio/Versions/<version>, from where it can be started. The running program and
// its installation are never touched, and nothing unverified ends up there: a package whose
// manifest does not verify (or is not this offer's, or is no newer) is removed, and the installed
// folder is verified once more in place.

#include "SegmentWriter.h"
#include "Util/AuthenticodeVerifier.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>

class UpdateTool : public QObject {
    Q_OBJECT
public:
    // Exit codes.
    enum { ExitOk = 0, ExitFailed = 1, ExitUsage = 2, ExitSegment = 3, ExitNoAnswer = 4, ExitCancelled = 5 };

    // Runs the whole update for the command line (without the program name); returns the exit code.
    int run(const QStringList& arguments);

    // SIGTERM and SIGINT ask a run to stop; it reports the cancel.
    static void installCancelHandlers();
    static void requestCancel();

    // The folder versions are installed in, and the one of `version` directly in it (empty when
    // `version` is not a version number).
    static QString versionsFolder();
    static QString installFolder(const QString& version);

private:
    struct Offer {
        bool bAnswered = false;
        QString version;
        QString url;
    };
    bool parseArguments(const QStringList& arguments, QString* error);
    // What the package of `version` must be: Lumio's application package of that version, newer
    // than the one running.
    AuthenticodeVerifier::PackageExpectation expectation(const QString& version) const;
    Offer queryNewest();
    // Downloads and verifies the package into `staging`; the ResultCode on failure, -1 on success,
    // -2 when cancelled. `verified` is the verified folder (or file).
    int download(const Offer& offer, const QString& staging, QString* verified);
    int install(const QString& verified, const QString& version, QString* folder);
    bool cancelled() const;
    // Reports a message and waits, so the reader sees every message of the run in order.
    void report(const QString& text);
    int finish(int exitCode);

    SegmentWriter m_writer;
    QString m_strVersion;
    QString m_strCurrent; // the newer of m_strVersion and a verified installed version
    QString m_strLanguage;
};
