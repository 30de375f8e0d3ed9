// The graph manager when the SDK cannot preview: a machine that offers no graphics interface, and
// a rig that cannot be read so the SDK never comes up. Neither may crash or pretend to run.

#include "Manager/DeviceManager.h"
#include "Manager/GraphManager.h"
#include "FunctionWidget/PreviewScreen.h"

#include "RigFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

namespace {

// One supported camera with a good 1080p mode, on a machine without any graphics interface.
const char kNoGraphicsRig[] = R"({
  "version": 1,
  "graphicsApis": [],
  "cameras": [
    {
      "id": "fixture-cam",
      "name": "Velmira Video Bar HX402",
      "vendorId": "0x5e1a",
      "productId": "0x0402",
      "plugged": true,
      "capabilities": [ { "format": "MJPG", "width": 1920, "height": 1080, "fps": [30] } ]
    }
  ]
})";

} // namespace

class TestGraphFailure : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sdkThatCannotStart(); // first: the device manager lives for the whole process
    void noGraphicsInterface();

private:
    QString m_rigPath;
};

void TestGraphFailure::initTestCase() {
    m_rigPath = QDir(QDir::tempPath()).filePath(QStringLiteral("no-graphics-rig.json"));
    QFile rig(m_rigPath);
    QVERIFY(rig.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(rig.write(kNoGraphicsRig) > 0);
    rig.close();
    RigFixture::use(m_rigPath, QStringLiteral("graphfailure"));
}

void TestGraphFailure::noGraphicsInterface() {
    GraphManager* graph = GraphManager::singleton();
    QVERIFY(graph->isSdkInitialized());

    PreviewScreen screen;
    screen.resize(320, 180);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));

    QSignalSpy spy(graph, &GraphManager::graphStateChange);
    QVERIFY(!graph->startGraph(QStringLiteral("fixture-cam"), &screen, true, false));
    // Refused before a graph was built: no state to announce.
    QCOMPARE(spy.count(), 0);
    QVERIFY(!graph->isRunning());
    QVERIFY(graph->getGraphDeviceId().isEmpty());
    QVERIFY(!graph->showPreview(&screen, true));

    GraphManager::destroy();
    QVERIFY(GraphManager::instance() == nullptr);
    QVERIFY(!KYTSDK::KytCore::isInitialized());
}

void TestGraphFailure::sdkThatCannotStart() {
    const QByteArray rig = qgetenv("KYTSDK_RIG");
    const auto restoreRig = qScopeGuard([rig] { qputenv("KYTSDK_RIG", rig); });
    qputenv("KYTSDK_RIG", QDir(QDir::tempPath()).filePath(QStringLiteral("missing-rig.json")).toLocal8Bit());
    GraphManager* graph = GraphManager::singleton();
    QVERIFY(!graph->isSdkInitialized());
    QVERIFY(!KYTSDK::KytCore::isInitialized());
    // The device list is settled as empty, so the window says "no camera" instead of waiting.
    QVERIFY(DeviceManager::singleton()->isListed());
    QVERIFY(DeviceManager::singleton()->getDeviceList().isEmpty());

    PreviewScreen screen;
    screen.resize(320, 180);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QVERIFY(!graph->startGraph(QStringLiteral("fixture-cam"), &screen, true, true));
    QVERIFY(!graph->isRunning());
    QVERIFY(graph->stopGraph());
    graph->pauseGraph(true);
    graph->pauseGraph(false);
    QVERIFY(!graph->isRunning());

    GraphManager::destroy();
    QVERIFY(GraphManager::instance() == nullptr);
}

QTEST_MAIN(TestGraphFailure)
#include "tst_graphfailure.moc"
