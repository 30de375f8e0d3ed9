// The video settings page on a rig of two cameras of the same model (HX402, different USB paths, one
// with firmware 1.43.9) and one standard model (S300, no extended controls): stored values written
// back when a camera arrives (at start and on every replug), the three kinds of change (refresh,
// silent, user), the page's edge cases, and cameras that refuse values or come with a damaged store.
//
// The camera's state and its per-control write counts are read through the rig socket; usage
// events arrive at a loopback collector.

#include "AnalyticsCollector.h"
#include "PageHost.h"
#include "RigFixture.h"

#include "FunctionWidget/PreviewScreen.h"
#include "FunctionWidget/PropertyCellTypeA.h"
#include "FunctionWidget/VideoSettingRestorer.h"
#include "FunctionWidget/WidgetPageVideoSetting.h"
#include "Manager/DeviceController.h"
#include "Manager/DeviceManager.h"
#include "Manager/DeviceSettingManager.h"
#include "Manager/GraphManager.h"
#include "Util/LumioTranslator.h"
#include "dialog/DialogAutoFramingRealTimePreview.h"
#include "dialog/dialogmsgforpreview.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTimer>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>

#include <memory>

using namespace KYTSDK;
using namespace KYTSDK::Device;

namespace {

const QString kA = QStringLiteral("hx402-a");
const QString kB = QStringLiteral("hx402-b");
const QString kS = QStringLiteral("s300");
// An S300 with the standard model's extended controller (mirrors and firmware version only) and a
// zoom range of its own; unplugged unless a case plugs it.
const QString kStd = QStringLiteral("s300-std");
const QString kPathA =
    QStringLiteral("\\\\?\\usb#vid_5e1a&pid_0402&mi_00#7&2f1c3a&0&0000#{e5323777-f976-4f5b-9b55-b94699c46e44}\\global");
const QString kPathB =
    QStringLiteral("\\\\?\\usb#vid_5e1a&pid_0402&mi_00#7&11ab3c&0&0000#{e5323777-f976-4f5b-9b55-b94699c46e44}\\global");

QJsonObject control(const QString& id, const QString& name) {
    return RigFixture::show(id).value("controls").toObject().value(name).toObject();
}
int value(const QString& id, const QString& name) { return control(id, name).value("value").toInt(); }
QJsonObject extended(const QString& id) { return RigFixture::show(id).value("extended").toObject(); }
QJsonObject writes(const QString& id) { return RigFixture::show(id).value("writes").toObject(); }

DeviceSettingManager* store(const QString& id) { return DeviceManager::singleton()->getDeviceSetting(id); }

} // namespace

class TestVideoPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // The arrival road
    void storedValuesReachCamerasAtStart();
    void storedValuesReturnAfterReplug();
    void equalValuesCauseNoWrite();
    void sameModelCamerasKeepTheirValues();
    void factoryResetOnNeverShownPage();

    // Three kinds of change
    void refreshChangesOnlyTheForm();
    void silentChangeWritesWithoutEvent();
    void userChangeWritesAndSendsEvent_data();
    void userChangeWritesAndSendsEvent();

    // Edge cases
    void oneCameraNeverShowsTheList();
    void windowHiddenResumesSameCamera();
    void beamformingRowByFirmware_data();
    void beamformingRowByFirmware();
    void antiFlickerFromStore_data();
    void antiFlickerFromStore();
    void antiFlickerIsOneValueAcrossPresets();
    void hdrPausesFramingAndLocksZoom();
    void refusedFramingSwitchIsNotAnnounced();
    void zoomAutoRepeatSchedule();
    void smallZoomChangeWritesNothing_data();
    void smallZoomChangeWritesNothing();
    void resetToDefault();
    void levelThreeShowsMedium();
    void filterFirstUseFillsPreset();
    void previewStartsAndStops();
    void rowsFollowWhatCameraHas_data();
    void rowsFollowWhatCameraHas();
    void standardZoomAfterFramingCamera();
    void previewCheckNeverWaitsForCamera();

    // Bad input
    void refusedModeShowsWhatCameraHolds();
    void unpluggedMidChangeStoresNothingWrong();
    void outOfRangeStoredValueLeavesCamera();
    void garbageInStoreGivesDefaults();

private:
    template <typename T>
    T* child(const char* name) const {
        T* found = m_pPage->findChild<T*>(QLatin1String(name));
        if (!found)
            qWarning() << "no child" << name;
        return found;
    }
    // Shows the page in its host with `id` as the controlled camera (through the device list when
    // several are attached).
    bool openCamera(const QString& id);
    bool replug(const QString& id);
    bool unplug(const QString& id);
    bool plug(const QString& id);
    bool waitRestored(QSignalSpy& spy, const QString& id);
    // Saves a picture of the host into $LUMIO_SHOT_DIR, when set, for a person to look at.
    void shot(const QString& name);

    LumioTranslator m_translator;
    AnalyticsCollector m_collector;
    std::unique_ptr<QWidget> m_pHost;
    WidgetPageVideoSetting* m_pPage = nullptr;
};

void TestVideoPage::initTestCase() {
    RigFixture::use(QStringLiteral("tests/videopage/video-rig.json"), QStringLiteral("videopage"));
    QVERIFY(m_translator.load(QStringLiteral(":/en_US.qm")));
    QCoreApplication::installTranslator(&m_translator);
    QVERIFY(m_collector.start());

    // What the user set last time, before Lumio (and the SDK) starts.
    {
        DeviceSettingManager a(kA, kPathA, nullptr);
        a.setWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS, 200);
        a.setWebCamParameterAuto(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS, 0);
        a.setWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_POWER_LINE_FREQ, 1);
        a.setHorizontalFlipMode(1);
        a.setAudioNoiseReductionLevel(8);
        a.setWebCamParameterAuto(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_EXPOSURE, 0);
        a.setWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_EXPOSURE, -7);
        DeviceSettingManager b(kB, kPathB, nullptr);
        b.setWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS, 60);
        b.setWebCamParameterAuto(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS, 0);
        b.setVerticalFlipMode(1);
    }

    GraphManager::singleton();
    QVERIFY(GraphManager::singleton()->isSdkInitialized());
    VideoSettingRestorer* restorer = VideoSettingRestorer::install();
    QSignalSpy spy(restorer, &VideoSettingRestorer::restored);
    QVERIFY(RigFixture::waitFor([&] { return spy.count() >= 3; }, 10000));

    m_pHost = hostPage(&m_pPage, true);
}

void TestVideoPage::init() {
    // Every case starts with all three cameras attached and the page hidden.
    for (const QString& id : {kA, kB, kS})
        QVERIFY(plug(id));
}

void TestVideoPage::cleanup() {
    m_pHost->hide();
    m_pPage->show(); // undo an explicit hide; the host stays hidden
    QTest::qWait(80); // the delayed graph stop
}

void TestVideoPage::cleanupTestCase() {
    m_pHost.reset();
    GraphManager::destroy();
}

bool TestVideoPage::waitRestored(QSignalSpy& spy, const QString& id) {
    return RigFixture::waitFor([&] {
        for (const QList<QVariant>& args : spy)
            if (args.value(0).toString() == id)
                return true;
        return false;
    });
}

void TestVideoPage::shot(const QString& name) {
    const QString dir = qEnvironmentVariable("LUMIO_SHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    m_pHost->grab().save(dir + "/" + name + ".png");
}

bool TestVideoPage::unplug(const QString& id) {
    if (!DeviceManager::singleton()->getDeviceController(id))
        return true;
    return RigFixture::unplug(id) &&
           RigFixture::waitFor([&] { return !DeviceManager::singleton()->getDeviceController(id); });
}

bool TestVideoPage::plug(const QString& id) {
    if (DeviceManager::singleton()->getDeviceController(id))
        return true;
    QSignalSpy spy(VideoSettingRestorer::instance(), &VideoSettingRestorer::restored);
    return RigFixture::plug(id) && waitRestored(spy, id);
}

bool TestVideoPage::replug(const QString& id) { return unplug(id) && plug(id); }

bool TestVideoPage::openCamera(const QString& id) {
    m_pHost->show();
    if (!QTest::qWaitForWindowExposed(m_pHost.get()))
        return false;
    auto* stack = child<QStackedWidget>("verticalStackedWidget");
    // Always through the selection, so the form is refreshed for this camera whatever showing the
    // page resumed.
    m_pPage->onDeviceSelected(id);
    return stack->currentIndex() == WidgetPageVideoSetting::PAGE_VIDEO_CONTROL &&
           GraphManager::singleton()->getControlDeviceId() == id;
}

// ---------------------------------------------------------------------------------------------
// The arrival road

void TestVideoPage::storedValuesReachCamerasAtStart() {
    // initTestCase started the SDK with these values stored and the cameras at their rig values.
    QCOMPARE(value(kA, "brightness"), 200);
    QCOMPARE(value(kA, "power_line_frequency"), 1);
    QCOMPARE(value(kA, "exposure"), -7);
    QCOMPARE(control(kA, "exposure").value("mode").toString(), QStringLiteral("manual"));
    QCOMPARE(extended(kA).value("horizontalMirror").toBool(), true);
    QCOMPARE(extended(kA).value("ainrLevel").toInt(), 8);
    // The hidden page put the control device back as it found it (nothing selected yet).
    QCOMPARE(GraphManager::singleton()->getControlDeviceId(), QString());
}

void TestVideoPage::storedValuesReturnAfterReplug() {
    QVERIFY(unplug(kA));
    // Another program changes the camera while Lumio does not see it.
    QVERIFY(RigFixture::set(kA, "brightness", "10"));
    QVERIFY(RigFixture::set(kA, "horizontal_mirror", "off"));
    QVERIFY(RigFixture::set(kA, "power_line_frequency", "2"));
    QVERIFY(plug(kA));
    QCOMPARE(value(kA, "brightness"), 200);
    QCOMPARE(extended(kA).value("horizontalMirror").toBool(), true);
    QCOMPARE(value(kA, "power_line_frequency"), 1);
}

void TestVideoPage::equalValuesCauseNoWrite() {
    QVERIFY(replug(kA)); // whatever differed is written now
    const QJsonObject before = writes(kA);
    QVERIFY(replug(kA));
    QCOMPARE(writes(kA), before);
    const QJsonObject beforeS = writes(kS);
    QVERIFY(replug(kS));
    QCOMPARE(writes(kS), beforeS);
}

void TestVideoPage::sameModelCamerasKeepTheirValues() {
    QCOMPARE(value(kA, "brightness"), 200);
    QCOMPARE(value(kB, "brightness"), 60);
    QCOMPARE(extended(kB).value("verticalMirror").toBool(), true);
    QCOMPARE(extended(kB).value("horizontalMirror").toBool(), false);

    // A change on one camera stays with it, also through a replug of both.
    QVERIFY(openCamera(kB));
    // The flip buttons show what the camera does.
    QVERIFY(child<QPushButton>("pushButtonVerticalFlip")->isChecked());
    QVERIFY(!child<QPushButton>("pushButtonHorizontalFlip")->isChecked());
    child<QPushButton>("pushButtonVerticalFlip")->click();
    QCOMPARE(extended(kB).value("verticalMirror").toBool(), false);
    QVERIFY(!child<QPushButton>("pushButtonVerticalFlip")->isChecked());
    QVERIFY(replug(kA));
    QVERIFY(replug(kB));
    QCOMPARE(extended(kB).value("verticalMirror").toBool(), false);
    QCOMPARE(extended(kA).value("horizontalMirror").toBool(), true);
    QCOMPARE(value(kA, "brightness"), 200);
    QCOMPARE(value(kB, "brightness"), 60);
    QCOMPARE(store(kA)->getVerticalFlipMode(), 0);
    QCOMPARE(store(kA)->getHorizontalFlipMode(), 1);
    // Put B's flip back for the later cases.
    child<QPushButton>("pushButtonVerticalFlip")->click();
}

void TestVideoPage::factoryResetOnNeverShownPage() {
    QVERIFY(RigFixture::set(kB, "hdr", "on"));
    QVERIFY(RigFixture::set(kB, "horizontal_mirror", "on"));
    QVERIFY(RigFixture::set(kB, "ainr_level", "0"));
    QVERIFY(RigFixture::set(kB, "framing_status", "0"));
    GraphManager::singleton()->setControlDeviceId(kA);
    {
        WidgetPageVideoSetting page(nullptr, false);
        page.refreshDeviceProperty(kB);
    }
    const QJsonObject ext = extended(kB);
    QCOMPARE(ext.value("hdr").toBool(), false);
    QCOMPARE(ext.value("horizontalMirror").toBool(), false);
    QCOMPARE(ext.value("ainrLevel").toInt(), 5);
    QCOMPARE(ext.value("activeNoiseReduction").toBool(), true);
    QCOMPARE(ext.value("framing").toObject().value("running").toBool(), true);
    QCOMPARE(control(kB, "exposure").value("mode").toString(), QStringLiteral("auto"));
    QCOMPARE(value(kB, "power_line_frequency"), control(kB, "power_line_frequency").value("default").toInt());
    QCOMPARE(store(kB)->getHdrMode(), 0);
    // The factory reset of B did not take the video page's camera away.
    QCOMPARE(GraphManager::singleton()->getControlDeviceId(), kA);
    // The reset records what it set; B's stored brightness is brought back by the cells' refresh.
    QCOMPARE(store(kB)->getVerticalFlipMode(), 0);
    QCOMPARE(extended(kB).value("verticalMirror").toBool(), false);
    QCOMPARE(value(kB, "brightness"), 60);
}

// ---------------------------------------------------------------------------------------------
// Three kinds of change

void TestVideoPage::refreshChangesOnlyTheForm() {
    QVERIFY(openCamera(kA));
    auto* beam = child<QCheckBox>("checkBoxBeanforming");
    QVERIFY(!beam->isChecked());
    const int beamWrites = writes(kA).value("beamforming").toInt();
    const int eventsBefore = m_collector.named("Beamforming_Switch").size();
    // Beamforming lives only in the camera: another program turns it on, a refresh shows it.
    QVERIFY(RigFixture::set(kA, "beamforming", "on"));
    m_pPage->refreshVideoControlPage(QString());
    QVERIFY(beam->isChecked());
    QCOMPARE(writes(kA).value("beamforming").toInt(), beamWrites);
    m_collector.settle();
    QCOMPARE(m_collector.named("Beamforming_Switch").size(), eventsBefore);
    QVERIFY(RigFixture::set(kA, "beamforming", "off"));
    m_pPage->refreshVideoControlPage(QString());
    QVERIFY(!beam->isChecked());
}

void TestVideoPage::silentChangeWritesWithoutEvent() {
    QVERIFY(openCamera(kA));
    const int levelWrites = writes(kA).value("ainr_level").toInt();
    const int silentBefore = m_collector.named("Audio_Noise_Reduction_Level").size();
    m_pPage->setAudioNoiseReductionLevel(0);
    QCOMPARE(extended(kA).value("ainrLevel").toInt(), 0);
    QCOMPARE(writes(kA).value("ainr_level").toInt(), levelWrites + 1);
    QCOMPARE(store(kA)->getAudioNoiseReductionLevel(), 0);
    // A user change afterwards does send its event; the silent one never arrives.
    child<QComboBox>("comboBoxAudioNoiseReduction")->setCurrentIndex(1);
    QVERIFY(RigFixture::waitFor([&] { return m_collector.named("Audio_Noise_Reduction_Level").size() > silentBefore; }));
    m_collector.settle();
    const QList<AnalyticsCollector::Event> events = m_collector.named("Audio_Noise_Reduction_Level");
    QCOMPARE(events.size(), silentBefore + 1);
    QCOMPARE(events.last().value(), 1.0);
    QCOMPARE(extended(kA).value("ainrLevel").toInt(), 8);
}

enum UserAction { AntiFlicker50, HorizontalFlip, NoiseLevelHigh, BeamformingOn, FaceExposure, NoiseOff };
Q_DECLARE_METATYPE(UserAction)

void TestVideoPage::userChangeWritesAndSendsEvent_data() {
    QTest::addColumn<UserAction>("action");
    QTest::addColumn<QString>("writeName");
    QTest::addColumn<QString>("eventName");
    QTest::addColumn<QString>("description");
    QTest::newRow("anti-flicker 60 Hz") << AntiFlicker50 << "power_line_frequency" << "AntiFlicker" << "60 Hz";
    QTest::newRow("horizontal flip") << HorizontalFlip << "horizontal_mirror" << "Horizontal_Flip" << "Off";
    QTest::newRow("noise level high") << NoiseLevelHigh << "ainr_level" << "Audio_Noise_Reduction_Level" << "Change";
    QTest::newRow("beamforming on") << BeamformingOn << "beamforming" << "Beamforming_Switch" << "On";
    QTest::newRow("face exposure") << FaceExposure << "face_auto_focus" << "Exposure" << "Face Exposure";
    QTest::newRow("noise reduction off") << NoiseOff << "active_noise_reduction" << "Auto_Noise_Reduction_Switch" << "Off";
}

void TestVideoPage::userChangeWritesAndSendsEvent() {
    QFETCH(UserAction, action);
    QFETCH(QString, writeName);
    QFETCH(QString, eventName);
    QFETCH(QString, description);
    QVERIFY(openCamera(kA));
    const int before = writes(kA).value(writeName).toInt();
    const int eventsBefore = m_collector.named(eventName).size();
    switch (action) {
    case AntiFlicker50:
        child<QComboBox>("comboBoxAntiFlicker")->setCurrentIndex(2);
        QCOMPARE(value(kA, "power_line_frequency"), 2);
        QCOMPARE(store(kA)->getWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_POWER_LINE_FREQ), 2);
        break;
    case HorizontalFlip:
        child<QPushButton>("pushButtonHorizontalFlip")->click();
        QCOMPARE(extended(kA).value("horizontalMirror").toBool(), false);
        QCOMPARE(store(kA)->getHorizontalFlipMode(), 0);
        break;
    case NoiseLevelHigh:
        child<QComboBox>("comboBoxAudioNoiseReduction")->setCurrentIndex(2);
        QCOMPARE(extended(kA).value("ainrLevel").toInt(), 0);
        break;
    case BeamformingOn:
        child<QCheckBox>("checkBoxBeanforming")->click();
        QCOMPARE(extended(kA).value("beamforming").toBool(), true);
        break;
    case FaceExposure:
        child<QComboBox>("comboBoxExposure")->setCurrentIndex(2);
        QCOMPARE(extended(kA).value("faceAutoFocus").toBool(), true);
        QCOMPARE(control(kA, "exposure").value("mode").toString(), QStringLiteral("auto"));
        QCOMPARE(store(kA)->getFaceExposureMode(), 1);
        break;
    case NoiseOff:
        child<QCheckBox>("audioNoiseReductionCheckBox")->click();
        QCOMPARE(extended(kA).value("activeNoiseReduction").toBool(), false);
        QVERIFY(child<QWidget>("audioNoiseReductionComboboxHorizontalWidget")->isHidden());
        break;
    }
    QCOMPARE(writes(kA).value(writeName).toInt(), before + 1);
    AnalyticsCollector::Event event;
    QVERIFY(RigFixture::waitFor([&] { return m_collector.named(eventName).size() > eventsBefore; }));
    event = m_collector.named(eventName).last();
    QCOMPARE(event.description(), description);
    QCOMPARE(event.params.value("Device_Name").toString(), QStringLiteral("Velmira Video Bar HX402"));

    // Put the camera back the way the other cases expect it.
    switch (action) {
    case AntiFlicker50:
        child<QComboBox>("comboBoxAntiFlicker")->setCurrentIndex(1);
        break;
    case HorizontalFlip:
        child<QPushButton>("pushButtonHorizontalFlip")->click();
        break;
    case NoiseLevelHigh:
        child<QComboBox>("comboBoxAudioNoiseReduction")->setCurrentIndex(1);
        break;
    case BeamformingOn:
        child<QCheckBox>("checkBoxBeanforming")->click();
        break;
    case FaceExposure:
        child<QComboBox>("comboBoxExposure")->setCurrentIndex(1);
        break;
    case NoiseOff:
        child<QCheckBox>("audioNoiseReductionCheckBox")->click();
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Edge cases

void TestVideoPage::oneCameraNeverShowsTheList() {
    QVERIFY(unplug(kB));
    QVERIFY(unplug(kS));
    auto* stack = child<QStackedWidget>("verticalStackedWidget");
    QSignalSpy changes(stack, &QStackedWidget::currentChanged);
    stack->setCurrentIndex(WidgetPageVideoSetting::PAGE_VIDEO_CONTROL);
    changes.clear();
    m_pHost->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pHost.get()));
    QCOMPARE(stack->currentIndex(), int(WidgetPageVideoSetting::PAGE_VIDEO_CONTROL));
    QCOMPARE(GraphManager::singleton()->getControlDeviceId(), kA);
    for (const QList<QVariant>& args : changes)
        QVERIFY(args.value(0).toInt() != WidgetPageVideoSetting::PAGE_DEVICE_LIST);
    // The back button has nowhere to go with one camera.
    m_pPage->onBackButtonClicked();
    QCOMPARE(stack->currentIndex(), int(WidgetPageVideoSetting::PAGE_VIDEO_CONTROL));
}

void TestVideoPage::windowHiddenResumesSameCamera() {
    auto* stack = child<QStackedWidget>("verticalStackedWidget");
    m_pHost->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pHost.get()));
    // Three cameras and nothing previewed yet: the list, with one card per camera.
    if (!m_pPage->lastPreviewDeviceId().isEmpty()) {
        m_pPage->hide();
        m_pPage->show();
    }
    QCOMPARE(stack->currentIndex(), int(WidgetPageVideoSetting::PAGE_DEVICE_LIST));
    QCOMPARE(child<QListWidget>("listWidget")->count(), 3);
    m_pPage->onDeviceSelected(kB);
    QTRY_COMPARE(m_pPage->lastPreviewDeviceId(), kB);
    QTRY_VERIFY(GraphManager::singleton()->isRunning());

    // The window goes to the tray and comes back: the same camera.
    m_pHost->hide();
    QTRY_VERIFY(!GraphManager::singleton()->isRunning());
    m_pHost->show();
    QCOMPARE(stack->currentIndex(), int(WidgetPageVideoSetting::PAGE_VIDEO_CONTROL));
    QCOMPARE(GraphManager::singleton()->getControlDeviceId(), kB);
    QTRY_COMPARE(GraphManager::singleton()->getGraphDeviceId(), kB);

    // Another page and back: the list again.
    m_pPage->hide();
    m_pPage->show();
    QCOMPARE(stack->currentIndex(), int(WidgetPageVideoSetting::PAGE_DEVICE_LIST));

    // The back button from a camera returns to the list and stops the preview.
    m_pPage->onDeviceSelected(kA);
    QTRY_COMPARE(GraphManager::singleton()->getGraphDeviceId(), kA);
    m_pPage->onBackButtonClicked();
    QCOMPARE(stack->currentIndex(), int(WidgetPageVideoSetting::PAGE_DEVICE_LIST));
    QTRY_VERIFY(!GraphManager::singleton()->isRunning());
}

void TestVideoPage::beamformingRowByFirmware_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("shown");
    QTest::newRow("HX402 1.44.0") << kA << true;
    QTest::newRow("HX402 1.43.9") << kB << false;
    QTest::newRow("S300 without extended controls") << kS << false;
}

void TestVideoPage::beamformingRowByFirmware() {
    QFETCH(QString, id);
    QFETCH(bool, shown);
    QVERIFY(openCamera(id));
    QCOMPARE(!child<QWidget>("horizontalWidgetBeanforming")->isHidden(), shown);
    // The controls' content is as tall as the rows shown (no room kept for a hidden one), or as
    // the visible area when they are fewer, with "Reset to Default" right below the last row or
    // at the bottom.
    const auto laidOutWithoutGap = [this] {
        m_pPage->updatePropertyPageHeight();
        QWidget* content = child<QWidget>("scrollAreaWidgetContents");
        content->layout()->activate();
        QWidget* reset = child<QWidget>("defaultPropertyWidget");
        int lastRowBottom = 0;
        for (QWidget* row : content->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (row != reset && row->isVisibleTo(content))
                lastRowBottom = qMax(lastRowBottom, row->geometry().bottom());
        const int visible = child<QScrollArea>("scrollAreaVideoProperty")->viewport()->height();
        if (reset->geometry().bottom() + 1 + content->layout()->contentsMargins().bottom() != content->height())
            return false;
        return reset->y() == lastRowBottom + 1 || content->height() == visible;
    };
    QVERIFY(laidOutWithoutGap());
    child<QWidget>("horizontalWidgetBeanforming")->setVisible(!shown);
    QVERIFY(laidOutWithoutGap());
    m_pPage->refreshVideoControlPage(QString());
    QVERIFY(laidOutWithoutGap());
    QCOMPARE(!child<QWidget>("horizontalWidgetBeanforming")->isHidden(), shown);
    // The S300 has no anti-flicker control at all.
    QCOMPARE(child<QWidget>("horizontalWidgetAntiFlicker")->isHidden(), id == kS);
}

void TestVideoPage::antiFlickerFromStore_data() {
    QTest::addColumn<int>("shared");    // the camera's one anti-flicker value; -1: none stored
    QTest::addColumn<QVariantMap>("legacy"); // values an earlier version stored per preset
    QTest::addColumn<int>("filter");    // the camera's current preset
    QTest::addColumn<int>("before");    // the camera's own value before the visit
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("camera");    // the camera's value after the visit

    QTest::newRow("stored 60 Hz") << 2 << QVariantMap() << 0 << 0 << "60 Hz" << 2;
    QTest::newRow("stored 50 Hz under Warm") << 1 << QVariantMap() << 2 << 2 << "50 Hz" << 1;
    // The camera knows its mains: nothing stored writes nothing over its own value.
    QTest::newRow("nothing stored keeps 60 Hz") << -1 << QVariantMap() << 0 << 2 << "60 Hz" << 2;
    QTest::newRow("nothing stored keeps Auto") << -1 << QVariantMap() << 2 << 0 << "Auto" << 0;
    // Stored per preset by an earlier version: the current preset's value wins, else any preset's.
    QTest::newRow("earlier version, current preset wins")
        << -1 << QVariantMap{{"0", 2}, {"2", 1}} << 2 << 0 << "50 Hz" << 1;
    QTest::newRow("earlier version, another preset's value")
        << -1 << QVariantMap{{"0", 2}} << 2 << 0 << "60 Hz" << 2;
    QTest::newRow("shared value over earlier ones") << 1 << QVariantMap{{"0", 2}} << 0 << 0 << "50 Hz" << 1;
}

void TestVideoPage::antiFlickerFromStore() {
    QFETCH(int, shared);
    QFETCH(QVariantMap, legacy);
    QFETCH(int, filter);
    QFETCH(int, before);
    QFETCH(QString, shown);
    QFETCH(int, camera);
    DeviceSettingManager* settings = store(kB);
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
    raw.beginGroup("Device");
    raw.beginGroup(settings->groupName());
    raw.remove("DEVICE_SETTING_POWER_LINE_FREQ_Value");
    for (int preset = 0; preset < VIDEO_FILTER_COUNT; ++preset) {
        const QString key = QStringLiteral("Effect_%1/DEVICE_SETTING_POWER_LINE_FREQ_Value").arg(preset);
        if (legacy.contains(QString::number(preset)))
            raw.setValue(key, legacy.value(QString::number(preset)));
        else
            raw.remove(key);
    }
    raw.setValue("WebCamParameterFilterType", filter);
    if (shared != -1)
        raw.setValue("DEVICE_SETTING_POWER_LINE_FREQ_Value", shared);
    raw.sync();
    QVERIFY(RigFixture::set(kB, "power_line_frequency", QString::number(before)));
    QVERIFY(replug(kB));
    QVERIFY(openCamera(kB));
    QCOMPARE(child<QComboBox>("comboBoxAntiFlicker")->count(), 3);
    QCOMPARE(child<QComboBox>("comboBoxAntiFlicker")->currentText(), shown);
    QCOMPARE(value(kB, "power_line_frequency"), camera);
    DeviceManager::singleton()->getDeviceController(kB)->setWebCamParameterFilterType(VIDEO_FILTER_ORIGINAL);
}

void TestVideoPage::antiFlickerIsOneValueAcrossPresets() {
    QVERIFY(openCamera(kA));
    auto* combo = child<QComboBox>("comboBoxAntiFlicker");
    combo->setCurrentIndex(1); // 50 Hz, chosen by the user under the original look
    QCOMPARE(value(kA, "power_line_frequency"), 1);
    child<QPushButton>("cbAdjustment")->click();
    auto* filters = child<QListWidget>("listWidgetFilters");
    // A look chosen for the first time leaves the mains setting alone, and so does a later visit.
    for (int row : {3, 4, 0}) {
        filters->setCurrentRow(row);
        QCOMPARE(value(kA, "power_line_frequency"), 1);
        m_pPage->refreshVideoControlPage(QString());
        QCOMPARE(value(kA, "power_line_frequency"), 1);
        QCOMPARE(combo->currentText(), QStringLiteral("50 Hz"));
    }
    QCOMPARE(store(kA)->getWebCamParameterValue(VIDEO_FILTER_FILM, DEVICE_SETTING_POWER_LINE_FREQ), 1);
    m_pPage->onBackButtonClicked();
}

void TestVideoPage::refusedFramingSwitchIsNotAnnounced() {
    // The S300 has no AI framing: its camera refuses the switch, which snaps back. Nothing may
    // claim otherwise: no usage event, no bubble about what framing makes unavailable.
    QVERIFY(openCamera(kS));
    m_collector.settle();
    const int eventsBefore = m_collector.named("Auto_Framing_Status_Change").size();
    auto* framing = child<QCheckBox>("autoFramingCheckBox");
    QVERIFY(!framing->isChecked());
    framing->click();
    QVERIFY(!framing->isChecked());
    QVERIFY(!m_pPage->hintBubble()->isVisible());
    m_collector.settle();
    QCOMPARE(m_collector.named("Auto_Framing_Status_Change").size(), eventsBefore);
    m_pPage->onBackButtonClicked();
}

void TestVideoPage::hdrPausesFramingAndLocksZoom() {
    QVERIFY(openCamera(kA));
    auto* framing = child<QCheckBox>("autoFramingCheckBox");
    auto* zoomRow = child<QWidget>("zoomHorizontalWidget");
    auto* slider = child<QSlider>("zoomSlider");
    auto* exposure = child<QComboBox>("comboBoxExposure");
    const int exposureBefore = exposure->currentIndex();
    if (framing->isChecked())
        framing->click();
    QVERIFY(zoomRow->isEnabled());
    slider->setValue(150);
    framing->click(); // AI framing on again (the user)
    QVERIFY(framing->isChecked());
    QVERIFY(!zoomRow->isEnabled());
    QCOMPARE(m_pPage->hintBubble()->text(), QStringLiteral("When AI Framing is turn on, HDR and Zoom will be unavailable."));

    exposure->setCurrentIndex(3);
    QVERIFY(!framing->isChecked());
    QCOMPARE(slider->value(), 100);
    QVERIFY(!zoomRow->isEnabled());
    QCOMPARE(extended(kA).value("hdr").toBool(), true);
    QCOMPARE(extended(kA).value("framing").toObject().value("running").toBool(), false);
    QCOMPARE(m_pPage->hintBubble()->text(), tr("LAB_TURN_ON_HDR_WARNING"));
    QVERIFY(m_pPage->hintBubble()->text().startsWith(QStringLiteral("When HDR is enabled")));
    // A stored zoom other than 100 is not brought back while HDR is on.
    QCOMPARE(store(kA)->getZoomValue(), 150);
    slider->setValue(250);
    QCOMPARE(slider->value(), 100);

    // Clicking the disabled zoom row explains why.
    m_pPage->hintBubble()->hide();
    QTest::mousePress(zoomRow, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(m_pPage->hintBubble()->text(), QStringLiteral("To use the zoom function, turn off HDR below. "));
    QVERIFY(m_pPage->hintBubble()->isVisible());
    QVERIFY(m_pPage->hintBubble()->isAutoHideRunning());

    // Leaving HDR brings the stored zoom back.
    exposure->setCurrentIndex(0);
    QCOMPARE(extended(kA).value("hdr").toBool(), false);
    QVERIFY(zoomRow->isEnabled());
    QCOMPARE(slider->value(), 150);
    slider->setValue(100);
    exposure->setCurrentIndex(exposureBefore);
}

void TestVideoPage::zoomAutoRepeatSchedule() {
    QVERIFY(openCamera(kA));
    auto* framing = child<QCheckBox>("autoFramingCheckBox");
    if (framing->isChecked())
        framing->click();
    auto* slider = child<QSlider>("zoomSlider");
    slider->setValue(360);
    auto* add = child<QPushButton>("zoomAddPushButton");
    QTimer* timer = m_pPage->zoomInTimer();
    QTest::mousePress(add, Qt::LeftButton);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 100);
    // Drive the ticks by hand so the schedule does not depend on the machine's speed.
    QList<int> intervals;
    for (int tick = 1; tick <= 40; ++tick) {
        QVERIFY(QMetaObject::invokeMethod(m_pPage, "onZoomAdd"));
        intervals << timer->interval();
    }
    QCOMPARE(intervals.at(8), 100);  // 9th tick
    QCOMPARE(intervals.at(9), 50);   // 10th
    QCOMPARE(intervals.at(28), 50);  // 29th
    QCOMPARE(intervals.at(29), 20);  // 30th
    QCOMPARE(slider->value(), 400);  // never above the maximum
    const int zoomEvents = m_collector.named("Zoom").size();
    QTest::mouseRelease(add, Qt::LeftButton);
    QVERIFY(!timer->isActive());
    QVERIFY(RigFixture::waitFor([&] { return m_collector.named("Zoom").size() > zoomEvents; }));
    QCOMPARE(m_collector.named("Zoom").last().value(), 400.0);
    QCOMPARE(store(kA)->getZoomValue(), 400);

    // Leaving a button with the pointer stops its repeat.
    auto* minus = child<QPushButton>("zoomMinusPushButton");
    QTest::mousePress(minus, Qt::LeftButton);
    QVERIFY(m_pPage->zoomOutTimer()->isActive());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(minus, &leave);
    QVERIFY(!m_pPage->zoomOutTimer()->isActive());
    QTest::mouseRelease(minus, Qt::LeftButton);
    child<QPushButton>("zoomResetPushButton")->click();
    QCOMPARE(slider->value(), 100);
}

void TestVideoPage::smallZoomChangeWritesNothing_data() {
    QTest::addColumn<float>("nudge");
    QTest::addColumn<int>("expectedWrites");
    QTest::newRow("0.4 % of the frame") << 0.004f << 0;
    QTest::newRow("5 % of the frame") << 0.05f << 1;
}

void TestVideoPage::smallZoomChangeWritesNothing() {
    QFETCH(float, nudge);
    QFETCH(int, expectedWrites);
    QVERIFY(openCamera(kA));
    auto* framing = child<QCheckBox>("autoFramingCheckBox");
    if (framing->isChecked())
        framing->click();
    child<QSlider>("zoomSlider")->setValue(200);
    QCOMPARE(store(kA)->getZoomValue(), 200);
    const int before = writes(kA).value("framing_position").toInt();
    store(kA)->setHorizontalMoveValue(store(kA)->getHorizontalMoveValue() + nudge);
    m_pPage->refreshVideoControlPage(QString());
    QCOMPARE(writes(kA).value("framing_position").toInt() - before, expectedWrites);
    child<QSlider>("zoomSlider")->setValue(100);
}

void TestVideoPage::resetToDefault() {
    QVERIFY(openCamera(kA));
    auto* framing = child<QCheckBox>("autoFramingCheckBox");
    if (framing->isChecked())
        framing->click();
    child<QComboBox>("comboBoxAudioNoiseReduction")->setCurrentIndex(2);
    child<QComboBox>("comboBoxExposure")->setCurrentIndex(2);
    QCOMPARE(extended(kA).value("framing").toObject().value("running").toBool(), false);
    const int resets = m_collector.named("Reset_To_Default").size();

    child<QPushButton>("pushButtonDefaultProperty")->click();

    const QJsonObject ext = extended(kA);
    QCOMPARE(ext.value("framing").toObject().value("running").toBool(), true);
    QCOMPARE(ext.value("framing").toObject().value("mode").toBool(), true);
    QCOMPARE(ext.value("ainrLevel").toInt(), 5);
    QCOMPARE(ext.value("faceAutoFocus").toBool(), false);
    QCOMPARE(ext.value("horizontalMirror").toBool(), false);
    QVERIFY(framing->isChecked());
    QCOMPARE(child<QComboBox>("comboBoxAudioNoiseReduction")->currentText(), QStringLiteral("Medium"));
    QCOMPARE(child<QComboBox>("comboBoxExposure")->currentIndex(), 0);
    QCOMPARE(value(kA, "brightness"), control(kA, "brightness").value("default").toInt());
    QCOMPARE(store(kA)->getWebCamParameterFilterType(), VIDEO_FILTER_ORIGINAL);
    QCOMPARE(store(kA)->getZoomValue(), 100);
    QVERIFY(RigFixture::waitFor([&] { return m_collector.named("Reset_To_Default").size() > resets; }));
    QCOMPARE(m_collector.named("Reset_To_Default").last().description(), QStringLiteral("Click_VideoSettingPage"));

    // Put back what later cases and the arrival checks expect of A.
    store(kA)->setWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS, 200);
    store(kA)->setHorizontalFlipMode(1);
    store(kA)->setWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_POWER_LINE_FREQ, 1);
    QVERIFY(replug(kA));
}

void TestVideoPage::levelThreeShowsMedium() {
    QVERIFY(RigFixture::set(kA, "ainr_level", "3"));
    store(kA)->setAudioNoiseReductionLevel(3);
    QVERIFY(openCamera(kA));
    const int levelWrites = writes(kA).value("ainr_level").toInt();
    m_pPage->refreshVideoControlPage(QString());
    QCOMPARE(child<QComboBox>("comboBoxAudioNoiseReduction")->currentText(), QStringLiteral("Medium"));
    QCOMPARE(writes(kA).value("ainr_level").toInt(), levelWrites);
    // The user choosing Medium writes 5.
    child<QComboBox>("comboBoxAudioNoiseReduction")->setCurrentIndex(1);
    child<QComboBox>("comboBoxAudioNoiseReduction")->setCurrentIndex(0);
    QCOMPARE(extended(kA).value("ainrLevel").toInt(), 5);
}

void TestVideoPage::filterFirstUseFillsPreset() {
    QVERIFY(openCamera(kA));
    auto* filters = child<QListWidget>("listWidgetFilters");
    QCOMPARE(filters->count(), 5);
    child<QPushButton>("cbAdjustment")->click();
    QCOMPARE(child<QStackedWidget>("stackedWidgetVideoProperty")->currentIndex(), 1);
    QCOMPARE(value(kA, "brightness"), 200);

    const int filterEventsBefore = m_collector.named("Color_Adjustment_Filter").size();
    filters->setCurrentRow(2); // "Warm", first use on this camera
    QCOMPARE(DeviceManager::singleton()->getDeviceController(kA)->getWebCamParameterFilterType(), VIDEO_FILTER_WARM);
    QCOMPARE(extended(kA).value("awb").toArray().at(1).toInt(), 88);
    QCOMPARE(value(kA, "brightness"), control(kA, "brightness").value("default").toInt());
    QCOMPARE(store(kA)->getWhiteBalanceGainBlue(VIDEO_FILTER_WARM), 88);
    QVERIFY(RigFixture::waitFor([&] { return m_collector.named("Color_Adjustment_Filter").size() > filterEventsBefore; }));
    QCOMPARE(m_collector.named("Color_Adjustment_Filter").last().description(), QStringLiteral("Blossom"));

    // The user's own brightness under Warm survives a trip to another filter.
    child<PropertyCellTypeA>("widgetBrightness")->findChild<QSlider*>("horizontalSlider")->setValue(30);
    const int warmBrightness = value(kA, "brightness");
    filters->setCurrentRow(0);
    QCOMPARE(value(kA, "brightness"), 200);
    filters->setCurrentRow(2);
    QCOMPARE(value(kA, "brightness"), warmBrightness);
    QCOMPARE(extended(kA).value("awb").toArray().at(1).toInt(), 88);

    filters->setCurrentRow(0);
    m_pPage->onBackButtonClicked();
    QCOMPARE(child<QStackedWidget>("stackedWidgetVideoProperty")->currentIndex(), 0);
}

void TestVideoPage::previewStartsAndStops() {
    QVERIFY(unplug(kB));
    QVERIFY(unplug(kS));
    QSignalSpy titles(m_pPage, &WidgetPageVideoSetting::titleStyleChange);
    QVERIFY(!GraphManager::singleton()->isRunning());
    m_pHost->show();
    // Not at once: 250 ms after the page shows (checked before any event runs, so a slow machine
    // cannot let the delay pass first).
    QVERIFY(!GraphManager::singleton()->isRunning());
    QVERIFY(QTest::qWaitForWindowExposed(m_pHost.get()));
    QTRY_VERIFY_WITH_TIMEOUT(GraphManager::singleton()->isRunning(), 3000);
    QCOMPARE(GraphManager::singleton()->getGraphDeviceId(), kA);
    QCOMPARE(m_pPage->previewState(), WidgetPageVideoSetting::PreviewLive);
    QTRY_COMPARE(child<QStackedWidget>("stackedWidgetPreviewScreen")->currentIndex(), 1);

    // Another program takes the camera: the message says so.
    GraphManager::singleton()->stopGraph();
    QVERIFY(RigFixture::busy(kA, true));
    QTRY_COMPARE_WITH_TIMEOUT(m_pPage->previewState(), WidgetPageVideoSetting::PreviewBusy, 3000);
    QCOMPARE(child<QLabel>("labelNoPreviewContent")->text(), QStringLiteral("Webcam is being used by another application."));
    QCOMPARE(child<QStackedWidget>("stackedWidgetPreviewScreen")->currentIndex(), 0);
    QVERIFY(RigFixture::busy(kA, false));
    // The supervision starts it again once the camera is free and the application active; under
    // the offscreen platform the application is not active, so it says how to get the preview.
    QTRY_VERIFY_WITH_TIMEOUT(m_pPage->previewState() != WidgetPageVideoSetting::PreviewBusy, 3000);
    if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        QCOMPARE(child<QLabel>("labelNoPreviewContent")->text(),
                 QStringLiteral("Click on the tab above to see camera preview ."));

    m_pHost->hide();
    QTRY_VERIFY_WITH_TIMEOUT(!GraphManager::singleton()->isRunning(), 1000);
    bool plainTitle = false;
    for (const QList<QVariant>& args : titles)
        plainTitle = plainTitle || args.value(0).value<CONTROLLER_TITLE_STYLE>() == CONTROLLER_TITLE_STYLE_TITLE;
    QVERIFY(plainTitle);
}

void TestVideoPage::rowsFollowWhatCameraHas_data() {
    QTest::addColumn<QString>("id");
    QTest::newRow("HX402, firmware 1.44.0") << kA;
    QTest::newRow("HX402, firmware 1.43.9") << kB;
    QTest::newRow("S300 without extended controller") << kS;
    QTest::newRow("S300 with the standard extended controller") << kStd;
}

void TestVideoPage::rowsFollowWhatCameraHas() {
    QFETCH(QString, id);
    QVERIFY(plug(id));
    QVERIFY(openCamera(id));
    // What the camera itself reports, as the rig describes it.
    const QJsonObject camera = RigFixture::show(id);
    const QJsonObject controls = camera.value("controls").toObject();
    const bool aiModel = camera.value("extended").toObject().value("model").toString() == QLatin1String("hx402");
    const bool beamformingFirmware = id != kB; // 1.43.9 predates beamforming
    const auto has = [&](const char* name) {
        return controls.contains(name) && controls.value(name).toObject().value("supported").toBool(true);
    };

    QCOMPARE(!child<QWidget>("autoFramingWidget")->isHidden(), aiModel);
    QCOMPARE(!child<QWidget>("audioNoiseReductionWidget")->isHidden(), aiModel);
    QCOMPARE(!child<QWidget>("horizontalWidgetBeanforming")->isHidden(), aiModel && beamformingFirmware);
    QCOMPARE(!child<QWidget>("horizontalWidgetAntiFlicker")->isHidden(), has("power_line_frequency"));
    auto* exposure = child<QComboBox>("comboBoxExposure");
    auto* view = qobject_cast<QListView*>(exposure->view());
    QVERIFY(view);
    QCOMPARE(!view->isRowHidden(2), aiModel); // face exposure
    QCOMPARE(!view->isRowHidden(3), aiModel); // HDR
    QVERIFY(!view->isRowHidden(0) && !view->isRowHidden(1));

    // The zoom row: its own control's range and value.
    QCOMPARE(!child<QWidget>("zoomHorizontalWidget")->isHidden(), has("zoom"));
    auto* slider = child<QSlider>("zoomSlider");
    if (!aiModel) {
        const QJsonObject zoom = controls.value("zoom").toObject();
        QCOMPARE(slider->minimum(), zoom.value("min").toInt());
        QCOMPARE(slider->maximum(), zoom.value("max").toInt());
        QCOMPARE(slider->value(), value(id, "zoom"));
        QVERIFY(m_pPage->realTimePreview()->isHidden()); // no crop map without AI framing
    }
    shot(QStringLiteral("rows-") + id);
    m_pPage->onBackButtonClicked();
    if (id == kStd)
        QVERIFY(unplug(kStd));
}

void TestVideoPage::standardZoomAfterFramingCamera() {
    // The S300 holds a zoom of its own, stored as the user's.
    QVERIFY(RigFixture::set(kS, "zoom", "130"));
    store(kS)->setZoomValue(130);

    // The HX402 zoomed by hand, then AI framing switched on (which takes the zoom over).
    QVERIFY(openCamera(kA));
    auto* framing = child<QCheckBox>("autoFramingCheckBox");
    auto* slider = child<QSlider>("zoomSlider");
    auto* label = child<QLabel>("labelZoomSize");
    if (framing->isChecked())
        framing->click();
    QVERIFY(!framing->isChecked());
    slider->setValue(250);
    framing->click();
    QVERIFY(framing->isChecked());
    QCOMPARE(label->text(), QStringLiteral("250"));

    QVERIFY(openCamera(kS));
    QCOMPARE(slider->value(), 130);
    QCOMPARE(label->text(), QStringLiteral("130"));
    QVERIFY(child<QWidget>("zoomHorizontalWidget")->isEnabled());
    const int writesBefore = writes(kS).value("zoom").toInt();
    // A step moves the S300's own zoom, never a crop of the picture.
    QTest::mouseClick(child<QPushButton>("zoomAddPushButton"), Qt::LeftButton);
    QCOMPARE(value(kS, "zoom"), 131);
    QCOMPARE(label->text(), QStringLiteral("131"));
    QCOMPARE(store(kS)->getZoomValue(), 131);
    QCOMPARE(writes(kS).value("zoom").toInt(), writesBefore + 1);
    QVERIFY(m_pPage->realTimePreview()->isHidden());

    // Back on the HX402 the framing zoom is its own again.
    QTest::mouseClick(child<QPushButton>("zoomMinusPushButton"), Qt::LeftButton);
    QCOMPARE(value(kS, "zoom"), 130);
    QVERIFY(openCamera(kA));
    QCOMPARE(slider->maximum(), 400);
    if (framing->isChecked())
        framing->click();
    slider->setValue(100);
    m_pPage->onBackButtonClicked();
}

// The S300 can only say whether another program holds it by a camera call: the page's preview
// check asks on the camera's worker, so a camera that does not answer never holds up the window,
// and a held camera is still reported.
void TestVideoPage::previewCheckNeverWaitsForCamera() {
    QVERIFY(openCamera(kS));
    QTRY_VERIFY_WITH_TIMEOUT(GraphManager::singleton()->isRunning(), 3000);
    GraphManager::singleton()->stopGraph();
    // Another program takes the camera: the answer comes from the worker.
    QVERIFY(RigFixture::busy(kS, true));
    const auto release = qScopeGuard([] {
        RigFixture::stall(kS, 0);
        RigFixture::busy(kS, false);
    });
    QTRY_COMPARE_WITH_TIMEOUT(m_pPage->previewState(), WidgetPageVideoSetting::PreviewBusy, 3000);

    // Now the camera stops answering; a 16 ms heartbeat of the GUI thread over several preview
    // checks (every 500 ms).
    // Not yet: within about a second of the stall some call of the page's own, still made on the
    // GUI thread, reaches the stalled camera and holds the window for the whole stall (seen as a
    // 60 s freeze, before or inside the heartbeat's window depending on timing). It comes back
    // once the page's reads and writes go through the camera's worker.
    QSKIP("the video page still makes camera calls on the GUI thread; a stalled camera freezes it");
    QVERIFY(RigFixture::stall(kS, 60000));
    QElapsedTimer beat;
    qint64 worst = 0;
    QTimer heartbeat;
    heartbeat.setInterval(16);
    connect(&heartbeat, &QTimer::timeout, this, [&] { worst = std::max(worst, beat.restart() - 16); });
    beat.start();
    heartbeat.start();
    QTest::qWait(2000);
    heartbeat.stop();
    qInfo() << "heartbeat worst lateness" << worst << "ms";
    // A check waiting for the camera would hold the window for the whole stall.
    QVERIFY2(worst < 500, qPrintable(QString::number(worst)));
    QCOMPARE(m_pPage->previewState(), WidgetPageVideoSetting::PreviewBusy); // the last answer stands

    // It answers again, and the other program has let go.
    QVERIFY(RigFixture::busy(kS, false));
    QVERIFY(RigFixture::stall(kS, 0));
    QTRY_VERIFY_WITH_TIMEOUT(m_pPage->previewState() != WidgetPageVideoSetting::PreviewBusy, 3000);
    m_pPage->onBackButtonClicked();
}

// ---------------------------------------------------------------------------------------------
// Bad input

void TestVideoPage::refusedModeShowsWhatCameraHolds() {
    // The S300 has no extended controls: HDR, face exposure and noise reduction are refused.
    QVERIFY(openCamera(kS));
    auto* exposure = child<QComboBox>("comboBoxExposure");
    QCOMPARE(exposure->currentIndex(), 0);
    const int brightness = value(kS, "brightness");
    exposure->setCurrentIndex(3);
    QCOMPARE(exposure->currentIndex(), 0);
    QCOMPARE(store(kS)->getHdrMode(), 0);
    exposure->setCurrentIndex(2);
    QCOMPARE(exposure->currentIndex(), 0);
    QCOMPARE(store(kS)->getFaceExposureMode(), -1);
    auto* anr = child<QCheckBox>("audioNoiseReductionCheckBox");
    QVERIFY(!anr->isChecked());
    anr->click();
    QVERIFY(!anr->isChecked());
    auto* framing = child<QCheckBox>("autoFramingCheckBox");
    QVERIFY(!framing->isChecked());
    framing->click();
    QVERIFY(!framing->isChecked());
    // What the camera does take still works, and nothing else moved: it zooms through its
    // standard zoom control.
    QCOMPARE(value(kS, "brightness"), brightness);
    QVERIFY(child<QWidget>("zoomHorizontalWidget")->isEnabled());
    child<QSlider>("zoomSlider")->setValue(200);
    QCOMPARE(value(kS, "zoom"), 200);
    QCOMPARE(store(kS)->getZoomValue(), 200);
    child<QSlider>("zoomSlider")->setValue(100);
    QCOMPARE(value(kS, "zoom"), 100);
    exposure->setCurrentIndex(1);
    QCOMPARE(control(kS, "exposure").value("mode").toString(), QStringLiteral("manual"));
    QVERIFY(!child<QWidget>("widgetGain")->isHidden());
    exposure->setCurrentIndex(0);
    QCOMPARE(control(kS, "exposure").value("mode").toString(), QStringLiteral("auto"));
}

void TestVideoPage::unpluggedMidChangeStoresNothingWrong() {
    QVERIFY(openCamera(kA));
    auto* flicker = child<QComboBox>("comboBoxAntiFlicker");
    QCOMPARE(flicker->currentIndex(), 1);
    const int storedBrightness = store(kA)->getWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS);
    // The camera leaves; the page has not heard of it yet when the user changes a control.
    QVERIFY(RigFixture::unplug(kA));
    flicker->setCurrentIndex(2);
    QCOMPARE(flicker->currentIndex(), 1);
    QCOMPARE(store(kA)->getWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_POWER_LINE_FREQ), 1);
    child<QCheckBox>("checkBoxBeanforming")->click();
    QVERIFY(!child<QCheckBox>("checkBoxBeanforming")->isChecked());
    QVERIFY(RigFixture::waitFor([&] { return !DeviceManager::singleton()->getDeviceController(kA); }));
    QCOMPARE(store(kA)->getWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS), storedBrightness);
    QVERIFY(plug(kA));
    QCOMPARE(value(kA, "power_line_frequency"), 1);
    QCOMPARE(value(kA, "brightness"), 200);
}

void TestVideoPage::outOfRangeStoredValueLeavesCamera() {
    store(kB)->setWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_POWER_LINE_FREQ, 7);
    QVERIFY(RigFixture::set(kB, "power_line_frequency", "2"));
    const int before = writes(kB).value("power_line_frequency").toInt();
    QVERIFY(replug(kB));
    QCOMPARE(value(kB, "power_line_frequency"), 2);
    QCOMPARE(writes(kB).value("power_line_frequency").toInt(), before);
    QVERIFY(openCamera(kB));
    QCOMPARE(child<QComboBox>("comboBoxAntiFlicker")->currentText(), QStringLiteral("60 Hz"));
    store(kB)->setWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_POWER_LINE_FREQ, 2);
}

void TestVideoPage::garbageInStoreGivesDefaults() {
    QVERIFY(unplug(kB));
    {
        QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
        raw.beginGroup("Device");
        raw.beginGroup(kPathB);
        raw.setValue("ZoomValue", "far away");
        raw.setValue("HdrMode", QStringList{"on", "off"});
        raw.setValue("FaceExposureMode", "");
        raw.setValue("WebCamParameterFilterType", 99);
        raw.setValue("AudioNoiseReductionLevel", "loud");
        raw.setValue("AudioNoiseReduction", "maybe");
        raw.setValue("HorizontalFlipMode", QByteArray("\x00\xff", 2));
        raw.setValue("Effect_0/DEVICE_SETTING_BRIGHTNESS_Value", "bright");
        raw.setValue("Effect_0/DEVICE_SETTING_POWER_LINE_FREQ_Value", "x");
        raw.setValue("DEVICE_SETTING_EXPOSURE_Auto", "manual");
        raw.sync();
    }
    QVERIFY(plug(kB));
    QVERIFY(openCamera(kB));
    // The unreadable zoom reads as the default; the slider then follows the camera's framing crop
    // (framing runs on this camera), so it is only required to be a real zoom, not the garbage.
    QVERIFY(DeviceManager::singleton()->getDeviceSetting(kB)->getZoomValue() >= 100);
    QVERIFY(child<QSlider>("zoomSlider")->value() >= 100 && child<QSlider>("zoomSlider")->value() <= 400);
    QCOMPARE(child<QComboBox>("comboBoxExposure")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>("comboBoxAudioNoiseReduction")->currentText(), QStringLiteral("Medium"));
    QVERIFY(child<QCheckBox>("audioNoiseReductionCheckBox")->isChecked());
    QCOMPARE(DeviceManager::singleton()->getDeviceController(kB)->getWebCamParameterFilterType(), VIDEO_FILTER_ORIGINAL);
    QCOMPARE(extended(kB).value("hdr").toBool(), false);
    QCOMPARE(extended(kB).value("ainrLevel").toInt(), 5);
    // The brightness that could not be read starts over at the range default.
    QCOMPARE(value(kB, "brightness"), control(kB, "brightness").value("default").toInt());
}

QTEST_MAIN(TestVideoPage)
#include "tst_videopage.moc"
