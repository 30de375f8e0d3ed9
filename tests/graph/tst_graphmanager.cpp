// The preview graph on the simulated demo rig: start, restart for the same or another camera,
// pause and resume, the second window, busy and vanished cameras, and hot-plug driven through the
// rig's control socket, from outside the graph, the way a user's cable would.

#include "Manager/DeviceManager.h"
#include "Manager/GraphManager.h"
#include "dialog/DialogSeperatePreviewWindow.h"
#include "FunctionWidget/PreviewScreen.h"

#include "RigFixture.h"

#include <QApplication>
#include <QDir>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

const QString kHx402 = QStringLiteral("demo-hx402");
const QString kStandard = QStringLiteral("demo-standard");

QString binDir() {
    const QString dir = qEnvironmentVariable("LUMIO_BIN_DIR");
    return dir.isEmpty() ? QCoreApplication::applicationDirPath() : dir;
}

// Whether the rig reports that some program captures from the camera.
bool isStreaming(const QString& id) {
    const QJsonObject o = RigFixture::show(id);
    return o.value(QStringLiteral("streaming")).toBool();
}

QList<int> states(const QSignalSpy& spy) {
    QList<int> out;
    for (const QList<QVariant>& args : spy)
        out << args.at(0).value<GRAPH_STATE>();
    return out;
}

} // namespace

class TestGraphManager : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void startRunsAndStopStops();
    void startTwiceForSameDeviceLeavesGraph();
    void startForAnotherDeviceReplacesGraph();
    void pauseTwiceResumeOnce();
    void resumeWithoutPauseDoesNothing();
    void resumeOfBusyCameraEndsStopped();
    void busyCameraRefusedWithCheck();
    void failedStartsCleanUp_data();
    void failedStartsCleanUp();
    void startWithoutWidgetFails();
    void separateWindowShowsRunningCamera();
    void removalOfOtherCameraLeavesGraph();

private:
    GraphManager* m_graph = nullptr;
    std::unique_ptr<QWidget> m_window;
    PreviewScreen* m_screenA = nullptr;
    PreviewScreen* m_screenB = nullptr;
};

void TestGraphManager::initTestCase() {
    // A private rig socket per run; the demo rig beside the executables.
    RigFixture::use(binDir() + QStringLiteral("/demo-rig.json"), QStringLiteral("graph"));

    m_graph = GraphManager::singleton();
    QVERIFY(m_graph->isSdkInitialized());
    QCOMPARE(GraphManager::singleton(), m_graph);
    QCOMPARE(GraphManager::instance(), m_graph);
    QString cameras;
    QVERIFY(RigFixture::command(QStringLiteral("list"), &cameras));
    QVERIFY(cameras.contains(kHx402));

    m_window = std::make_unique<QWidget>();
    m_window->resize(700, 200);
    m_screenA = new PreviewScreen(m_window.get());
    m_screenA->setGeometry(0, 0, 320, 180);
    m_screenB = new PreviewScreen(m_window.get());
    m_screenB->setGeometry(340, 0, 320, 180);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestGraphManager::init() {
    m_graph->stopGraph();
    QVERIFY(!m_graph->isRunning());
    QVERIFY(m_graph->getGraphDeviceId().isEmpty());
    QCoreApplication::processEvents();
}

void TestGraphManager::cleanupTestCase() {
    GraphManager::destroy();
    QVERIFY(GraphManager::instance() == nullptr);
    QVERIFY(!KYTSDK::KytCore::isInitialized());
}

void TestGraphManager::startRunsAndStopStops() {
    QSignalSpy spy(m_graph, &GraphManager::graphStateChange);
    QVERIFY(m_graph->startGraph(kHx402, m_screenA, true, true));
    QCOMPARE(states(spy), QList<int>{GRAPH_STATE_RUNNING});
    QVERIFY(m_graph->isRunning());
    QCOMPARE(m_graph->getGraphDeviceId(), kHx402);
    QVERIFY(isStreaming(kHx402));

    QVERIFY(m_graph->stopGraph());
    QCOMPARE(states(spy), (QList<int>{GRAPH_STATE_RUNNING, GRAPH_STATE_STOPPED}));
    QVERIFY(!m_graph->isRunning());
    QVERIFY(m_graph->getGraphDeviceId().isEmpty());
    QVERIFY(!isStreaming(kHx402));

    // Stopping with no graph still announces the stopped state.
    QVERIFY(m_graph->stopGraph());
    QCOMPARE(spy.count(), 3);
}

void TestGraphManager::startTwiceForSameDeviceLeavesGraph() {
    QVERIFY(m_graph->startGraph(kHx402, m_screenA, true, true));
    QSignalSpy spy(m_graph, &GraphManager::graphStateChange);
    // Even with another widget: nothing is stopped or rebuilt.
    QVERIFY(m_graph->startGraph(kHx402, m_screenB, true, true));
    QVERIFY(m_graph->startGraph(kHx402, nullptr, false, false));
    QCOMPARE(spy.count(), 0);
    QVERIFY(m_graph->isRunning());
    QCOMPARE(m_graph->getGraphDeviceId(), kHx402);
    QVERIFY(isStreaming(kHx402));
}

void TestGraphManager::startForAnotherDeviceReplacesGraph() {
    QVERIFY(m_graph->startGraph(kHx402, m_screenA, true, true));
    QSignalSpy spy(m_graph, &GraphManager::graphStateChange);
    QVERIFY(m_graph->startGraph(kStandard, m_screenA, true, true));
    QCOMPARE(states(spy), (QList<int>{GRAPH_STATE_STOPPED, GRAPH_STATE_RUNNING}));
    QCOMPARE(m_graph->getGraphDeviceId(), kStandard);
    QVERIFY(!isStreaming(kHx402));
    QVERIFY(isStreaming(kStandard));
}

void TestGraphManager::pauseTwiceResumeOnce() {
    QVERIFY(m_graph->startGraph(kHx402, m_screenA, true, true));
    QSignalSpy spy(m_graph, &GraphManager::graphStateChange);

    m_graph->pauseGraph(true);
    QVERIFY(!m_graph->isRunning());
    QCOMPARE(m_graph->getGraphDeviceId(), kHx402); // kept for the resume
    QVERIFY(!isStreaming(kHx402));
    m_graph->pauseGraph(true);
    QCOMPARE(states(spy), QList<int>{GRAPH_STATE_PAUSED});

    m_graph->pauseGraph(false);
    QCOMPARE(states(spy), (QList<int>{GRAPH_STATE_PAUSED, GRAPH_STATE_RUNNING}));
    QVERIFY(m_graph->isRunning());
    QVERIFY(isStreaming(kHx402));

    // The resume is used up: a second one restarts nothing.
    m_graph->pauseGraph(false);
    QCOMPARE(spy.count(), 2);
}

void TestGraphManager::resumeWithoutPauseDoesNothing() {
    QSignalSpy spy(m_graph, &GraphManager::graphStateChange);
    m_graph->pauseGraph(false);
    QVERIFY(!m_graph->isRunning());

    // A stop while paused cancels the resume.
    QVERIFY(m_graph->startGraph(kHx402, m_screenA, true, true));
    m_graph->pauseGraph(true);
    m_graph->stopGraph();
    spy.clear();
    m_graph->pauseGraph(false);
    QCOMPARE(spy.count(), 0);
    QVERIFY(!m_graph->isRunning());
}

void TestGraphManager::resumeOfBusyCameraEndsStopped() {
    QVERIFY(m_graph->startGraph(kHx402, m_screenA, true, true));
    m_graph->pauseGraph(true);
    QVERIFY(RigFixture::busy(kHx402, true));
    QSignalSpy spy(m_graph, &GraphManager::graphStateChange);
    m_graph->pauseGraph(false);
    QVERIFY(RigFixture::busy(kHx402, false));

    QCOMPARE(states(spy), QList<int>{GRAPH_STATE_STOPPED});
    QVERIFY(!m_graph->isRunning());
    QVERIFY(m_graph->getGraphDeviceId().isEmpty());
    // Nothing is left to resume.
    m_graph->pauseGraph(false);
    QCOMPARE(spy.count(), 1);
}

void TestGraphManager::busyCameraRefusedWithCheck() {
    QVERIFY(RigFixture::busy(kHx402, true));
    QSignalSpy spy(m_graph, &GraphManager::graphStateChange);
    const bool started = m_graph->startGraph(kHx402, m_screenA, true, true);
    const bool streaming = isStreaming(kHx402); // the rig counts this program's captures only
    QVERIFY(RigFixture::busy(kHx402, false));

    QVERIFY(!started);
    QCOMPARE(spy.count(), 0); // refused before any graph was built
    QVERIFY(!streaming);
    QVERIFY(!m_graph->isRunning());

    // Released by the other program, the same call succeeds.
    QVERIFY(m_graph->startGraph(kHx402, m_screenA, true, true));
}

void TestGraphManager::failedStartsCleanUp_data() {
    QTest::addColumn<QString>("deviceId");
    // Lists no 16:9 mode of 1920 or more and nothing in the fallback format: addSource refuses it.
    QTest::newRow("no usable capture mode") << QStringLiteral("demo-foreign");
    // Not attached: getVideoSourceDevice fails.
    QTest::newRow("unknown camera") << QStringLiteral("no-such-camera");
}

void TestGraphManager::failedStartsCleanUp() {
    QFETCH(QString, deviceId);
    QSignalSpy spy(m_graph, &GraphManager::graphStateChange);
    QVERIFY(!m_graph->startGraph(deviceId, m_screenA, true, false));
    // The graph was built, so the failure ends in a stop that is announced.
    QCOMPARE(states(spy), QList<int>{GRAPH_STATE_STOPPED});
    QVERIFY(!m_graph->isRunning());
    QVERIFY(m_graph->getGraphDeviceId().isEmpty());
    QVERIFY(!m_graph->showPreview(m_screenB, true));

    // Nothing is left behind that would stop a good start.
    QVERIFY(m_graph->startGraph(kHx402, m_screenA, true, true));
    QVERIFY(m_graph->isRunning());
}

void TestGraphManager::startWithoutWidgetFails() {
    // The stored widget from earlier tests is used when none is given.
    QVERIFY(m_graph->startGraph(kHx402, nullptr, true, true));
    m_graph->stopGraph();

    // A destroyed widget is never used as a render target.
    auto* gone = new PreviewScreen(m_window.get());
    gone->show();
    QVERIFY(m_graph->startGraph(kHx402, gone, true, true));
    m_graph->stopGraph();
    delete gone;
    QSignalSpy spy(m_graph, &GraphManager::graphStateChange);
    QVERIFY(!m_graph->startGraph(kHx402, nullptr, true, true));
    QCOMPARE(spy.count(), 0);
    QVERIFY(m_graph->startGraph(kHx402, m_screenA, true, true));
}

void TestGraphManager::separateWindowShowsRunningCamera() {
    DialogSeperatePreviewWindow dialog;
    dialog.resize(854, 480);

    // Without a graph there is nothing to show.
    QVERIFY(!m_graph->showPreview(dialog.previewScreen(), true));
    QVERIFY(m_graph->showPreview(dialog.previewScreen(), false));

    QVERIFY(m_graph->startGraph(kHx402, m_screenA, true, true));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(m_graph->isPreviewShown());
    dialog.close();
    QVERIFY(!m_graph->isPreviewShown());

    // Shown again, then the graph stops: the second window stops with it.
    dialog.show();
    QVERIFY(m_graph->isPreviewShown());
    m_graph->stopGraph();
    QVERIFY(!m_graph->isPreviewShown());
    dialog.close();

    // A pause drops the second window as well; the resume restarts the main preview only.
    QVERIFY(m_graph->startGraph(kHx402, m_screenA, true, true));
    QVERIFY(m_graph->showPreview(m_screenB, true));
    m_graph->pauseGraph(true);
    QVERIFY(!m_graph->isPreviewShown());
    m_graph->pauseGraph(false);
    QVERIFY(m_graph->isRunning());
    QVERIFY(!m_graph->isPreviewShown());
}

void TestGraphManager::removalOfOtherCameraLeavesGraph() {
    QVERIFY(m_graph->startGraph(kHx402, m_screenA, true, true));
    QSignalSpy stateSpy(m_graph, &GraphManager::graphStateChange);
    // The device manager announces from the SDK's thread: collect on this one.
    QList<QPair<bool, QString>> events;
    QObject context;
    connect(DeviceManager::singleton(), &DeviceManager::deviceChange, &context,
            [&events](bool bInsert, KYTSDK::Device::KytDeviceType, QString id) { events.append({bInsert, id}); },
            Qt::QueuedConnection);

    QVERIFY(RigFixture::unplug(kStandard));
    QTRY_COMPARE(events.size(), 1);
    QCOMPARE(events.at(0), qMakePair(false, kStandard));
    // Let the queued delivery to the graph manager run.
    QTest::qWait(200);
    QCOMPARE(stateSpy.count(), 0);
    QVERIFY(m_graph->isRunning());

    QVERIFY(RigFixture::unplug(kHx402));
    QTRY_COMPARE(states(stateSpy), QList<int>{GRAPH_STATE_STOPPED});
    QVERIFY(!m_graph->isRunning());
    QVERIFY(m_graph->getGraphDeviceId().isEmpty());

    // An arrival starts nothing by itself.
    QVERIFY(RigFixture::plug(kHx402));
    QVERIFY(RigFixture::plug(kStandard));
    QTRY_COMPARE(events.size(), 4);
    QTest::qWait(200);
    QCOMPARE(stateSpy.count(), 1);
    QVERIFY(m_graph->startGraph(kHx402, m_screenA, true, true));
}

QTEST_MAIN(TestGraphManager)
#include "tst_graphmanager.moc"
