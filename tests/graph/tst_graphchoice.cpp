// The choices a graph start makes on its own (capture mode, graphics interface) and where the
// separate preview window puts its picture. None of this needs the camera SDK to run.

#include "Manager/GraphManager.h"
#include "dialog/DialogSeperatePreviewWindow.h"

#include <QApplication>
#include <QTest>

using namespace KYTSDK;
using namespace KYTSDK::Device;
using namespace KYTSDK::Graph;

namespace {

// A capability list written as "FORMAT:WxH@RATE,RATE ..." where RATE is "N" or "N/D", e.g.
// "5:3840x2160@30 3:1920x1080@30000/1001,60".
std::vector<KytVideoCapability> parseCapabilities(const QString& text) {
    std::vector<KytVideoCapability> caps;
    // SkipEmptyParts makes an empty string yield no capabilities, which the "no capabilities at
    // all" row relies on.
    for (const QString& item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // An item like "3:1920x1080@30000/1001,60" splits into format "3", size "1920x1080" and
        // rates "30000/1001,60".
        const QStringList formatRest = item.split(QLatin1Char(':'));
        const QStringList sizeRates = formatRest.at(1).split(QLatin1Char('@'));
        const QStringList size = sizeRates.at(0).split(QLatin1Char('x'));
        KytVideoCapability cap;
        // The format is given as a bare integer and cast straight to KytVideoFormat, so rows name
        // formats by number.
        cap.mFormat = static_cast<KytVideoFormat>(formatRest.at(0).toInt());
        cap.mWidth = size.at(0).toInt();
        cap.mHeight = size.at(1).toInt();
        for (const QString& rate : sizeRates.at(1).split(QLatin1Char(','))) {
            const QStringList nd = rate.split(QLatin1Char('/'));
            // A rate without '/' gets denominator 1 ("60" becomes 60/1); "30/0" keeps its zero
            // denominator, leaving chooseVideoMode to skip it.
            cap.mFrameRates.push_back({nd.at(0).toInt(), nd.size() > 1 ? nd.at(1).toInt() : 1});
        }
        caps.push_back(cap);
    }
    return caps;
}

} // namespace

// Exercises GraphManager's static choices and DialogSeperatePreviewWindow's geometry without a
// camera; QTEST_MAIN is used because the dialog needs a full QApplication.
class TestGraphChoice : public QObject {
    Q_OBJECT
private slots:
    void videoMode_data();
    void videoMode();
    void graphicsApi_data();
    void graphicsApi();
    void previewGeometry_data();
    void previewGeometry();
    void separateWindowFollowsResize();
    void separateWindowShape();
};

void TestGraphChoice::videoMode_data() {
    QTest::addColumn<QString>("capabilities");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");

    // Taken together, the rows require a 16:9 mode at least 1920 wide and at least 30 fps; format
    // 5 is searched first and 3 before 2; the narrowest qualifying width wins.
    QTest::newRow("4K and 1080p at 30 in format 5: the narrower wins")
        << "5:3840x2160@30 5:1920x1080@30 3:1920x1080@30" << 5 << 1920 << 1080 << 30 << 1;
    QTest::newRow("same, 1080p listed first")
        << "5:1920x1080@30 5:3840x2160@30" << 5 << 1920 << 1080 << 30 << 1;
    QTest::newRow("format 5 only 4:3, format 3 has 1080p30")
        << "5:1600x1200@30 5:2048x1536@30 5:640x480@30 3:1920x1080@30" << 3 << 1920 << 1080 << 30 << 1;
    QTest::newRow("1080p at 25 does not qualify")
        << "5:1920x1080@25 3:1920x1080@30" << 3 << 1920 << 1080 << 30 << 1;
    QTest::newRow("29.97 is below 30")
        << "5:1920x1080@30000/1001 2:1920x1080@30" << 2 << 1920 << 1080 << 30 << 1;
    QTest::newRow("16:9 narrower than 1920 does not qualify")
        << "5:1280x720@60 2:1920x1080@30" << 2 << 1920 << 1080 << 30 << 1;
    QTest::newRow("16:10 does not qualify")
        << "5:1920x1200@30 4:1920x1080@30" << 4 << 1920 << 1080 << 30 << 1;
    QTest::newRow("format 3 is tried before format 2")
        << "2:1920x1080@30 3:1920x1080@30" << 3 << 1920 << 1080 << 30 << 1;
    // Both entries are 1920x1080 in format 5; the tie goes to the later one, so 60/1 wins over
    // 30/1.
    QTest::newRow("equal widths: the later entry")
        << "5:1920x1080@30,60" << 5 << 1920 << 1080 << 60 << 1;
    QTest::newRow("1440p beats 4K")
        << "5:3840x2160@30 5:2560x1440@30" << 5 << 2560 << 1440 << 30 << 1;
    QTest::newRow("a wide 4:3 first mode does not block a 16:9 one")
        << "5:2048x1536@30 5:3840x2160@30" << 5 << 3840 << 2160 << 30 << 1;
    QTest::newRow("a zero denominator is skipped, not divided by")
        << "5:1920x1080@30/0 3:1920x1080@30" << 3 << 1920 << 1080 << 30 << 1;
    // With no qualifying mode, the first format-11 entry is taken as listed: 1280x720 at its first
    // rate, 30.
    QTest::newRow("nothing qualifies: format 11 with its first mode")
        << "3:1280x720@30 11:1280x720@30,15 11:640x480@30" << 11 << 1280 << 720 << 30 << 1;
    // With no fallback either, the result keeps format 11 but has size 0 x 0 and rate 0/1.
    QTest::newRow("nothing qualifies and no format 11: 0 x 0")
        << "3:1280x720@60 2:640x480@30" << 11 << 0 << 0 << 0 << 1;
    QTest::newRow("no capabilities at all") << "" << 11 << 0 << 0 << 0 << 1;
}

void TestGraphChoice::videoMode() {
    QFETCH(QString, capabilities);
    QFETCH(int, format);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, numerator);
    QFETCH(int, denominator);

    // chooseVideoMode is static and takes only the parsed list, so no camera SDK or GraphManager
    // instance is needed.
    const GraphManager::VideoMode mode = GraphManager::chooseVideoMode(parseCapabilities(capabilities));
    QCOMPARE(static_cast<int>(mode.format), format);
    QCOMPARE(mode.resolution.mWidth, width);
    QCOMPARE(mode.resolution.mHeight, height);
    QCOMPARE(mode.frameRate.mNumerator, numerator);
    QCOMPARE(mode.frameRate.mDenominator, denominator);
}

void TestGraphChoice::graphicsApi_data() {
    QTest::addColumn<bool>("d3d11");
    QTest::addColumn<bool>("vulkan");
    QTest::addColumn<int>("expected");
    // Direct3D 11 is preferred whenever it is available, even if Vulkan is too.
    QTest::newRow("both: Direct3D 11") << true << true << int(GRAPHICS_API_D3D11);
    QTest::newRow("Direct3D 11 only") << true << false << int(GRAPHICS_API_D3D11);
    QTest::newRow("Vulkan only") << false << true << int(GRAPHICS_API_VULKAN);
    QTest::newRow("none") << false << false << int(GRAPHICS_API_NONE);
}

void TestGraphChoice::graphicsApi() {
    QFETCH(bool, d3d11);
    QFETCH(bool, vulkan);
    QFETCH(int, expected);
    QCOMPARE(int(GraphManager::chooseGraphicsApi(d3d11, vulkan)), expected);
}

void TestGraphChoice::previewGeometry_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QRect>("expected");
    // 1000x400: width 400*16/9 = 711.1 truncates to 711, and margin (1000-711)/2 = 144.5 truncates
    // to 144.
    QTest::newRow("wide: height decides, centred across") << QSize(1000, 400) << QRect(144, 0, 711, 400);
    // 400x1000: height 400*9/16 = 225, and margin (1000-225)/2 = 387.5 truncates to 387.
    QTest::newRow("tall: width decides, centred down") << QSize(400, 1000) << QRect(0, 387, 400, 225);
    QTest::newRow("exactly 16:9 fills the window") << QSize(320, 180) << QRect(0, 0, 320, 180);
    // 480*16/9 = 853.3 truncates to 853; the 1-pixel slack halves to 0, so x stays 0.
    QTest::newRow("854 x 480 is a hair wider than 16:9") << QSize(854, 480) << QRect(0, 0, 853, 480);
    // (1001-711)/2 = 145 exactly, so one extra pixel of width shifts the picture by one.
    QTest::newRow("odd margin rounds down") << QSize(1001, 400) << QRect(145, 0, 711, 400);
}

void TestGraphChoice::previewGeometry() {
    QFETCH(QSize, window);
    QFETCH(QRect, expected);
    QCOMPARE(DialogSeperatePreviewWindow::previewGeometry(window), expected);
}

void TestGraphChoice::separateWindowFollowsResize() {
    // No graph manager exists here: showing the window must not bring the camera SDK up.
    DialogSeperatePreviewWindow dialog;
    // 854x480 is a valid starting size; the resizes below then check each layout against the
    // previewGeometry rows.
    dialog.resize(854, 480);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(GraphManager::instance() == nullptr);

    dialog.resize(1000, 400);
    // QTRY is needed because the picture is repositioned only after the resize event is handled.
    QTRY_COMPARE(dialog.previewScreen()->geometry(), QRect(144, 0, 711, 400));
    dialog.resize(400, 1000);
    QTRY_COMPARE(dialog.previewScreen()->geometry(), QRect(0, 387, 400, 225));
    dialog.close();
    QVERIFY(GraphManager::instance() == nullptr);
}

void TestGraphChoice::separateWindowShape() {
    DialogSeperatePreviewWindow dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Lumio"));
    // The minimum size equals the default 320x180, the exact 16:9 case where the picture fills the
    // window.
    QCOMPARE(dialog.minimumSize(), QSize(320, 180));
    QCOMPARE(dialog.size(), QSize(320, 180));
    QVERIFY(dialog.isWindow());
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));

    QWidget* surface = dialog.previewScreen();
    QVERIFY(surface);
    QCOMPARE(surface->parentWidget(), &dialog);
    // At the default size the surface matches the dialog exactly, as previewGeometry gives for
    // 320x180.
    QCOMPARE(surface->size(), QSize(320, 180));
    // A widget that paints the frames itself: no native window of its own, which would take the
    // mouse and could not exist on Wayland.
    QVERIFY(surface->updatesEnabled());
    QVERIFY(!surface->testAttribute(Qt::WA_NativeWindow));
    QVERIFY(!surface->testAttribute(Qt::WA_PaintOnScreen));
}

QTEST_MAIN(TestGraphChoice)
#include "tst_graphchoice.moc"
