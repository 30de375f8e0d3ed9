/*
 * Installs a firmware package by running a separate helper program, optionally through an
 * elevation program (pkexec by default), and maps the child's outcome to a Result. The elevation
 * mode, elevation program and helper override are process-wide and guarded by g_mutex. run()
 * copies the mode and program once at its start, so a concurrent setElevation cannot change a run
 * midway. run() checks the package folder, picks the helper, builds its arguments, blocks until
 * the child exits, then reads the reserved exit codes of pkexec and the helper before treating 0
 * as success.
 */
#include "Util/FirmwareInstaller.h"

#include "Util/ChildOutput.h"
#include "Util/Log.h"
#include "Util/LogManager.h"

#include <QCoreApplication>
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
    // Only the exact value "none" gives Never; any other value, or none set, gives Auto.
    return qEnvironmentVariable("LUMIO_INSTALLER_ELEVATION") == QLatin1String("none") ? Elevation::Never
                                                                                      : Elevation::Auto;
}

std::mutex g_mutex; // guards the three settings below
Elevation g_elevation = initialElevation();
QString g_program = QStringLiteral("pkexec");
QString g_helper;

// The helper's own statuses (tools/firmware-install/main.cpp): refusals, nothing ran.
constexpr int kHelperUsage = 64;
// These statuses from the helper map to Refused in run().
constexpr int kHelperPackage = 65;
constexpr int kHelperKey = 66;
constexpr int kHelperWrongUser = 77;
const QString kHelperName = QStringLiteral("lumio-firmware-install");

// pkexec's own statuses: 126 the user dismissed the prompt or was not authorised, 127 no one could
// be asked (no authentication agent) or authentication failed.
constexpr int kPkexecNotAuthorised = 126;
// These two are read as pkexec's only when the run was elevated.
constexpr int kPkexecFailed = 127;

QString firstByName(const QDir& dir, const QString& pattern) {
    // The list is sorted by name, so the alphabetically first match that is not a link wins;
    // hidden and system files count.
    const QFileInfoList files = dir.entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& file : files)
        if (!file.isSymLink())
            return file.absoluteFilePath();
    return {};
}

// The camera's name as the helper takes it (letters, digits and " ._()+-", at most 64, starting with a
// letter or digit): anything else becomes "_". It is only shown.
QString plainCameraName(const QString& name) {
    // Each character outside the allowed ASCII set becomes "_". For example, "Écran" becomes
    // "_cran", whose first character is not alphanumeric, so it turns into "camera _cran". The
    // second left(64) trims a name that was already 64 long before the prefix was added.
    QString out;
    for (const QChar c : name.left(64)) {
        const bool plain = (c.unicode() < 128 && c.isLetterOrNumber()) || QStringLiteral(" ._()+-").contains(c);
        out += plain ? c : QLatin1Char('_');
    }
    if (out.isEmpty() || !(out.at(0).unicode() < 128 && out.at(0).isLetterOrNumber()))
        out = (QStringLiteral("camera ") + out).left(64);
    return out;
}

} // namespace

QString findInstaller(const QString& folder) {
    // Breadth-first search: a shallower folder wins over a deeper one, and within one folder a
    // .run file beats a .exe. Links to folders are never entered.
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

QString installedHelper() {
    const QString appDir = QCoreApplication::applicationDirPath();
    // The installed layout puts the helper two levels above the executable's folder, under
    // libexec, with links resolved. Otherwise the path beside the executable is returned even if
    // absent, and run() then ends as NotStarted.
    const QFileInfo installed(appDir + QStringLiteral("/../../libexec/") + kHelperName);
    if (installed.isFile())
        return installed.canonicalFilePath();
    return QFileInfo(appDir + QLatin1Char('/') + kHelperName).absoluteFilePath();
}

// Order of preference: a setHelper override, then (Never only) the environment variable, then a
// "-test" build beside the executable, then the installed helper.
QString unelevatedHelper(Elevation mode) {
    {
        std::lock_guard lock(g_mutex);
        if (!g_helper.isEmpty())
            return g_helper;
    }
    // Only an unelevated run may take the helper from the environment or a test build.
    if (mode == Elevation::Never) {
        const QString fromEnv = qEnvironmentVariable("LUMIO_FIRMWARE_HELPER");
        if (!fromEnv.isEmpty())
            return fromEnv;
        const QFileInfo testBuild(QCoreApplication::applicationDirPath() + QLatin1Char('/') + kHelperName +
                                  QStringLiteral("-test"));
        if (testBuild.isFile())
            return testBuild.absoluteFilePath();
    }
    return installedHelper();
}

// Used only by unelevated runs: an elevated run always takes installedHelper().
void setHelper(const QString& helper) {
    std::lock_guard lock(g_mutex);
    g_helper = helper;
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
    case Result::Refused: return QStringLiteral("Refused");
    }
    // Reached only for a value outside the enumerators.
    return QStringLiteral("Unknown");
}

Result run(const Request& request, int* exitCode) {
    AutoLogger trace(QStringLiteral("FirmwareInstaller::run"));
    Elevation mode;
    QString program;
    {
        std::lock_guard lock(g_mutex);
        mode = g_elevation;
        program = g_program;
    }
    const QFileInfo package(request.package);
    // A relative path, a link or a missing folder is refused before anything runs.
    if (!package.isDir() || package.isSymLink() || !package.isAbsolute()) {
        LOG(ERR) << "package folder missing or not a folder: " << request.package;
        return Result::NotStarted;
    }
    // Auto elevates unless the process already has effective uid 0; Never never elevates.
    const bool elevate = mode == Elevation::Always || (mode == Elevation::Auto && ::geteuid() != 0);
    const QString helper = elevate ? installedHelper() : unelevatedHelper(mode);
    const QStringList arguments = {QStringLiteral("--camera"), plainCameraName(request.camera), QStringLiteral("--version"),
                                   request.version, QStringLiteral("--product"), request.product,
                                   QStringLiteral("--package"), QDir::cleanPath(package.absoluteFilePath())};
    QProcess process;
    // The root folder, so the child's relative paths do not resolve against this process's current
    // folder.
    process.setWorkingDirectory(QDir::rootPath());
    ChildOutput::logTo(process, "installer");
    if (elevate) {
        // The program is first searched on PATH. If not found there, a path that itself names an
        // executable is used as given.
        const QString found = QStandardPaths::findExecutable(program);
        const QString elevator = found.isEmpty() && QFileInfo(program).isExecutable() ? program : found;
        if (elevator.isEmpty()) {
            LOG(ERR) << "no elevation program \"" << program << "\": the installer cannot get the rights it needs";
            return Result::ElevationDeclined;
        }
        process.setProgram(elevator);
        // The elevation program receives the helper as its first argument, followed by the
        // helper's own arguments.
        process.setArguments(QStringList{helper} + arguments);
    } else {
        process.setProgram(helper);
        process.setArguments(arguments);
    }
    LOG(INFO) << "firmware helper = " << helper << ", package = " << request.package << ", elevated = " << elevate;
    AutoLogger::writeLog(true, QStringLiteral("installer"));
    process.start();
    // Start waits up to 30 seconds; waitForFinished(-1) then waits without limit.
    if (!process.waitForStarted(30000)) {
        AutoLogger::writeLog(false, QStringLiteral("installer"));
        LOG(ERR) << "installer did not start: " << process.errorString();
        return Result::NotStarted;
    }
    process.waitForFinished(-1);
    AutoLogger::writeLog(false, QStringLiteral("installer"));
    const int code = process.exitCode();
    // The code is passed out before the exit status is checked, so a crashed child still reports
    // one.
    if (exitCode)
        *exitCode = code;
    LOG(INFO) << "installer exit status = " << process.exitStatus() << ", code = " << code;
    // A crash gives Failed whatever the code was.
    if (process.exitStatus() != QProcess::NormalExit)
        return Result::Failed;
    // Checked before the helper's refusal codes. An unelevated helper exiting 126 or 127 falls
    // through to Failed.
    if (elevate && (code == kPkexecNotAuthorised || code == kPkexecFailed))
        return Result::ElevationDeclined;
    if (code == kHelperUsage || code == kHelperPackage || code == kHelperKey || code == kHelperWrongUser)
        return Result::Refused;
    return code == 0 ? Result::Succeeded : Result::Failed;
}

} // namespace FirmwareInstaller
