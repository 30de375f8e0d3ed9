// The real Lumio quits promptly on SIGTERM while the vendor service keeps it waiting: the request
// in flight is aborted instead of being waited for (and the reference lists that would follow are
// never asked for).

#include "RigFixture.h"
#include "VendorSimProcess.h"

#include <QElapsedTimer>
#include <QTest>

#include <csignal>

class TestQuitWhileWaiting : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sigtermDuringVendorRequest_data();
    void sigtermDuringVendorRequest();
};

void TestQuitWhileWaiting::initTestCase() {
    // The demo rig beside the executable, driven through a socket of this suite.
    RigFixture::use(qEnvironmentVariable("LUMIO_BIN_DIR") + "/demo-rig.json", "quitwhilewaiting");
}

void TestQuitWhileWaiting::sigtermDuringVendorRequest_data() {
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("waitedOn"); // "GET" (a reference list) or "POST" (a firmware query)
    QTest::addColumn<int>("requestsBefore"); // requests answered before the one that hangs
    QTest::newRow("reference list stalled") << QStringList{"country:delay=60000"} << "GET" << 0;
    // Each list answers just inside the client's wait: six in a row used to hold quitting for 20 s.
    QTest::newRow("slow reference lists") << QStringList{"all:delay=3000"} << "GET" << 1;
    QTest::newRow("firmware query stalled") << QStringList{"download_info:delay=60000"} << "POST" << 0;
}

void TestQuitWhileWaiting::sigtermDuringVendorRequest() {
    QFETCH(QStringList, faults);
    QFETCH(QString, waitedOn);
    QFETCH(int, requestsBefore);
    VendorSimProcess sim;
    QString error;
    QVERIFY2(sim.startWithOffers({}, faults, &error), qPrintable(error));
    setServerOverride(sim.apiUrl());

    QProcess lumio;
    lumio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lumio.start(qEnvironmentVariable("LUMIO_BIN_DIR") + "/Lumio", {});
    QVERIFY2(lumio.waitForStarted(10000), qPrintable(lumio.errorString()));

    // Wait until the request that hangs has reached the service (requestsBefore answered ones of
    // that kind first), then give it a moment to be in flight for real.
    const auto requestsOfKind = [&] {
        int n = 0;
        for (const QJsonObject& entry : sim.requests())
            n += entry.value("method").toString() == waitedOn;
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

QTEST_MAIN(TestQuitWhileWaiting)
#include "tst_quitwhilewaiting.moc"
