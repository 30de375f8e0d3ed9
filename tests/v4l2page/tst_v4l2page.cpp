// Lumio on the v4l2 backend with two replayed S300 webcams (tests/v4l2/two-s300.json): both are
// found as supported cameras, and a change another program makes to the shown camera reaches the
// video page (slider, exposure mode, anti-flicker) without being written back or stored.
#include "replay_io.h"

#include "FunctionWidget/WidgetPageVideoSetting.h"
#include "FunctionWidget/VideoSettingRestorer.h"
#include "Manager/DeviceController.h"
#include "Manager/DeviceManager.h"
#include "Manager/DeviceSettingManager.h"
#include "Manager/GraphManager.h"
#include "Manager/VideoFilterPresets.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include <linux/videodev2.h>

using namespace KYTSDK::Device;

namespace {
// The two replayed cameras get separate ids; the test expects changes made on /dev/video0 to reach
// kA's controller, and changes made on /dev/video2 to stay away from kA's page.
const QString kA = QStringLiteral("v4l2:1-2");
const QString kB = QStringLiteral("v4l2:1-3");
} // namespace

class TstV4l2Page : public QObject {
    Q_OBJECT

    std::shared_ptr<ReplayIo> m_io;
    // The host owns the page through Qt parenting, so resetting the host also deletes m_pPage;
    // m_pPage is never deleted on its own.
    std::unique_ptr<QWidget> m_pHost;
    WidgetPageVideoSetting* m_pPage = nullptr;

    // Finds a property cell by object name, then the slider inside it. It returns nullptr if
    // either lookup fails, so callers check the result with QVERIFY before using it.
    QSlider* slider(const char* cell)
    {
        QWidget* w = m_pPage->findChild<QWidget*>(QLatin1String(cell));
        return w ? w->findChild<QSlider*>(QStringLiteral("horizontalSlider")) : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        // The replay is loaded and installed, and the backend is chosen, before GraphManager is
        // first created, so the SDK it starts sees only the replayed cameras.
        m_io = ReplayIo::load(QFINDTESTDATA("../v4l2/two-s300.json"), error);
        QVERIFY2(m_io, qPrintable(error));
        KYTSDK::Internal::V4l2::setIoForTesting(m_io);
        qputenv("KYTSDK_BACKEND", "v4l2");

        GraphManager::singleton();
        QVERIFY(GraphManager::singleton()->isSdkInitialized());
        VideoSettingRestorer* restorer = VideoSettingRestorer::install();
        QSignalSpy spy(restorer, &VideoSettingRestorer::restored);
        // Waits until `restored` has fired at least twice (one restore per replayed camera is
        // expected), allowing up to 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= 2, 10000);

        m_pHost = std::make_unique<QWidget>();
        m_pHost->resize(316, 573);
        auto* layout = new QVBoxLayout(m_pHost.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_pPage = new WidgetPageVideoSetting(m_pHost.get(), true);
        layout->addWidget(m_pPage);
    }

    void cleanupTestCase()
    {
        // The page is torn down before the graph manager, and the replay IO is removed only after
        // both are gone.
        m_pHost.reset();
        GraphManager::destroy();
        KYTSDK::Internal::V4l2::setIoForTesting(nullptr);
    }

    // The two identical cameras are two supported devices, each with its own controller and
    // its own settings group (the path tells the ports apart).
    void camerasFound()
    {
        DeviceManager* dm = DeviceManager::singleton();
        QVERIFY(dm->getDeviceController(kA));
        QVERIFY(dm->getDeviceController(kB));
        // Both cameras are the same model, so only their device paths tell them apart.
        QVERIFY(dm->getDeviceController(kA)->devicePath() != dm->getDeviceController(kB)->devicePath());
        QVERIFY(dm->getDeviceController(kA)->hasStandardController());
        QVERIFY(!dm->getDeviceController(kA)->hasExtendedController());
    }

    void changeByAnotherProgramShows()
    {
        m_pHost->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pHost.get()));
        // Selecting through the page is what makes kA the control device, as the next check
        // confirms.
        m_pPage->onDeviceSelected(kA);
        QCOMPARE(GraphManager::singleton()->getControlDeviceId(), kA);
        DeviceController* controller = DeviceManager::singleton()->getDeviceController(kA);
        QVERIFY(controller);
        QSignalSpy changed(controller, &DeviceController::controlChanged);
        DeviceSettingManager* store = DeviceManager::singleton()->getDeviceSetting(kA);
        const VIDEO_FILTER_TYPE filter = controller->getWebCamParameterFilterType();
        const int storedBrightness = store->getWebCamParameterValue(filter, DEVICE_SETTING_BRIGHTNESS);
        // This is the baseline write count; comparing against it later shows that the external
        // change was not written back.
        const int brightnessWrites = m_io->writes("/dev/video0", V4L2_CID_BRIGHTNESS);

        // This simulates another program setting brightness to 20 directly on the camera.
        m_io->changeControl("/dev/video0", V4L2_CID_BRIGHTNESS, 20);
        KytDeviceControlRange range;
        QVERIFY(controller->getRange(DEVICE_SETTING_BRIGHTNESS, range));
        QSlider* brightness = slider("widgetBrightness");
        QVERIFY(brightness);
        // The slider holds a position mapped from the control range, not the raw value 20, so the
        // expected value goes through the same mapping.
        QTRY_COMPARE(brightness->value(), VideoFilterPresets::positionFromValue(range, 20));
        // A single external change must produce exactly one controlChanged signal, carrying the
        // brightness setting.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<KytDeviceSetting>(), DEVICE_SETTING_BRIGHTNESS);
        // Shown, not fought over: the camera keeps the other program's value, the store Lumio's.
        QCOMPARE(m_io->value("/dev/video0", V4L2_CID_BRIGHTNESS), 20);
        // The write count must be unchanged, which proves the page only displays the new value.
        QCOMPARE(m_io->writes("/dev/video0", V4L2_CID_BRIGHTNESS), brightnessWrites);
        QCOMPARE(store->getWebCamParameterValue(filter, DEVICE_SETTING_BRIGHTNESS), storedBrightness);

        // Exposure mode and anti-flicker live in the page's own combos.
        auto* exposure = m_pPage->findChild<QComboBox*>(QStringLiteral("comboBoxExposure"));
        auto* flicker = m_pPage->findChild<QComboBox*>(QStringLiteral("comboBoxAntiFlicker"));
        QVERIFY(exposure && flicker);
        const int exposureWrites = m_io->writes("/dev/video0", V4L2_CID_EXPOSURE_AUTO);
        const int modeNow = m_io->value("/dev/video0", V4L2_CID_EXPOSURE_AUTO);
        // The chosen mode always differs from the current one, so the change is visible. Manual
        // maps to combo index 1; aperture priority maps to index 0.
        const int other = modeNow == V4L2_EXPOSURE_MANUAL ? V4L2_EXPOSURE_APERTURE_PRIORITY : V4L2_EXPOSURE_MANUAL;
        m_io->changeControl("/dev/video0", V4L2_CID_EXPOSURE_AUTO, other);
        QTRY_COMPARE(exposure->currentIndex(), other == V4L2_EXPOSURE_MANUAL ? 1 : 0);
        QCOMPARE(m_io->writes("/dev/video0", V4L2_CID_EXPOSURE_AUTO), exposureWrites);

        const int flickerNow = m_io->value("/dev/video0", V4L2_CID_POWER_LINE_FREQUENCY);
        // Picks whichever of 1 and 2 the camera does not hold now. The combo index is expected to
        // equal the control value.
        const int flickerOther = flickerNow == 1 ? 2 : 1;
        const int flickerWrites = m_io->writes("/dev/video0", V4L2_CID_POWER_LINE_FREQUENCY);
        m_io->changeControl("/dev/video0", V4L2_CID_POWER_LINE_FREQUENCY, flickerOther);
        QTRY_COMPARE(flicker->currentIndex(), flickerOther);
        QCOMPARE(m_io->writes("/dev/video0", V4L2_CID_POWER_LINE_FREQUENCY), flickerWrites);

        // The other camera's changes are not this page's business.
        const int shown = brightness->value();
        m_io->changeControl("/dev/video2", V4L2_CID_BRIGHTNESS, 250);
        // There is no event to wait for when nothing should happen, so a fixed 100 ms pause gives
        // a wrong update time to show up.
        QTest::qWait(100);
        QCOMPARE(brightness->value(), shown);
        m_pHost->hide();
    }
};

QTEST_MAIN(TstV4l2Page)
#include "tst_v4l2page.moc"
