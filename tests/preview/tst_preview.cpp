// The live preview as the user sees it, on whatever windowing system the suite runs on (offscreen,
// X11 under Xvfb, Wayland under a headless weston; see with-display.sh): the surface paints the
// simulated camera's picture itself (the SMPTE bars of the rig's test pattern), flips mirror those
// pixels, the separate window shows the same picture at 16:9, a stopped preview leaves the surface,
// the overlays sit on the page over the picture, and a drag of the zoomed picture moves the camera's
// crop. On X11 the pointer is driven from outside the program (xdotool), as a user's hand would.

#include "FunctionWidget/PreviewFrames.h"
#include "FunctionWidget/PreviewScreen.h"
#include "FunctionWidget/VideoSettingRestorer.h"
#include "FunctionWidget/WidgetPageVideoSetting.h"
#include "Manager/DeviceManager.h"
#include "Manager/DeviceSettingManager.h"
#include "Manager/GraphManager.h"
#include "dialog/DialogAutoFramingIcon.h"
#include "dialog/DialogAutoFramingRealTimePreview.h"
#include "dialog/DialogSeperatePreviewWindow.h"
#include "dialog/DialogVideoMoveDescription.h"
#include "dialog/dialogmsgforpreview.h"

#include "PageHost.h"
#include "RigFixture.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTest>

using namespace KYTSDK;

namespace {

const QString kCam = QStringLiteral("hx402-a");
// A camera without AI framing (the standard model's extended controller); plugged by the case that
// needs it.
const QString kPlain = QStringLiteral("s300");

QJsonObject framing() { return RigFixture::show(kCam).value("extended").toObject().value("framing").toObject(); }
QRect rigRect() {
    const QJsonArray r = framing().value("rect").toArray();
    return QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
}

// The saturated bars of the test pattern by their hue; white, black and greys are not counted.
enum Bar { None, Yellow, Cyan, Green, Magenta, Red, Blue };
Bar barOf(const QColor& c) {
    if (c.hsvSaturation() < 150 || c.value() < 120)
        return None;
    const int h = c.hsvHue();
    if (h < 20 || h >= 340)
        return Red;
    if (h < 80)
        return Yellow;
    if (h < 150)
        return Green;
    if (h < 210)
        return Cyan;
    if (h < 270)
        return Blue;
    return Magenta;
}

// How many of each bar a picture holds.
QMap<Bar, int> barsIn(const QImage& image, int top, int bottom) {
    QMap<Bar, int> count;
    for (int y = top; y < bottom; y += 2)
        for (int x = 0; x < image.width(); x += 2)
            ++count[barOf(image.pixelColor(x, y))];
    count.remove(None);
    return count;
}

// Neighbouring bars along a row, left to right: +1 for each pair in the pattern's own order
// (yellow, cyan, green, magenta, red, blue), -1 for each pair in mirrored order. The pattern
// scrolls, so only neighbours are compared.
int barOrder(const QImage& image, int y) {
    static const QList<Bar> order{Yellow, Cyan, Green, Magenta, Red, Blue};
    QList<Bar> seen;
    for (int x = 0; x < image.width(); ++x) {
        const Bar bar = barOf(image.pixelColor(x, y));
        if (bar != None && (seen.isEmpty() || seen.last() != bar))
            seen << bar;
    }
    int score = 0;
    for (int i = 0; i + 1 < seen.size(); ++i) {
        const int a = order.indexOf(seen[i]);
        const int b = order.indexOf(seen[i + 1]);
        if (b == a + 1)
            ++score;
        else if (a == b + 1)
            --score;
    }
    return score;
}

bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// LUMIO_TEST_SHOTS names a folder where the page is kept as PNG at a few moments, for a person to
// look at (<platform>-<name>.png).
void keepShot(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("LUMIO_TEST_SHOTS");
    if (!folder.isEmpty())
        window->grab().save(folder + QLatin1Char('/') + QGuiApplication::platformName() + QLatin1Char('-') + name +
                            QStringLiteral(".png"));
}

// xdotool, the user's hand on X11.
bool xdotool(const QStringList& args) {
    const int rc = QProcess::execute(QStringLiteral("xdotool"), args);
    if (rc != 0)
        qWarning() << "xdotool" << args << "exit" << rc;
    return rc == 0;
}

} // namespace

class TestPreview : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void moveDescriptionGoesWithAClick();
    void surfaceShowsThePicture();
    void flipsMirrorThePixels_data();
    void flipsMirrorThePixels();
    void dragMovesTheCrop();
    void overlaysOverThePicture();
    void separateWindowAtSixteenNine();
    void stoppedPreviewLeavesTheSurface();
    void zoomStepOnCameraWithoutFraming();

private:
    template <typename T>
    T* child(const char* name) const {
        T* found = m_pPage->findChild<T*>(QLatin1String(name));
        if (!found)
            qWarning() << "no child" << name;
        return found;
    }
    PreviewScreen* surface() const { return child<PreviewScreen>("widgetPreviewScreen"); }
    // Waits for `n` more frames on `screen` and returns what it paints then.
    QImage picture(PreviewScreen* screen, int n = 3);
    bool openCamera();

    std::unique_ptr<QWidget> m_pHost;
    WidgetPageVideoSetting* m_pPage = nullptr;
};

void TestPreview::initTestCase() {
    RigFixture::use(QStringLiteral("tests/framing/framing-rig.json"), QStringLiteral("preview"));
    GraphManager::singleton();
    QVERIFY(GraphManager::singleton()->isSdkInitialized());
    QVERIFY(RigFixture::command("list"));
    // AI framing paused from the start, as after a user paused it: the zoom is the user's.
    QVERIFY(RigFixture::set(kCam, "framing_status", "0"));
    VideoSettingRestorer* restorer = VideoSettingRestorer::install();
    QSignalSpy spy(restorer, &VideoSettingRestorer::restored);
    QVERIFY(RigFixture::waitFor([&] { return spy.count() >= 2; }, 10000));
    m_pHost = hostPage(&m_pPage, true);
    m_pHost->move(40, 40);
    qInfo() << "platform" << QGuiApplication::platformName();
}

void TestPreview::cleanupTestCase() {
    m_pHost.reset();
    GraphManager::destroy();
}

bool TestPreview::openCamera() {
    if (!m_pHost->isVisible()) {
        m_pHost->show();
        if (!QTest::qWaitForWindowExposed(m_pHost.get()))
            return false;
    }
    if (GraphManager::singleton()->getControlDeviceId() != kCam || !GraphManager::singleton()->isRunning())
        m_pPage->onDeviceSelected(kCam);
    return RigFixture::waitFor([] { return GraphManager::singleton()->isRunning(); }, 10000);
}

QImage TestPreview::picture(PreviewScreen* screen, int n) {
    const quint64 target = screen->frames()->received() + quint64(n);
    if (!RigFixture::waitFor([&] { return screen->frames()->received() >= target; }, 10000))
        return {};
    QCoreApplication::processEvents();
    return screen->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The first open of the page explains the drag over the picture; a click on the picture (from
// outside the program on X11) takes the explanation away.
void TestPreview::moveDescriptionGoesWithAClick() {
    QVERIFY(openCamera());
    DialogVideoMoveDescription* description = m_pPage->moveDescription();
    QVERIFY(description);
    QVERIFY(description->isVisible());
    // On the page, over the picture, not a window of its own.
    QVERIFY(!description->isWindow());
    QCOMPARE(description->parentWidget(), static_cast<QWidget*>(m_pPage));
    QCOMPARE(description->geometry().topLeft(), surface()->mapTo(m_pPage, QPoint(0, 0)));
    const QPoint at = surface()->mapToGlobal(QPoint(60, 60));
    if (onX11()) {
        QVERIFY(xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())}));
        QVERIFY(xdotool({"click", "1"}));
    } else {
        QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(60, 60));
    }
    QTRY_VERIFY(!description->isVisible());
}

void TestPreview::surfaceShowsThePicture() {
    QVERIFY(openCamera());
    const QImage image = picture(surface());
    QVERIFY(!image.isNull());
    // Every saturated bar of the pattern is there, in the upper part of the picture where the
    // pattern has them.
    const QMap<Bar, int> top = barsIn(image, 0, image.height() * 55 / 100);
    for (Bar bar : {Yellow, Cyan, Green, Magenta, Red, Blue})
        QVERIFY2(top.value(bar) > 20, qPrintable(QStringLiteral("bar %1: %2").arg(int(bar)).arg(top.value(bar))));
    QVERIFY(barsIn(image, image.height() * 80 / 100, image.height()).value(Yellow) < 20);
    QVERIFY(barOrder(image, image.height() / 4) > 0);
}

void TestPreview::flipsMirrorThePixels_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("vertical") << "vertical_mirror";
    QTest::newRow("horizontal") << "horizontal_mirror";
}

void TestPreview::flipsMirrorThePixels() {
    QFETCH(QString, control);
    QVERIFY(openCamera());
    QVERIFY(RigFixture::set(kCam, control, "on"));
    const auto restore = qScopeGuard([&] { RigFixture::set(kCam, control, "off"); });
    QImage image;
    // The picture follows within a few refreshes of the camera's state.
    QVERIFY(RigFixture::waitFor([&] {
        image = picture(surface(), 2);
        if (image.isNull())
            return false;
        if (control == QLatin1String("vertical_mirror"))
            return barsIn(image, image.height() * 45 / 100, image.height()).value(Yellow) > 20 &&
                   barsIn(image, 0, image.height() * 20 / 100).value(Yellow) < 20;
        return barOrder(image, image.height() / 4) < 0;
    }, 8000));
}

// The AI-framing icon, the crop map and the hint bubble are children of the page drawn over the
// picture: they show on every windowing system, where the page is.
void TestPreview::overlaysOverThePicture() {
    QVERIFY(openCamera());
    auto* box = child<QCheckBox>("autoFramingCheckBox");
    if (!box->isChecked())
        box->click();
    QVERIFY(box->isChecked());
    DialogAutoFramingIcon* icon = m_pPage->autoFramingIcon();
    QTRY_VERIFY(icon->isVisible());
    for (QWidget* overlay : {static_cast<QWidget*>(icon), static_cast<QWidget*>(m_pPage->hintBubble())}) {
        QVERIFY(!overlay->isWindow());
        QVERIFY(m_pPage->rect().contains(overlay->geometry()));
    }
    // The icon sits in the picture's top right corner, painted over it.
    const QRect onSurface(surface()->mapFrom(m_pPage, icon->pos()), icon->size());
    QVERIFY(surface()->rect().contains(onSurface));
    const QImage page = m_pPage->grab().toImage();
    const QColor inIcon = page.pixelColor(icon->geometry().topLeft() + QPoint(3, icon->height() / 2));
    QVERIFY2(qAbs(inIcon.red() - 29) < 20 && qAbs(inIcon.blue() - 136) < 25, qPrintable(inIcon.name()));
    box->click();
    QVERIFY(!box->isChecked());
}

// At 200 % the picture is dragged: pressed, moved and released on the surface, the camera's crop
// follows. On X11 the pointer is moved by xdotool, from outside the program.
void TestPreview::dragMovesTheCrop() {
    QVERIFY(openCamera());
    auto* box = child<QCheckBox>("autoFramingCheckBox");
    if (box->isChecked())
        box->click();
    QVERIFY(RigFixture::waitFor([] { return !framing().value("running").toBool(); }));
    QTRY_VERIFY(child<QWidget>("zoomHorizontalWidget")->isEnabled());
    DeviceManager::singleton()->getDeviceSetting(kCam)->setHorizontalMoveValue(0.5f);
    DeviceManager::singleton()->getDeviceSetting(kCam)->setVerticalMoveValue(0.5f);
    child<QSlider>("zoomSlider")->setValue(150);
    child<QSlider>("zoomSlider")->setValue(100);
    child<QSlider>("zoomSlider")->setValue(200);
    QTRY_COMPARE(rigRect(), QRect(480, 270, 960, 540));
    QVERIFY(RigFixture::waitFor([] { return PreviewScreen::isMovable(true); }));
    keepShot(m_pHost.get(), QStringLiteral("before-drag"));
    const QPoint start(200, 90);
    if (onX11()) {
        const QPoint from = surface()->mapToGlobal(start);
        QVERIFY(xdotool({"mousemove", "--sync", QString::number(from.x()), QString::number(from.y())}));
        QVERIFY(xdotool({"mousedown", "1"}));
        for (int step = 1; step <= 4; ++step) {
            QVERIFY(xdotool({"mousemove", "--sync", QString::number(from.x() - 25 * step), QString::number(from.y())}));
            QTest::qWait(30);
        }
        QVERIFY(xdotool({"mouseup", "1"}));
    } else {
        QTest::mousePress(surface(), Qt::LeftButton, {}, start);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(surface(), start - QPoint(25 * step, 0));
        QTest::mouseRelease(surface(), Qt::LeftButton, {}, start - QPoint(100, 0));
    }
    // Dragged 100 pixels to the left: the view moves right by as much, the zoom kept.
    QTRY_COMPARE(rigRect(), QRect(580, 270, 960, 540));
    QTRY_VERIFY(!surface()->isDragging());
    QTest::qWait(300); // the new crop reaches the picture
    keepShot(m_pHost.get(), QStringLiteral("after-drag"));
    child<QSlider>("zoomSlider")->setValue(100);
}

void TestPreview::separateWindowAtSixteenNine() {
    QVERIFY(openCamera());
    DialogSeperatePreviewWindow window;
    window.resize(1280, 720 + 200); // taller than 16:9: bars above and below the surface
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* screen = qobject_cast<PreviewScreen*>(window.previewScreen());
    QVERIFY(screen);
    QTRY_VERIFY(GraphManager::singleton()->isPreviewShown());
    const QRect geometry = screen->geometry();
    QCOMPARE(geometry.width() * 9, geometry.height() * 16);
    QImage image;
    const bool allBars = RigFixture::waitFor([&] {
        image = picture(screen, 1);
        const QMap<Bar, int> bars = barsIn(image, 0, image.height() / 2);
        for (Bar bar : {Yellow, Cyan, Green, Magenta, Red, Blue})
            if (bars.value(bar) <= 200)
                return false;
        return true;
    }, 8000);
    if (!allBars)
        image.save(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/separate-window.png");
    QVERIFY2(allBars, qPrintable(QStringLiteral("%1 x %2").arg(image.width()).arg(image.height())));
    // Frames come at the surface's size, not scaled up from a small one.
    QTRY_VERIFY(screen->frames()->newest().width() >= geometry.width() * screen->devicePixelRatioF() - 2 ||
                screen->frames()->newest().isNull());
    window.hide();
    QVERIFY(!GraphManager::singleton()->isPreviewShown());
}

void TestPreview::stoppedPreviewLeavesTheSurface() {
    QVERIFY(openCamera());
    QVERIFY(!picture(surface()).isNull());
    GraphManager::singleton()->stopGraph();
    QTRY_COMPARE(child<QStackedWidget>("stackedWidgetPreviewScreen")->currentIndex(), 0);
    // Nothing of the last picture stays on the surface.
    const QImage image = surface()->grab().toImage();
    QCOMPARE(barsIn(image, 0, image.height()).value(Yellow), 0);
}

// After a camera with AI framing running, a camera without it: its zoom row is its own, and a click
// on the zoom step (from outside the program on X11) moves that camera's zoom control, with no
// crop map over the picture.
void TestPreview::zoomStepOnCameraWithoutFraming() {
    QVERIFY(openCamera());
    auto* framing = child<QCheckBox>("autoFramingCheckBox");
    if (!framing->isChecked())
        framing->click();
    QVERIFY(framing->isChecked());
    const auto restore = qScopeGuard([&] {
        RigFixture::unplug(kPlain);
        m_pPage->onDeviceSelected(kCam);
        if (framing->isChecked())
            framing->click();
    });

    QSignalSpy restored(VideoSettingRestorer::instance(), &VideoSettingRestorer::restored);
    QVERIFY(RigFixture::plug(kPlain));
    QVERIFY(RigFixture::waitFor([&] { return !restored.isEmpty(); }, 10000));
    m_pPage->onDeviceSelected(kPlain);
    QVERIFY(RigFixture::waitFor([] { return GraphManager::singleton()->isRunning(); }, 10000));
    const auto zoom = [] {
        return RigFixture::show(kPlain).value("controls").toObject().value("zoom").toObject().value("value").toInt();
    };
    const int before = zoom();
    auto* label = child<QLabel>("labelZoomSize");
    QCOMPARE(label->text(), QString::number(before));

    auto* add = child<QPushButton>("zoomAddPushButton");
    QVERIFY(add->isVisible() && add->isEnabled());
    if (onX11()) {
        const QPoint at = add->mapToGlobal(add->rect().center());
        QVERIFY(xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())}));
        QVERIFY(xdotool({"click", "1"}));
    } else {
        QTest::mouseClick(add, Qt::LeftButton);
    }
    QTRY_COMPARE(zoom(), before + 1);
    QCOMPARE(label->text(), QString::number(before + 1));
    QVERIFY(m_pPage->realTimePreview()->isHidden());
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
