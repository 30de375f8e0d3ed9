#include "Util/FirmwareInstaller.h"

#include "Util/ChildOutput.h"
#include "Util/Log.h"
#include "Util/LogManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <mutex>

#include <unistd.h>

namespace FirmwareInstaller {
namespace {

// LUMIO_INSTALLER_ELEVATION=none runs installers with the user's own rights (the vendor-sim's demo
// installers need none, and a desktop without an authentication agent cannot answer pkexec).
// It can only lower the rights an installer gets, never raise them.
Elevation initialElevation() {
    return qEnvironmentVariable("LUMIO_INSTALLER_ELEVATION") == QLatin1String("none") ? Elevation::Never
                                                                                      : Elevation::Auto;
}

std::mutex g_mutex; // guards the two settings below
Elevation g_elevation = initialElevation();
QString g_program = QStringLiteral("pkexec");

// pkexec's own statuses: 126 the user dismissed the prompt or was not authorised, 127 no one could
// be asked (no authentication agent) or authentication failed.
constexpr int kPkexecNotAuthorised = 126;
constexpr int kPkexecFailed = 127;

QString firstByName(const QDir& dir, const QString& pattern) {
    const QFileInfoList files = dir.entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& file : files)
        if (!file.isSymLink())
            return file.absoluteFilePath();
    return {};
}

} // namespace

QString findInstaller(const QString& folder) {
    QStringList queue{folder};
    while (!queue.isEmpty()) {
        const QDir dir(queue.takeFirst());
        QString found = firstByName(dir, QStringLiteral("*.run"));
        if (found.isEmpty())
            found = firstByName(dir, QStringLiteral("*.exe"));
        if (!found.isEmpty())
            return found;
        const QFileInfoList subdirs = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        for (const QFileInfo& sub : subdirs)
            if (!sub.isSymLink())
                queue.append(sub.absoluteFilePath());
    }
    return {};
}

void setElevation(Elevation mode, const QString& program) {
    std::lock_guard lock(g_mutex);
    g_elevation = mode;
    g_program = program;
}

QString resultName(Result result) {
    switch (result) {
    case Result::Succeeded: return QStringLiteral("Succeeded");
    case Result::Failed: return QStringLiteral("Failed");
    case Result::ElevationDeclined: return QStringLiteral("ElevationDeclined");
    case Result::NotStarted: return QStringLiteral("NotStarted");
    }
    return QStringLiteral("Unknown");
}

Result run(const QString& installer, int* exitCode) {
    AutoLogger trace(QStringLiteral("FirmwareInstaller::run"));
    Elevation mode;
    QString program;
    {
        std::lock_guard lock(g_mutex);
        mode = g_elevation;
        program = g_program;
    }
    const QFileInfo info(installer);
    if (!info.isFile() || info.isSymLink()) {
        LOG(ERR) << "installer missing or not a regular file: " << installer;
        return Result::NotStarted;
    }
    QFile file(installer);
    if (!file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ReadOwner)) {
        LOG(ERR) << "cannot make the installer executable: " << installer;
        return Result::NotStarted;
    }

    const bool elevate = mode == Elevation::Always || (mode == Elevation::Auto && ::geteuid() != 0);
    QProcess process;
    process.setWorkingDirectory(info.absolutePath());
    ChildOutput::logTo(process, "installer");
    if (elevate) {
        const QString found = QStandardPaths::findExecutable(program);
        const QString elevator = found.isEmpty() && QFileInfo(program).isExecutable() ? program : found;
        if (elevator.isEmpty()) {
            LOG(ERR) << "no elevation program \"" << program << "\": the installer cannot get the rights it needs";
            return Result::ElevationDeclined;
        }
        process.setProgram(elevator);
        process.setArguments({info.absoluteFilePath()});
    } else {
        process.setProgram(info.absoluteFilePath());
    }
    LOG(INFO) << "installer = " << info.absoluteFilePath() << ", elevated = " << elevate;
    AutoLogger::writeLog(true, QStringLiteral("installer"));
    process.start();
    if (!process.waitForStarted(30000)) {
        AutoLogger::writeLog(false, QStringLiteral("installer"));
        LOG(ERR) << "installer did not start: " << process.errorString();
        return Result::NotStarted;
    }
    process.waitForFinished(-1);
    AutoLogger::writeLog(false, QStringLiteral("installer"));
    const int code = process.exitCode();
    if (exitCode)
        *exitCode = code;
    LOG(INFO) << "installer exit status = " << process.exitStatus() << ", code = " << code;
    if (process.exitStatus() != QProcess::NormalExit)
        return Result::Failed;
    if (elevate && (code == kPkexecNotAuthorised || code == kPkexecFailed))
        return Result::ElevationDeclined;
    return code == 0 ? Result::Succeeded : Result::Failed;
}

} // namespace FirmwareInstaller
