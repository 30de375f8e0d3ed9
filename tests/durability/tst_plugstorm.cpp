// A plug storm against the whole camera stack as Lumio runs it: the SDK on the demo rig, the device
// manager with its poller, the restorer that writes stored values back on every arrival, and the
// video page showing a live preview. A thousand plug and unplug events come from another thread
// while the GUI thread goes on working; afterwards the device lists must agree with the rig, the
// preview must still run, no thread may be left over, and the process must fall back to what it
// used before the storm instead of something spinning on.

#include "PageHost.h"
#include "RigFixture.h"

#include "FunctionWidget/VideoSettingRestorer.h"
#include "FunctionWidget/WidgetPageVideoSetting.h"
#include "Manager/DeviceController.h"
#include "Manager/DeviceManager.h"
#include "Manager/GraphManager.h"

#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

#include <sys/resource.h>

namespace {

const QString kPreviewed = QStringLiteral("demo-hx402");
// The cameras the storm moves: a supported model, one of the maker's the catalogue does not list,
// and another vendor's. The previewed camera stays attached, so its preview runs through it all.
const QStringList kStormed = {QStringLiteral("demo-standard"), QStringLiteral("demo-unlisted"),
                              QStringLiteral("demo-foreign")};
const QSet<QString> kSupported = {QStringLiteral("demo-hx402"), QStringLiteral("demo-standard")};
const QSet<QString> kMakers = {QStringLiteral("demo-hx402"), QStringLiteral("demo-standard"),
                               QStringLiteral("demo-unlisted")};
constexpr int kEvents = 1000;

// The cameras the rig has plugged in right now; empty when it did not answer.
QSet<QString> pluggedOnRig() {
    QString payload;
    if (!RigFixture::command(QStringLiteral("list"), &payload))
        return {};
    QSet<QString> plugged;
    const QJsonArray cameras = QJsonDocument::fromJson(payload.toUtf8()).array();
    for (const QJsonValue& camera : cameras)
        if (camera.toObject().value("plugged").toBool())
            plugged.insert(camera.toObject().value("id").toString());
    return plugged;
}

QSet<QString> ids(const QList<DeviceInfo>& devices) {
    QSet<QString> out;
    for (const DeviceInfo& d : devices)
        out.insert(d.id);
    return out;
}

// CPU time (user + system) of the whole process, every thread included, in milliseconds.
double processCpuMs() {
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// Share of one core the process used over `ms` of running its event loop with nothing to do but what
// it does by itself (the preview, the poller, timers). The loop really sleeps in between: a
// processEvents() spin would measure the test instead.
double coresUsedOver(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    const double before = processCpuMs();
    loop.exec();
    return (processCpuMs() - before) / ms;
}

int threadCount() {
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

} // namespace

class TestPlugStorm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void stormWithPreviewRunning();

private:
    bool previewRuns() const;
    std::unique_ptr<QWidget> m_pHost;
    WidgetPageVideoSetting* m_pPage = nullptr;
};

void TestPlugStorm::initTestCase() {
    RigFixture::use(qEnvironmentVariable("LUMIO_BIN_DIR") + QStringLiteral("/demo-rig.json"), QStringLiteral("plugstorm"));
    GraphManager::singleton();
    QVERIFY(GraphManager::singleton()->isSdkInitialized());
    VideoSettingRestorer* restorer = VideoSettingRestorer::install();
    QSignalSpy restored(restorer, &VideoSettingRestorer::restored);
    for (const QString& id : kStormed)
        RigFixture::command(QStringLiteral("plug ") + id, nullptr, true);
    QVERIFY(RigFixture::waitFor([] { return DeviceManager::singleton()->getDeviceList().size() == 2; }, 10000));
    QVERIFY(RigFixture::waitFor([&] { return restored.count() >= 2; }, 10000));

    // The video page in a window of its own, showing the previewed camera.
    m_pHost = hostPage(&m_pPage, true);
    m_pHost->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pHost.get()));
    m_pPage->onDeviceSelected(kPreviewed);
    QVERIFY(RigFixture::waitFor([this] { return previewRuns(); }, 5000));
}

void TestPlugStorm::cleanupTestCase() {
    m_pHost.reset();
    GraphManager::destroy();
}

bool TestPlugStorm::previewRuns() const {
    return GraphManager::singleton()->isRunning() && GraphManager::singleton()->getGraphDeviceId() == kPreviewed &&
           m_pPage->previewState() == WidgetPageVideoSetting::PreviewLive &&
           RigFixture::show(kPreviewed).value("streaming").toBool();
}

void TestPlugStorm::stormWithPreviewRunning() {
    DeviceManager* manager = DeviceManager::singleton();
    // What the process uses with the preview running and nothing happening, and its threads.
    QTest::qWait(500);
    const double coresBefore = coresUsedOver(2000);
    const int threadsBefore = threadCount();

    // Every event is a real change (a camera is plugged when out, unplugged when in), so the rig
    // announces all of them; a fixed seed makes a failure repeatable.
    std::atomic<int> sent {0};
    std::atomic<int> refused {0};
    std::unique_ptr<QThread> storm(QThread::create([&sent, &refused] {
        QRandomGenerator random(18);
        QHash<QString, bool> plugged;
        for (const QString& id : kStormed)
            plugged.insert(id, true);
        for (int i = 0; i < kEvents; ++i) {
            const QString id = kStormed.at(int(random.bounded(quint32(kStormed.size()))));
            const bool plug = !plugged.value(id);
            if (RigFixture::command((plug ? QStringLiteral("plug ") : QStringLiteral("unplug ")) + id))
                plugged[id] = plug;
            else
                ++refused;
            ++sent;
        }
    }));
    storm->start();
    // The GUI thread keeps serving events and reading the lists the whole time, as the pages do.
    while (!storm->isFinished()) {
        for (const DeviceInfo& d : manager->getDeviceList())
            QVERIFY(!d.id.isEmpty() && !d.path.isEmpty());
        manager->getVideoDeviceList();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    storm->wait();
    QCOMPARE(sent.load(), kEvents);
    QCOMPARE(refused.load(), 0);

    // The lists settle on what the rig has plugged: supported models in the device list, every one
    // of the maker's in the video list, a controller for each supported camera and none other.
    const QSet<QString> plugged = pluggedOnRig();
    QVERIFY(plugged.contains(kPreviewed));
    const QSet<QString> supported = plugged & kSupported;
    const QSet<QString> makers = plugged & kMakers;
    QVERIFY2(RigFixture::waitFor([&] { return ids(manager->getDeviceList()) == supported; }, 15000),
             qPrintable(QStringLiteral("listed %1, plugged %2")
                            .arg(QStringList(ids(manager->getDeviceList()).values()).join(','),
                                 QStringList(plugged.values()).join(','))));
    QTRY_COMPARE_WITH_TIMEOUT(ids(manager->getVideoDeviceList()), makers, 15000);
    QTest::qWait(300); // signals still queued would change the lists again
    QCOMPARE(ids(manager->getDeviceList()), supported);
    QCOMPARE(ids(manager->getVideoDeviceList()), makers);
    for (const QString& id : kSupported)
        QCOMPARE(manager->getDeviceController(id) != nullptr, plugged.contains(id));
    QVERIFY(!manager->getDeviceController(QStringLiteral("demo-unlisted")));

    // The preview went on through the storm.
    QVERIFY(previewRuns());

    // Back to what it used before: a loop left spinning takes a whole core, far above the margin.
    // The margin is generous because a loaded machine makes the two windows differ.
    QTest::qWait(1000);
    const double coresAfter = coresUsedOver(2000);
    qInfo("CPU with the preview running: %.1f %% of a core before the storm, %.1f %% after",
          coresBefore * 100, coresAfter * 100);
    QVERIFY2(coresAfter < coresBefore + 0.25,
             qPrintable(QStringLiteral("%1 of a core before, %2 after").arg(coresBefore).arg(coresAfter)));
    // No thread per event is left behind (a little slack for pools that grow by one or two).
    const int threadsAfter = threadCount();
    QVERIFY2(threadsAfter <= threadsBefore + 4, qPrintable(QStringLiteral("%1 -> %2").arg(threadsBefore).arg(threadsAfter)));
}

QTEST_MAIN(TestPlugStorm)
#include "tst_plugstorm.moc"
