// The home page on a rig of three supported cameras (USB speeds 5, 3 and 4), two unsupported
// cameras of the maker and one of another vendor: card paging both ways, the card following its
// camera through removals, the slow-link and busy warnings, the supported-device list from the
// catalogue, the two links, the unsupported-camera message, and the link button's states.
//
// With LUMIO_SHOT_DIR set, the suite also saves pictures of the page at the interesting moments.

#include "FunctionWidget/DrawinfWidget.h"
#include "FunctionWidget/WidgetPageHome.h"
#include "FunctionWidget/WidgetSelectControlBtn.h"
#include "Manager/DeviceManager.h"
#include "Manager/GraphManager.h"
#include "Util/CatalogueCipher.h"
#include "Util/DeviceInfoController.h"
#include "Util/LumioTranslator.h"
#include "Util/Tool.h"
#include "dialog/DialogMsgInfo.h"

#include "RigFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QStringList kSupported = {QStringLiteral("cam-hx402"), QStringLiteral("cam-s300"), QStringLiteral("cam-s500")};
const QStringList kUnsupported = {QStringLiteral("proto-a"), QStringLiteral("proto-b")};

// Opens URLs for the test instead of a browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

} // namespace

class TestHomePage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void cardWaitsForTheFirstListing();
    void threeCamerasShowCardsInPlugOrder();
    void pagingInTheFirstFrame();
    void paging_data();
    void paging();
    void removal_data();
    void removal();
    void oneCameraHidesPaging();
    void usbSpeedWarning_data();
    void usbSpeedWarning();
    void busyWarning();
    void supportedListSkipsEmptyAndUnknown();
    void links();
    void subPageSurvivesHiddenWindowOnly();
    void unsupportedMessageOnce();
    void linkButtonStates();
    void linkButtonStyles_data();
    void linkButtonStyles();
    void floorEllipse();

private:
    template <typename T>
    T* child(const char* name) const {
        return m_pPage->findChild<T*>(QLatin1String(name));
    }
    QAbstractButton* dot(int position) const {
        return m_pPage->findChild<QRadioButton*>(QString::number(position));
    }
    // Unplugs every camera of the maker, then plugs `ids` one after the other, so the cards come in
    // that order.
    bool plugOnly(const QStringList& ids);
    void showCard(int index);
    void shot(const QString& name, QWidget* w = nullptr);
    void closeUnsupportedDialog();

    LumioTranslator m_translator;
    QWidget* m_pHost = nullptr;
    WidgetPageHome* m_pPage = nullptr;
    QTimer m_closer;
    int m_nMessages = 0;
    QStringList m_messageTexts;
    int m_nPendingCardHeight = -1; // the card's height before the first listing
};

void TestHomePage::initTestCase() {
    RigFixture::use(QStringLiteral("tests/homepage/home-rig.json"), QStringLiteral("homepage"));
    QVERIFY(m_translator.load(QStringLiteral(":/en_US.qm")));
    QCoreApplication::installTranslator(&m_translator);
    qApp->setStyleSheet(Tool::getStyleSheet(QStringLiteral("Skin01")));

    // As when the window opens at start: the page is up before the camera SDK; the first test
    // starts it.
    GraphManager::setStartDeferred(true);
    QVERIFY(!GraphManager::singleton()->isStarted());

    // The page area of the main window: 316 wide, 643 - 30 - 40 high.
    m_pHost = new QWidget;
    m_pHost->resize(316, 573);
    auto* layout = new QVBoxLayout(m_pHost);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pPage = new WidgetPageHome(m_pHost);
    layout->addWidget(m_pPage);
    m_pHost->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pHost));

    // The unsupported-camera message runs modally: answer it whenever it shows, and count it.
    m_closer.setInterval(10);
    connect(&m_closer, &QTimer::timeout, this, &TestHomePage::closeUnsupportedDialog);
    m_closer.start();
}

void TestHomePage::closeUnsupportedDialog() {
    DialogMsgInfo* dialog = m_pPage ? m_pPage->unsupportedDialog() : nullptr;
    if (!dialog || !dialog->isVisible())
        return;
    ++m_nMessages;
    auto* text = dialog->findChild<QLabel*>(QStringLiteral("label_00"));
    m_messageTexts.append(text && text->isVisibleTo(dialog) ? text->text() : QString());
    shot(QStringLiteral("unsupported-message"), dialog);
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("hintBtnLeft"));
    if (ok && ok->isVisibleTo(dialog) && ok->text() == QLatin1String("OK"))
        ok->click();
    else
        dialog->reject(); // the test sees the missing button through the recorded text and count
}

void TestHomePage::init() {
    if (!GraphManager::singleton()->isStarted())
        return; // the first test starts the cameras itself
    if (m_pHost->isHidden()) {
        m_pHost->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pHost));
    }
    QVERIFY(plugOnly(kSupported));
    m_nMessages = 0;
    m_messageTexts.clear();
}

void TestHomePage::cleanupTestCase() {
    m_closer.stop();
    delete m_pHost;
    m_pHost = nullptr;
    m_pPage = nullptr;
    GraphManager::destroy();
    QCoreApplication::removeTranslator(&m_translator);
}

bool TestHomePage::plugOnly(const QStringList& ids) {
    DeviceManager* manager = DeviceManager::singleton();
    for (const QString& id : kUnsupported + kSupported)
        RigFixture::ensureUnplugged(id);
    if (!QTest::qWaitFor([&] { return !manager->isVelmiraVideoDeviceExist() && m_pPage->devices().isEmpty(); }, 5000))
        return false;
    int nSupported = 0;
    for (const QString& id : ids) {
        if (!RigFixture::plug(id))
            return false;
        const bool bSupported = kSupported.contains(id);
        nSupported += bSupported ? 1 : 0;
        const bool bArrived = QTest::qWaitFor(
            [&] {
                if (bSupported)
                    return m_pPage->devices().size() == nSupported;
                for (const DeviceInfo& d : manager->getVideoDeviceList())
                    if (d.id == id)
                        return true;
                return false;
            },
            5000);
        if (!bArrived)
            return false;
    }
    QTest::qWait(20); // let the page's queued refresh of the last arrival run
    return true;
}

void TestHomePage::showCard(int index) {
    QAbstractButton* d = dot(index - 1);
    QVERIFY(d);
    QTest::mouseClick(d, Qt::LeftButton);
    QCOMPARE(m_pPage->cardIndex(), index);
}

void TestHomePage::shot(const QString& name, QWidget* w) {
    const QString dir = qEnvironmentVariable("LUMIO_SHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    (w ? w : m_pHost)->grab().save(dir + "/" + name + ".png");
}

// ---------------------------------------------------------------------------------------------

// Before the cameras are listed the card is empty rather than saying "no camera", and stays so
// while the page's timers run; the listing fills it in before the next frame, without a turn of
// the event loop. The empty card is as tall as the card of one camera or of none
// (oneCameraHidesPaging compares), so the section below it does not move.
void TestHomePage::cardWaitsForTheFirstListing() {
    auto* cards = child<QStackedWidget>("deviceCardWidget");
    QCOMPARE(cards->currentIndex(), int(WidgetPageHome::CARD_PENDING));
    QVERIFY(!child<QLabel>("label")->isVisible());
    QVERIFY(m_pPage->devices().isEmpty());
    QTest::qWait(100);
    QCOMPARE(cards->currentIndex(), int(WidgetPageHome::CARD_PENDING));
    m_nPendingCardHeight = cards->height();
    shot(QStringLiteral("before-listing"));
    // The listing touches only the card: the link cards below stay the same widgets.
    QList<QPointer<WidgetSelectControlBtn>> links;
    for (WidgetSelectControlBtn* link : m_pPage->findChildren<WidgetSelectControlBtn*>())
        links.append(link);
    QCOMPARE(links.size(), 2);

    GraphManager::singleton()->start();
    QVERIFY(GraphManager::singleton()->isSdkInitialized());
    QVERIFY(DeviceManager::singleton()->isListed());
    QCOMPARE(cards->currentIndex(), int(WidgetPageHome::CARD_DEVICE));
    QCOMPARE(m_pPage->devices().size(), kSupported.size());
    QVERIFY(child<QLabel>("productNameLabel")->isVisible());
    QCOMPARE(child<QLabel>("productNameLabel")->text(), m_pPage->devices().first().name);
    QTest::qWait(20); // a replaced item widget goes by deferred deletion
    for (const QPointer<WidgetSelectControlBtn>& link : links)
        QVERIFY(link);
}

void TestHomePage::threeCamerasShowCardsInPlugOrder() {
    QCOMPARE(child<QStackedWidget>("deviceCardWidget")->currentIndex(), int(WidgetPageHome::CARD_DEVICE));
    QStringList ids;
    for (const DeviceInfo& d : m_pPage->devices())
        ids << d.id;
    QCOMPARE(ids, kSupported);
    QVERIFY(child<QPushButton>("leftBtn")->isVisible());
    QVERIFY(child<QPushButton>("rightBtn")->isVisible());
    QVERIFY(child<QWidget>("pointPageWidget")->isVisible());
    // One dot per camera, named and numbered by position, the current one checked.
    for (int i = 0; i < 3; ++i) {
        QVERIFY(dot(i));
        QCOMPARE(dot(i)->property("cssClass").toString(), QStringLiteral("btnPoint"));
        QCOMPARE(dot(i)->size(), QSize(11, 11));
    }
    QVERIFY(!dot(3));
    QVERIFY(dot(m_pPage->cardIndex() - 1)->isChecked());
    shot(QStringLiteral("three-cameras"));
}

// A page that fills in while it is being shown has its paging dots in that first frame; the
// layout's own (queued) show would bring them one frame later and shift the page.
void TestHomePage::pagingInTheFirstFrame() {
    QWidget host;
    host.resize(316, 573);
    auto* layout = new QVBoxLayout(&host);
    auto* page = new WidgetPageHome(&host);
    layout->addWidget(page);
    host.show(); // no events are processed before the checks
    const QList<QRadioButton*> dots = page->findChildren<QRadioButton*>();
    QCOMPARE(dots.size(), kSupported.size());
    for (QRadioButton* d : dots)
        QVERIFY2(d->isVisible(), qPrintable(d->objectName()));
}

void TestHomePage::paging_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("action"); // "left", "right" or a dot position
    QTest::addColumn<int>("expected");

    QTest::newRow("right on the last card wraps to the first") << 3 << "right" << 1;
    QTest::newRow("left on the first card wraps to the last") << 1 << "left" << 3;
    QTest::newRow("right steps on") << 1 << "right" << 2;
    QTest::newRow("left steps back") << 3 << "left" << 2;
    QTest::newRow("third dot") << 1 << "2" << 3;
    QTest::newRow("first dot") << 2 << "0" << 1;
}

void TestHomePage::paging() {
    QFETCH(int, start);
    QFETCH(QString, action);
    QFETCH(int, expected);

    showCard(start);
    if (action == QLatin1String("left"))
        QTest::mouseClick(child<QPushButton>("leftBtn"), Qt::LeftButton);
    else if (action == QLatin1String("right"))
        QTest::mouseClick(child<QPushButton>("rightBtn"), Qt::LeftButton);
    else
        QTest::mouseClick(dot(action.toInt()), Qt::LeftButton);

    QCOMPARE(m_pPage->cardIndex(), expected);
    QCOMPARE(m_pPage->cardDeviceId(), kSupported.at(expected - 1));
    QCOMPARE(child<QLabel>("productNameLabel")->text(), m_pPage->devices().at(expected - 1).name);
    QVERIFY(dot(expected - 1)->isChecked());
}

void TestHomePage::removal_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("unplug");
    QTest::addColumn<int>("expectedIndex");
    QTest::addColumn<QString>("expectedId");

    QTest::newRow("the shown camera leaves: first card") << 2 << "cam-s300" << 1 << "cam-hx402";
    QTest::newRow("the last card's camera leaves: first card") << 3 << "cam-s500" << 1 << "cam-hx402";
    QTest::newRow("a camera before it leaves: same camera, new position") << 2 << "cam-hx402" << 1 << "cam-s300";
    QTest::newRow("a camera before it leaves, last card") << 3 << "cam-s300" << 2 << "cam-s500";
    QTest::newRow("a camera after it leaves: unchanged") << 2 << "cam-s500" << 2 << "cam-s300";
}

void TestHomePage::removal() {
    QFETCH(int, start);
    QFETCH(QString, unplug);
    QFETCH(int, expectedIndex);
    QFETCH(QString, expectedId);

    showCard(start);
    QVERIFY(RigFixture::unplug(unplug));
    QTRY_COMPARE_WITH_TIMEOUT(m_pPage->devices().size(), 2, 5000);
    QCOMPARE(m_pPage->cardIndex(), expectedIndex);
    QCOMPARE(m_pPage->cardDeviceId(), expectedId);
    QCOMPARE(child<QLabel>("productNameLabel")->text(), m_pPage->devices().at(expectedIndex - 1).name);
    // The dots follow the shorter list.
    QVERIFY(dot(1));
    QVERIFY(!dot(2));
    QVERIFY(dot(expectedIndex - 1)->isChecked());

    // A camera that arrives meanwhile does not move the card off its camera.
    QVERIFY(RigFixture::plug(unplug));
    QTRY_COMPARE_WITH_TIMEOUT(m_pPage->devices().size(), 3, 5000);
    QCOMPARE(m_pPage->cardDeviceId(), expectedId);
    QCOMPARE(m_pPage->devices().at(m_pPage->cardIndex() - 1).id, expectedId);
}

void TestHomePage::oneCameraHidesPaging() {
    QVERIFY(plugOnly({QStringLiteral("cam-s500")}));
    QCOMPARE(m_pPage->cardIndex(), 1);
    QVERIFY(child<QPushButton>("leftBtn")->isHidden());
    QVERIFY(child<QPushButton>("rightBtn")->isHidden());
    QVERIFY(child<QWidget>("pointPageWidget")->isHidden());
    // The card as tall as it was before the first listing: nothing below it moved.
    QTRY_COMPARE(child<QStackedWidget>("deviceCardWidget")->height(), m_nPendingCardHeight);

    // The last camera leaves: the empty card.
    QVERIFY(RigFixture::unplug(QStringLiteral("cam-s500")));
    QTRY_COMPARE_WITH_TIMEOUT(child<QStackedWidget>("deviceCardWidget")->currentIndex(),
                              int(WidgetPageHome::CARD_NO_DEVICE), 5000);
    QCOMPARE(child<QLabel>("label")->text(), QStringLiteral("No Device Connected"));
    QVERIFY(m_pPage->cardDeviceId().isEmpty());
    shot(QStringLiteral("no-device"));
    QTRY_COMPARE(child<QStackedWidget>("deviceCardWidget")->height(), m_nPendingCardHeight);
    QCOMPARE(m_nMessages, 0); // no camera of the maker at all: nothing to tell
}

void TestHomePage::usbSpeedWarning_data() {
    QTest::addColumn<int>("card");
    QTest::addColumn<quint32>("speed");
    QTest::addColumn<bool>("warning");

    QTest::newRow("USB speed 3") << 2 << quint32(3) << true;
    QTest::newRow("USB speed 4") << 3 << quint32(4) << false;
    QTest::newRow("USB speed 5") << 1 << quint32(5) << false;
}

void TestHomePage::usbSpeedWarning() {
    QFETCH(int, card);
    QFETCH(quint32, speed);
    QFETCH(bool, warning);

    showCard(card);
    QCOMPARE(m_pPage->devices().at(card - 1).usbSpeed, speed);
    auto* row = child<QWidget>("usbSpeedWidget");
    QCOMPARE(row->isVisible(), warning);
    if (warning) {
        const QString text = QStringLiteral("Using a USB 2.0 plug will reduce the picture resolution.");
        QCOMPARE(child<QLabel>("usbSpeedLabel")->text(), text);
        QCOMPARE(child<QLabel>("warningIconA")->toolTip(), text);
        shot(QStringLiteral("usb2-warning"));
    }
    // Paging away and back shows the warning for each camera's own link.
    QTest::mouseClick(child<QPushButton>("rightBtn"), Qt::LeftButton);
    QCOMPARE(row->isVisible(), m_pPage->devices().at(m_pPage->cardIndex() - 1).usbSpeed < 4);
    QTest::mouseClick(child<QPushButton>("leftBtn"), Qt::LeftButton);
    QCOMPARE(row->isVisible(), warning);
}

void TestHomePage::busyWarning() {
    showCard(1);
    auto* row = child<QWidget>("occupiedWidget");
    QVERIFY(!row->isVisible());

    // Another program takes the camera on the card: the warning comes with the next check.
    QVERIFY(RigFixture::busy(QStringLiteral("cam-hx402"), true));
    QTRY_VERIFY_WITH_TIMEOUT(row->isVisible(), 4000);
    QCOMPARE(child<QLabel>("occupiedLabel")->text(), QStringLiteral("Device video is occupied"));
    QCOMPARE(child<QLabel>("warningIconB")->toolTip(), QStringLiteral("Device video is occupied"));
    shot(QStringLiteral("busy-warning"));

    // Another card's camera is free; paging there drops the warning at once.
    QTest::mouseClick(child<QPushButton>("rightBtn"), Qt::LeftButton);
    QVERIFY(!row->isVisible());
    QTest::mouseClick(child<QPushButton>("leftBtn"), Qt::LeftButton);
    QVERIFY(row->isVisible());

    QVERIFY(RigFixture::busy(QStringLiteral("cam-hx402"), false));
    QTRY_VERIFY_WITH_TIMEOUT(!row->isVisible(), 4000);
}

void TestHomePage::supportedListSkipsEmptyAndUnknown() {
    // Sections sort the way the catalogue lists them.
    const QByteArray ini = "[vid_5e1a%26pid_0101]\nProductName=Alpha Cam\nProductType=Alpha\n"
                           "[vid_5e1a%26pid_0102]\nProductName=No Type\nProductType=\n"
                           "[vid_5e1a%26pid_0103]\nProductName=Mystery\nProductType=Unknown\n"
                           "[vid_5e1a%26pid_0104]\nProductName=Beta Bar\nProductType=Beta\n"
                           "[vid_5e1a%26pid_0105]\nProductName=Prototype\nProductType=Proto Unknown Rev\n"
                           "[vid_5e1a%26pid_0106]\nProductName=Lower\nProductType=unknown-lower\n"
                           "[vid_5e1a%26pid_0107]\nProductName=No Key\n"
                           "[Unknown]\nProductName=Velmira Camera\nProductType=Unknown\n";
    QByteArray cipher;
    QVERIFY(CatalogueCipher::encipher(ini, CatalogueCipher::keyFromText(CatalogueCipher::kDefaultKeyText), cipher));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("deviceInfoINI"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(cipher);
    }
    DeviceInfoController::setCataloguePathForTest(path);
    m_pPage->onCheckINISupportDeviceList();
    DeviceInfoController::setCataloguePathForTest(QString());

    auto* list = child<QListWidget>("listWidgetCamDevice");
    QStringList shown;
    for (int i = 0; i < list->count(); ++i) {
        shown << list->item(i)->text();
        // Shown, but neither clickable nor selectable.
        QVERIFY(!(list->item(i)->flags() & Qt::ItemIsEnabled));
        QVERIFY(!(list->item(i)->flags() & Qt::ItemIsSelectable));
    }
    QCOMPARE(shown, (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("unknown-lower")}));

    // The shipped catalogue: its four models, and the list is rebuilt rather than appended to.
    m_pPage->onCheckINISupportDeviceList();
    shown.clear();
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    shown.sort();
    QCOMPARE(shown, (QStringList{QStringLiteral("C210"), QStringLiteral("HX402"), QStringLiteral("S300"),
                                 QStringLiteral("S500")}));
}

void TestHomePage::links() {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    QSignalSpy titles(m_pPage, &WidgetPageHome::titleStyleChange);

    auto* links = child<QListWidget>("listWidget");
    QCOMPARE(links->count(), 2);
    QCOMPARE(links->selectionMode(), QAbstractItemView::NoSelection);
    QCOMPARE(links->focusPolicy(), Qt::NoFocus);
    auto* supported = qobject_cast<WidgetSelectControlBtn*>(links->itemWidget(links->item(0)));
    auto* about = qobject_cast<WidgetSelectControlBtn*>(links->itemWidget(links->item(1)));
    QVERIFY(supported && about);
    QCOMPARE(links->item(0)->sizeHint(), QSize(275, 76));
    QCOMPARE(supported->findChild<QLabel*>(QStringLiteral("labelName"))->text(), QStringLiteral("Supported Devices"));
    QCOMPARE(about->findChild<QLabel*>(QStringLiteral("labelName"))->text(), QStringLiteral("About Lumio"));
    // The cards are made once with the page: showing it again neither adds nor replaces them.
    m_pPage->hide();
    m_pPage->show();
    QCOMPARE(links->count(), 2);
    QCOMPARE(links->itemWidget(links->item(0)), supported);
    QCOMPARE(links->itemWidget(links->item(1)), about);

    // "About Lumio" opens the product page and stays on the page.
    QTest::mouseClick(about, Qt::LeftButton, {}, QPoint(40, 30));
    QTRY_COMPARE(catcher.urls.size(), 1);
    QCOMPARE(catcher.urls.first(), QUrl(QStringLiteral("https://www.velmira.com/product-detail/Lumio")));
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), int(WidgetPageHome::PAGE_HOME_MAIN));
    QCOMPARE(titles.count(), 0);

    // "Supported Devices" opens the list as a sub-page with its own header.
    QTest::mouseClick(supported, Qt::LeftButton, {}, QPoint(40, 30));
    QTRY_COMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), int(WidgetPageHome::PAGE_SUPPORT_DEVICE_LIST));
    QCOMPARE(titles.count(), 1);
    QCOMPARE(titles.at(0).at(0).value<CONTROLLER_TITLE_STYLE>(), CONTROLLER_TITLE_STYLE_SUB_PAGE);
    QCOMPARE(titles.at(0).at(1).toString(), QStringLiteral("Supported Devices"));
    QCOMPARE(child<QLabel>("deviceTitle_2")->text(), QStringLiteral("Webcam and Video Bar"));
    QVERIFY(child<QListWidget>("listWidgetCamDevice")->count() > 0);
    shot(QStringLiteral("supported-list"));

    // Back: the main view and the plain header.
    m_pPage->onBackButtonClicked();
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), int(WidgetPageHome::PAGE_HOME_MAIN));
    QCOMPARE(titles.count(), 2);
    QCOMPARE(titles.at(1).at(0).value<CONTROLLER_TITLE_STYLE>(), CONTROLLER_TITLE_STYLE_TITLE);
    QCOMPARE(titles.at(1).at(1).toString(), QString());
    // A second back (another page's sub-page) leaves the home page alone.
    m_pPage->onBackButtonClicked();
    QCOMPARE(titles.count(), 2);

    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void TestHomePage::subPageSurvivesHiddenWindowOnly() {
    auto* stack = child<QStackedWidget>("stackedWidget");
    QSignalSpy titles(m_pPage, &WidgetPageHome::titleStyleChange);
    m_pPage->onItemSelected(QStringLiteral("0"));
    QCOMPARE(stack->currentIndex(), int(WidgetPageHome::PAGE_SUPPORT_DEVICE_LIST));

    // The window goes away (tray) and comes back: still on the list, header asked for again.
    m_pHost->hide();
    m_pHost->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pHost));
    QCOMPARE(stack->currentIndex(), int(WidgetPageHome::PAGE_SUPPORT_DEVICE_LIST));
    QCOMPARE(titles.last().at(0).value<CONTROLLER_TITLE_STYLE>(), CONTROLLER_TITLE_STYLE_SUB_PAGE);

    // Another page is chosen while the window shows, then home again: the device card.
    m_pPage->hide();
    m_pPage->show();
    QCOMPARE(stack->currentIndex(), int(WidgetPageHome::PAGE_HOME_MAIN));
}

void TestHomePage::unsupportedMessageOnce() {
    const QString text = QStringLiteral("Device is not supported. Please use a device supported by the software.");

    // Only an unsupported camera of the maker (and one of another vendor): told once.
    QVERIFY(plugOnly({QStringLiteral("proto-a")}));
    QTRY_COMPARE_WITH_TIMEOUT(m_nMessages, 1, 3000);
    QCOMPARE(m_messageTexts, QStringList{text});
    QCOMPARE(child<QStackedWidget>("deviceCardWidget")->currentIndex(), int(WidgetPageHome::CARD_NO_DEVICE));

    // Showing the page again does not repeat it.
    m_pPage->hide();
    m_pPage->show();
    QTest::qWait(200);
    QCOMPARE(m_nMessages, 1);

    // Another unsupported camera arrives: told again, once.
    QVERIFY(RigFixture::plug(QStringLiteral("proto-b")));
    QTRY_COMPARE_WITH_TIMEOUT(m_nMessages, 2, 3000);
    QTest::qWait(200);
    QCOMPARE(m_nMessages, 2);

    // A supported camera comes and goes: no message on its departure.
    QVERIFY(RigFixture::plug(QStringLiteral("cam-s300")));
    QTRY_COMPARE_WITH_TIMEOUT(m_pPage->devices().size(), 1, 5000);
    QCOMPARE(m_pPage->cardDeviceId(), QStringLiteral("cam-s300"));
    QVERIFY(RigFixture::unplug(QStringLiteral("cam-s300")));
    QTRY_VERIFY_WITH_TIMEOUT(m_pPage->devices().isEmpty(), 5000);
    QTest::qWait(200);
    QCOMPARE(m_nMessages, 2);

    // While the window is hidden the message waits; it shows once the window does.
    QVERIFY(RigFixture::unplug(QStringLiteral("proto-b")));
    QTRY_VERIFY_WITH_TIMEOUT([&] {
        for (const DeviceInfo& d : DeviceManager::singleton()->getVideoDeviceList())
            if (d.id == QLatin1String("proto-b"))
                return false;
        return true;
    }(), 5000);
    m_pHost->hide();
    QVERIFY(RigFixture::plug(QStringLiteral("proto-b")));
    QTest::qWait(500);
    QCOMPARE(m_nMessages, 2);
    m_pHost->show();
    QTRY_COMPARE_WITH_TIMEOUT(m_nMessages, 3, 3000);
    QCOMPARE(m_messageTexts.last(), text);
}

void TestHomePage::linkButtonStates() {
    QWidget host;
    auto* btn = new WidgetSelectControlBtn(QStringLiteral("7"), QStringLiteral("LAB_TAB_SUPPORTED_DEVICES"), 0, &host);
    btn->resize(275, 76);
    host.resize(300, 100);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QSignalSpy selected(btn, &WidgetSelectControlBtn::itemSelect);
    QCOMPARE(btn->id(), QStringLiteral("7"));
    QCOMPARE(btn->index(), 7);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(btn, &leave); // wherever the pointer was, it is off the card now
    QCOMPARE(btn->state(), QStringLiteral("normal"));
    QCOMPARE(btn->findChild<QLabel*>(QStringLiteral("labelName"))->text(), QStringLiteral("Supported Devices"));
    QVERIFY(btn->findChild<QPushButton*>(QStringLiteral("pushButtonSelect"))
                ->testAttribute(Qt::WA_TransparentForMouseEvents));

    const QPoint inside(30, 30);
    QEnterEvent enter{QPointF(inside), QPointF(inside), QPointF(btn->mapToGlobal(inside))};
    QCoreApplication::sendEvent(btn, &enter);
    QCOMPARE(btn->state(), QStringLiteral("hover"));
    // The state is what the card, its name and its chevron show.
    for (const char* name : {"container", "labelName", "pushButtonSelect"})
        QCOMPARE(btn->findChild<QWidget*>(QLatin1String(name))->property("LinkBtnState").toString(), QStringLiteral("hover"));
    QTest::mouseMove(btn, QPoint(60, 30));
    QCOMPARE(btn->state(), QStringLiteral("hover"));

    QTest::mousePress(btn, Qt::LeftButton, {}, inside);
    QCOMPARE(btn->state(), QStringLiteral("pressed"));
    QCOMPARE(selected.count(), 0);
    QTest::mouseRelease(btn, Qt::LeftButton, {}, inside);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toString(), QStringLiteral("7"));

    // Dragged off the card before the release: no selection.
    QTest::mousePress(btn, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(btn, Qt::LeftButton, {}, QPoint(500, 30));
    QCOMPARE(selected.count(), 1);

    QCoreApplication::sendEvent(btn, &leave);
    QCOMPARE(btn->state(), QStringLiteral("normal"));

    // Disabled: shows so, and clicks do nothing.
    btn->setEnabled(false);
    QCOMPARE(btn->state(), QStringLiteral("disabled"));
    QTest::mouseClick(btn, Qt::LeftButton, {}, inside);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(btn->state(), QStringLiteral("disabled"));
    btn->setEnabled(true);
    QVERIFY(btn->state() != QLatin1String("disabled"));
    QCoreApplication::sendEvent(btn, &leave);
    QCOMPARE(btn->state(), QStringLiteral("normal"));

    // A language change re-applies the name through the translator.
    QCoreApplication::removeTranslator(&m_translator);
    QTRY_COMPARE(btn->findChild<QLabel*>(QStringLiteral("labelName"))->text(), QStringLiteral("LAB_TAB_SUPPORTED_DEVICES"));
    QCoreApplication::installTranslator(&m_translator);
    QTRY_COMPARE(btn->findChild<QLabel*>(QStringLiteral("labelName"))->text(), QStringLiteral("Supported Devices"));
}

void TestHomePage::linkButtonStyles_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("style");

    QTest::newRow("supported devices") << 0 << "LAB_TAB_SUPPORTED_DEVICES" << "list";
    QTest::newRow("report") << 1 << "x" << "report";
    QTest::newRow("about") << 2 << "LAB_TAB_LUMIO_GUIDE" << "app";
    QTest::newRow("product") << 3 << "x" << "product";
    QTest::newRow("service") << 4 << "x" << "service";
    QTest::newRow("HX402 camera") << 5 << "Velmira Video Bar HX402" << "HX402D";
    // Every other camera shows the webcam picture, so the names of all rows line up.
    QTest::newRow("hx402 in lower case is another camera") << 5 << "video bar hx402" << "webcam";
    QTest::newRow("other camera") << 5 << "Velmira Webcam S300" << "webcam";
}

void TestHomePage::linkButtonStyles() {
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QString, style);

    WidgetSelectControlBtn btn(QStringLiteral("1"), name, type);
    QCOMPARE(btn.linkBtnStyle(), style);
    QCOMPARE(btn.findChild<QWidget*>(QStringLiteral("container"))->property("LinkBtnStyle").toString(), style);
    QVERIFY(btn.findChild<QWidget*>(QStringLiteral("widgetIcon"))->isVisibleTo(&btn));
    // A plain camera name is shown as it is.
    if (!name.startsWith(QLatin1String("LAB_")))
        QCOMPARE(btn.findChild<QLabel*>(QStringLiteral("labelName"))->text(), name);
}

void TestHomePage::floorEllipse() {
    DrawinfWidget floor;
    floor.resize(110, 34);
    const QImage image = floor.grab().toImage();
    QCOMPARE(image.pixelColor(55, 17), QColor(63, 85, 194));   // centre
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);              // outside the ellipse
    QCOMPARE(image.pixelColor(109, 33).alpha(), 0);
}

QTEST_MAIN(TestHomePage)
#include "tst_homepage.moc"
