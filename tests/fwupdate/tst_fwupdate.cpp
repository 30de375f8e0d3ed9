// The firmware update run end to end, against lumio-vendor-sim and the simulated rig: the offer,
// the download, the signature check, the installer (which has the rig flash the camera) and the
// confirmation that the camera came back with the new version. Every bad package (one whose signed
// manifest does not verify or is not the offered one) or bad transfer ends in failure with the
// installer never run and nothing left behind; cancel, the time cap and a
// declined elevation end the run promptly.

#include "RigFixture.h"
#include "VendorSimProcess.h"

#include "Manager/DeviceController.h"
#include "Manager/DeviceManager.h"
#include "Manager/FirmwareMessageFiler.h"
#include "Manager/GlobalSettingManager.h"
#include "Manager/MessageManager.h"
#include "Util/AuthenticodeVerifier.h"
#include "Util/FirmwareInstaller.h"
#include "Util/FirmwareUpdateChecker.h"
#include "Util/FwUpdater.h"

#include <kytsdk/kytsdk.h>

#include <QDirIterator>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace KYTSDK;

namespace {
const QString kHx = QStringLiteral("demo-hx402");
const QString kHxUpgradeId = QStringLiteral("52");
const QString kOldVersion = QStringLiteral("1.44.0");

DeviceManager* manager() { return DeviceManager::singleton(); }

QJsonObject package(const QString& variant, double seconds = 2) {
    return QJsonObject{{"package", QJsonObject{{"camera", kHx}, {"version", "1.45.0"}, {"variant", variant},
                                               {"seconds", seconds}}}};
}

// An offers file offering the HX402 1.45.0.0 as `file`, served as `spec`.
QJsonObject offerOf(const QString& file, const QJsonObject& spec, const QString& version = "1.45.0.0") {
    return QJsonObject{{"offers", QJsonArray{QJsonObject{{"p_id", kHxUpgradeId}, {"version", version}, {"file", file}}}},
                       {"files", QJsonObject{{file, spec}}}};
}

QStringList listing(const QString& dir) {
    QStringList out;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    return out;
}

int flashes() { return RigFixture::show(kHx).value("flashes").toInt(-1); }
QString rigFirmware() { return RigFixture::show(kHx).value("firmware").toString(); }

// One update run, as the device page drives it.
struct Run {
    bool finished = false;
    bool success = false;
    FwUpdater::Failure failure = FwUpdater::FailureNone;
    QString confirmedVersion;
    QList<int> busyModes; // startFwUpdate's dialog modes
    int progressReports = 0;
    qint64 elapsedMs = 0;
};
} // namespace

class TestFwUpdate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void updatesCameraEndToEnd();
    void noNewerFirmwareIsSuccess();
    void firmwareMessageLeavesWithTheUpdate();
    void badPackageNeverRuns_data();
    void badPackageNeverRuns();
    void slowOrDeadLink_data();
    void slowOrDeadLink();
    void cancelMidDownload();
    void timeCapEndsStalledDownload();
    void declinedElevationReportedAtOnce();
    void helperRefusesPackageChangedAfterCheck_data();
    void helperRefusesPackageChangedAfterCheck();

private:
    // Starts an updater for the HX402 and waits for its updateFinish; `during` runs once the run has started.
    Run runUpdate(FwUpdater::Timings timings, int timeoutMs, const std::function<void(FwUpdater*)>& during = {});
    bool startSim(const QJsonObject& offers);

    VendorSimProcess m_sim;
};

void TestFwUpdate::initTestCase() {
    GlobalSettingManager::singleton()->setAppLanguage(QStringLiteral("en_US"));
    // Only the vendor-sim's development key signs these packages; it is trusted only when named.
    QFile pub(qEnvironmentVariable("LUMIO_SOURCE_DIR") + "/tools/vendor-sim/devkey/dev-ed25519.pub.b64");
    QVERIFY(pub.open(QIODevice::ReadOnly));
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
    settings.setValue(QLatin1String(AuthenticodeVerifier::kSettingsKey), QString::fromLatin1(pub.readAll().trimmed()));
    settings.sync();
    // The sim's installers need no rights; tests never ask for a password.
    FirmwareInstaller::setElevation(FirmwareInstaller::Elevation::Never);

    QVERIFY(startSim(offerOf("fw-good.zip", package("good"))));
    setServerOverride(m_sim.apiUrl());
    RigFixture::use(qEnvironmentVariable("LUMIO_BIN_DIR") + "/demo-rig.json", QStringLiteral("fwupdate"));
    QCOMPARE(KytCore::init(-1, 1, nullptr), 0);
    manager()->init();
    QTRY_COMPARE_WITH_TIMEOUT(manager()->getDeviceList().size(), 2, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!manager()->firmwareChecker()->isChecking(), 20000);
}

void TestFwUpdate::init() {
    // Every case starts from the HX402 on its old firmware.
    if (rigFirmware() != kOldVersion) {
        QVERIFY(RigFixture::command("flash " + kHx + " " + kOldVersion + " 0"));
        QVERIFY(RigFixture::waitFor([] {
            QString version;
            std::lock_guard lock(manager()->deviceListMutex());
            DeviceController* controller = manager()->getDeviceController(kHx);
            return controller && controller->getFwVersion(version, false) && version == kOldVersion;
        }, 10000));
    }
}

void TestFwUpdate::cleanupTestCase() {
    manager()->shutdown();
    KytCore::uninit();
}

bool TestFwUpdate::startSim(const QJsonObject& offers) {
    QString error;
    if (!m_sim.start({}, QJsonDocument(offers).toJson(), &error)) {
        qWarning() << error;
        return false;
    }
    return true;
}

Run TestFwUpdate::runUpdate(FwUpdater::Timings timings, int timeoutMs, const std::function<void(FwUpdater*)>& during) {
    Run run;
    QPointer<FwUpdater> updater = new FwUpdater();
    updater->setUpdateDeviceId(kHx);
    updater->setTimings(timings);
    updater->setAutoDelete(true);
    connect(updater, &FwUpdater::updateFinish, this, [&, updater](bool ok) {
        run.finished = true;
        run.success = ok;
        if (updater)
            run.failure = updater->failure();
    }, Qt::QueuedConnection);
    connect(updater, &FwUpdater::fwVersionConfirmed, this,
            [&](const QString& id, const QString& version) { run.confirmedVersion = id == kHx ? version : "wrong id"; },
            Qt::QueuedConnection);
    connect(updater, &FwUpdater::startFwUpdate, this, [&](int mode, const QString&, const QString&) { run.busyModes << mode; },
            Qt::QueuedConnection);
    connect(updater, &FwUpdater::downloadProgress, this, [&](int, qlonglong) { ++run.progressReports; },
            Qt::QueuedConnection);
    QElapsedTimer timer;
    timer.start();
    updater->start();
    if (during)
        during(updater);
    RigFixture::waitFor([&] { return run.finished; }, timeoutMs);
    run.elapsedMs = timer.elapsed();
    // Auto-delete: the instance goes 100 ms after its run.
    RigFixture::waitFor([&] { return updater.isNull(); }, 3000);
    if (!updater.isNull())
        qWarning() << "the updater was not deleted";
    return run;
}

void TestFwUpdate::updatesCameraEndToEnd() {
    QVERIFY(startSim(offerOf("fw-good.zip", package("good"))));
    const int flashesBefore = flashes();
    FwUpdater::Timings timings;
    timings.settleMs = 200;
    const Run run = runUpdate(timings, 60000);
    QVERIFY(run.finished);
    QVERIFY(run.success);
    QCOMPARE(run.failure, FwUpdater::FailureNone);
    // The camera came back with the new version, which is what the "updated to version" text shows.
    QCOMPARE(run.confirmedVersion, QStringLiteral("1.45.0"));
    QCOMPARE(rigFirmware(), QStringLiteral("1.45.0"));
    QCOMPARE(flashes(), flashesBefore + 1);
    // The installer start switched the dialog to its busy mode once.
    QCOMPARE(run.busyModes, QList<int>{3});
    QVERIFY(run.progressReports > 0);
    QVERIFY(listing(FwUpdater::workingFolder()).isEmpty());
}

void TestFwUpdate::noNewerFirmwareIsSuccess() {
    QVERIFY(startSim(offerOf("fw-good.zip", package("good"), "1.44.0.0")));
    const int flashesBefore = flashes();
    const Run run = runUpdate({}, 20000);
    QVERIFY(run.finished);
    QVERIFY(run.success);
    QCOMPARE(run.confirmedVersion, kOldVersion);
    QVERIFY(run.busyModes.isEmpty());
    QCOMPARE(flashes(), flashesBefore);
    for (const QJsonObject& request : m_sim.requests())
        QVERIFY(!request.value("path").toString().startsWith("/files/"));
}

namespace {
// The versions of the camera's firmware messages.
QStringList firmwareMessages() {
    QStringList versions;
    for (const MESSAGE_INFO_ID& message : MessageManager::singleton()->getMessageList())
        if (message.type == 1 && message.deviceId == kHx)
            versions << message.version;
    versions.sort();
    return versions;
}
} // namespace

void TestFwUpdate::firmwareMessageLeavesWithTheUpdate() {
    QVERIFY(startSim(offerOf("fw-good.zip", package("good"))));
    FirmwareMessageFiler::install();
    MessageManager::singleton()->clearMessage();
    // The camera is flagged (a check against this offer); its announcement files the message the
    // bell shows (a repeated announcement files none).
    manager()->firmwareChecker()->startCheck();
    QVERIFY(RigFixture::waitFor([] {
        for (const DeviceInfo& device : manager()->getDeviceList())
            if (device.id == kHx)
                return device.bNewFirmwareAvailable;
        return false;
    }, 20000));
    emit manager()->firmwareVersionChange(kHx);
    QVERIFY(RigFixture::waitFor([] { return firmwareMessages() == QStringList{"1.45.0.0"}; }, 5000));
    // A message for a version beyond the one installed below stays.
    MESSAGE_INFO later;
    later.type = 1;
    later.time = QDateTime::currentDateTime();
    later.content = QStringLiteral("LAB_NOTIFICATION_NEW_VERSION");
    later.version = QStringLiteral("1.46.0.0");
    later.deviceId = kHx;
    MessageManager::singleton()->addMessage(later);
    QCOMPARE(firmwareMessages(), (QStringList{"1.45.0.0", "1.46.0.0"}));

    FwUpdater::Timings timings;
    timings.settleMs = 100;
    const Run run = runUpdate(timings, 60000);
    QVERIFY(run.success);
    // The camera came back reporting 1.45.0: the message offering it goes, the later one stays.
    QVERIFY2(RigFixture::waitFor([] { return firmwareMessages() == QStringList{"1.46.0.0"}; }, 20000),
             qPrintable(firmwareMessages().join(", ")));
    MessageManager::singleton()->clearMessage();
}

void TestFwUpdate::badPackageNeverRuns_data() {
    QTest::addColumn<QJsonObject>("spec");
    QTest::addColumn<int>("failure");
    const int signature = FwUpdater::FailureSignature;
    QTest::newRow("tampered installer") << package("tampered") << signature;
    QTest::newRow("missing signature") << package("unsigned") << signature;
    QTest::newRow("signed by another key") << package("wrongkey") << signature;
    QTest::newRow("malformed signature") << package("malformed") << signature;
    QTest::newRow("entry escaping the folder") << package("escape") << signature;
    QTest::newRow("symbolic link entry") << package("symlink") << signature;
    // Signed packages that are not the one offered: the manifest tells.
    QTest::newRow("application launcher renamed to the installer") << package("renamed") << signature;
    QTest::newRow("older package offered as the new version") << package("older") << signature;
    QTest::newRow("another model's package") << package("othermodel") << signature;
    QTest::newRow("signed file the manifest does not list") << package("extra") << signature;
    QTest::newRow("installer changed, size kept") << package("hash") << signature;
    QTest::newRow("200 with an HTML page")
        << QJsonObject{{"text", "<!DOCTYPE html><html><body>Service unavailable</body></html>"}} << signature;
    QJsonObject truncated = package("good");
    truncated.insert("truncate_after", 300);
    QTest::newRow("truncated download") << truncated << -1; // a network or a size failure
    QJsonObject stalled = package("good");
    stalled.insert("stall_after", 400);
    QTest::newRow("stalled download") << stalled << int(FwUpdater::FailureDownload);
}

void TestFwUpdate::badPackageNeverRuns() {
    QFETCH(QJsonObject, spec);
    QFETCH(int, failure);
    QVERIFY(startSim(offerOf("fw-bad.zip", spec)));
    const int flashesBefore = flashes();
    FwUpdater::Timings timings;
    timings.settleMs = 200;
    const Run run = runUpdate(timings, 40000);
    QVERIFY(run.finished);
    QVERIFY(!run.success);
    if (failure >= 0)
        QCOMPARE(int(run.failure), failure);
    else
        QVERIFY(run.failure == FwUpdater::FailureSignature || run.failure == FwUpdater::FailureDownload);
    // The installer never ran: no busy dialog, the camera untouched.
    QVERIFY(run.busyModes.isEmpty());
    QCOMPARE(flashes(), flashesBefore);
    QCOMPARE(rigFirmware(), kOldVersion);
    // Nothing downloaded is left, inside the working folder or beside it.
    QCOMPARE(listing(FwUpdater::workingFolder()), QStringList());
    QVERIFY(!QFileInfo::exists(QFileInfo(FwUpdater::workingFolder()).path() + "/escaped.run"));
}

void TestFwUpdate::slowOrDeadLink_data() {
    QTest::addColumn<QJsonObject>("offers");
    QTest::addColumn<int>("failure"); // FailureNone: the camera is updated
    // The package starts after 3 s, well inside the downloader's stall limit.
    QJsonObject slow = offerOf("fw-good.zip", package("good", 1));
    slow.insert("faults", QJsonObject{{"files", QJsonObject{{"delay_ms", 3000}}}});
    QTest::newRow("slow but working link") << slow << int(FwUpdater::FailureNone);
    QJsonObject dead{{"offers", QJsonArray{QJsonObject{{"p_id", kHxUpgradeId}, {"version", "1.45.0.0"},
                                                       {"download_global", "http://127.0.0.1:1/files/fw.zip"}}}}};
    QTest::newRow("nothing listens at the package's address") << dead << int(FwUpdater::FailureNoConnection);
}

void TestFwUpdate::slowOrDeadLink() {
    QFETCH(QJsonObject, offers);
    QFETCH(int, failure);
    QVERIFY(startSim(offers));
    const int flashesBefore = flashes();
    FwUpdater::Timings timings;
    timings.settleMs = 100;
    const Run run = runUpdate(timings, 60000);
    QVERIFY(run.finished);
    QCOMPARE(int(run.failure), failure);
    QCOMPARE(run.success, failure == FwUpdater::FailureNone);
    QCOMPARE(flashes(), flashesBefore + (run.success ? 1 : 0));
    QCOMPARE(listing(FwUpdater::workingFolder()), QStringList());
}

void TestFwUpdate::cancelMidDownload() {
    // A large package whose transfer stops half-way, so the download is surely running when cancelled.
    QJsonObject stalled = package("good");
    QJsonObject inner = stalled.value("package").toObject();
    inner.insert("padding", 400000);
    stalled.insert("package", inner);
    stalled.insert("stall_after", 200000);
    QVERIFY(startSim(offerOf("fw-slow.zip", stalled)));
    const int flashesBefore = flashes();
    const QString partial = FwUpdater::workingFolder() + "/fw-slow.zip.part";
    qint64 cancelledAfter = -1;
    QElapsedTimer timer;
    timer.start();
    const Run run = runUpdate({}, 20000, [&](FwUpdater* updater) {
        // The user presses Cancel once data is arriving.
        QVERIFY(RigFixture::waitFor([&] { return QFileInfo(partial).size() > 0; }, 10000));
        cancelledAfter = timer.elapsed();
        updater->stop();
    });
    QVERIFY(run.finished);
    QVERIFY(!run.success);
    QCOMPARE(run.failure, FwUpdater::FailureCancelled);
    // Ended promptly: no stall watchdog or time cap was needed.
    QVERIFY2(run.elapsedMs - cancelledAfter < 2000, qPrintable(QString::number(run.elapsedMs - cancelledAfter)));
    QCOMPARE(flashes(), flashesBefore);
    QCOMPARE(listing(FwUpdater::workingFolder()), QStringList());
}

void TestFwUpdate::timeCapEndsStalledDownload() {
    QJsonObject stalled = package("good");
    stalled.insert("stall_after", 400);
    QVERIFY(startSim(offerOf("fw-slow.zip", stalled)));
    FwUpdater::Timings timings;
    timings.downloadCapMs = 1500;
    timings.settleMs = 100;
    const Run run = runUpdate(timings, 20000);
    QVERIFY(run.finished);
    QCOMPARE(run.failure, FwUpdater::FailureDownload);
    // The cap ended it, well before the 10-second stall watchdog would have.
    QVERIFY2(run.elapsedMs < 8000, qPrintable(QString::number(run.elapsedMs)));
    QCOMPARE(listing(FwUpdater::workingFolder()), QStringList());
}

void TestFwUpdate::declinedElevationReportedAtOnce() {
    QVERIFY(startSim(offerOf("fw-good.zip", package("good"))));
    // A stand-in for pkexec whose prompt the user dismisses: pkexec's status 126, installer not run.
    QTemporaryDir dir;
    const QString fake = dir.filePath("pkexec");
    const QString marker = dir.filePath("asked");
    {
        QFile script(fake);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\nexit 126\n").arg(marker).toUtf8());
        script.close();
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    FirmwareInstaller::setElevation(FirmwareInstaller::Elevation::Always, fake);
    const int flashesBefore = flashes();
    FwUpdater::Timings timings;
    timings.settleMs = 100;
    const Run run = runUpdate(timings, 30000);
    FirmwareInstaller::setElevation(FirmwareInstaller::Elevation::Never);

    QVERIFY(run.finished);
    QCOMPARE(run.failure, FwUpdater::FailureElevationDeclined);
    // Reported at once, not after the confirmation's 41 one-second attempts.
    QVERIFY2(run.elapsedMs < 10000, qPrintable(QString::number(run.elapsedMs)));
    // pkexec was asked to run the fixed helper on the verified package, which then never ran.
    QFile asked(marker);
    QVERIFY(asked.open(QIODevice::ReadOnly));
    const QByteArray command = asked.readAll().trimmed();
    QVERIFY2(command.startsWith(QFile::encodeName(FirmwareInstaller::installedHelper()) + " --camera "), command.constData());
    QVERIFY2(command.contains(" --version 1.") && command.contains(" --product ") && command.contains(" --package /"),
             command.constData());
    QCOMPARE(flashes(), flashesBefore);
    QCOMPARE(rigFirmware(), kOldVersion);
}

// The root side checks again: a package changed after Lumio's own check (between the check and the
// helper's start, where a process of the user's could change it) is refused by the helper, which
// verifies its own copy. A stand-in for pkexec makes the change, then starts the helper (its test
// build, as the user). Nothing runs, the camera keeps its firmware, neither the user's working folder
// nor the helper's copy is left.
void TestFwUpdate::helperRefusesPackageChangedAfterCheck_data() {
    QTest::addColumn<QString>("change"); // shell, with $PKG the package folder and $MARKER a file to touch
    QTest::addColumn<bool>("installs");
    const QString evil = QStringLiteral("printf '#!/bin/sh\\ntouch \"%s\"\\n' \"$MARKER\" > \"$PKG/firmware-update.run\"");
    QTest::newRow("unchanged (the seam itself)") << QString() << true;
    QTest::newRow("installer swapped") << evil << false;
    QTest::newRow("file added") << QStringLiteral("printf '#!/bin/sh\\ntouch \"%s\"\\n' \"$MARKER\" > \"$PKG/extra.run\"")
                                << false;
    // The manifest rewritten to name the swapped installer's hash (its signature no longer matches).
    QTest::newRow("manifest replaced")
        << QStringLiteral("old=$(sha256sum \"$PKG/firmware-update.run\" | cut -d' ' -f1); ") + evil +
               QStringLiteral("; new=$(sha256sum \"$PKG/firmware-update.run\" | cut -d' ' -f1); "
                              "sed -i \"s/$old/$new/\" \"$PKG/manifest.json\"")
        << false;
    QTest::newRow("installer replaced by a link")
        << QStringLiteral("printf '#!/bin/sh\\ntouch \"%s\"\\n' \"$MARKER\" > \"$PKG/../evil.run\"; chmod +x \"$PKG/../evil.run\"; "
                          "rm \"$PKG/firmware-update.run\"; ln -s ../evil.run \"$PKG/firmware-update.run\"")
        << false;
}

void TestFwUpdate::helperRefusesPackageChangedAfterCheck() {
    QFETCH(QString, change);
    QFETCH(bool, installs);
    QVERIFY(startSim(offerOf("fw-good.zip", package("good"))));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fake = dir.filePath("pkexec");
    const QString marker = dir.filePath("evil-ran");
    const QString helperWork = dir.filePath("helper-work");
    QVERIFY(QDir().mkpath(helperWork));
    {
        QFile script(fake);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The last argument is the package folder; the first the installed helper, replaced here by
        // its test build (no root in a test).
        script.write(QStringLiteral("#!/bin/bash\nset -e\nfor PKG; do :; done\nMARKER='%1'\n%2\nshift\n"
                                    "LUMIO_FIRMWARE_INSTALL_WORK='%3' exec '%4' \"$@\"\n")
                         .arg(marker, change, helperWork,
                              qEnvironmentVariable("LUMIO_BIN_DIR") + "/lumio-firmware-install-test")
                         .toUtf8());
        script.close();
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    FirmwareInstaller::setElevation(FirmwareInstaller::Elevation::Always, fake);
    const int flashesBefore = flashes();
    FwUpdater::Timings timings;
    timings.settleMs = 100;
    const Run run = runUpdate(timings, 60000);
    FirmwareInstaller::setElevation(FirmwareInstaller::Elevation::Never);

    QVERIFY(run.finished);
    QVERIFY(!QFile::exists(marker));
    QCOMPARE(listing(helperWork), QStringList());
    QVERIFY(listing(FwUpdater::workingFolder()).isEmpty());
    if (installs) {
        QVERIFY(run.success);
        QCOMPARE(flashes(), flashesBefore + 1);
        QCOMPARE(rigFirmware(), QStringLiteral("1.45.0"));
    } else {
        QCOMPARE(run.failure, FwUpdater::FailureSignature);
        QCOMPARE(flashes(), flashesBefore);
        QCOMPARE(rigFirmware(), kOldVersion);
    }
}

QTEST_GUILESS_MAIN(TestFwUpdate)
#include "tst_fwupdate.moc"
