// AI framing, HDR and the preview surfaces on a rig of two HX402 cameras: the status poll that
// follows gestures (announced only while the page is out of view, never on the first poll after an
// arrival, never blocked by a camera that stalls), the mutual exclusions of HDR, AI framing and zoom
// with their hints, the crop map, dragging the zoomed picture, the first-use move description and
// the separate preview window.
//
// The cameras' state is read and driven through the rig socket; a gesture is the rig's "gesture"
// command, which does on the simulated camera what a hand held for 3 s does on a real one. The
// announcement is MessageManager::autoframingMessageAdd, which the pop-up stack turns into a card.

#include "AppStartup.h"
#include "AnalyticsCollector.h"
#include "PageHost.h"
#include "RigFixture.h"

#include "FunctionWidget/BYMouseEventLabel.h"
#include "FunctionWidget/PreviewScreen.h"
#include "FunctionWidget/VideoSettingRestorer.h"
#include "FunctionWidget/WidgetPageVideoSetting.h"
#include "Manager/AutoFramingStatusPoller.h"
#include "Manager/DeviceController.h"
#include "Manager/DeviceManager.h"
#include "Manager/DeviceSettingManager.h"
#include "Manager/GraphManager.h"
#include "Manager/MessageManager.h"
#include "Util/LumioTranslator.h"
#include "dialog/DialogAutoFramingDes.h"
#include "dialog/DialogAutoFramingIcon.h"
#include "dialog/DialogAutoFramingRealTimePreview.h"
#include "dialog/DialogExposureDes.h"
#include "dialog/DialogSeperatePreviewWindow.h"
#include "dialog/DialogVideoMoveDescription.h"
#include "dialog/dialogmsgforpreview.h"

#include <QScopeGuard>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>

#include <memory>
#include <tuple>

using namespace KYTSDK;
using namespace KYTSDK::Device;

namespace {

// Drives the video-setting page through the full application stack against the simulated
// two-camera rig and compares what the page shows with what the rig reports. Each slot usually
// opens kA, acts through the page's widgets, the mouse or the rig socket, then reads the cameras
// back through framing, rigRect, rigRunning and rigHdr. Poll answers arrive through a queued
// connection into m_passes, so waitPasses counts passes already handled on the GUI thread. The
// translator, the analytics collector, the hosted page and the announcement spy are built once in
// initTestCase and shared by all slots. Any switch, zoom, mirror or exposure state a slot changes
// is therefore reset at its end, in init or in cleanup. Qt Test runs the slots in declaration
// order, and moveDescriptionOnFirstUse relies on that order.
const QString kA = QStringLiteral("hx402-a");
const QString kB = QStringLiteral("hx402-b");

// Returns the "framing" object under "extended" in the rig's show answer for camera id. A missing
// key gives an empty object, so rigRunning then reads false.
QJsonObject framing(const QString& id) {
    return RigFixture::show(id).value("extended").toObject().value("framing").toObject();
}
// The rig reports the crop as x, y, width and height in frame pixels. A 200 % crop centred on a
// 1920×1080 frame comes back as 480, 270, 960, 540.
QRect rigRect(const QString& id) {
    const QJsonArray r = framing(id).value("rect").toArray();
    return QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
}
bool rigRunning(const QString& id) { return framing(id).value("running").toBool(); }
// HDR is a boolean next to the framing object under "extended", not inside it.
bool rigHdr(const QString& id) { return RigFixture::show(id).value("extended").toObject().value("hdr").toBool(); }

// Sends a mouse event straight to the surface, at widget pixels `pos`.
void mouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
    // Only press and release name the left button. A move event names no button, and `buttons`
    // gives the held state the receiver sees, LeftButton during a drag.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // The global point is mapped from the widget, so handlers that read either position see the
    // same spot.
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

// Qt Test calls init before and cleanup after each private slot, and calls the _data slots to
// supply rows. The helpers below share the hosted page, the announcement spy and the recorded poll
// passes kept in the members.
class TestFraming : public QObject {
    Q_OBJECT

private slots:
    // Runs once for all slots. The rig, the translator, analytics, the graph, the restorer, the
    // page and the spy are set up in that order.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // Runs first: the move description is shown once in the page's life.
    void moveDescriptionOnFirstUse();

    // The status poll
    void firstPollAfterArrivalIsSilent();
    void gestureOutOfViewAnnounced_data();
    void gestureOutOfViewAnnounced();
    void gestureInViewOnlyMovesSwitch();
    void userSwitchIsNoGesture();
    void stalledCameraNeverBlocksGuiThread();

    // HDR, AI framing and zoom
    void hdrExcludesFramingAndZoom();
    void framingOnLocksZoomWithItsHint();

    // Crop map
    void mapRect_data();
    void mapRect();
    void cropMapFollowsCamera();

    // Dragging the zoomed picture
    void dragRect_data();
    void dragRect();
    void dragMovesCropOnRig_data();
    void dragMovesCropOnRig();
    void pictureNotMovable_data();
    void pictureNotMovable();

    // Other surfaces
    void separateWindowKeepsSixteenNine();
    void descriptionsFollowHover();
    void descriptionsShowTheirWholeTexts_data();
    void descriptionsShowTheirWholeTexts();
    void mouseEventLabelSignals();

private:
    // Finds a page child by object name. A missing child is only warned about and returned as
    // null, and callers use the result directly, so these names must match the page's widgets.
    template <typename T>
    T* child(const char* name) const {
        T* found = m_pPage->findChild<T*>(QLatin1String(name));
        if (!found)
            qWarning() << "no child" << name;
        return found;
    }
    // Shows and exposes the host before selecting the camera. Returns true only when the page
    // switched to its video-control page and the graph now controls `id`.
    bool openCamera(const QString& id);
    bool waitPreviewRunning();
    // Waits until `n` further poll passes have been handled.
    bool waitPasses(int n, int ms = 8000);
    // Puts AI framing of the controlled camera in `running` through the page's switch.
    bool setSwitch(bool running);
    // Records each autoframingMessageAdd. The gesture tests read the first argument as the
    // announced state: true for run, false for pause.
    QSignalSpy* announcements() { return m_pAnnounced.get(); }

    // Installed in initTestCase, so the English texts compared below come from :/en_US.qm.
    LumioTranslator m_translator;
    // gestureOutOfViewAnnounced reads its Auto_Framing_Status_Change events.
    AnalyticsCollector m_collector;
    std::unique_ptr<QWidget> m_pHost;
    WidgetPageVideoSetting* m_pPage = nullptr;
    std::unique_ptr<QSignalSpy> m_pAnnounced;
    // The poll's answers as they reach the GUI thread (a QSignalSpy would record them on the poll
    // thread while the test reads them).
    QObject m_passReceiver;
    // Holds one entry per handled pass, each a list of samples with id and running. The list is
    // only appended to, so comparing counts before and after a wait measures progress.
    QList<AutoFramingSamples> m_passes;
};

void TestFraming::initTestCase() {
    // The rig is selected before anything here talks to the cameras.
    RigFixture::use(QStringLiteral("tests/framing/framing-rig.json"), QStringLiteral("framing"));
    QVERIFY(m_translator.load(QStringLiteral(":/en_US.qm")));
    QCoreApplication::installTranslator(&m_translator);
    QVERIFY(m_collector.start());

    // The first singleton call builds the graph manager, and the check below needs its SDK to be
    // initialised.
    GraphManager::singleton();
    QVERIFY(GraphManager::singleton()->isSdkInitialized());
    VideoSettingRestorer* restorer = VideoSettingRestorer::install();
    QSignalSpy spy(restorer, &VideoSettingRestorer::restored);
    // The spy is connected before the wait, so restores that finish during the wait still count.
    // The page is built only after restored has fired at least twice; otherwise the case fails
    // after 10 s.
    QVERIFY(RigFixture::waitFor([&] { return spy.count() >= 2; }, 10000));

    m_pHost = hostPage(&m_pPage, true);
    m_pAnnounced = std::make_unique<QSignalSpy>(MessageManager::singleton(), &MessageManager::autoframingMessageAdd);
    // m_passReceiver lives on the GUI thread, so the queued lambda appends there. The first
    // argument of sampled is ignored.
    connect(m_pPage->autoFramingPoller(), &AutoFramingStatusPoller::sampled, &m_passReceiver,
            [this](quint64, AutoFramingSamples samples) { m_passes << samples; }, Qt::QueuedConnection);
}

void TestFraming::init() {
    // Every slot starts with both cameras free of other programs and HDR off, whatever the
    // previous slot or row left behind.
    for (const QString& id : {kA, kB}) {
        QVERIFY(RigFixture::busy(id, false));
        QVERIFY(RigFixture::set(id, "hdr", "off"));
    }
    // Cleared so that announcement counts in each slot start at zero.
    m_pAnnounced->clear();
}

void TestFraming::cleanup() {
    // Stalls are lifted first, so a stalled camera does not hold the poll into the next slot.
    RigFixture::stall(kA, 0);
    RigFixture::stall(kB, 0);
    // showNormal brings the host out of the state the minimised row leaves, before it is hidden.
    m_pHost->showNormal();
    m_pHost->hide();
    m_pPage->show(); // undo an explicit hide; the host stays hidden
    QTest::qWait(80); // the delayed graph stop
}

void TestFraming::cleanupTestCase() {
    m_pAnnounced.reset();
    m_pHost.reset();
    GraphManager::destroy();
}

bool TestFraming::openCamera(const QString& id) {
    m_pHost->show();
    if (!QTest::qWaitForWindowExposed(m_pHost.get()))
        return false;
    m_pPage->onDeviceSelected(id);
    return child<QStackedWidget>("verticalStackedWidget")->currentIndex() ==
               WidgetPageVideoSetting::PAGE_VIDEO_CONTROL &&
           GraphManager::singleton()->getControlDeviceId() == id;
}

bool TestFraming::waitPreviewRunning() {
    return RigFixture::waitFor([] { return GraphManager::singleton()->isRunning(); });
}

// The target is fixed before waiting, so only passes handled after this call count. With 5 already
// recorded and n = 2, it waits for the seventh.
bool TestFraming::waitPasses(int n, int ms) {
    const int target = m_passes.count() + n;
    return RigFixture::waitFor([&] { return m_passes.count() >= target; }, ms);
}

// Clicks only when the box differs, so a matching switch sends nothing. Success also needs the rig
// to report the state, and the rig is always read for kA, so callers open kA first.
bool TestFraming::setSwitch(bool running) {
    auto* box = child<QCheckBox>("autoFramingCheckBox");
    if (box->isChecked() != running)
        box->click();
    return box->isChecked() == running && RigFixture::waitFor([&] { return rigRunning(kA) == running; });
}

// ---------------------------------------------------------------------------------------------

void TestFraming::moveDescriptionOnFirstUse() {
    // No description exists before the page first opened a camera.
    QVERIFY(!m_pPage->moveDescription());
    QVERIFY(openCamera(kA));
    DialogVideoMoveDescription* hint = m_pPage->moveDescription();
    QVERIFY(hint);
    QVERIFY(hint->isVisible());
    // The hint covers the whole preview stack.
    QCOMPARE(hint->size(), child<QStackedWidget>("stackedWidgetPreviewScreen")->size());
    QVERIFY(hint->findChild<QLabel*>("labelMoveDescription")->text().startsWith(QStringLiteral("If using the magnifying")));
    // A press on the preview dismisses it.
    QVERIFY(waitPreviewRunning());
    // The press comes only once the preview runs. Press and release at one point give a click
    // without a drag.
    mouse(child<QWidget>("widgetPreviewScreen"), QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
    mouse(child<QWidget>("widgetPreviewScreen"), QEvent::MouseButtonRelease, QPoint(10, 10), Qt::NoButton);
    QVERIFY(!hint->isVisible());
    // Not again in this page's life.
    m_pHost->hide();
    // Opening B is another first opening, and the hint must stay hidden.
    QVERIFY(openCamera(kB));
    QVERIFY(!hint->isVisible());
}

void TestFraming::firstPollAfterArrivalIsSilent() {
    // B is streamed by another program while the window is hidden; the poll knows it running.
    QVERIFY(RigFixture::set(kB, "framing_status", "1"));
    // busy marks B as streamed by another program. Three passes then let the poll hold a record of
    // B running without announcing it.
    QVERIFY(RigFixture::busy(kB, true));
    QVERIFY(waitPasses(3));
    QCOMPARE(announcements()->count(), 0);

    // It leaves, is paused elsewhere and comes back paused: a fresh record, so no announcement.
    QSignalSpy restored(VideoSettingRestorer::instance(), &VideoSettingRestorer::restored);
    QVERIFY(RigFixture::unplug(kB));
    // The controller must be gone before the paused state is set, so B comes back with that state.
    QVERIFY(RigFixture::waitFor([] { return !DeviceManager::singleton()->getDeviceController(kB); }));
    QVERIFY(RigFixture::set(kB, "framing_status", "0"));
    QVERIFY(RigFixture::plug(kB));
    QVERIFY(RigFixture::waitFor([&] { return restored.count() > 0; }));
    QVERIFY(RigFixture::busy(kB, true));
    // Wait until a pass has reported B (paused), then a few more.
    QVERIFY(RigFixture::waitFor([&] {
        for (const AutoFramingSamples& pass : std::as_const(m_passes))
            for (const AutoFramingSample& s : pass)
                if (s.id == kB && !s.running)
                    return true;
        return false;
    }, 8000));
    // Two more passes give any wrong announcement time to arrive.
    QVERIFY(waitPasses(2));
    QCOMPARE(announcements()->count(), 0);

    // The poll does follow it: a real gesture now is announced.
    QVERIFY(RigFixture::gesture(kB, true));
    QVERIFY(RigFixture::waitFor([&] { return announcements()->count() == 1; }));
    // The card's first argument matches the gesture's state, here run.
    QCOMPARE(announcements()->at(0).at(0).toBool(), true);
}

void TestFraming::gestureOutOfViewAnnounced_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("window hidden, camera used by another program") << "hidden";
    QTest::newRow("window minimised, our preview running") << "minimised";
    QTest::newRow("another page shown") << "other page";
}

void TestFraming::gestureOutOfViewAnnounced() {
    QFETCH(QString, how);
    QVERIFY(openCamera(kA));
    QVERIFY(waitPreviewRunning());
    QVERIFY(setSwitch(true));
    // Each row leaves framing running on kA, then takes the page out of view in its own way.
    if (how == "hidden") {
        QVERIFY(RigFixture::busy(kA, true)); // the window's preview stops; another program streams
        m_pHost->hide();
    } else if (how == "minimised") {
        // Minimising keeps the page's own preview running. The wait is for the window system to
        // confirm the state.
        m_pHost->showMinimized();
        QVERIFY(RigFixture::waitFor([&] { return m_pHost->isMinimized(); }));
    } else {
        QVERIFY(RigFixture::busy(kA, true));
        // Only the page is hidden while the host stays shown; cleanup shows the page again.
        m_pPage->hide();
    }
    // Two passes let the poll see the out-of-view state before the spy is cleared.
    QVERIFY(waitPasses(2));
    m_pAnnounced->clear();
    // The offset skips events recorded before the gesture, including any from setSwitch.
    const int pausesBefore = m_collector.named("Auto_Framing_Status_Change").size();

    QVERIFY(RigFixture::gesture(kA, false));
    // After the first card, two more passes show that no second card follows for the same change.
    QVERIFY(RigFixture::waitFor([&] { return announcements()->count() >= 1; }));
    QVERIFY(waitPasses(2));
    QCOMPARE(announcements()->count(), 1);
    QCOMPARE(announcements()->at(0).at(0).toBool(), false);
    // The switch follows the camera even out of view.
    QVERIFY(!child<QCheckBox>("autoFramingCheckBox")->isChecked());

    // The second gesture is a second announcement (the pop-up stack replaces the first card).
    QVERIFY(RigFixture::gesture(kA, true));
    QVERIFY(RigFixture::waitFor([&] { return announcements()->count() >= 2; }));
    QVERIFY(waitPasses(2));
    QCOMPARE(announcements()->count(), 2);
    QCOMPARE(announcements()->at(1).at(0).toBool(), true);

    // The collector is settled before reading, and mid(pausesBefore) keeps only this slot's
    // gestures.
    m_collector.settle();
    const QList<AnalyticsCollector::Event> events = m_collector.named("Auto_Framing_Status_Change").mid(pausesBefore);
    QStringList texts;
    for (const AnalyticsCollector::Event& e : events)
        texts << e.description();
    QVERIFY2(texts.contains("Pause") && texts.contains("Run"), qPrintable(texts.join(',')));
    // The device name is read from the first event after the offset.
    QCOMPARE(events.first().params.value("Device_Name").toString(), QStringLiteral("Velmira Video Bar HX402"));
}

void TestFraming::gestureInViewOnlyMovesSwitch() {
    QVERIFY(openCamera(kA));
    QVERIFY(waitPreviewRunning());
    QVERIFY(setSwitch(true));
    QVERIFY(waitPasses(2));
    auto* box = child<QCheckBox>("autoFramingCheckBox");
    auto* zoomRow = child<QWidget>("zoomHorizontalWidget");
    // While framing runs, the zoom row is disabled.
    QVERIFY(!zoomRow->isEnabled());

    QVERIFY(RigFixture::gesture(kA, false));
    QVERIFY(RigFixture::waitFor([&] { return !box->isChecked(); }));
    QVERIFY(zoomRow->isEnabled());
    QVERIFY(RigFixture::gesture(kA, true));
    QVERIFY(RigFixture::waitFor([&] { return box->isChecked(); }));
    QVERIFY(!zoomRow->isEnabled());
    QVERIFY(waitPasses(2));
    // In view, both gestures moved only the switch and the zoom row, and no card was shown.
    QCOMPARE(announcements()->count(), 0);
    // The camera was never written back the other way.
    QVERIFY(rigRunning(kA));
}

void TestFraming::userSwitchIsNoGesture() {
    // The user pauses and the window goes to the tray before the next poll: no gesture card.
    QVERIFY(openCamera(kA));
    QVERIFY(waitPreviewRunning());
    QVERIFY(setSwitch(true));
    QVERIFY(waitPasses(2));
    QVERIFY(RigFixture::busy(kA, true));
    // The user pauses while B... while kA is busy, and the host is hidden before a poll can see
    // the change.
    child<QCheckBox>("autoFramingCheckBox")->click();
    m_pHost->hide();
    // Three passes include at least one that finds the page out of view with the paused state.
    QVERIFY(waitPasses(3));
    QVERIFY(!rigRunning(kA));
    QCOMPARE(announcements()->count(), 0);
}

void TestFraming::stalledCameraNeverBlocksGuiThread() {
    QVERIFY(openCamera(kA));
    QVERIFY(waitPreviewRunning());
    QVERIFY(setSwitch(true));
    QVERIFY(RigFixture::busy(kB, true)); // B is polled too
    QVERIFY(waitPasses(2));

    // Every check up to the elapsed test must finish in under half of this stall.
    constexpr int kStallMs = 20000;
    QVERIFY(RigFixture::stall(kB, kStallMs));
    QElapsedTimer clock;
    clock.start();
    AutoFramingStatusPoller* poller = m_pPage->autoFramingPoller();
    // A pass gets stuck on B; the page keeps asking every 500 ms and the window keeps working.
    QVERIFY(RigFixture::waitFor([&] { return poller->isBusy(); }, 5000));
    // The pass count staying the same over 1.5 s shows that no new pass is handled while one is
    // stuck.
    const int passes = m_passes.count();
    QTest::qWait(1500);
    QVERIFY(poller->isBusy());
    QCOMPARE(m_passes.count(), passes);
    auto* slider = child<QSlider>("zoomSlider");
    // The switch on kA still reaches the rig during the stall.
    QVERIFY(setSwitch(false)); // A itself answers at once
    slider->setValue(180);
    // The label follows the slider at once on the GUI thread.
    QCOMPARE(child<QLabel>("labelZoomSize")->text(), QStringLiteral("180"));
    // Everything above ran while the stalled call was still waiting.
    QVERIFY2(clock.elapsed() < kStallMs / 2, qPrintable(QString::number(clock.elapsed())));

    QVERIFY(RigFixture::stall(kB, 0));
    // Once the stall is lifted, a pass must complete within 5 s; the zoom is then set back for
    // later slots.
    QVERIFY(waitPasses(1, 5000));
    slider->setValue(100);
}

// ---------------------------------------------------------------------------------------------

void TestFraming::hdrExcludesFramingAndZoom() {
    QVERIFY(openCamera(kA));
    QVERIFY(waitPreviewRunning());
    QVERIFY(setSwitch(true));
    auto* box = child<QCheckBox>("autoFramingCheckBox");
    auto* zoomRow = child<QWidget>("zoomHorizontalWidget");
    auto* slider = child<QSlider>("zoomSlider");
    auto* exposure = child<QComboBox>("comboBoxExposure");

    // Index 3 turns HDR on, as rigHdr shows below. That must stop framing, reset the zoom to 100
    // and disable the zoom row.
    exposure->setCurrentIndex(3);
    QVERIFY(!box->isChecked());
    QVERIFY(rigHdr(kA));
    QVERIFY(!rigRunning(kA));
    QCOMPARE(slider->value(), 100);
    QVERIFY(!zoomRow->isEnabled());
    QCOMPARE(m_pPage->hintBubble()->text(),
             QStringLiteral("When HDR is enabled, Gesture Detection, AI Framing, and Zoom function will be unavailable."));
    // The supervision shows that gestures are not looked at.
    QVERIFY(RigFixture::waitFor([&] { return m_pPage->gestureOffIcon()->isVisible(); }));
    // The style is compared with the icon class's own constant.
    QCOMPARE(m_pPage->gestureOffIcon()->styleSheet(), DialogAutoFramingIcon::kGestureOffStyle);
    QVERIFY(!m_pPage->autoFramingIcon()->isVisible());

    // A click on the disabled zoom row explains it.
    m_pPage->hintBubble()->hide();
    QTest::mousePress(zoomRow, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(m_pPage->hintBubble()->text(), QStringLiteral("To use the zoom function, turn off HDR below. "));
    QVERIFY(m_pPage->hintBubble()->isVisible());
    QVERIFY(m_pPage->hintBubble()->isAutoHideRunning());
    // The camera ignores gestures while HDR is on, so nothing follows.
    QVERIFY(!RigFixture::command("gesture " + kA + " run", nullptr, true));
    // The crop map shows the whole frame.
    QVERIFY(RigFixture::waitFor([&] {
        // With zoom at 100, redRect covers the whole map.
        return m_pPage->realTimePreview()->redRect() == QRect(QPoint(0, 0), m_pPage->realTimePreview()->size());
    }));

    // AI framing on again leaves HDR for Auto.
    box->click();
    QVERIFY(box->isChecked());
    QCOMPARE(exposure->currentIndex(), 0);
    QVERIFY(!rigHdr(kA));
    QVERIFY(rigRunning(kA));
    QVERIFY(RigFixture::waitFor([&] { return !m_pPage->gestureOffIcon()->isVisible(); }));
}

void TestFraming::framingOnLocksZoomWithItsHint() {
    QVERIFY(openCamera(kA));
    QVERIFY(waitPreviewRunning());
    // Off and then on, so the turn-on hint is shown fresh in this slot.
    QVERIFY(setSwitch(false));
    QVERIFY(setSwitch(true));
    QCOMPARE(m_pPage->hintBubble()->text(),
             QStringLiteral("When AI Framing is turn on, HDR and Zoom will be unavailable."));
    QVERIFY(m_pPage->autoFramingIcon()->isVisible());
    QVERIFY(RigFixture::waitFor([&] {
        return m_pPage->autoFramingIcon()->styleSheet() == DialogAutoFramingIcon::kRunningStyle;
    }));
    m_pPage->hintBubble()->hide();
    // A press on the add button while framing runs brings the zoom advice.
    QTest::mousePress(child<QPushButton>("zoomAddPushButton"), Qt::LeftButton);
    QCOMPARE(m_pPage->hintBubble()->text(), QStringLiteral("To use the zoom function, turn off AI Framing below."));
    QVERIFY(m_pPage->hintBubble()->isVisible());
    QVERIFY(setSwitch(false));
    // The advice is followed: it goes.
    QVERIFY(!m_pPage->hintBubble()->isVisible());
    QVERIFY(!m_pPage->autoFramingIcon()->isVisible());
    QVERIFY(child<QWidget>("zoomHorizontalWidget")->isEnabled());
}

// ---------------------------------------------------------------------------------------------

void TestFraming::mapRect_data() {
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("crop");
    QTest::addColumn<QRect>("expected");
    // 480·74/1920 = 18.5 and 270·42/1080 = 10.5 drop to 18 and 10. The size 960 and 540 scales
    // exactly to 37 and 21.
    QTest::newRow("200 % centred") << QSize(1920, 1080) << QRect(480, 270, 960, 540) << QRect(18, 10, 37, 21);
    QTest::newRow("whole frame: the whole map") << QSize(1920, 1080) << QRect(0, 0, 1920, 1080) << QRect(0, 0, 74, 42);
    // 1440·74/1920 = 55.5, but 56 is expected: with width 480·74/1920 = 18.5 → 18, the rect ends
    // exactly at the map's right side, 74.
    QTest::newRow("at the right edge") << QSize(1920, 1080) << QRect(1440, 0, 480, 270)
                                                         << QRect(56, 0, 18, 10);
    // 1439·74/1920 ≈ 55.46 → 55, 809·42/1080 ≈ 31.46 → 31, 481 → 18 and 271 → 10. The rect ends at
    // 73, 41, inside the 74×42 map.
    QTest::newRow("bottom right corner") << QSize(1920, 1080) << QRect(1439, 809, 481, 271) << QRect(55, 31, 18, 10);
    // Half of a 1280×720 frame maps to 37×21, the same as half of 1080p.
    QTest::newRow("720p frame") << QSize(1280, 720) << QRect(0, 0, 640, 360) << QRect(0, 0, 37, 21);
}

void TestFraming::mapRect() {
    QFETCH(QSize, frame);
    QFETCH(QRect, crop);
    QFETCH(QRect, expected);
    const KytRect rect{crop.x(), crop.y(), crop.width(), crop.height()};
    QCOMPARE(DialogAutoFramingRealTimePreview::mapRect(rect, frame.width(), frame.height()), expected);
    // The map width is taken from mapWidthFor and the height is fixed at 42; the expected rect
    // must lie inside.
    QVERIFY(QRect(0, 0, DialogAutoFramingRealTimePreview::mapWidthFor(frame.width(), frame.height()), 42)
                .contains(expected));
}

void TestFraming::cropMapFollowsCamera() {
    QVERIFY(openCamera(kA));
    QVERIFY(waitPreviewRunning());
    DialogAutoFramingRealTimePreview* map = m_pPage->realTimePreview();
    QVERIFY(RigFixture::waitFor([&] { return map->isVisible(); }));
    // The map is 74×42 for a 16:9 frame.
    QCOMPARE(map->size(), QSize(74, 42));
    // Over the bottom left corner of the preview, on the page.
    QCOMPARE(map->parentWidget(), static_cast<QWidget*>(m_pPage));
    // y is the preview height minus the map height, so the map sits at the bottom left.
    QCOMPARE(map->pos(), QPoint(0, child<QWidget>("stackedWidgetPreviewScreen")->height() - 42));

    // Paused, a crop set on the camera (by another program) is learnt: the map and the slider
    // follow, and no zoom is written back to the camera.
    QVERIFY(setSwitch(false));
    QVERIFY(RigFixture::crop(kA, 480, 270, 960, 540));
    // The count is read after the rig crop, so only writes made by the page could change it.
    const int writesBefore = RigFixture::writes(kA, "framing_position");
    QVERIFY(RigFixture::waitFor([&] { return map->redRect() == QRect(18, 10, 37, 21); }));
    // A 960-wide crop of a 1920-wide frame is a 2× zoom, so the slider reads 200.
    QVERIFY(RigFixture::waitFor([&] { return child<QSlider>("zoomSlider")->value() == 200; }));
    QVERIFY(waitPasses(2));
    QCOMPARE(RigFixture::writes(kA, "framing_position"), writesBefore);
    QCOMPARE(DeviceManager::singleton()->getDeviceSetting(kA)->getZoomValue(), 200);

    // Running, the crop drifts by itself and the map goes with it.
    QVERIFY(setSwitch(true));
    QSet<QString> seen;
    bool bInside = true;
    // Collects distinct map rects until three are seen, checking each against the map bounds; the
    // limit is 15 s.
    QVERIFY(RigFixture::waitFor([&] {
        const QRect r = map->redRect();
        bInside = bInside && QRect(0, 0, 74, 42).contains(r);
        seen.insert(QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
        return seen.size() >= 3;
    }, 15000));
    QVERIFY(bInside);
    QVERIFY(setSwitch(false));
    child<QSlider>("zoomSlider")->setValue(100);
}

// ---------------------------------------------------------------------------------------------

void TestFraming::dragRect_data() {
    QTest::addColumn<QRect>("press");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<bool>("mirrorX");
    QTest::addColumn<bool>("mirrorY");
    QTest::addColumn<QPoint>("expected");
    const QRect centred(480, 270, 960, 540);
    // 480 − 100 = 380: the crop moves against the pointer.
    QTest::newRow("100 right pulls the view left") << centred << QPoint(100, 0) << false << false << QPoint(380, 270);
    // With a horizontal flip, 480 + 100 = 580: the crop follows the pointer.
    QTest::newRow("flipped: 100 right moves it right") << centred << QPoint(100, 0) << true << false << QPoint(580, 270);
    // 480 − 600 = −120 is held at 0.
    QTest::newRow("600 right stops at x 0") << centred << QPoint(600, 0) << false << false << QPoint(0, 270);
    // 480 + 600 = 1080 is held at 1920 − 960 = 960, the right edge.
    QTest::newRow("flipped 600 right stops at the right edge") << centred << QPoint(600, 0) << true << false
                                                               << QPoint(960, 270);
    // Flipped on both axes: 480 − 50 = 430 and 270 − 40 = 230.
    QTest::newRow("up and left, both flipped") << centred << QPoint(-50, -40) << true << true << QPoint(430, 230);
    // 270 − 900 is held at 0.
    QTest::newRow("far down stops at the top") << centred << QPoint(0, 900) << false << false << QPoint(480, 0);
}

void TestFraming::dragRect() {
    QFETCH(QRect, press);
    QFETCH(QPoint, delta);
    QFETCH(bool, mirrorX);
    QFETCH(bool, mirrorY);
    QFETCH(QPoint, expected);
    const KytRect from{press.x(), press.y(), press.width(), press.height()};
    // The frame is 1920×1080. Only the position may change; the size check follows.
    const KytRect to = PreviewScreen::dragRect(from, press.size(), delta.x(), delta.y(), mirrorX, mirrorY, 1920, 1080);
    QCOMPARE(QPoint(to.x, to.y), expected);
    QCOMPARE(QSize(to.width, to.height), press.size());
}

void TestFraming::dragMovesCropOnRig_data() {
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<int>("after100");
    QTest::addColumn<int>("after600");
    // These values match the dragRect rows for moves of 100 and 600 to the right.
    QTest::newRow("plain") << false << 380 << 0;
    QTest::newRow("horizontally flipped") << true << 580 << 960;
}

void TestFraming::dragMovesCropOnRig() {
    QFETCH(bool, mirror);
    QFETCH(int, after100);
    QFETCH(int, after600);
    QVERIFY(openCamera(kA));
    QVERIFY(waitPreviewRunning());
    QVERIFY(setSwitch(false));
    // 200 % around the centre.
    DeviceManager::singleton()->getDeviceSetting(kA)->setHorizontalMoveValue(0.5f);
    DeviceManager::singleton()->getDeviceSetting(kA)->setVerticalMoveValue(0.5f);
    // Setting 100 first makes 200 a change of value, so the slider emits.
    child<QSlider>("zoomSlider")->setValue(100);
    child<QSlider>("zoomSlider")->setValue(200);
    QCOMPARE(rigRect(kA), QRect(480, 270, 960, 540));
    QVERIFY(RigFixture::set(kA, "horizontal_mirror", mirror ? "on" : "off"));
    auto* surface = qobject_cast<PreviewScreen*>(child<QWidget>("widgetPreviewScreen"));
    // Waits until the page reports the picture movable, after the mirror setting reaches it.
    QVERIFY(RigFixture::waitFor([] { return PreviewScreen::isMovable(true); }));

    // Each move with the button held emits once, so the two moves give 2.
    QSignalSpy crops(surface, &PreviewScreen::zoomCurrentPreview);
    mouse(surface, QEvent::MouseButtonPress, QPoint(100, 80), Qt::LeftButton);
    QVERIFY(surface->isDragging());
    // A 100-pixel move on the surface moves the crop 100 frame pixels, as the data expects.
    mouse(surface, QEvent::MouseMove, QPoint(200, 80), Qt::LeftButton);
    QCOMPARE(surface->cursor().shape(), Qt::OpenHandCursor);
    QCOMPARE(rigRect(kA), QRect(after100, 270, 960, 540));
    mouse(surface, QEvent::MouseMove, QPoint(700, 80), Qt::LeftButton);
    QCOMPARE(rigRect(kA), QRect(after600, 270, 960, 540));
    mouse(surface, QEvent::MouseButtonRelease, QPoint(700, 80), Qt::NoButton);
    QVERIFY(!surface->isDragging());
    QCOMPARE(crops.count(), 2);
    // The centre is stored, the zoom is kept.
    DeviceSettingManager* store = DeviceManager::singleton()->getDeviceSetting(kA);
    // The stored centre is the crop's middle over the frame width: (480 + 0)/1920 = 0.25 plain,
    // (480 + 960)/1920 = 0.75 flipped.
    QCOMPARE(store->getHorizontalMoveValue(), float((960 * 0.5 + after600) / 1920));
    QCOMPARE(store->getZoomValue(), 200);
    // Moving without a button changes nothing.
    mouse(surface, QEvent::MouseMove, QPoint(10, 10), Qt::NoButton);
    QCOMPARE(rigRect(kA), QRect(after600, 270, 960, 540));
    // The crop map shows where the drag left the view.
    QVERIFY(RigFixture::waitFor([&] {
        return m_pPage->realTimePreview()->redRect() ==
               DialogAutoFramingRealTimePreview::mapRect(KytRect{after600, 270, 960, 540}, 1920, 1080);
    }));

    QVERIFY(RigFixture::set(kA, "horizontal_mirror", "off"));
    child<QSlider>("zoomSlider")->setValue(100);
}

void TestFraming::pictureNotMovable_data() {
    QTest::addColumn<QString>("why");
    QTest::newRow("AI framing running") << "running";
    QTest::newRow("HDR on") << "hdr";
    QTest::newRow("zoom 100: the whole frame") << "whole";
}

void TestFraming::pictureNotMovable() {
    QFETCH(QString, why);
    QVERIFY(openCamera(kA));
    QVERIFY(waitPreviewRunning());
    QVERIFY(setSwitch(false));
    auto* slider = child<QSlider>("zoomSlider");
    slider->setValue(100);
    // Every row except "whole" zooms to 250, since at 100 the crop is the whole frame.
    if (why != "whole")
        slider->setValue(250);
    if (why == "running")
        QVERIFY(setSwitch(true));
    if (why == "hdr")
        child<QComboBox>("comboBoxExposure")->setCurrentIndex(3);
    QTest::qWait(700); // the device poller's next status read
    auto* surface = qobject_cast<PreviewScreen*>(child<QWidget>("widgetPreviewScreen"));
    const QRect before = rigRect(kA);
    const int writesBefore = RigFixture::writes(kA, "framing_position");
    // Each row's reason alone must make the picture not movable.
    QVERIFY(!PreviewScreen::isMovable(true));
    mouse(surface, QEvent::MouseMove, QPoint(50, 50), Qt::NoButton);
    QCOMPARE(surface->cursor().shape(), Qt::ArrowCursor);
    mouse(surface, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton);
    QVERIFY(!surface->isDragging());
    mouse(surface, QEvent::MouseMove, QPoint(250, 50), Qt::LeftButton);
    mouse(surface, QEvent::MouseButtonRelease, QPoint(250, 50), Qt::NoButton);
    QCOMPARE(RigFixture::writes(kA, "framing_position"), writesBefore);
    if (why != "running") // a running crop drifts by itself
        QCOMPARE(rigRect(kA), before);
    // Undoes HDR, framing and zoom for later slots.
    child<QComboBox>("comboBoxExposure")->setCurrentIndex(0);
    QVERIFY(setSwitch(false));
    slider->setValue(100);
}

// ---------------------------------------------------------------------------------------------

void TestFraming::separateWindowKeepsSixteenNine() {
    QVERIFY(openCamera(kA));
    QVERIFY(waitPreviewRunning());
    // The window lives on the stack and is closed at the end, and closing it must stop the preview
    // there.
    DialogSeperatePreviewWindow window;
    window.resize(854, 480);
    window.showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The running preview now renders into the window's surface.
    QVERIFY(GraphManager::singleton()->isPreviewShown());
    // 480·16/9 ≈ 853.3, so the surface is 853 wide at full height.
    QCOMPARE(window.previewScreen()->geometry(), QRect(0, 0, 853, 480));
    for (const QSize& size : {QSize(1000, 400), QSize(400, 1000), QSize(1280, 720), QSize(333, 777)}) {
        window.resize(size);
        QTRY_COMPARE(window.size(), size);
        const QRect surface = window.previewScreen()->geometry();
        // The surface fills the window in at least one dimension.
        QVERIFY(surface.width() == size.width() || surface.height() == size.height());
        // |w·9 − h·16| < 16 means the width is within 16/9 ≈ 1.8 px of a true 16:9.
        QVERIFY(qAbs(surface.width() * 9 - surface.height() * 16) < 16);
        QVERIFY(QRect(QPoint(0, 0), size).contains(surface));
        // The left and right margins differ by at most 1 px, and the next line checks top and
        // bottom the same way.
        QVERIFY(qAbs(surface.left() - (size.width() - surface.right() - 1)) <= 1);
        QVERIFY(qAbs(surface.top() - (size.height() - surface.bottom() - 1)) <= 1);
    }
    window.close();
    QVERIFY(!GraphManager::singleton()->isPreviewShown());
}

void TestFraming::descriptionsFollowHover() {
    QVERIFY(openCamera(kA));
    // Each button is paired with the label that places its description and with the description
    // itself.
    for (const auto& [buttonName, labelName, description] :
         {std::tuple<const char*, const char*, QWidget*>{"autoFramingInfoPushButton", "autoFramingLabel",
                                                        m_pPage->autoFramingDescription()},
          std::tuple<const char*, const char*, QWidget*>{"exposureInfoPushButton", "exposureLabel",
                                                        m_pPage->exposureDescription()}}) {
        auto* button = child<QPushButton>(buttonName);
        QVERIFY(button->isVisible());
        QHoverEvent enter(QEvent::HoverEnter, QPointF(5, 5), QPointF(button->mapToGlobal(QPoint(5, 5))), QPointF(-1, -1));
        QCoreApplication::sendEvent(button, &enter);
        // The description must not appear right after the hover starts; it shows after a delay of
        // up to 2 s.
        QVERIFY(!description->isVisible()); // only after a moment's rest
        QVERIFY(RigFixture::waitFor([&] { return description->isVisible(); }, 2000));
        // The description sits 20 px right of its label's global left edge and is 277 wide.
        QCOMPARE(description->x(), child<QLabel>(labelName)->mapToGlobal(QPoint(0, 0)).x() + 20);
        QCOMPARE(description->width(), 277);
        QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), QPointF(5, 5));
        QCoreApplication::sendEvent(button, &leave);
        // Leaving hides it at once.
        QVERIFY(!description->isVisible());
    }
}

void TestFraming::descriptionsShowTheirWholeTexts_data() {
    QTest::addColumn<QString>("language");
    for (const char* language : {"en_US", "de_DE", "ja_JP", "th_TH", "ru_RU", "fr_FR"})
        QTest::newRow(language) << QString::fromLatin1(language);
}

// Each description is as tall as its texts in the language and font shown: no line cut off, no
// text under a title or over a picture.
void TestFraming::descriptionsShowTheirWholeTexts() {
    QFETCH(QString, language);
    QVERIFY(openCamera(kA));
    startup::switchLanguage(language);
    // The guard switches back to English even when a check fails and returns early.
    const auto restore = qScopeGuard([] { startup::switchLanguage(QStringLiteral("en_US")); });
    for (QWidget* description : {static_cast<QWidget*>(m_pPage->autoFramingDescription()),
                                 static_cast<QWidget*>(m_pPage->exposureDescription())}) {
        description->show();
        QVERIFY(QTest::qWaitForWindowExposed(description));
        QCoreApplication::processEvents();
        QList<QLabel*> shown;
        // Only labels visible in the dialog that carry text or a picture are checked.
        for (QLabel* label : description->findChildren<QLabel*>())
            if (label->isVisibleTo(description) && (!label->text().isEmpty() || !label->pixmap().isNull()))
                shown << label;
        QVERIFY(shown.size() >= 3);
        for (QLabel* label : std::as_const(shown)) {
            const QRect inDialog(label->mapTo(description, QPoint(0, 0)), label->size());
            QVERIFY2(description->rect().contains(inDialog), qPrintable(label->objectName()));
            if (label->wordWrap() && !label->text().isEmpty()) {
                // A word-wrapped text must not begin with LAB_, and its height must fit
                // heightForWidth at its width.
                QVERIFY2(!label->text().startsWith(QLatin1String("LAB_")), qPrintable(label->text()));
                QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                         qPrintable(QStringLiteral("%1: %2 < %3").arg(label->objectName()).arg(label->height())
                                        .arg(label->heightForWidth(label->width()))));
            }
            // Labels must not overlap, except a label and its ancestor.
            for (QLabel* other : std::as_const(shown))
                if (other != label && !other->isAncestorOf(label) && !label->isAncestorOf(other))
                    QVERIFY2(!inDialog.intersects(QRect(other->mapTo(description, QPoint(0, 0)), other->size())),
                             qPrintable(label->objectName() + " over " + other->objectName()));
        }
        description->hide();
    }
}

void TestFraming::mouseEventLabelSignals() {
    // The page's colour-adjustment caption lets presses through to the button under it.
    auto* caption = child<BYMouseEventLabel>("desAdjustment");
    QVERIFY(caption);
    // The caption on the page is transparent to the mouse, so presses reach the button under it.
    QVERIFY(caption->testAttribute(Qt::WA_TransparentForMouseEvents));

    // A standalone label checks the signals without the page.
    BYMouseEventLabel label;
    label.resize(100, 20);
    QSignalSpy clicks(&label, &BYMouseEventLabel::MouseClickSignal);
    QSignalSpy releases(&label, &BYMouseEventLabel::MouseReleaseSignal);
    QSignalSpy leaves(&label, &BYMouseEventLabel::MouseMoveOutSignal);
    // A press emits the click signal only; release and move-out come later.
    mouse(&label, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(releases.count(), 0);
    mouse(&label, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::NoButton);
    QCOMPARE(releases.count(), 1);
    // A Leave event emits the move-out signal and no further click.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&label, &leave);
    QCOMPARE(leaves.count(), 1);
    QCOMPARE(clicks.count(), 1);
}

// Builds main, which creates the application and runs the slots of TestFraming.
QTEST_MAIN(TestFraming)
#include "tst_framing.moc"
