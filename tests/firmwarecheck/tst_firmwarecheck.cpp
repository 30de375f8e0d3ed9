// The firmware check against lumio-vendor-sim on loopback and the simulated rig: which offer wins,
// four-part versions, the product id sent, the device records and the announcement, flagged
// cameras left alone, arrivals during a check, a misbehaving service and the retry back-off.

#include "RigFixture.h"
#include "VendorSimProcess.h"

#include "Manager/DeviceController.h"
#include "Manager/DeviceManager.h"
#include "Manager/GlobalSettingManager.h"
#include "Util/FirmwareUpdateChecker.h"
#include "Util/FwUpdater.h"

#include <kytsdk/kytsdk.h>

#include <QEventLoop>
#include <QTest>
#include <QTimer>

using namespace KYTSDK;

namespace {
const QString kHx = QStringLiteral("demo-hx402");
const QString kStandard = QStringLiteral("demo-standard");
const QString kHxUpgradeId = QStringLiteral("52");
const QString kStandardUpgradeId = QStringLiteral("47");

DeviceManager* manager() { return DeviceManager::singleton(); }
FirmwareUpdateChecker* checker() { return manager()->firmwareChecker(); }

// The live record of a supported camera (a default record when it is not listed).
DeviceInfo record(const QString& id) {
    for (const DeviceInfo& info : manager()->getDeviceList())
        if (info.id == id)
            return info;
    return {};
}

QString cameraFirmware(const QString& id) {
    QString version;
    if (!manager()->readCameraFirmwareVersion(id, version))
        return {};
    return version;
}

// Short back-off waits, so that retries happen within a test; the rule is the program's.
constexpr std::chrono::milliseconds kTestFirstRetry{300};
constexpr std::chrono::milliseconds kTestLongestRetry{2400};
} // namespace

class TestFirmwareCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void fourPartVersion_data();
    void fourPartVersion();
    void offerSelection_data();
    void offerSelection();
    void cameraWithoutCatalogueEntry();
    void checkMarksRecordsAndAnnounces();
    void cameraPluggedDuringCheck();
    void tickDuringCheck();
    void misbehavingService_data();
    void misbehavingService();
    void retrySchedule_data();
    void retrySchedule();
    void failingServiceIsAskedLessOften();

private:
    // Replugs the HX402 (a fresh record, unflagged) and waits until its arrival has been handled
    // and the check it started has ended.
    bool replugHxAndSettle();
    bool waitForIdleChecker(int timeoutMs = 20000);

    VendorSimProcess m_sim;
    QStringList m_announced; // firmwareVersionChange, as the GUI thread receives it
};

void TestFirmwareCheck::initTestCase() {
    GlobalSettingManager::singleton()->setAppLanguage(QStringLiteral("en_US"));
    QString error;
    QVERIFY2(m_sim.startWithOffers(offersFile({}), {}, &error), qPrintable(error));
    setServerOverride(m_sim.apiUrl());

    RigFixture::use(qEnvironmentVariable("LUMIO_BIN_DIR") + "/demo-rig.json", "firmwarecheck");
    QCOMPARE(KytCore::init(-1, 1, nullptr), 0);
    checker()->setRetryIntervals(kTestFirstRetry, kTestLongestRetry);
    connect(manager(), &DeviceManager::firmwareVersionChange, this, [this](QString id) { m_announced << id; },
            Qt::QueuedConnection);
    manager()->init();
    QTRY_COMPARE_WITH_TIMEOUT(manager()->getDeviceList().size(), 2, 5000);
    // Start-up runs one check for all listed cameras: the reference lists load once.
    QVERIFY(waitForIdleChecker());
    QCOMPARE(m_sim.listRequests(QStringLiteral("country")), 1);
    QCOMPARE(m_sim.queriedProductIds().size(), 2);

    // The HX402 reports a two-part version from here on.
    QVERIFY(RigFixture::flash(kHx, "1.2", 0));
    QTRY_COMPARE_WITH_TIMEOUT(cameraFirmware(kHx), QStringLiteral("1.2"), 10000);
    QVERIFY(waitForIdleChecker());
}

void TestFirmwareCheck::cleanupTestCase() {
    manager()->shutdown();
    QVERIFY(!checker()->isRunning());
    KytCore::uninit();
}

bool TestFirmwareCheck::waitForIdleChecker(int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (checker()->isChecking() && timer.elapsed() < timeoutMs)
        QTest::qWait(20);
    return !checker()->isChecking();
}

bool TestFirmwareCheck::replugHxAndSettle() {
    if (!RigFixture::unplug(kHx))
        return false;
    QElapsedTimer timer;
    timer.start();
    while (manager()->getDeviceController(kHx) && timer.elapsed() < 5000)
        QTest::qWait(20);
    if (!waitForIdleChecker() || !RigFixture::plug(kHx))
        return false;
    // The controller appears in the same GUI-thread step that starts the check.
    while (!manager()->getDeviceController(kHx) && timer.elapsed() < 10000)
        QTest::qWait(20);
    return manager()->getDeviceController(kHx) && waitForIdleChecker();
}

void TestFirmwareCheck::fourPartVersion_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("extended");
    QTest::newRow("two parts") << "1.2" << "1.2.0.0";
    QTest::newRow("three parts") << "1.44.0" << "1.44.0.0";
    QTest::newRow("four parts stay") << "1.2.0.1" << "1.2.0.1";
    QTest::newRow("five parts stay") << "1.2.3.4.5" << "1.2.3.4.5";
    QTest::newRow("empty parts count") << "1..2" << "1..2.0";
    QTest::newRow("nothing read") << "" << ".0.0.0";
}

void TestFirmwareCheck::fourPartVersion() {
    QFETCH(QString, version);
    QFETCH(QString, extended);
    QCOMPARE(FwUpdater::toFourPartVersion(version), extended);
}

void TestFirmwareCheck::offerSelection_data() {
    QTest::addColumn<QJsonArray>("offers");
    QTest::addColumn<bool>("newer");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("url");
    // The HX402 reports 1.2.
    QTest::newRow("newest of three, in any order")
        << QJsonArray{offer(kHxUpgradeId, "1.3.0.0", "http://fw/a.exe"), offer(kHxUpgradeId, "1.5.0.0", "http://fw/b.exe"),
                      offer(kHxUpgradeId, "1.4.0.0", "http://fw/c.exe")}
        << true << "1.5.0.0" << "http://fw/b.exe";
    QTest::newRow("first of two equal versions")
        << QJsonArray{offer(kHxUpgradeId, "1.5.0.0", "http://fw/first.exe"), offer(kHxUpgradeId, "1.5.0.0", "http://fw/second.exe")}
        << true << "1.5.0.0" << "http://fw/first.exe";
    QTest::newRow("1.2.0.0 is the camera's 1.2") << QJsonArray{offer(kHxUpgradeId, "1.2.0.0", "http://fw/same.exe")} << false
                                                  << "" << "";
    QTest::newRow("1.2.0.1 is newer than 1.2") << QJsonArray{offer(kHxUpgradeId, "1.2.0.1", "http://fw/d.exe")} << true
                                                << "1.2.0.1" << "http://fw/d.exe";
    QTest::newRow("older only") << QJsonArray{offer(kHxUpgradeId, "1.1.9.9", "http://fw/old.exe")} << false << "" << "";
    QTest::newRow("another product's offer") << QJsonArray{offer(kStandardUpgradeId, "9.0.0.0", "http://fw/s.exe")} << false
                                              << "" << "";
    QTest::newRow("nothing offered") << QJsonArray{} << false << "" << "";
}

void TestFirmwareCheck::offerSelection() {
    QFETCH(QJsonArray, offers);
    QFETCH(bool, newer);
    QFETCH(QString, version);
    QFETCH(QString, url);
    QVERIFY(waitForIdleChecker());
    QString error;
    QVERIFY2(m_sim.startWithOffers(offersFile(offers), {}, &error), qPrintable(error));

    FwUpdater updater;
    QCOMPARE(updater.hasNewFwVersion(kHx), newer);
    QCOMPARE(updater.serverVersion(), version);
    QCOMPARE(updater.downloadUrl(), url);

    const FwUpdater::FwOffer answer = updater.queryFwOffer(kHx);
    QVERIFY(answer.bAnswered);
    QCOMPARE(answer.bNewer, newer);
    QCOMPARE(answer.strCurrentVersion, QStringLiteral("1.2"));

    // The firmware query profile.
    const QList<QJsonObject> queries = m_sim.downloadQueries();
    QVERIFY(!queries.isEmpty());
    const QJsonObject form = queries.last();
    QCOMPARE(form.value("velmira_api").toString(), QStringLiteral("quorvel"));
    QCOMPARE(form.value("p_id").toString(), kHxUpgradeId);
    QCOMPARE(form.value("country").toString(), QStringLiteral("us")); // en_US
    QCOMPARE(form.value("os").toString(), QStringLiteral("5"));       // the demo list's "Linux x64"
    QVERIFY(!form.contains("p_category_s"));
}

void TestFirmwareCheck::cameraWithoutCatalogueEntry() {
    QVERIFY(waitForIdleChecker());
    QString error;
    QVERIFY2(m_sim.startWithOffers(offersFile({offer("40", "9.0.0.0", "http://fw/any.exe")}), {}, &error), qPrintable(error));
    // The maker's camera that the catalogue does not list: no entry, no controller, no version.
    QVERIFY(!manager()->getDeviceInfo("demo-unlisted"));
    QCOMPARE(FwUpdater::upgradeIdFor("demo-unlisted"), QStringLiteral("40"));

    FwUpdater updater;
    // Offered, but a camera whose version cannot be read is not told to update.
    QVERIFY(!updater.hasNewFwVersion("demo-unlisted"));
    QCOMPARE(m_sim.queriedProductIds(), QStringList{"40"});
}

void TestFirmwareCheck::checkMarksRecordsAndAnnounces() {
    QVERIFY(waitForIdleChecker());
    QString error;
    // The standard camera is offered the firmware it already runs: nothing newer.
    QVERIFY2(m_sim.startWithOffers(offersFile({offer(kHxUpgradeId, "1.45.0.0", "http://fw/hx.exe"),
                                     offer(kStandardUpgradeId, "1.43.9.0", "http://fw/std.exe")}),
                         {}, &error),
             qPrintable(error));
    m_announced.clear();
    const int checksBefore = checker()->completedChecks();

    // The arrival starts the check.
    QVERIFY(replugHxAndSettle());
    QVERIFY(checker()->completedChecks() > checksBefore);
    DeviceInfo hx = record(kHx);
    QVERIFY(hx.bNewFirmwareAvailable);
    QCOMPARE(hx.strLatestFirmwareVersion, QStringLiteral("1.45.0.0"));
    QCOMPARE(hx.strFirmwareVersion, QStringLiteral("1.2"));
    QCOMPARE(manager()->getFirmwareVersion(kHx), QStringLiteral("1.2"));
    const DeviceInfo standard = record(kStandard);
    QVERIFY(!standard.bNewFirmwareAvailable);
    QCOMPARE(standard.strLatestFirmwareVersion, QString());
    QCOMPARE(standard.strFirmwareVersion, QStringLiteral("1.43.9"));
    QTRY_COMPARE_WITH_TIMEOUT(m_announced, QStringList{kHx}, 5000);
    QVERIFY(m_sim.queriedProductIds().contains(kHxUpgradeId));

    // The flagged HX402 is not asked again; the standard camera is.
    const int queriesBefore = m_sim.downloadQueries().size();
    checker()->startCheck();
    QVERIFY(waitForIdleChecker());
    const QStringList again = m_sim.queriedProductIds().mid(queriesBefore);
    QCOMPARE(again, QStringList{kStandardUpgradeId});
    QTest::qWait(100);
    QCOMPARE(m_announced, QStringList{kHx});
    hx = record(kHx);
    QVERIFY(hx.bNewFirmwareAvailable);
    QCOMPARE(hx.strLatestFirmwareVersion, QStringLiteral("1.45.0.0"));
}

void TestFirmwareCheck::cameraPluggedDuringCheck() {
    QVERIFY(waitForIdleChecker());
    QString error;
    QVERIFY2(m_sim.startWithOffers(offersFile({offer(kHxUpgradeId, "1.45.0.0", "http://fw/hx.exe")}), {"download_info:delay=1500"},
                         &error),
             qPrintable(error));
    QVERIFY(RigFixture::unplug(kHx));
    QTRY_COMPARE_WITH_TIMEOUT(manager()->getDeviceList().size(), 1, 5000);
    QVERIFY(waitForIdleChecker());
    QTest::qWait(100);
    m_announced.clear();

    // A check over the standard camera alone; its query is answered late.
    checker()->startCheck();
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.queriedProductIds().contains(kStandardUpgradeId), 10000);
    QVERIFY(checker()->isChecking());
    QVERIFY(RigFixture::plug(kHx));

    QTRY_VERIFY_WITH_TIMEOUT(record(kHx).bNewFirmwareAvailable, 20000);
    QVERIFY(waitForIdleChecker());
    QCOMPARE(record(kHx).strLatestFirmwareVersion, QStringLiteral("1.45.0.0"));
    QCOMPARE(m_sim.queriedProductIds().count(kHxUpgradeId), 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_announced, QStringList{kHx}, 5000);
}

void TestFirmwareCheck::tickDuringCheck() {
    QVERIFY(waitForIdleChecker());
    QString error;
    // Slow reference lists and queries: the tick comes while the check holds the lists unloaded.
    QVERIFY2(m_sim.startWithOffers(offersFile({}), {"country:delay=800", "download_info:delay=800"}, &error), qPrintable(error));
    const int checksBefore = checker()->completedChecks();
    int unflagged = 0;
    for (const DeviceInfo& info : manager()->getDeviceList())
        unflagged += info.bNewFirmwareAvailable ? 0 : 1;
    checker()->startCheck();
    QVERIFY(checker()->isChecking());

    // Ticks on the GUI thread, one of them from inside a nested event loop, as a modal dialog would
    // deliver it. None waits for the check: it is still running when they return.
    checker()->onTimeout();
    QVERIFY(checker()->isChecking());
    QEventLoop nested;
    bool tickedInside = false;
    QTimer::singleShot(50, &nested, [&] {
        checker()->onTimeout();
        checker()->onTimeout();
        tickedInside = checker()->isChecking();
        nested.quit();
    });
    nested.exec();
    QVERIFY(tickedInside);

    QVERIFY(waitForIdleChecker());
    // One check, one load of the lists, one query per unflagged camera.
    QCOMPARE(checker()->completedChecks(), checksBefore + 1);
    QCOMPARE(m_sim.listRequests("country"), 1);
    QCOMPARE(m_sim.queriedProductIds().size(), unflagged);
}

void TestFirmwareCheck::misbehavingService_data() {
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QStringList>("faults");
    QTest::newRow("unreachable") << false << QStringList{};
    QTest::newRow("lists answer errors") << true << QStringList{"all:status=500"};
    QTest::newRow("lists too slow") << true << QStringList{"os:delay=6000"};
    QTest::newRow("query answers an error") << true << QStringList{"download_info:status=503"};
    QTest::newRow("query too slow") << true << QStringList{"download_info:delay=6000"};
    // An answer that cannot be read says nothing about what is offered: it is retried like an error,
    // never taken for "nothing newer". So is one far too large to be the service's.
    QTest::newRow("garbage answers") << true << QStringList{"all:malformed"};
    QTest::newRow("query answer too large") << true << QStringList{"download_info:huge=8000000"};
}

void TestFirmwareCheck::misbehavingService() {
    QFETCH(bool, reachable);
    QFETCH(QStringList, faults);
    QVERIFY(waitForIdleChecker());
    const QJsonObject offers = offersFile({offer(kHxUpgradeId, "1.45.0.0", "http://fw/hx.exe")});
    QString error;
    if (reachable)
        QVERIFY2(m_sim.startWithOffers(offers, faults, &error), qPrintable(error));
    else
        m_sim.stop();
    QTest::qWait(100);
    m_announced.clear();

    // The arrival's check meets the misbehaving service. The camera's own version is recorded all
    // the same (usage events report it): the fresh record has none until that check wrote it. (The
    // checker may be busy with retries throughout, so the record is what is waited for.)
    QVERIFY(RigFixture::unplug(kHx));
    QTRY_VERIFY_WITH_TIMEOUT(!manager()->getDeviceController(kHx), 5000);
    QVERIFY(RigFixture::plug(kHx));
    QTRY_VERIFY_WITH_TIMEOUT(manager()->getDeviceController(kHx) != nullptr, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(record(kHx).strFirmwareVersion, QStringLiteral("1.2"), 20000);
    QVERIFY(!record(kHx).bNewFirmwareAvailable);
    QCOMPARE(record(kHx).strLatestFirmwareVersion, QString());
    QCOMPARE(manager()->getFirmwareVersion(kHx), QStringLiteral("1.2"));
    QTest::qWait(100);
    QCOMPARE(m_announced, QStringList{});

    // The service recovers; the back-off's retry finds the offer by itself.
    QVERIFY2(m_sim.startWithOffers(offers, {}, &error), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(record(kHx).bNewFirmwareAvailable, 20000);
    QCOMPARE(record(kHx).strLatestFirmwareVersion, QStringLiteral("1.45.0.0"));
    QCOMPARE(record(kHx).strFirmwareVersion, QStringLiteral("1.2"));
    QTRY_COMPARE_WITH_TIMEOUT(m_announced, QStringList{kHx}, 5000);
    QVERIFY(waitForIdleChecker());
}

void TestFirmwareCheck::retrySchedule_data() {
    QTest::addColumn<QString>("events");      // f: a failed query, a: an answer
    QTest::addColumn<QList<int>>("delaysSec"); // the wait after each event
    QTest::newRow("doubles up to five minutes") << "ffffffff" << QList<int>{5, 10, 20, 40, 80, 160, 300, 300};
    QTest::newRow("an answer starts afresh") << "fffaf" << QList<int>{5, 10, 20, 0, 5};
}

// The program's own intervals: 5 s after the first failure, doubling up to 5 minutes.
void TestFirmwareCheck::retrySchedule() {
    QFETCH(QString, events);
    QFETCH(QList<int>, delaysSec);
    using namespace std::chrono;
    FirmwareRetrySchedule schedule;
    const auto start = FirmwareRetrySchedule::Clock::now();
    auto now = start;
    for (int i = 0; i < events.size(); ++i) {
        if (events[i] == 'f')
            schedule.failed(kHx, now);
        else
            schedule.reset(kHx);
        QCOMPARE(schedule.lastDelay(kHx), milliseconds(seconds(delaysSec[i])));
        QCOMPARE(schedule.isWaiting(kHx), delaysSec[i] > 0);
        if (delaysSec[i] > 0) {
            QVERIFY(!schedule.isDue(kHx, now + seconds(delaysSec[i]) - milliseconds(1)));
            QVERIFY(schedule.isDue(kHx, now + seconds(delaysSec[i])));
            QCOMPARE(*schedule.nextDue(), now + seconds(delaysSec[i]));
        }
        QVERIFY(schedule.isDue(kStandard, now)); // one camera's failures do not hold back another
        now += seconds(delaysSec[i]);
    }
    // A camera that left is forgotten.
    schedule.retainOnly({kStandard});
    QVERIFY(!schedule.isWaiting(kHx));
    QVERIFY(!schedule.nextDue());
}

// Against a failing service the camera is asked again after growing waits, by the checker itself,
// until it answers; a new arrival asks at once even while a long wait runs.
void TestFirmwareCheck::failingServiceIsAskedLessOften() {
    using namespace std::chrono;
    QVERIFY(waitForIdleChecker());
    const milliseconds first{200}, longest{800};
    checker()->setRetryIntervals(first, longest);
    const QJsonObject offers = offersFile({offer(kHxUpgradeId, "1.45.0.0", "http://fw/hx.exe")});
    QString error;
    QVERIFY2(m_sim.startWithOffers(offers, {"download_info:status=503"}, &error), qPrintable(error));
    m_announced.clear();

    QVERIFY(RigFixture::unplug(kHx));
    QTRY_VERIFY_WITH_TIMEOUT(!manager()->getDeviceController(kHx), 5000);
    QVERIFY(RigFixture::plug(kHx));
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.queryTimes(kHxUpgradeId).size() >= 6, 15000);
    const QList<qint64> times = m_sim.queryTimes(kHxUpgradeId);
    // Waits of 200, 400, then 800 ms (the upper bound), never shorter.
    const QList<qint64> expected = {200, 400, 800, 800, 800};
    for (int i = 0; i < expected.size(); ++i) {
        const qint64 gap = times[i + 1] - times[i];
        QVERIFY2(gap >= expected[i] - 10, qPrintable(QStringLiteral("wait %1: %2 ms, expected %3").arg(i).arg(gap).arg(expected[i])));
    }
    QCOMPARE(checker()->retryDelay(kHx), longest);
    QVERIFY(!record(kHx).bNewFirmwareAvailable);

    // The service answers again: the next retry gets the offer, and the asking stops.
    QVERIFY(m_sim.setFaults({}, {"download_info"}));
    QTRY_VERIFY_WITH_TIMEOUT(record(kHx).bNewFirmwareAvailable, 5000);
    QCOMPARE(checker()->retryDelay(kHx), milliseconds(0));
    const qsizetype asked = m_sim.queryTimes(kHxUpgradeId).size();
    QTest::qWait(int(3 * longest.count()));
    QCOMPARE(m_sim.queryTimes(kHxUpgradeId).size(), asked);
    QTRY_COMPARE_WITH_TIMEOUT(m_announced, QStringList{kHx}, 5000);

    // A long wait after a failure; the camera returns and is asked in its arrival's check.
    checker()->setRetryIntervals(seconds(60), seconds(60));
    QVERIFY(m_sim.setFaults({"download_info:status=503"}));
    QVERIFY(replugHxAndSettle());
    QCOMPARE(checker()->retryDelay(kHx), milliseconds(seconds(60)));
    const qsizetype beforeReturn = m_sim.queryTimes(kHxUpgradeId).size();
    QVERIFY(replugHxAndSettle());
    QCOMPARE(m_sim.queryTimes(kHxUpgradeId).size(), beforeReturn + 1);

    QVERIFY(m_sim.setFaults({}, {"download_info"}));
    checker()->setRetryIntervals(kTestFirstRetry, kTestLongestRetry);
}

QTEST_GUILESS_MAIN(TestFirmwareCheck)
#include "tst_firmwarecheck.moc"
