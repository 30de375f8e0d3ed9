// The colour cells and filters on a rig of two cameras: an HX402 (brightness 0..255, white balance
// 2800..6500 step 10 with automatic mode, the blue white-balance gain) and an S300 (brightness
// -64..64 step 2, a sharpness that only offers automatic mode, no hue, no white-balance gain).
// Everything is read back from the rig (values, modes, write counts) and from the camera's store;
// usage events from a loopback collector.

#include "FunctionWidget/PropertyCellTypeA.h"
#include "FunctionWidget/WidgetVideoControlFilterItem.h"
#include "Manager/DeviceController.h"
#include "Manager/DeviceManager.h"
#include "Manager/DeviceSettingManager.h"
#include "Manager/GraphManager.h"
#include "Manager/VideoFilterPresets.h"
#include "Util/LumioTranslator.h"

#include "AnalyticsCollector.h"
#include "RigFixture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTranslator>
#include <QVBoxLayout>

#include <memory>

using namespace KYTSDK::Device;
namespace Presets = VideoFilterPresets;

Q_DECLARE_METATYPE(VIDEO_FILTER_TYPE)

namespace {

const QString kHx = QStringLiteral("cam-hx402");
const QString kS300 = QStringLiteral("cam-s300");

// The rig's name of each image control, as "show" and "writes" list it.
QString rigName(KytDeviceSetting s) {
    switch (s) {
    case DEVICE_SETTING_BRIGHTNESS: return QStringLiteral("brightness");
    case DEVICE_SETTING_CONTRAST: return QStringLiteral("contrast");
    case DEVICE_SETTING_SATURATION: return QStringLiteral("saturation");
    case DEVICE_SETTING_HUE: return QStringLiteral("hue");
    case DEVICE_SETTING_SHARPNESS: return QStringLiteral("sharpness");
    case DEVICE_SETTING_WHITEBALANCE: return QStringLiteral("white_balance");
    case DEVICE_SETTING_GAIN: return QStringLiteral("gain");
    case DEVICE_SETTING_EXPOSURE: return QStringLiteral("exposure");
    default: return QString();
    }
}

QJsonObject control(const QString& id, KytDeviceSetting s) {
    return RigFixture::show(id).value("controls").toObject().value(rigName(s)).toObject();
}
int rigValue(const QString& id, KytDeviceSetting s) { return control(id, s).value("value").toInt(-9999); }
QString rigMode(const QString& id, KytDeviceSetting s) { return control(id, s).value("mode").toString(); }
int rigBlueGain(const QString& id) {
    return RigFixture::show(id).value("extended").toObject().value("awb").toArray().at(1).toInt(-1);
}
int rigRedGain(const QString& id) {
    return RigFixture::show(id).value("extended").toObject().value("awb").toArray().at(0).toInt(-1);
}

QSlider* slider(PropertyCellTypeA* cell) { return cell->findChild<QSlider*>(QStringLiteral("horizontalSlider")); }
QCheckBox* switchOf(PropertyCellTypeA* cell) { return cell->findChild<QCheckBox*>(QStringLiteral("checkBoxPropertyFlag")); }
QString valueLabel(PropertyCellTypeA* cell) {
    return cell->findChild<QLabel*>(QStringLiteral("labelPropertyValue"))->text();
}
bool sliderRowShown(PropertyCellTypeA* cell) {
    return !cell->findChild<QWidget*>(QStringLiteral("horizontalWidget"))->isHidden();
}

// What the user does: drag the slider to `position` and let go.
void drag(PropertyCellTypeA* cell, int position) {
    QSlider* s = slider(cell);
    s->setSliderDown(true);
    s->setSliderPosition(position);
    s->setSliderDown(false);
}

} // namespace

class TestColourCells : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void presetArithmetic_data();
    void presetArithmetic();
    void gainArithmetic_data();
    void gainArithmetic();

    void refreshChangesOnlyTheForm();
    void refreshBringsBackTheExactStoredValue();
    void userChangeWritesAndStores();
    void autoSwitch();
    void exposureNeverHasASwitch();
    void refusedModeShowsTheCamera();
    void storedGarbageGivesThePreset();
    void unpluggedMidChangeKeepsStoreAndForm();
    void unsupportedControlIsLeftAlone();
    void whiteBalanceGainCell();
    void gainCellWithoutGain();
    void presetsLandOnTheRig_data();
    void presetsLandOnTheRig();
    void filterFirstUseThenUserValuesKept_data();
    void filterFirstUseThenUserValuesKept();
    void sliderReleaseSendsItsEvent_data();
    void sliderReleaseSendsItsEvent();
    void perFilterPartsWriteOnlyTheirCells();
    void filterTiles();
    void textsFollowTheLanguage();

private:
    DeviceController* controller(const QString& id) { return DeviceManager::singleton()->getDeviceController(id); }
    DeviceSettingManager* store(const QString& id) { return DeviceManager::singleton()->getDeviceSetting(id); }
    // Puts camera `id` back to the rig's starting state, with nothing stored and filter Original.
    void resetCamera(const QString& id);
    void use(const QString& id) { GraphManager::singleton()->setControlDeviceId(id); }
    // Makes the filter current, fills its set on first use (as the page's selection does) and
    // refreshes every cell.
    void selectFilter(VIDEO_FILTER_TYPE filter, bool bFill = true);
    void refreshAll();
    PropertyCellTypeA* cell(KytDeviceSetting s) const { return m_cells.value(s); }

    LumioTranslator m_translator;
    AnalyticsCollector m_collector;
    std::unique_ptr<QWidget> m_pHost;
    QMap<KytDeviceSetting, PropertyCellTypeA*> m_cells;
    PropertyCellTypeA* m_pGainCell = nullptr;
};

void TestColourCells::initTestCase() {
    RigFixture::use(QStringLiteral("tests/colourcells/colour-rig.json"), QStringLiteral("colourcells"));
    QVERIFY(m_translator.load(QStringLiteral(":/en_US.qm")));
    QCoreApplication::installTranslator(&m_translator);
    QVERIFY(m_collector.start());

    QVERIFY(GraphManager::singleton()->isSdkInitialized());
    QVERIFY(RigFixture::waitFor([&] { return controller(kHx) && controller(kS300); }));

    // The cells as the page lays them out, each with its type.
    m_pHost = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_pHost.get());
    const KytDeviceSetting types[] = {DEVICE_SETTING_WHITEBALANCE, DEVICE_SETTING_BRIGHTNESS, DEVICE_SETTING_CONTRAST,
                                      DEVICE_SETTING_HUE,          DEVICE_SETTING_SATURATION, DEVICE_SETTING_SHARPNESS,
                                      DEVICE_SETTING_EXPOSURE,     DEVICE_SETTING_GAIN};
    for (KytDeviceSetting type : types) {
        auto* c = new PropertyCellTypeA(m_pHost.get());
        c->setPropertyType(type);
        layout->addWidget(c);
        m_cells.insert(type, c);
        if (type == DEVICE_SETTING_WHITEBALANCE) {
            m_pGainCell = new PropertyCellTypeA(m_pHost.get());
            m_pGainCell->setPropertyType(1);
            layout->addWidget(m_pGainCell);
        }
    }
    m_pHost->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pHost.get()));
}

void TestColourCells::cleanupTestCase() {
    m_pHost.reset();
    GraphManager::destroy();
    QCoreApplication::removeTranslator(&m_translator);
}

void TestColourCells::init() {
    resetCamera(kHx);
    resetCamera(kS300);
    use(kHx);
    m_collector.settle();
    m_collector.events.clear();
}

void TestColourCells::resetCamera(const QString& id) {
    QVERIFY(RigFixture::plug(id));
    QVERIFY(RigFixture::waitFor([&] { return controller(id) != nullptr; }));
    QTest::qWait(20); // anything queued by an arrival runs now, not in the middle of the test
    DeviceController* c = controller(id);
    c->setWebCamParameterFilterType(VIDEO_FILTER_ORIGINAL);
    const bool hx = id == kHx;
    QVERIFY(RigFixture::set(id, "brightness", hx ? "140" : "0"));
    QVERIFY(RigFixture::set(id, "contrast", "50"));
    QVERIFY(RigFixture::set(id, "saturation", hx ? "50" : "60"));
    if (hx)
        QVERIFY(RigFixture::set(id, "hue", "0"));
    QVERIFY(RigFixture::set(id, "sharpness", hx ? "50" : "3"));
    QVERIFY(RigFixture::set(id, "white_balance", "4600"));
    QVERIFY(RigFixture::set(id, "gain", "0"));
    QVERIFY(c->setControlMode(DEVICE_SETTING_WHITEBALANCE, CONTROL_FLAG_AUTO));
    if (hx)
        QVERIFY(c->setWhiteBalanceGainBlue(128));
    store(id)->removeAllSetting();
}

void TestColourCells::refreshAll() {
    for (PropertyCellTypeA* c : std::as_const(m_cells))
        c->refreshUi();
    m_pGainCell->refreshUi();
}

void TestColourCells::selectFilter(VIDEO_FILTER_TYPE filter, bool bFill) {
    DeviceController* c = controller(GraphManager::singleton()->getControlDeviceId());
    QVERIFY(c);
    QVERIFY(c->setWebCamParameterFilterType(filter));
    if (bFill)
        Presets::fillPresetOnFirstUse(*c);
    refreshAll();
}

// ---- the preset and slider arithmetic ----

void TestColourCells::presetArithmetic_data() {
    QTest::addColumn<VIDEO_FILTER_TYPE>("filter");
    QTest::addColumn<KytDeviceSetting>("setting");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("position"); // the slider position that value shows

    QTest::newRow("Bright brightness 0..255: round(229.5)") << VIDEO_FILTER_BRIGHT << DEVICE_SETTING_BRIGHTNESS << 0 << 255 << 1 << 230 << 90;
    QTest::newRow("Dramatic brightness 0..255: round(216.75)") << VIDEO_FILTER_FILM << DEVICE_SETTING_BRIGHTNESS << 0 << 255 << 1 << 217 << 85;
    QTest::newRow("Bright brightness -64..64 step 2: 51 lowered") << VIDEO_FILTER_BRIGHT << DEVICE_SETTING_BRIGHTNESS << -64 << 64 << 2 << 50 << 89;
    QTest::newRow("Dramatic hue -180..180: round(10.8)") << VIDEO_FILTER_FILM << DEVICE_SETTING_HUE << -180 << 180 << 1 << 11 << 53;
    QTest::newRow("Dramatic hue -15..15 step 2: round(0.9) on the grid") << VIDEO_FILTER_FILM << DEVICE_SETTING_HUE << -15 << 15 << 2 << 1 << 53;
    QTest::newRow("Dramatic contrast") << VIDEO_FILTER_FILM << DEVICE_SETTING_CONTRAST << 0 << 100 << 1 << 90 << 90;
    QTest::newRow("Dramatic saturation") << VIDEO_FILTER_FILM << DEVICE_SETTING_SATURATION << 0 << 100 << 1 << 65 << 65;
    QTest::newRow("step 0 is not snapped") << VIDEO_FILTER_BRIGHT << DEVICE_SETTING_BRIGHTNESS << 0 << 255 << 0 << 230 << 90;
}

void TestColourCells::presetArithmetic() {
    QFETCH(VIDEO_FILTER_TYPE, filter);
    QFETCH(KytDeviceSetting, setting);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, step);
    QFETCH(int, value);
    QFETCH(int, position);
    KytDeviceControlRange range;
    range.mMin = min;
    range.mMax = max;
    range.mStep = step;
    range.mDflt = min;
    QCOMPARE(Presets::presetValue(filter, setting, range), value);
    QCOMPARE(Presets::positionFromValue(range, value), position);
    // A filter that does not name the control leaves it at its range default.
    QCOMPARE(Presets::presetValue(VIDEO_FILTER_ORIGINAL, setting, range), min);
    QCOMPARE(Presets::presetValue(filter, DEVICE_SETTING_SHARPNESS, range), min);
    // The slider lands on the step grid, inside the range, at both ends and in between.
    for (int p : {0, 37, 50, 100}) {
        const int v = Presets::valueFromPosition(range, p);
        QVERIFY2(Presets::isHoldable(range, v), qPrintable(QString::number(p) + " -> " + QString::number(v)));
    }
}

void TestColourCells::gainArithmetic_data() {
    QTest::addColumn<int>("gain");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("gainBack"); // the gain that position writes
    QTest::newRow("position 50 writes 127") << 128 << 50 << 127;
    QTest::newRow("stored 88 shows 65") << 88 << 65 << 89;
    QTest::newRow("Cool 165") << 165 << 35 << 166;
    QTest::newRow("full blue") << 255 << 0 << 255;
    QTest::newRow("no blue") << 0 << 100 << 0;
}

void TestColourCells::gainArithmetic() {
    QFETCH(int, gain);
    QFETCH(int, position);
    QFETCH(int, gainBack);
    QCOMPARE(Presets::positionFromBlueGain(gain), position);
    QCOMPARE(Presets::blueGainFromPosition(position), gainBack);
}

// ---- the cell on the rig ----

void TestColourCells::refreshChangesOnlyTheForm() {
    PropertyCellTypeA* b = cell(DEVICE_SETTING_BRIGHTNESS);
    refreshAll(); // first refresh: Original's set is filled
    QCOMPARE(store(kHx)->getWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS), 128);
    QCOMPARE(rigValue(kHx, DEVICE_SETTING_BRIGHTNESS), 128);

    // Equal values: nothing reaches any control.
    const QJsonObject before = RigFixture::show(kHx).value("writes").toObject();
    refreshAll();
    refreshAll();
    QCOMPARE(RigFixture::show(kHx).value("writes").toObject(), before);

    // Another program moved the camera and the store agrees (the user set the same): the slider
    // follows, and moving it there writes nothing.
    QVERIFY(RigFixture::set(kHx, "brightness", "10"));
    store(kHx)->setWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS, 10);
    const int writes = RigFixture::writes(kHx, "brightness");
    b->refreshUi();
    QCOMPARE(slider(b)->value(), 4);
    QCOMPARE(valueLabel(b), QStringLiteral("4"));
    QCOMPARE(RigFixture::writes(kHx, "brightness"), writes);
    QCOMPARE(rigValue(kHx, DEVICE_SETTING_BRIGHTNESS), 10);
}

void TestColourCells::refreshBringsBackTheExactStoredValue() {
    refreshAll();
    PropertyCellTypeA* b = cell(DEVICE_SETTING_BRIGHTNESS);
    PropertyCellTypeA* wb = cell(DEVICE_SETTING_WHITEBALANCE);
    // 130 and 131 share slider position 51, 4600 and 4610 share 49: the camera still gets the
    // stored value, not the slider's rounding of it.
    store(kHx)->setWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS, 130);
    QVERIFY(RigFixture::set(kHx, "brightness", "131"));
    store(kHx)->setWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_WHITEBALANCE, 4600);
    QVERIFY(RigFixture::set(kHx, "white_balance", "4610"));
    const int writes = RigFixture::writes(kHx, "brightness");
    refreshAll();
    QCOMPARE(rigValue(kHx, DEVICE_SETTING_BRIGHTNESS), 130);
    QCOMPARE(RigFixture::writes(kHx, "brightness"), writes + 1);
    QCOMPARE(slider(b)->value(), 51);
    QCOMPARE(rigValue(kHx, DEVICE_SETTING_WHITEBALANCE), 4600);
    QCOMPARE(slider(wb)->value(), 49);
    QCOMPARE(store(kHx)->getWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS), 130);
}

void TestColourCells::userChangeWritesAndStores() {
    refreshAll();
    PropertyCellTypeA* b = cell(DEVICE_SETTING_BRIGHTNESS);
    const int writes = RigFixture::writes(kHx, "brightness");
    drag(b, 70);
    QCOMPARE(rigValue(kHx, DEVICE_SETTING_BRIGHTNESS), 179); // round(178.5)
    QCOMPARE(RigFixture::writes(kHx, "brightness"), writes + 1);
    QCOMPARE(store(kHx)->getWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS), 179);
    QCOMPARE(valueLabel(b), QStringLiteral("70"));
    // Keyboard steps are user changes too.
    QTest::keyClick(slider(b), Qt::Key_Right);
    QCOMPARE(rigValue(kHx, DEVICE_SETTING_BRIGHTNESS), 181); // round(181.05)
    // And the refresh that follows writes nothing back.
    const int after = RigFixture::writes(kHx, "brightness");
    b->refreshUi();
    QCOMPARE(RigFixture::writes(kHx, "brightness"), after);
    QCOMPARE(slider(b)->value(), 71);

    // The white-balance cell shows its shift from the middle.
    PropertyCellTypeA* wb = cell(DEVICE_SETTING_WHITEBALANCE);
    switchOf(wb)->click();
    drag(wb, 20);
    QCOMPARE(valueLabel(wb), QStringLiteral("-30"));
    QCOMPARE(rigValue(kHx, DEVICE_SETTING_WHITEBALANCE), 3540);
}

void TestColourCells::autoSwitch() {
    PropertyCellTypeA* wb = cell(DEVICE_SETTING_WHITEBALANCE);
    // Start from a switch that is off, with no camera to tell.
    use(QString());
    switchOf(wb)->setChecked(false);
    use(kHx);
    QSignalSpy spy(wb, &PropertyCellTypeA::enableAutoSwitch);
    refreshAll(); // the rig starts in automatic mode; first use stores automatic
    QVERIFY(wb->hasAutoSwitch());
    QVERIFY(!switchOf(wb)->isHidden());
    QVERIFY(switchOf(wb)->isChecked());
    QVERIFY(!sliderRowShown(wb));
    QCOMPARE(wb->height(), 25);
    QVERIFY(!spy.isEmpty()); // also announced while refreshing
    QCOMPARE(spy.last().at(1).toBool(), true);

    // Manual: the slider comes back showing the camera's value, and the camera is told.
    const int valueWrites = RigFixture::writes(kHx, "white_balance");
    switchOf(wb)->click();
    QCOMPARE(rigMode(kHx, DEVICE_SETTING_WHITEBALANCE), QStringLiteral("manual"));
    QCOMPARE(store(kHx)->getWebCamParameterAuto(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_WHITEBALANCE), 0);
    QVERIFY(sliderRowShown(wb));
    QCOMPARE(wb->height(), 58);
    QCOMPARE(slider(wb)->value(), 49); // 4600
    QCOMPARE(RigFixture::writes(kHx, "white_balance"), valueWrites);
    QCOMPARE(spy.last().at(0).value<KytDeviceSetting>(), DEVICE_SETTING_WHITEBALANCE);
    QCOMPARE(spy.last().at(1).toBool(), false);

    // Automatic again: the slider goes away and the camera takes over.
    switchOf(wb)->click();
    QCOMPARE(rigMode(kHx, DEVICE_SETTING_WHITEBALANCE), QStringLiteral("auto"));
    QCOMPARE(store(kHx)->getWebCamParameterAuto(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_WHITEBALANCE), 1);
    QVERIFY(!sliderRowShown(wb));
    QCOMPARE(spy.last().at(1).toBool(), true);

    // A stored manual mode is brought back by a refresh; a refresh that agrees writes no mode.
    store(kHx)->setWebCamParameterAuto(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_WHITEBALANCE, 0);
    wb->refreshUi();
    QCOMPARE(rigMode(kHx, DEVICE_SETTING_WHITEBALANCE), QStringLiteral("manual"));
    QVERIFY(sliderRowShown(wb));
    const int modeWrites = RigFixture::writes(kHx, "white_balance.mode");
    wb->refreshUi();
    QCOMPARE(RigFixture::writes(kHx, "white_balance.mode"), modeWrites);

    // Controls without automatic mode have no switch and always show the slider.
    PropertyCellTypeA* b = cell(DEVICE_SETTING_BRIGHTNESS);
    QVERIFY(!b->hasAutoSwitch());
    QVERIFY(switchOf(b)->isHidden());
    QVERIFY(sliderRowShown(b));
    QCOMPARE(b->height(), 42);
}

void TestColourCells::exposureNeverHasASwitch() {
    // The rig's exposure offers automatic mode and is in it.
    PropertyCellTypeA* e = cell(DEVICE_SETTING_EXPOSURE);
    e->refreshUi();
    QVERIFY(!e->hasAutoSwitch());
    QVERIFY(switchOf(e)->isHidden());
    QVERIFY(sliderRowShown(e));
    QCOMPARE(rigMode(kHx, DEVICE_SETTING_EXPOSURE), QStringLiteral("auto")); // its mode is the page's
    QCOMPARE(store(kHx)->getWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_EXPOSURE), -5);
}

void TestColourCells::refusedModeShowsTheCamera() {
    // The S300's sharpness offers only automatic mode: turning the switch off is refused.
    use(kS300);
    PropertyCellTypeA* sh = cell(DEVICE_SETTING_SHARPNESS);
    QSignalSpy spy(sh, &PropertyCellTypeA::enableAutoSwitch);
    refreshAll();
    QVERIFY(switchOf(sh)->isChecked());
    switchOf(sh)->click();
    QCOMPARE(rigMode(kS300, DEVICE_SETTING_SHARPNESS), QStringLiteral("auto"));
    QVERIFY(switchOf(sh)->isChecked());
    QVERIFY(!sliderRowShown(sh));
    QCOMPARE(spy.last().at(1).toBool(), true); // whoever listens ends on the camera's state
    QCOMPARE(store(kS300)->getWebCamParameterAuto(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_SHARPNESS), 1);
}

void TestColourCells::storedGarbageGivesThePreset() {
    // Values no camera of this kind can hold: out of range, off the step grid, a gain above 255.
    selectFilter(VIDEO_FILTER_BRIGHT);
    store(kHx)->setWebCamParameterValue(VIDEO_FILTER_BRIGHT, DEVICE_SETTING_BRIGHTNESS, 999);
    store(kHx)->setWebCamParameterValue(VIDEO_FILTER_BRIGHT, DEVICE_SETTING_WHITEBALANCE, 4605);
    store(kHx)->setWhiteBalanceGainBlue(VIDEO_FILTER_BRIGHT, 300);
    QVERIFY(RigFixture::set(kHx, "brightness", "20"));
    refreshAll();
    QCOMPARE(rigValue(kHx, DEVICE_SETTING_BRIGHTNESS), 230);
    QCOMPARE(store(kHx)->getWebCamParameterValue(VIDEO_FILTER_BRIGHT, DEVICE_SETTING_BRIGHTNESS), 230);
    QCOMPARE(slider(cell(DEVICE_SETTING_BRIGHTNESS))->value(), 90);
    QCOMPARE(rigValue(kHx, DEVICE_SETTING_WHITEBALANCE), 4600);
    QCOMPARE(store(kHx)->getWebCamParameterValue(VIDEO_FILTER_BRIGHT, DEVICE_SETTING_WHITEBALANCE), 4600);
    QCOMPARE(rigBlueGain(kHx), 128);
    QCOMPARE(store(kHx)->getWhiteBalanceGainBlue(VIDEO_FILTER_BRIGHT), 128);
}

void TestColourCells::unpluggedMidChangeKeepsStoreAndForm() {
    refreshAll();
    PropertyCellTypeA* b = cell(DEVICE_SETTING_BRIGHTNESS);
    drag(b, 60);
    QCOMPARE(rigValue(kHx, DEVICE_SETTING_BRIGHTNESS), 153);
    // The camera leaves; its controller is still there until the removal reaches the GUI thread.
    QVERIFY(RigFixture::unplug(kHx));
    QVERIFY(controller(kHx));
    drag(b, 20);
    QCOMPARE(slider(b)->value(), 60);
    QCOMPARE(valueLabel(b), QStringLiteral("60"));
    QCOMPARE(store(kHx)->getWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS), 153);
    drag(m_pGainCell, 10);
    QCOMPARE(store(kHx)->getWhiteBalanceGainBlue(VIDEO_FILTER_ORIGINAL), 128);
    // A filter with nothing stored: the refresh tries its preset once, which the absent camera
    // refuses, and gives up; nothing is stored.
    QVERIFY(controller(kHx)->setWebCamParameterFilterType(VIDEO_FILTER_WARM));
    refreshAll();
    QVERIFY(!Presets::hasStoredSet(*store(kHx), VIDEO_FILTER_WARM));
    QVERIFY(controller(kHx)->setWebCamParameterFilterType(VIDEO_FILTER_ORIGINAL));
    // Once it is gone the cells neither read nor write.
    QVERIFY(RigFixture::waitFor([&] { return controller(kHx) == nullptr; }));
    drag(b, 30);
    refreshAll();
    QCOMPARE(store(kHx)->getWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS), 153);
    QVERIFY(RigFixture::plug(kHx));
    QVERIFY(RigFixture::waitFor([&] { return controller(kHx) != nullptr; }));
    QCOMPARE(rigValue(kHx, DEVICE_SETTING_BRIGHTNESS), 153);
}

void TestColourCells::unsupportedControlIsLeftAlone() {
    use(kS300);
    PropertyCellTypeA* hue = cell(DEVICE_SETTING_HUE);
    hue->refreshUi();
    QVERIFY(!slider(hue)->isEnabled());
    QCOMPARE(store(kS300)->getWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_HUE), -1);
    QCOMPARE(RigFixture::writes(kS300, "hue"), 0);
    // The same cell on a camera that has hue works again.
    use(kHx);
    hue->refreshUi();
    QVERIFY(slider(hue)->isEnabled());
}

void TestColourCells::whiteBalanceGainCell() {
    refreshAll();
    QVERIFY(switchOf(m_pGainCell)->isHidden());
    QVERIFY(sliderRowShown(m_pGainCell));
    QCOMPARE(m_pGainCell->height(), 42);
    QCOMPARE(slider(m_pGainCell)->value(), 50); // 128 from the first use
    QCOMPARE(valueLabel(m_pGainCell), QStringLiteral("0"));

    // The slider at 50 writes 127 and keeps the red gain.
    const int red = rigRedGain(kHx);
    drag(m_pGainCell, 40);
    drag(m_pGainCell, 50);
    QCOMPARE(rigBlueGain(kHx), 127);
    QCOMPARE(rigRedGain(kHx), red);
    QCOMPARE(valueLabel(m_pGainCell), QStringLiteral("0"));
    QCOMPARE(store(kHx)->getWhiteBalanceGainBlue(VIDEO_FILTER_ORIGINAL), 127);

    // A stored 88 is brought back exactly and shown at 65, "15".
    store(kHx)->setWhiteBalanceGainBlue(VIDEO_FILTER_ORIGINAL, 88);
    m_pGainCell->refreshUi();
    QCOMPARE(rigBlueGain(kHx), 88);
    QCOMPARE(slider(m_pGainCell)->value(), 65);
    QCOMPARE(valueLabel(m_pGainCell), QStringLiteral("15"));
    const int writes = RigFixture::writes(kHx, "awb");
    m_pGainCell->refreshUi();
    QCOMPARE(RigFixture::writes(kHx, "awb"), writes);
}

void TestColourCells::gainCellWithoutGain() {
    // A standard model has no white-balance gain: the cell stays still, nothing is stored.
    use(kS300);
    m_pGainCell->refreshUi();
    QVERIFY(!slider(m_pGainCell)->isEnabled());
    drag(m_pGainCell, 10);
    QCOMPARE(store(kS300)->getWhiteBalanceGainBlue(VIDEO_FILTER_ORIGINAL), -1);
}

// ---- filters ----

void TestColourCells::presetsLandOnTheRig_data() {
    QTest::addColumn<QString>("camera");
    QTest::addColumn<VIDEO_FILTER_TYPE>("filter");
    QTest::addColumn<bool>("viaFill"); // the page's first-use fill, or only the cells' refresh
    // brightness, contrast, saturation, hue, sharpness, white balance, blue gain (-1: none)
    QTest::addColumn<QList<int>>("expected");

    const QList<int> hxDefaults = {128, 50, 50, 0, 50, 4600, 128};
    QTest::newRow("HX402 Original") << kHx << VIDEO_FILTER_ORIGINAL << true << hxDefaults;
    QTest::newRow("HX402 Bright") << kHx << VIDEO_FILTER_BRIGHT << true << QList<int>{230, 50, 50, 0, 50, 4600, 128};
    QTest::newRow("HX402 Warm") << kHx << VIDEO_FILTER_WARM << true << QList<int>{128, 50, 50, 0, 50, 4600, 88};
    QTest::newRow("HX402 Cool") << kHx << VIDEO_FILTER_COOL << true << QList<int>{128, 50, 50, 0, 50, 4600, 165};
    QTest::newRow("HX402 Dramatic") << kHx << VIDEO_FILTER_FILM << true << QList<int>{217, 90, 65, 11, 50, 4600, 114};
    QTest::newRow("HX402 Dramatic, cells only") << kHx << VIDEO_FILTER_FILM << false << QList<int>{217, 90, 65, 11, 50, 4600, 114};
    QTest::newRow("HX402 Warm, cells only") << kHx << VIDEO_FILTER_WARM << false << QList<int>{128, 50, 50, 0, 50, 4600, 88};
    // S300: brightness -64..64 step 2, saturation default 60, sharpness 0..7, no hue, no gain.
    QTest::newRow("S300 Bright") << kS300 << VIDEO_FILTER_BRIGHT << true << QList<int>{50, 50, 60, -9999, 3, 4600, -1};
    QTest::newRow("S300 Dramatic") << kS300 << VIDEO_FILTER_FILM << true << QList<int>{44, 90, 65, -9999, 3, 4600, -1};
    QTest::newRow("S300 Dramatic, cells only") << kS300 << VIDEO_FILTER_FILM << false << QList<int>{44, 90, 65, -9999, 3, 4600, -1};
}

void TestColourCells::presetsLandOnTheRig() {
    QFETCH(QString, camera);
    QFETCH(VIDEO_FILTER_TYPE, filter);
    QFETCH(bool, viaFill);
    QFETCH(QList<int>, expected);
    use(camera);
    // Start away from every preset, so each value shows it was written.
    QVERIFY(RigFixture::set(camera, "contrast", "3"));
    QVERIFY(RigFixture::set(camera, "white_balance", "3000"));
    selectFilter(filter, viaFill);

    const KytDeviceSetting order[] = {DEVICE_SETTING_BRIGHTNESS, DEVICE_SETTING_CONTRAST,  DEVICE_SETTING_SATURATION,
                                      DEVICE_SETTING_HUE,        DEVICE_SETTING_SHARPNESS, DEVICE_SETTING_WHITEBALANCE};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(rigValue(camera, order[i]), expected[i]);
        // What the camera holds is what the filter's set holds, and what the cell shows.
        const int stored = store(camera)->getWebCamParameterValue(filter, order[i]);
        QCOMPARE(stored, expected[i] == -9999 ? -1 : expected[i]);
        if (expected[i] != -9999) {
            KytDeviceControlRange range;
            QVERIFY(controller(camera)->getRange(order[i], range));
            QCOMPARE(slider(cell(order[i]))->value(), Presets::positionFromValue(range, expected[i]));
        }
    }
    // Controls that offer automatic mode start in it.
    QCOMPARE(rigMode(camera, DEVICE_SETTING_WHITEBALANCE), QStringLiteral("auto"));
    QCOMPARE(store(camera)->getWebCamParameterAuto(filter, DEVICE_SETTING_WHITEBALANCE), 1);
    QCOMPARE(rigBlueGain(camera), expected[6]);
    QCOMPARE(store(camera)->getWhiteBalanceGainBlue(filter), expected[6]);
    // The other filters' sets are untouched.
    for (int other = 0; other < VIDEO_FILTER_COUNT; ++other)
        if (other != filter && other != VIDEO_FILTER_ORIGINAL)
            QVERIFY(!Presets::hasStoredSet(*store(camera), VIDEO_FILTER_TYPE(other)));
}

void TestColourCells::filterFirstUseThenUserValuesKept_data() {
    QTest::addColumn<bool>("viaFill");
    QTest::newRow("page fills on first use") << true;
    QTest::newRow("cells fill on first refresh") << false;
}

void TestColourCells::filterFirstUseThenUserValuesKept() {
    QFETCH(bool, viaFill);
    refreshAll();
    // Warm for the first time: blue gain 88, everything else at its range default.
    selectFilter(VIDEO_FILTER_WARM, viaFill);
    QCOMPARE(rigBlueGain(kHx), 88);
    QCOMPARE(rigValue(kHx, DEVICE_SETTING_BRIGHTNESS), 128);
    // The user changes brightness under Warm.
    drag(cell(DEVICE_SETTING_BRIGHTNESS), 20);
    QCOMPARE(rigValue(kHx, DEVICE_SETTING_BRIGHTNESS), 51);
    // Cool's first use gives Cool's set; Warm again gives the user's Warm back.
    selectFilter(VIDEO_FILTER_COOL, viaFill);
    QCOMPARE(rigBlueGain(kHx), 165);
    QCOMPARE(rigValue(kHx, DEVICE_SETTING_BRIGHTNESS), 128);
    QVERIFY(!Presets::fillPresetOnFirstUse(*controller(kHx))); // Cool is in use now: nothing to fill
    selectFilter(VIDEO_FILTER_WARM, viaFill);
    QCOMPARE(rigValue(kHx, DEVICE_SETTING_BRIGHTNESS), 51);
    QCOMPARE(rigBlueGain(kHx), 88);
    QCOMPARE(slider(cell(DEVICE_SETTING_BRIGHTNESS))->value(), 20);
    // A set holding only the user's brightness is still the user's: the fill leaves it alone.
    store(kHx)->removeAllSetting();
    store(kHx)->setWebCamParameterValue(VIDEO_FILTER_BRIGHT, DEVICE_SETTING_BRIGHTNESS, 60);
    QVERIFY(controller(kHx)->setWebCamParameterFilterType(VIDEO_FILTER_BRIGHT));
    QVERIFY(!Presets::fillPresetOnFirstUse(*controller(kHx)));
    refreshAll();
    QCOMPARE(rigValue(kHx, DEVICE_SETTING_BRIGHTNESS), 60);
    QCOMPARE(store(kHx)->getWebCamParameterValue(VIDEO_FILTER_BRIGHT, DEVICE_SETTING_CONTRAST), 50);

    // Reset to Default restores the current filter's preset, the blue gain included.
    for (PropertyCellTypeA* c : std::as_const(m_cells))
        c->restoreToDefault();
    m_pGainCell->restoreToDefault();
    QCOMPARE(rigValue(kHx, DEVICE_SETTING_BRIGHTNESS), 230);
    QCOMPARE(rigBlueGain(kHx), 128);
    QCOMPARE(rigMode(kHx, DEVICE_SETTING_WHITEBALANCE), QStringLiteral("auto"));
}

void TestColourCells::perFilterPartsWriteOnlyTheirCells() {
    refreshAll();
    PropertyCellTypeA* b = cell(DEVICE_SETTING_BRIGHTNESS);
    const int brightnessWrites = RigFixture::writes(kHx, "brightness");
    const int gainWrites = RigFixture::writes(kHx, "awb");
    const int sharpnessWrites = RigFixture::writes(kHx, "sharpness");
    b->restoreToBlossom(); // Warm names only the gain
    b->restoreToFilm();    // Cool too
    m_pGainCell->restoreToBright();
    QCOMPARE(RigFixture::writes(kHx, "brightness"), brightnessWrites);
    QCOMPARE(RigFixture::writes(kHx, "awb"), gainWrites);
    b->restoreToBright();
    QCOMPARE(rigValue(kHx, DEVICE_SETTING_BRIGHTNESS), 230);
    b->restoreToGlaze();
    QCOMPARE(rigValue(kHx, DEVICE_SETTING_BRIGHTNESS), 217);
    m_pGainCell->restoreToFilm();
    QCOMPARE(rigBlueGain(kHx), 165);
    cell(DEVICE_SETTING_SHARPNESS)->restoreToGlaze();
    QCOMPARE(RigFixture::writes(kHx, "sharpness"), sharpnessWrites);
}

// ---- usage events ----

void TestColourCells::sliderReleaseSendsItsEvent_data() {
    QTest::addColumn<KytDeviceSetting>("setting"); // -1: the gain cell
    QTest::addColumn<QString>("event");
    QTest::newRow("brightness") << DEVICE_SETTING_BRIGHTNESS << "Bright_Value";
    QTest::newRow("contrast") << DEVICE_SETTING_CONTRAST << "Contrast_Value";
    QTest::newRow("saturation") << DEVICE_SETTING_SATURATION << "Saturation_Value";
    QTest::newRow("hue") << DEVICE_SETTING_HUE << "Hue_Value";
    QTest::newRow("sharpness") << DEVICE_SETTING_SHARPNESS << "Sharpness_Value";
    QTest::newRow("white balance") << DEVICE_SETTING_WHITEBALANCE << "WhiteBalance_Value";
    QTest::newRow("exposure") << DEVICE_SETTING_EXPOSURE << "Exposure_Value";
    QTest::newRow("gain") << DEVICE_SETTING_GAIN << "Gain_Value";
    QTest::newRow("white balance gain") << KytDeviceSetting(-1) << "White_Balance_Gain_Value";
}

void TestColourCells::sliderReleaseSendsItsEvent() {
    QFETCH(KytDeviceSetting, setting);
    QFETCH(QString, event);
    PropertyCellTypeA* c = setting == KytDeviceSetting(-1) ? m_pGainCell : cell(setting);
    refreshAll();
    if (setting == DEVICE_SETTING_WHITEBALANCE)
        switchOf(c)->click();
    // Refreshing, switching and value changes alone send nothing.
    slider(c)->setValue(33);
    m_collector.settle();
    QVERIFY(m_collector.named(event).isEmpty());

    drag(c, 72);
    QVERIFY(m_collector.waitFor(event));
    m_collector.settle();
    const QList<AnalyticsCollector::Event> events = m_collector.named(event);
    QCOMPARE(events.size(), 1);
    QCOMPARE(events[0].description(), QStringLiteral("Change"));
    QCOMPARE(events[0].value(), 72.0);
    QCOMPARE(events[0].params.value("Device_Name").toString(), DeviceManager::singleton()->getProductName(kHx));
    QCOMPARE(events[0].params.value("Firmware_Version").toString(), DeviceManager::singleton()->getFirmwareVersion(kHx));
    QCOMPARE(m_collector.events.size(), 1);
}

// ---- the filter tiles ----

void TestColourCells::filterTiles() {
    QWidget host;
    auto* layout = new QHBoxLayout(&host);
    QButtonGroup group;
    QList<WidgetVideoControlFilterItem*> tiles;
    for (int i = 0; i < VIDEO_FILTER_COUNT; ++i) {
        // The last one is given a picture that does not exist: it shows its own.
        auto* t = new WidgetVideoControlFilterItem(i, i == 4 ? QStringLiteral("Missing.jpg") : Presets::pictureName(i), &host);
        t->setFixedSize(121, 95);
        layout->addWidget(t);
        group.addButton(t, i);
        tiles << t;
    }
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    const QStringList names = {"Original", "Bright", "Warm", "Cool", "Dramatic"};
    for (int i = 0; i < VIDEO_FILTER_COUNT; ++i) {
        QCOMPARE(tiles[i]->index(), i);
        QCOMPARE(tiles[i]->findChild<QLabel*>("labelName")->text(), names[i]);
        const QPixmap picture = tiles[i]->findChild<QLabel*>("image")->pixmap();
        QVERIFY(!picture.isNull());
        QVERIFY(!tiles[i]->isChecked());
        QCOMPARE(tiles[i]->findChild<QLabel*>("labelName")->property("LinkBtnState").toString(), QStringLiteral("normal_WIN"));
    }
    // Each filter has a picture of its own.
    QVERIFY(tiles[1]->findChild<QLabel*>("image")->pixmap().toImage() != tiles[2]->findChild<QLabel*>("image")->pixmap().toImage());

    // A click anywhere on the tile, here on its name, selects it; one tile at a time.
    QLabel* name2 = tiles[2]->findChild<QLabel*>("labelName");
    QTest::mouseClick(tiles[2], Qt::LeftButton, {}, name2->mapTo(tiles[2], name2->rect().center()));
    QVERIFY(tiles[2]->isChecked());
    QCOMPARE(tiles[2]->findChild<QLabel*>("labelName")->property("LinkBtnState").toString(), QStringLiteral("pressed_WIN"));
    QVERIFY(tiles[2]->findChild<QLabel*>("image")->styleSheet().contains("#2E3092"));
    QTest::mouseClick(tiles[3], Qt::LeftButton, {}, QPoint(60, 30));
    QVERIFY(tiles[3]->isChecked());
    QVERIFY(!tiles[2]->isChecked());
    QCOMPARE(tiles[2]->findChild<QLabel*>("labelName")->property("LinkBtnState").toString(), QStringLiteral("normal_WIN"));
    QCOMPARE(tiles[2]->findChild<QLabel*>("image")->styleSheet(), QStringLiteral("border:none;"));
    QCOMPARE(group.checkedId(), 3);
}

// A translator that marks every text, to see which widgets take a new language at once.
class MarkingTranslator : public QTranslator {
public:
    QString translate(const char*, const char* sourceText, const char*, int) const override {
        return QStringLiteral("#") + QString::fromLatin1(sourceText);
    }
    bool isEmpty() const override { return false; }
};

void TestColourCells::textsFollowTheLanguage() {
    WidgetVideoControlFilterItem tile(VIDEO_FILTER_FILM, QString());
    MarkingTranslator marking;
    QCoreApplication::installTranslator(&marking);
    QCoreApplication::processEvents(); // the change reaches the windows as posted events
    QCOMPARE(cell(DEVICE_SETTING_BRIGHTNESS)->findChild<QLabel*>("labelPropertyName")->text(),
             QStringLiteral("#LAB_ADJUST_BRIGHTNESS"));
    QCOMPARE(m_pGainCell->findChild<QLabel*>("labelPropertyName")->text(), QStringLiteral("#LAB_ADJUST_WHITE_BALANCE_GAIN"));
    QCOMPARE(tile.findChild<QLabel*>("labelName")->text(), QStringLiteral("#LAB_FILTER_FILM"));
    QCoreApplication::removeTranslator(&marking);
    QCoreApplication::processEvents();
    QCOMPARE(cell(DEVICE_SETTING_BRIGHTNESS)->findChild<QLabel*>("labelPropertyName")->text(), QStringLiteral("Brightness"));
    QCOMPARE(cell(DEVICE_SETTING_EXPOSURE)->findChild<QLabel*>("labelPropertyName")->text(), QStringLiteral("Exposure"));
    QCOMPARE(tile.findChild<QLabel*>("labelName")->text(), QStringLiteral("Dramatic"));
}

QTEST_MAIN(TestColourCells)
#include "tst_colourcells.moc"
