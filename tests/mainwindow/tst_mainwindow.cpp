// The main window and its navigation on the demo rig: page switching and the bar's width, header
// layouts, camera removal while the video page shows, preview buttons, fitting to the screen,
// closing, and the wheel guard on unfocused controls.

#include "FunctionWidget/WidgetPageDeviceManager.h"
#include "FunctionWidget/WidgetPageHome.h"
#include "FunctionWidget/WidgetPageSetting.h"
#include "FunctionWidget/WidgetPageSupport.h"
#include "FunctionWidget/WidgetPageVideoSetting.h"
#include "Manager/DeviceManager.h"
#include "Manager/GraphManager.h"
#include "Manager/MessageManager.h"
#include "UiController/FunctionController.h"
#include "UiController/WidgetFunctionBtn.h"
#include "Util/CommonEventProcessor.h"
#include "dialog/DialogSeperatePreviewWindow.h"
#include "mainwindow.h"
#include "ui_FunctionController.h"

#include "RigFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

using Type = WidgetFunctionBtn::FuncBtnType;
Q_DECLARE_METATYPE(WidgetFunctionBtn::FuncBtnType)

namespace {

// Counts the times a widget is hidden: a page that is taken out and put back is hidden once.
class HideCounter : public QObject {
public:
    int hides = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Hide)
            ++hides;
        return QObject::eventFilter(o, e);
    }
};

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void camerasListedAfterTheFirstFrame();
    void startsOnHome();
    void unbuiltPagesMissNothing();
    void navigation_data();
    void navigation();
    void clickingCheckedButtonDoesNotReload();
    void titleStyles_data();
    void titleStyles();
    void homeLinkCardsFitAfterSupportedList();
    void backButtonReachesShownPage();
    void unplugLastCameraOnVideoPageReturnsHome();
    void previewButtonsFollowGraphState();
    void screenFit_data();
    void screenFit();
    void sizeChangeOnlyForScaleChanges();
    void closeHides();
    void wheelOverUnfocusedControl_data();
    void wheelOverUnfocusedControl();

private:
    MainWindow* m_pWindow = nullptr;
    FunctionController* controller() const { return m_pWindow->functionController(); }
    void click(Type type) {
        WidgetFunctionBtn* btn = controller()->button(type);
        QVERIFY(btn);
        QTest::mouseClick(btn->button(), Qt::LeftButton);
    }
};

void TestMainWindow::initTestCase() {
    RigFixture::use(qEnvironmentVariable("LUMIO_BIN_DIR") + "/demo-rig.json", "mainwindow");
    qRegisterMetaType<WidgetFunctionBtn::FuncBtnType>();
    // As when the window opens at start: the window is up before the camera SDK; the first test
    // starts it.
    GraphManager::setStartDeferred(true);
    m_pWindow = MainWindow::singleton();
    QVERIFY(m_pWindow);
    QCOMPARE(MainWindow::singleton(), m_pWindow);
    m_pWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pWindow));
}

// The window's first frame does not wait for the cameras: the video page's button is hidden and
// the home card empty until the listing, which brings both in at once.
void TestMainWindow::camerasListedAfterTheFirstFrame() {
    WidgetFunctionBtn* video = controller()->button(WidgetFunctionBtn::FUNC_BTN_VIDEO);
    auto* card = m_pWindow->findChild<QStackedWidget*>(QStringLiteral("deviceCardWidget"));
    QVERIFY(video && card);
    QVERIFY(!GraphManager::singleton()->isSdkInitialized());
    QVERIFY(!video->isVisible());
    QCOMPARE(card->currentIndex(), int(WidgetPageHome::CARD_PENDING));

    GraphManager::singleton()->start();
    QVERIFY(GraphManager::singleton()->isSdkInitialized());
    QVERIFY(video->isVisible());
    QCOMPARE(card->currentIndex(), int(WidgetPageHome::CARD_DEVICE));
}

void TestMainWindow::init() {
    MainWindow::setAvailableGeometryProvider({});
    if (m_pWindow->isHidden()) {
        m_pWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pWindow));
    }
    controller()->onTitleStyleChanged(CONTROLLER_TITLE_STYLE_LOGO, QString());
    if (!GraphManager::singleton()->isStarted())
        return; // the first test starts the cameras itself
    for (const char* id : {"demo-hx402", "demo-standard"})
        QVERIFY(RigFixture::plug(QString::fromLatin1(id)));
    QTRY_COMPARE_WITH_TIMEOUT(DeviceManager::singleton()->getDeviceList().size(), 2, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(controller()->button(WidgetFunctionBtn::FUNC_BTN_VIDEO)->isVisible(), 5000);
    click(WidgetFunctionBtn::FUNC_BTN_HOME);
}

void TestMainWindow::cleanupTestCase() { GraphManager::destroy(); }

void TestMainWindow::startsOnHome() {
    // The window's own look: frameless, fixed width, "Lumio" in the title bar.
    QVERIFY(m_pWindow->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(m_pWindow->windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(m_pWindow->width(), 361);
    QCOMPARE(m_pWindow->findChild<QLabel*>("label")->text(), QStringLiteral("Lumio"));

    // Six buttons in the order of the bar, home checked.
    QList<int> types;
    for (WidgetFunctionBtn* btn : controller()->buttons())
        types << int(btn->getType());
    QCOMPARE(types, (QList<int>{0, 100, 10000, 90100, 90200, 90000}));
    QCOMPARE(controller()->currentButton()->getType(), WidgetFunctionBtn::FUNC_BTN_HOME);
    QVERIFY(qobject_cast<WidgetPageHome*>(controller()->currentPage()));
    QCOMPARE(controller()->button(WidgetFunctionBtn::FUNC_BTN_DESCRIPTION)->width(), 44);

    // Only the home page is built with the window. The video page, which follows the cameras
    // while hidden, comes right after the first frame; the others wait until first opened.
    QTRY_VERIFY_WITH_TIMEOUT(controller()->button(WidgetFunctionBtn::FUNC_BTN_VIDEO)->builtPage(), 5000);
    for (Type type : {WidgetFunctionBtn::FUNC_BTN_DEVICE_MANAGEMENT, WidgetFunctionBtn::FUNC_BTN_SUPPORT,
                      WidgetFunctionBtn::FUNC_BTN_SETTING})
        QVERIFY2(!controller()->button(type)->builtPage(), QByteArray::number(int(type)));
}

// What a page would have heard while it did not exist yet still happens: new firmware files its
// notification without the device-management page, and the settings page built after the
// application-version check shows the version it announced.
void TestMainWindow::unbuiltPagesMissNothing() {
    WidgetFunctionBtn* deviceManagement = controller()->button(WidgetFunctionBtn::FUNC_BTN_DEVICE_MANAGEMENT);
    WidgetFunctionBtn* setting = controller()->button(WidgetFunctionBtn::FUNC_BTN_SETTING);
    QVERIFY(!deviceManagement->builtPage());
    QVERIFY(!setting->builtPage());

    MessageManager* messages = MessageManager::singleton();
    messages->clearMessage();
    const QString hx = QStringLiteral("demo-hx402");
    QVERIFY(DeviceManager::singleton()->updateFirmwareInfo(hx, true, QStringLiteral("1.45.0.0"),
                                                           DeviceManager::singleton()->getFirmwareVersion(hx)));
    emit DeviceManager::singleton()->firmwareVersionChange(hx);
    const auto firmwareMessage = [&] {
        for (const MESSAGE_INFO_ID& m : messages->getMessageList())
            if (m.type == 1 && m.deviceId == hx)
                return m;
        return MESSAGE_INFO_ID();
    };
    QTRY_COMPARE_WITH_TIMEOUT(firmwareMessage().version, QStringLiteral("1.45.0.0"), 5000);
    QCOMPARE(firmwareMessage().content, QStringLiteral("LAB_NOTIFICATION_NEW_VERSION"));
    QVERIFY(!deviceManagement->builtPage());

    MESSAGE_INFO update;
    update.type = 0;
    update.time = QDateTime::currentDateTime();
    update.content = QStringLiteral("LAB_NOTIFICATION_SW_VERSION_CAN_UP_TO_DATE");
    update.version = QStringLiteral("9.8.7.6");
    messages->addMessage(update);
    QTest::qWait(50); // the announcement's queued delivery, with no settings page to receive it
    QVERIFY(!setting->builtPage());
    click(WidgetFunctionBtn::FUNC_BTN_SETTING);
    auto* page = qobject_cast<WidgetPageSetting*>(controller()->currentPage());
    QVERIFY(page);
    QCOMPARE(page->newVersion(), QStringLiteral("9.8.7.6"));
    QVERIFY(page->findChild<QLabel*>(QStringLiteral("labelNewVersion"))->isVisible());
    messages->clearMessage();
}

void TestMainWindow::navigation_data() {
    QTest::addColumn<Type>("type");
    QTest::addColumn<QString>("pageClass");
    QTest::addColumn<int>("barWidth");
    QTest::newRow("home") << WidgetFunctionBtn::FUNC_BTN_HOME << "WidgetPageHome" << 44;
    QTest::newRow("video") << WidgetFunctionBtn::FUNC_BTN_VIDEO << "WidgetPageVideoSetting" << 44;
    QTest::newRow("device management") << WidgetFunctionBtn::FUNC_BTN_DEVICE_MANAGEMENT << "WidgetPageDeviceManager" << 44;
    QTest::newRow("support") << WidgetFunctionBtn::FUNC_BTN_SUPPORT << "WidgetPageSupport" << 44;
    QTest::newRow("settings") << WidgetFunctionBtn::FUNC_BTN_SETTING << "WidgetPageSetting" << 44;
    // The description button widens the bar and keeps the page that was shown.
    QTest::newRow("description") << WidgetFunctionBtn::FUNC_BTN_DESCRIPTION << "WidgetPageSupport" << 360;
}

void TestMainWindow::navigation() {
    QFETCH(Type, type);
    QFETCH(QString, pageClass);
    QFETCH(int, barWidth);

    click(WidgetFunctionBtn::FUNC_BTN_SUPPORT); // a page other than the ones under test first
    QSignalSpy typeChange(controller(), &FunctionController::functionControllerSelectTypeChange);
    click(type);

    Ui::FunctionController* ui = controller()->ui();
    QCOMPARE(controller()->currentButton()->getType(), type);
    QCOMPARE(QString::fromLatin1(controller()->currentPage()->metaObject()->className()), pageClass);
    QCOMPARE(ui->widgetContainerLayout->count(), 1);
    QCOMPARE(ui->widgetDesContainer->width(), barWidth);
    const bool bDescription = type == WidgetFunctionBtn::FUNC_BTN_DESCRIPTION;
    QCOMPARE(ui->wControl->isVisible(), !bDescription);
    QCOMPARE(ui->widgetShadow->isVisible(), bDescription);
    if (!bDescription)
        QVERIFY(controller()->currentPage()->isVisible());

    // Exactly the clicked button shows checked.
    for (WidgetFunctionBtn* btn : controller()->buttons())
        QCOMPARE(btn->getCheckState(), btn->getType() == type);

    // The type change is announced once, except when the type stayed the same.
    QCOMPARE(typeChange.count(), type == WidgetFunctionBtn::FUNC_BTN_SUPPORT ? 0 : 1);
    if (!typeChange.isEmpty())
        QCOMPARE(typeChange.first().first().value<Type>(), type);
}

void TestMainWindow::clickingCheckedButtonDoesNotReload() {
    click(WidgetFunctionBtn::FUNC_BTN_SETTING);
    QWidget* page = controller()->currentPage();
    QVERIFY(qobject_cast<WidgetPageSetting*>(page));
    HideCounter counter;
    page->installEventFilter(&counter);
    QSignalSpy typeChange(controller(), &FunctionController::functionControllerSelectTypeChange);

    click(WidgetFunctionBtn::FUNC_BTN_SETTING);
    click(WidgetFunctionBtn::FUNC_BTN_SETTING);

    QCOMPARE(controller()->currentPage(), page);
    QVERIFY(page->isVisible());
    QCOMPARE(counter.hides, 0);
    QCOMPARE(typeChange.count(), 0);
    QVERIFY(controller()->button(WidgetFunctionBtn::FUNC_BTN_SETTING)->getCheckState());

    // Widening the bar over it does not take the page out either.
    click(WidgetFunctionBtn::FUNC_BTN_DESCRIPTION);
    QCOMPARE(controller()->currentPage(), page);
    QCOMPARE(controller()->ui()->widgetDesContainer->width(), 360);
    page->removeEventFilter(&counter);
}

void TestMainWindow::titleStyles_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("descriptionChecked");
    QTest::addColumn<int>("headerIndex");
    QTest::addColumn<QString>("backClass"); // empty: left as it was
    QTest::addColumn<QRect>("pageArea"); // height checked separately: controller height - 40
    QTest::addColumn<int>("barWidth");

    const QRect beside(44, 40, 316, 0);
    const QRect full(0, 40, 360, 0);
    QTest::newRow("0 logo") << 0 << false << 0 << "" << beside << 44;
    QTest::newRow("1 title") << 1 << false << 0 << "" << beside << 44;
    QTest::newRow("2 device") << 2 << false << 1 << "backBtnType1" << beside << 44;
    QTest::newRow("3 sub page") << 3 << false << 1 << "backBtnType2" << full << 0;
    QTest::newRow("0 while widened") << 0 << true << 0 << "" << beside << 360;
    QTest::newRow("2 while widened") << 2 << true << 1 << "backBtnType1" << beside << 360;
    QTest::newRow("3 while widened") << 3 << true << 1 << "backBtnType2" << full << 0;
}

void TestMainWindow::titleStyles() {
    QFETCH(int, style);
    QFETCH(bool, descriptionChecked);
    QFETCH(int, headerIndex);
    QFETCH(QString, backClass);
    QFETCH(QRect, pageArea);
    QFETCH(int, barWidth);

    if (descriptionChecked)
        click(WidgetFunctionBtn::FUNC_BTN_DESCRIPTION);
    const QString backClassBefore = controller()->ui()->pushButtonBack->property("cssClass").toString();
    if (backClass.isEmpty())
        backClass = backClassBefore;
    // The page asks through its own signal, as the pages do.
    auto* page = qobject_cast<WidgetPageHome*>(controller()->button(WidgetFunctionBtn::FUNC_BTN_HOME)->getPage());
    QVERIFY(page);
    emit page->titleStyleChange(CONTROLLER_TITLE_STYLE(style), QStringLiteral("HX402"));

    Ui::FunctionController* ui = controller()->ui();
    QCOMPARE(controller()->titleStyle(), CONTROLLER_TITLE_STYLE(style));
    QCOMPARE(ui->labelBackButtonName->text(), QStringLiteral("HX402"));
    QCOMPARE(ui->stackedWidget->currentIndex(), headerIndex);
    QCOMPARE(ui->stackedWidget->geometry(), QRect(0, 0, 360, 40));
    QCOMPARE(ui->pushButtonBack->property("cssClass").toString(), backClass);
    const QRect area = ui->wControl->geometry();
    QCOMPARE(area.topLeft(), pageArea.topLeft());
    QCOMPARE(area.width(), pageArea.width());
    QCOMPARE(area.height(), controller()->height() - 40);
    QCOMPARE(ui->widgetDesContainer->isVisible() ? ui->widgetDesContainer->width() : 0, barWidth);
}

void TestMainWindow::homeLinkCardsFitAfterSupportedList() {
    auto* page = qobject_cast<WidgetPageHome*>(controller()->currentPage());
    QVERIFY(page);
    auto* links = page->findChild<QListWidget*>("listWidget");
    QVERIFY(links);
    const auto cards = [links] {
        QList<QRect> rects;
        for (int i = 0; i < links->count(); ++i)
            if (QWidget* card = links->itemWidget(links->item(i)))
                rects << card->geometry();
        return rects;
    };
    QTRY_COMPARE_WITH_TIMEOUT(cards().size(), 2, 2000);
    const QList<QRect> before = cards();
    for (const QRect& card : before)
        QVERIFY2(card.right() < links->viewport()->width(), qPrintable(QString::number(card.width())));

    // Into the supported-device list (full width, no bar) and back through the header's button.
    page->onItemSelected(QStringLiteral("0"));
    QCOMPARE(controller()->titleStyle(), CONTROLLER_TITLE_STYLE_SUB_PAGE);
    QCOMPARE(page->width(), 360);
    QTest::mouseClick(controller()->ui()->pushButtonBack, Qt::LeftButton);
    QCOMPARE(controller()->titleStyle(), CONTROLLER_TITLE_STYLE_TITLE);
    QCOMPARE(page->width(), 316);

    // The cards are laid out for the narrow page again, not left at the sub-page's width.
    QTest::qWait(100); // the list lays its items out from the event loop
    QCOMPARE(cards(), before);
}

// The header's back button goes to the page on show: the home page's supported-device list closes
// through it, and once another page is shown the home page no longer hears it.
void TestMainWindow::backButtonReachesShownPage() {
    auto* home = qobject_cast<WidgetPageHome*>(controller()->button(WidgetFunctionBtn::FUNC_BTN_HOME)->getPage());
    QVERIFY(home);
    auto* stack = home->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    QVERIFY(stack);
    QSignalSpy backs(controller(), &FunctionController::backButtonClick);

    home->onItemSelected(QStringLiteral("0")); // the supported-device list
    QCOMPARE(stack->currentIndex(), int(WidgetPageHome::PAGE_SUPPORT_DEVICE_LIST));
    QCOMPARE(controller()->titleStyle(), CONTROLLER_TITLE_STYLE_SUB_PAGE);
    controller()->ui()->pushButtonBack->click();
    QCOMPARE(backs.count(), 1);
    QCOMPARE(stack->currentIndex(), int(WidgetPageHome::PAGE_HOME_MAIN));
    QCOMPARE(controller()->titleStyle(), CONTROLLER_TITLE_STYLE_TITLE);

    home->onItemSelected(QStringLiteral("0"));
    click(WidgetFunctionBtn::FUNC_BTN_SUPPORT);
    controller()->ui()->pushButtonBack->click();
    QCOMPARE(backs.count(), 2);
    QCOMPARE(stack->currentIndex(), int(WidgetPageHome::PAGE_SUPPORT_DEVICE_LIST));
    click(WidgetFunctionBtn::FUNC_BTN_HOME);
}

void TestMainWindow::unplugLastCameraOnVideoPageReturnsHome() {
    WidgetFunctionBtn* video = controller()->button(WidgetFunctionBtn::FUNC_BTN_VIDEO);
    click(WidgetFunctionBtn::FUNC_BTN_VIDEO);
    QVERIFY(qobject_cast<WidgetPageVideoSetting*>(controller()->currentPage()));

    // One camera leaving while another stays changes nothing.
    QVERIFY(RigFixture::unplug("demo-standard"));
    QTRY_COMPARE_WITH_TIMEOUT(DeviceManager::singleton()->getDeviceList().size(), 1, 5000);
    QTest::qWait(100);
    QVERIFY(video->isVisible());
    QCOMPARE(controller()->currentButton(), video);

    // The last one leaving: home again, and the video button goes.
    QVERIFY(RigFixture::unplug("demo-hx402"));
    QTRY_VERIFY_WITH_TIMEOUT(!video->isVisible(), 5000);
    QCOMPARE(controller()->currentButton()->getType(), WidgetFunctionBtn::FUNC_BTN_HOME);
    QVERIFY(qobject_cast<WidgetPageHome*>(controller()->currentPage()));
    QVERIFY(controller()->currentPage()->isVisible());

    // A camera coming back shows the button again without leaving home.
    QVERIFY(RigFixture::plug("demo-hx402"));
    QTRY_VERIFY_WITH_TIMEOUT(video->isVisible(), 5000);
    QCOMPARE(controller()->currentButton()->getType(), WidgetFunctionBtn::FUNC_BTN_HOME);
}

void TestMainWindow::previewButtonsFollowGraphState() {
    Ui::FunctionController* ui = controller()->ui();
    QVERIFY(ui->previewBtn->isHidden());
    QVERIFY(ui->previewBtn2->isHidden());

    emit GraphManager::singleton()->graphStateChange(GRAPH_STATE_RUNNING);
    QTRY_VERIFY(ui->previewBtn->isVisible());
    controller()->onTitleStyleChanged(CONTROLLER_TITLE_STYLE_DEVICE, QStringLiteral("HX402"));
    QVERIFY(ui->previewBtn2->isVisible());

    // Each click toggles the separate window, shown at 854 x 480.
    DialogSeperatePreviewWindow* separate = controller()->seperatePreviewWindow();
    QTest::mouseClick(ui->previewBtn2, Qt::LeftButton);
    QVERIFY(separate->isVisible());
    QCOMPARE(separate->size(), QSize(854, 480));
    QTest::mouseClick(ui->previewBtn2, Qt::LeftButton);
    QVERIFY(!separate->isVisible());

    // A pause hides the buttons and closes the window.
    QTest::mouseClick(ui->previewBtn2, Qt::LeftButton);
    QVERIFY(separate->isVisible());
    emit GraphManager::singleton()->graphStateChange(GRAPH_STATE_PAUSED);
    QTRY_VERIFY(ui->previewBtn2->isHidden());
    QVERIFY(ui->previewBtn->isHidden());
    QVERIFY(!separate->isVisible());
}

void TestMainWindow::screenFit_data() {
    QTest::addColumn<int>("availableHeight");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("600 high") << 600 << QSize(361, 570);
    QTest::newRow("exactly fits") << 673 << QSize(361, 643);
    QTest::newRow("one short") << 672 << QSize(361, 642);
    QTest::newRow("1080 high") << 1080 << QSize(361, 643);
}

void TestMainWindow::screenFit() {
    QFETCH(int, availableHeight);
    QFETCH(QSize, expected);
    QCOMPARE(MainWindow::fittedSize(QRect(0, 0, 1280, availableHeight)), expected);

    // Through the window's own fit, as a show, a geometry change or a scale change runs it.
    MainWindow::setAvailableGeometryProvider([availableHeight](QScreen* screen) {
        return QRect(screen->geometry().topLeft(), QSize(1280, availableHeight));
    });
    m_pWindow->hide();
    m_pWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pWindow));
    QCOMPARE(m_pWindow->size(), expected);
    // The controller and its page area follow the height.
    QCOMPARE(controller()->height(), expected.height() - 30);
    QCOMPARE(controller()->ui()->wControl->height(), expected.height() - 70);

    MainWindow::setAvailableGeometryProvider({});
    m_pWindow->OnGeometryChanged(QRect());
    QCOMPARE(m_pWindow->size(), MainWindow::fittedSize(m_pWindow->screen()->availableGeometry()));
}

void TestMainWindow::sizeChangeOnlyForScaleChanges() {
    QSignalSpy sizeChange(m_pWindow, &MainWindow::sizeChange);
    m_pWindow->OnGeometryChanged(QRect(0, 0, 1280, 800));
    m_pWindow->hide();
    m_pWindow->show();
    QCOMPARE(sizeChange.count(), 0);

    m_pWindow->onPrimaryScreenChanged(m_pWindow->screen());
    QCOMPARE(sizeChange.count(), 1);
    m_pWindow->onLogicalDotsPerInchChangedHandler(144.0);
    QCOMPARE(sizeChange.count(), 2);
}

void TestMainWindow::closeHides() {
    Ui::FunctionController* ui = controller()->ui();
    emit GraphManager::singleton()->graphStateChange(GRAPH_STATE_RUNNING);
    QTRY_VERIFY(ui->previewBtn->isVisible());
    QTest::mouseClick(ui->previewBtn, Qt::LeftButton);
    QVERIFY(controller()->seperatePreviewWindow()->isVisible());

    QTest::mouseClick(m_pWindow->findChild<QPushButton*>("btnQuit_2"), Qt::LeftButton);
    QVERIFY(m_pWindow->isHidden());
    QVERIFY(!controller()->seperatePreviewWindow()->isVisible());
    QCOMPARE(MainWindow::singleton(), m_pWindow); // still the same window, ready to show again

    emit GraphManager::singleton()->graphStateChange(GRAPH_STATE_STOPPED);
    m_pWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pWindow));
}

void TestMainWindow::wheelOverUnfocusedControl_data() {
    QTest::addColumn<bool>("slider");
    QTest::addColumn<bool>("focused");
    QTest::newRow("slider, unfocused") << true << false;
    QTest::newRow("slider, focused") << true << true;
    QTest::newRow("combo box, unfocused") << false << false;
    QTest::newRow("combo box, focused") << false << true;
}

void TestMainWindow::wheelOverUnfocusedControl() {
    QFETCH(bool, slider);
    QFETCH(bool, focused);

    // A page that scrolls, with the control in its first screenful.
    QScrollArea area;
    area.resize(300, 200);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* other = new QPushButton(QStringLiteral("focus elsewhere"));
    other->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(other);
    QWidget* control = nullptr;
    if (slider) {
        auto* s = new QSlider(Qt::Horizontal);
        s->setRange(0, 100);
        s->setValue(50);
        control = s;
    } else {
        auto* c = new QComboBox;
        for (int i = 0; i < 10; ++i)
            c->addItem(QString::number(i));
        c->setCurrentIndex(5);
        control = c;
    }
    layout->addWidget(control);
    layout->addSpacing(2000);
    area.setWidget(content);
    CommonEventProcessor::installEventProcessor(control);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    area.activateWindow();
    (focused ? control : other)->setFocus();
    QTRY_COMPARE(control->hasFocus(), focused);

    const auto value = [&] {
        return slider ? static_cast<QSlider*>(control)->value() : static_cast<QComboBox*>(control)->currentIndex();
    };
    const int before = value();
    const int scrollBefore = area.verticalScrollBar()->value();

    const QPoint local = control->rect().center();
    QWheelEvent wheel(local, control->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Delivered as the mouse delivers it (spontaneous, straight through notify): only such wheel
    // events travel on to the parents when ignored. sendEvent() would clear the flag.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(control, &wheel);

    if (focused) {
        QVERIFY(value() != before);
        QCOMPARE(area.verticalScrollBar()->value(), scrollBefore);
    } else {
        QCOMPARE(value(), before);
        QVERIFY(area.verticalScrollBar()->value() > scrollBefore); // the page scrolled instead
    }
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
