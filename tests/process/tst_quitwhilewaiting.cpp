// The real Lumio quits promptly on SIGTERM while the vendor service keeps it waiting: the request
// in flight is aborted instead of being waited for (and the reference lists that would follow are
// never asked for). With the window open, the application-version check waits on its own thread
// too; quitting does not wait for it either, and ends cleanly. Nor does it wait out a stalled camera.

#include "RigFixture.h"
#include "VendorSimProcess.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <csignal>

class TestQuitWhileWaiting : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sigtermDuringVendorRequest_data();
    void sigtermDuringVendorRequest();
    void sigtermWithStalledCamera();
    void sigtermDuringStartUp_data();
    void sigtermDuringStartUp();
};

void TestQuitWhileWaiting::initTestCase() {
    // The demo rig beside the executable, driven through a socket of this suite.
    RigFixture::use(qEnvironmentVariable("LUMIO_BIN_DIR") + "/demo-rig.json", "quitwhilewaiting");
}

void TestQuitWhileWaiting::sigtermDuringVendorRequest_data() {
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("waitedOn"); // "GET" (a reference list) or "POST" (a firmware query)
    QTest::addColumn<int>("requestsBefore"); // requests answered before the one that hangs
    QTest::addColumn<QStringList>("arguments"); // Lumio's command line
    QTest::addColumn<QString>("productId");     // the query that hangs asks for this product (any when empty)
    QTest::newRow("reference list stalled") << QStringList{"country:delay=60000"} << "GET" << 0 << QStringList() << "";
    // Each list answers just inside the client's wait: six in a row used to hold quitting for 20 s.
    QTest::newRow("slow reference lists") << QStringList{"all:delay=3000"} << "GET" << 1 << QStringList() << "";
    QTest::newRow("firmware query stalled") << QStringList{"download_info:delay=60000"} << "POST" << 0 << QStringList()
                                            << "";
    // The window's check for a new application version (product 41) runs on a thread of its own.
    QTest::newRow("application version query stalled, window open")
        << QStringList{"download_info:delay=60000"} << "POST" << 0 << QStringList{"OpenMainWindow"} << "41";
}

void TestQuitWhileWaiting::sigtermDuringVendorRequest() {
    QFETCH(QStringList, faults);
    QFETCH(QString, waitedOn);
    QFETCH(int, requestsBefore);
    QFETCH(QStringList, arguments);
    QFETCH(QString, productId);
    VendorSimProcess sim;
    QString error;
    QVERIFY2(sim.startWithOffers({}, faults, &error), qPrintable(error));
    setServerOverride(sim.apiUrl());

    QProcess lumio;
    lumio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lumio.start(qEnvironmentVariable("LUMIO_BIN_DIR") + "/Lumio", arguments);
    QVERIFY2(lumio.waitForStarted(10000), qPrintable(lumio.errorString()));

    // Wait until the request that hangs has reached the service (requestsBefore answered ones of
    // that kind first), then give it a moment to be in flight for real.
    const auto requestsOfKind = [&] {
        int n = 0;
        for (const QJsonObject& entry : sim.requests())
            n += entry.value("method").toString() == waitedOn &&
                 (productId.isEmpty() || entry.value("form").toObject().value("p_id").toString() == productId);
        return n;
    };
    QTRY_VERIFY_WITH_TIMEOUT(requestsOfKind() > requestsBefore, 30000);
    QTest::qWait(300);
    QCOMPARE(lumio.state(), QProcess::Running);
    const int requestsAtQuit = sim.requests().size();

    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(lumio.processId()), SIGTERM);
    QVERIFY(lumio.waitForFinished(15000));
    const qint64 quitMs = clock.elapsed();
    QCOMPARE(lumio.exitStatus(), QProcess::NormalExit);
    QCOMPARE(lumio.exitCode(), 0);
    qInfo("quit took %lld ms", quitMs);
    // Well under the client's 4-second wait: nothing waited for the service.
    QVERIFY2(quitMs < 1000, qPrintable(QStringLiteral("quit took %1 ms").arg(quitMs)));
    // Nothing further was asked once quitting began.
    QCOMPARE(sim.requests().size(), requestsAtQuit);
}

// A camera stuck inside a call (60 s) while the device poller asks it for its status: quitting waits
// a bounded moment for the poller, then leaves the SDK to the process's end instead of waiting out
// the stall.
void TestQuitWhileWaiting::sigtermWithStalledCamera() {
    VendorSimProcess sim;
    QString error;
    QVERIFY2(sim.startWithOffers({}, {}, &error), qPrintable(error));
    setServerOverride(sim.apiUrl());

    QProcess lumio;
    lumio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lumio.start(qEnvironmentVariable("LUMIO_BIN_DIR") + "/Lumio", {});
    QVERIFY2(lumio.waitForStarted(10000), qPrintable(lumio.errorString()));
    // The rig answers once Lumio's SDK is up; the HX402 is the camera the poller asks every 500 ms.
    QTRY_VERIFY_WITH_TIMEOUT(RigFixture::command("show demo-hx402", nullptr, true), 20000);
    QTest::qWait(1500); // listed, its controller made, the firmware check done
    QVERIFY(RigFixture::stall("demo-hx402", 60000));
    QTest::qWait(1500); // the poller's next pass runs into the stall
    QCOMPARE(lumio.state(), QProcess::Running);

    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(lumio.processId()), SIGTERM);
    QVERIFY(lumio.waitForFinished(30000));
    const qint64 quitMs = clock.elapsed();
    qInfo("quit took %lld ms", quitMs);
    QCOMPARE(lumio.exitStatus(), QProcess::NormalExit);
    QCOMPARE(lumio.exitCode(), 0);
    // A bounded wait for the poller (one second), never the camera's 60 s.
    QVERIFY2(quitMs < 3000, qPrintable(QStringLiteral("quit took %1 ms").arg(quitMs)));
}

// A termination signal in the first seconds, while the start-up's deferred work (the system facts
// for analytics, read on a thread of their own) may still run: Lumio ends cleanly every time. That
// thread once outlived the settings exit() destroyed and crashed about one start in five.
void TestQuitWhileWaiting::sigtermDuringStartUp_data() {
    QTest::addColumn<int>("afterMs");
    for (int ms = 600; ms <= 2400; ms += 300)
        QTest::addRow("%d ms", ms) << ms;
}

void TestQuitWhileWaiting::sigtermDuringStartUp() {
    QFETCH(int, afterMs);
    VendorSimProcess sim;
    QString error;
    QVERIFY2(sim.startWithOffers({}, {}, &error), qPrintable(error));
    setServerOverride(sim.apiUrl());

    QProcess lumio;
    lumio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lumio.start(qEnvironmentVariable("LUMIO_BIN_DIR") + "/Lumio", {});
    QVERIFY2(lumio.waitForStarted(10000), qPrintable(lumio.errorString()));
    QTest::qWait(afterMs);
    QCOMPARE(lumio.state(), QProcess::Running);
    ::kill(pid_t(lumio.processId()), SIGTERM);
    QVERIFY(lumio.waitForFinished(10000));
    QCOMPARE(lumio.exitStatus(), QProcess::NormalExit);
    QCOMPARE(lumio.exitCode(), 0);
}

QTEST_MAIN(TestQuitWhileWaiting)
#include "tst_quitwhilewaiting.moc"
