// The main window built ahead of its first show, as a start into the tray builds it: hidden, with
// every widget styled and a native window, no application-version check and no update-tool poll
// while it stays hidden, and its first show then behaves as a window's first show does.

#include "Manager/GraphManager.h"
#include "UiController/FunctionController.h"
#include "UiController/WidgetFunctionBtn.h"
#include "mainwindow.h"

#include "RigFixture.h"

#include <QLabel>
#include <QTest>

class TestMainWindowAhead : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void builtHiddenAndReady();
    void firstShowOfThePreparedWindow();
};

void TestMainWindowAhead::initTestCase() {
    RigFixture::use(qEnvironmentVariable("LUMIO_BIN_DIR") + "/demo-rig.json", "mainwindowahead");
    QVERIFY(GraphManager::singleton()->isSdkInitialized());
}

void TestMainWindowAhead::cleanupTestCase() { GraphManager::destroy(); }

void TestMainWindowAhead::builtHiddenAndReady() {
    QVERIFY(!MainWindow::instance());
    MainWindow::prepareAhead();
    MainWindow* window = MainWindow::instance();
    QVERIFY(window);
    QVERIFY(window->isHidden());
    QVERIFY(window->testAttribute(Qt::WA_WState_Created));

    // Every widget there is has resolved its style: nothing is left for the show to do but paint.
    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    QVERIFY(widgets.size() > 50);
    for (QWidget* widget : widgets)
        QVERIFY2(widget->testAttribute(Qt::WA_WState_Polished), qPrintable(widget->objectName()));
    QVERIFY(window->functionController()->currentPage());

    // Asked again, or through the accessor, it is the same window.
    MainWindow::prepareAhead();
    QCOMPARE(MainWindow::instance(), window);
    QCOMPARE(MainWindow::singleton(), window);

    // A window made to show starts the check a second after it was made even unshown; this one waits.
    QTest::qWait(1500);
    QVERIFY(!window->isVersionCheckStarted());
    QVERIFY(!window->isFirstFrameShown());
    QVERIFY(!window->updateToolPresenter()); // nor does the update-tool bridge poll yet
    QVERIFY(window->isHidden());
}

void TestMainWindowAhead::firstShowOfThePreparedWindow() {
    MainWindow* window = MainWindow::singleton();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY_WITH_TIMEOUT(window->isFirstFrameShown(), 5000);
    QVERIFY(window->isVersionCheckStarted());
    QVERIFY(window->updateToolPresenter());
    QCOMPARE(window->width(), MainWindow::kWindowWidth);
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("label"))->text(), QStringLiteral("Lumio"));
    // The page that follows the cameras while hidden still comes after the first frame.
    QTRY_VERIFY_WITH_TIMEOUT(window->functionController()->button(WidgetFunctionBtn::FUNC_BTN_VIDEO)->builtPage(), 5000);
}

QTEST_MAIN(TestMainWindowAhead)
#include "tst_mainwindowahead.moc"
