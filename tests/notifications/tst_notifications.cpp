// The notification centre and the pop-up cards: the bell's counter, the list and the tray icon
// follow the message store (also when another thread files and removes messages); carrying each
// kind of message out; "Clear All"; the pop-up stack's timing; "Don't show again today" across a
// day supplied by the test; gesture cards.

#include "Manager/DeviceManager.h"
#include "Manager/GlobalSettingManager.h"
#include "Manager/GraphManager.h"
#include "Manager/MessageManager.h"
#include "RigFixture.h"
#include "UiController/FunctionController.h"
#include "UiController/TrayIconController.h"
#include "UiController/WidgetFunctionBtn.h"
#include "Util/LumioTranslator.h"
#include "Util/MessageClock.h"
#include "Util/ShareMemoryComunication.h"
#include "Util/Tool.h"
#include "VendorSimProcess.h"
#include "dialog/DialogBalloonMsg.h"
#include "dialog/DialogMessageControl.h"
#include "dialog/DialogNotification.h"
#include "dialog/WidgetNotificationBell.h"
#include "dialog/WidgetNotificationBtn.h"
#include "mainwindow.h"
#include "ui_DialogBalloonMsg.h"
#include "ui_DialogMessageControl.h"
#include "ui_DialogNotification.h"
#include "ui_WidgetNotificationBell.h"
#include "ui_WidgetNotificationBtn.h"

#include <QScopeGuard>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <thread>

namespace {

// Exercises the notification bell, its drop-down list, the tray icon and the pop-up stack through
// QtTest, filing messages in the shared MessageManager store and then checking the widgets. The
// helpers build firmware (type 1) and application (type 0) messages with fixed times, read card
// versions top to bottom, and click a card. initTestCase starts the simulated vendor server, loads
// English texts and the style, and waits for a device and the shown main window. init then resets
// settings, store, clock and pop-ups, so every case starts with an empty store, a zero counter and
// a hidden stack. Most cases file a message, call settle so the queued signals arrive, and
// compare.
MESSAGE_INFO firmwareMessage(const QString& deviceId, const QString& version, const QString& name = QStringLiteral("HX402")) {
    MESSAGE_INFO info;
    info.type = 1;
    info.time = QDateTime(QDate(2024, 5, 20), QTime(9, 0));
    info.content = QStringLiteral("LAB_NOTIFICATION_NEW_VERSION");
    info.version = version;
    info.deviceId = deviceId;
    info.deviceProductName = name;
    return info;
}

// Builds an application-update message: type 0, no device id and no product name, so it is tied to
// no camera, and its fixed time is later than the firmware helper's.
MESSAGE_INFO appMessage(const QString& version) {
    MESSAGE_INFO info;
    info.type = 0;
    info.time = QDateTime(QDate(2024, 6, 10), QTime(9, 0));
    info.content = QStringLiteral("LAB_NOTIFICATION_SW_VERSION_CAN_UP_TO_DATE");
    info.version = version;
    return info;
}

// Both return process-wide singletons whose state outlives each case, which is why init puts them
// back before every case.
MessageManager* store() { return MessageManager::singleton(); }
GlobalSettingManager* settings() { return GlobalSettingManager::singleton(); }

// Keeps the order that cards() returns, which the checks read as top to bottom, newest first; with
// no cards the result is an empty list.
QStringList versionsOnCards(DialogNotification* dropDown) {
    QStringList versions;
    for (WidgetNotificationBtn* card : dropDown->cards())
        versions << card->info().version;
    return versions;
}

// Presses and releases on the card's container rather than calling a slot, so the card's own mouse
// handling is exercised; the point (20, 20) has to fall inside the container.
void clickCard(WidgetNotificationBtn* card) {
    QWidget* container = card->ui()->container;
    QTest::mousePress(container, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(container, Qt::LeftButton, {}, QPoint(20, 20));
}

} // namespace

// Each private slot is one QtTest case, and each _data slot feeds rows to the case of the same
// name; all cases share one main window, one translator and one simulator process.
class TestNotifications : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void counterAndListFollowAnotherThread();
    void dropDownSizeAndSupersede();
    void firstClickOpensTheList();
    void cardsInTheBottomRightCorner_data();
    void cardsInTheBottomRightCorner();
    void footerLinkReadsWhole_data();
    void footerLinkReadsWhole();
    void carryOut_data();
    void carryOut();
    void clickingACardCarriesItOutAndRemovesIt();
    void clearAll();
    void inAppOffLeavesTheBellAlone();
    void popupClosesAfterTenSeconds();
    void dontShowAgainToday();
    void popupSettings();
    void gestureCards();
    void applicationUpdateEndToEnd();

private:
    WidgetNotificationBell* bell() const { return m_pWindow->notificationBell(); }
    DialogNotification* dropDown() const { return bell()->dropDown(); }
    DialogMessageControl* stack() const { return TrayIconController::singleton()->messageControl(); }
    // Takes the id of the first listed device; value(0) yields a default entry with an empty id if
    // the list is empty, but initTestCase waits until the list has at least one device.
    QString attachedId() const { return DeviceManager::singleton()->getDeviceList().value(0).id; }
    // Lets the store's queued announcements arrive.
    void settle() { QTest::qWait(50); }

    // Kept as a member because an installed translator must stay alive for as long as it is
    // installed.
    LumioTranslator m_translator;
    // Set in initTestCase and shown there; every later case takes it as a visible window.
    MainWindow* m_pWindow = nullptr;
    // Started once for the whole run and started again by the end-to-end case.
    VendorSimProcess m_sim;
};

// The order matters: the simulator runs and the server override is set before anything reads the
// endpoint, and the application version matches the simulator's only offer, so no update looks
// newer. Automatic updates stay off so nothing starts by itself, and the English translation and
// skin make the exact texts compared later come out as expected.
void TestNotifications::initTestCase() {
    RigFixture::use(qEnvironmentVariable("LUMIO_BIN_DIR") + "/demo-rig.json", QStringLiteral("notifications"));
    // The vendor client reads its endpoint once: the sim runs from the start, offering nothing newer
    // until the end-to-end case restarts it with the demo offers.
    QString error;
    QVERIFY2(m_sim.startWithOffers(offersFile({offer("41", "1.0.1.0", {}, "160")}), {}, &error), qPrintable(error));
    setServerOverride(m_sim.apiUrl());
    settings()->setAutoUpdate(false);
    QCoreApplication::setApplicationVersion(QStringLiteral("v1.0.1.0"));
    settings()->setAppLanguage(QStringLiteral("en_US"));
    QVERIFY(m_translator.load(QStringLiteral(":/en_US.qm")));
    QCoreApplication::installTranslator(&m_translator);
    qApp->setStyleSheet(Tool::getStyleSheet(QStringLiteral("Skin01")));
    QVERIFY(GraphManager::singleton()->isSdkInitialized());
    QTRY_VERIFY_WITH_TIMEOUT(!DeviceManager::singleton()->getDeviceList().isEmpty(), 5000);
    // Called only for its side effect of constructing the tray controller before the main window.
    TrayIconController::singleton();
    m_pWindow = MainWindow::singleton();
    m_pWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pWindow));
    // The bell creates its list only after a while, so this waits up to two seconds; later cases
    // call dropDown() without a null check.
    QTRY_VERIFY_WITH_TIMEOUT(dropDown() != nullptr, 2000);
}

// Clears any fake clock left by dontShowAgainToday, turns every notification channel back on,
// lifts a "not today" hold with zero, and dismisses each pop-up card the way its own buttons do.
// The closing checks make the case fail early if the state leaks from the previous case.
void TestNotifications::init() {
    MessageClock::setNow({});
    settings()->setMessageState(true);
    settings()->setMessageByAP(true);
    settings()->setMessageByPopup(true);
    settings()->setAutoUpdate(false);
    settings()->setResourceMsgAllowTime(0);
    store()->clearMessage();
    for (DialogBalloonMsg* card : stack()->cards())
        stack()->receiveNotificationEvent(card, {});
    settle();
    QCOMPARE(bell()->amount(), 0);
    QVERIFY(stack()->isHidden());
}

void TestNotifications::cleanupTestCase() { MessageClock::setNow({}); }

void TestNotifications::counterAndListFollowAnotherThread() {
    TrayIconController* tray = TrayIconController::singleton();
    QCOMPARE(tray->currentIconPath(), QString::fromLatin1(TrayIconController::kIconNormal));
    // The store is called from a plain thread, and join completes the calls before any check; QTRY
    // then waits for the announcements to reach the GUI thread.
    std::thread([] {
        store()->addMessage(firmwareMessage("cam-a", "1.1"));
        store()->addMessage(firmwareMessage("cam-b", "1.2"));
        store()->addMessage(appMessage("1.1.0.0"));
    }).join();
    QTRY_COMPARE(bell()->amount(), 3);
    QVERIFY(bell()->ui()->amountLabel->isVisible());
    QCOMPARE(bell()->ui()->amountLabel->text(), QStringLiteral("3"));
    // Cards run opposite to the filing order: the application message was filed last and so sits
    // on top.
    QCOMPARE(versionsOnCards(dropDown()), (QStringList{"1.1.0.0", "1.2", "1.1"})); // newest on top
    QCOMPARE(tray->currentIconPath(), QString::fromLatin1(TrayIconController::kIconNewInfo));

    const int firstId = store()->getMessageList().first().id;
    std::thread([firstId] { store()->removeMessage(firstId); }).join();
    QTRY_COMPARE(bell()->amount(), 2);
    QCOMPARE(versionsOnCards(dropDown()), (QStringList{"1.1.0.0", "1.2"}));

    std::thread([] { store()->clearMessage(); }).join();
    QTRY_COMPARE(bell()->amount(), 0);
    QVERIFY(!bell()->ui()->amountLabel->isVisible());
    QTRY_VERIFY(dropDown()->cards().isEmpty());
    // With the store empty again the tray icon goes back to the normal one, just as it switched to
    // the new-info icon at three messages.
    QCOMPARE(tray->currentIconPath(), QString::fromLatin1(TrayIconController::kIconNormal));
}

void TestNotifications::dropDownSizeAndSupersede() {
    // Pins the list size for a given card count: empty gives 270 by 158, three give 270 by 393,
    // and nine give 270 by 543.
    QCOMPARE(DialogNotification::sizeFor(0), QSize(270, 158));
    QCOMPARE(DialogNotification::sizeFor(3), QSize(270, 393));
    QCOMPARE(DialogNotification::sizeFor(9), QSize(270, 543));

    // Versions compare as text: "1.10" does not supersede "1.9", "2.0" supersedes both.
    store()->addMessage(firmwareMessage("cam-a", "1.9"));
    // Each settle lets the previous filing be announced before the next one arrives.
    settle();
    store()->addMessage(firmwareMessage("cam-a", "1.10"));
    store()->addMessage(firmwareMessage("cam-b", "1.0"));
    settle();
    // As text, "1.10" sorts before "1.9", since the character '1' comes before '9', so both cam-a
    // cards stay, with the later filing above.
    QCOMPARE(versionsOnCards(dropDown()), (QStringList{"1.0", "1.10", "1.9"}));
    store()->addMessage(firmwareMessage("cam-a", "2.0"));
    settle();
    // "2.0" sorts after both, so it replaces both cam-a messages, in the store as well as on the
    // cards, leaving two.
    QCOMPARE(versionsOnCards(dropDown()), (QStringList{"2.0", "1.0"}));
    QCOMPARE(store()->getMessageList().size(), 2);
    QTRY_COMPARE(bell()->amount(), 2);

    // At most seven: the oldest goes.
    for (int i = 0; i < 7; ++i)
        store()->addMessage(firmwareMessage(QStringLiteral("cam-%1").arg(i + 10), "1.0"));
    settle();
    QCOMPARE(dropDown()->cards().size(), DialogNotification::kMaxCards - 1);
}

void TestNotifications::firstClickOpensTheList() {
    // Filed before a bell's list exists (the first second of a window), one superseding the other;
    // the main window's list must not hear of them either.
    {
        // The blocker silences the store's signals only inside this scope, so no existing bell or
        // list is told of these three filings.
        const QSignalBlocker unheard(store());
        store()->addMessage(firmwareMessage("cam-a", "1.1"));
        store()->addMessage(firmwareMessage("cam-a", "1.2"));
        store()->addMessage(firmwareMessage("cam-b", "1.0"));
    }
    QWidget host;
    // The host widget owns the fresh bell and deletes it at the end of the case; until the first
    // click the bell has no list.
    auto* fresh = new WidgetNotificationBell(&host);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QVERIFY(!fresh->dropDown());
    // The very first click opens the list, which holds only what is current.
    fresh->ui()->notificationBtn->click();
    QVERIFY(fresh->dropDown());
    QVERIFY(fresh->dropDown()->isVisible());
    // Superseding happened in the store even with its signals blocked: cam-a "1.1" is gone, and
    // the new list shows only "1.2" and cam-b "1.0".
    QCOMPARE(versionsOnCards(fresh->dropDown()), (QStringList{"1.0", "1.2"}));
    QCOMPARE(store()->getMessageList().size(), 2);
    fresh->dropDown()->hide();
}

void TestNotifications::cardsInTheBottomRightCorner_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("at");
    // Each expected point is the right and bottom edges of the available area minus the card size:
    // for the panel on the left, 64 + 1856 = 1920, so x = 1920 - 452 = 1468 and y = 1080 - 202 =
    // 878; for the second screen, 2560 + 1920 = 4480.
    QTest::newRow("screen at the origin") << QRect(0, 0, 1920, 1040) << QPoint(1920 - 452, 1040 - 202);
    QTest::newRow("panel on the left") << QRect(64, 0, 1856, 1080) << QPoint(1920 - 452, 1080 - 202);
    QTest::newRow("panel on top") << QRect(0, 32, 1920, 1048) << QPoint(1920 - 452, 1080 - 202);
    QTest::newRow("primary screen right of another") << QRect(2560, 0, 1920, 1080) << QPoint(4480 - 452, 1080 - 202);
}

void TestNotifications::cardsInTheBottomRightCorner() {
    QFETCH(QRect, available);
    QFETCH(QPoint, at);
    const QPoint where = DialogMessageControl::bottomRight(available, QSize(452, 202));
    QCOMPARE(where, at);
    // Besides the exact corner, the whole 452 by 202 card must lie inside the available area.
    QVERIFY(available.contains(QRect(where, QSize(452, 202))));
}

void TestNotifications::footerLinkReadsWhole_data() {
    QTest::addColumn<QString>("language");
    // One row per language, each run as a separate pass of footerLinkReadsWhole.
    for (const char* language : {"en_US", "de_DE", "ja_JP", "th_TH", "ru_RU", "hu_HU", "fr_FR", "pl_PL"})
        QTest::newRow(language) << QString::fromLatin1(language);
}

// "Change notification settings" runs long in some languages (German cut it on both sides): the
// link wraps inside the list and the list grows to hold it.
void TestNotifications::footerLinkReadsWhole() {
    QFETCH(QString, language);
    LumioTranslator translator;
    // The scope guard removes the translator even when a check ends the row early, so the next row
    // and later cases get English back.
    QVERIFY(translator.load(QStringLiteral(":/%1.qm").arg(language)));
    QCoreApplication::installTranslator(&translator);
    const auto restore = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });
    auto* link = dropDown()->findChild<QPushButton*>("btnChangeSetting");
    auto* clear = dropDown()->findChild<QPushButton*>("cleanAllBtn");
    const QString text = translator.translate("Lumio", "LAB_NOTIFICATION_SETTING");
    // Rules out a missing translation, where the raw key or an empty string would come back.
    QVERIFY(!text.isEmpty() && !text.startsWith(QLatin1String("LAB_")));
    // Waits until the link has been retranslated to the loaded language.
    QTRY_COMPARE(link->text(), text);
    bell()->ui()->notificationBtn->click();
    QTRY_VERIFY(dropDown()->isVisible());
    // Every line of the text has its room, inside the list and clear of "Clear all".
    const auto needed = [&] {
        // Measures the text word-wrapped at the link's current width, with 1000 pixels of height
        // allowed, to get the room every line needs.
        return link->fontMetrics().boundingRect(QRect(0, 0, link->width(), 1000), Qt::TextWordWrap, text);
    };
    QTRY_VERIFY2(needed().height() <= link->height() && needed().width() <= link->width(),
                 qPrintable(QStringLiteral("%1 x %2 in %3 x %4").arg(needed().width()).arg(needed().height())
                                .arg(link->width()).arg(link->height())));
    const QRect inList(link->mapTo(dropDown(), QPoint(0, 0)), link->size());
    // The link's rectangle, mapped into list coordinates, must sit wholly inside the list.
    QVERIFY2(dropDown()->rect().contains(inList), qPrintable(language));
    QVERIFY(!link->geometry().intersects(clear->geometry()));
    QVERIFY(dropDown()->rect().contains(QRect(clear->mapTo(dropDown(), QPoint(0, 0)), clear->size())));
    // Hidden again so the next row starts with the list closed.
    dropDown()->hide();
}

void TestNotifications::carryOut_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("attached");
    QTest::addColumn<bool>("force");
    // The page is the navigation button expected to be checked after the message is carried out.
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("hidden"); // answered while the window is hidden (a pop-up)
    QTest::newRow("firmware, camera attached") << 1 << true << false << int(WidgetFunctionBtn::FUNC_BTN_DEVICE_MANAGEMENT) << false;
    QTest::newRow("firmware, camera gone") << 1 << false << false << int(WidgetFunctionBtn::FUNC_BTN_HOME) << false;
    // Type 2 is the settings link; force decides whether it changes pages while the window is
    // visible.
    QTest::newRow("settings link") << 2 << false << true << int(WidgetFunctionBtn::FUNC_BTN_SETTING) << false;
    QTest::newRow("settings without force") << 2 << false << false << int(WidgetFunctionBtn::FUNC_BTN_HOME) << false;
    // The window opened for the message shows its page, not the one it was left on.
    QTest::newRow("settings pop-up, window hidden") << 2 << false << false << int(WidgetFunctionBtn::FUNC_BTN_SETTING) << true;
    QTest::newRow("firmware pop-up, window hidden") << 1 << true << false << int(WidgetFunctionBtn::FUNC_BTN_DEVICE_MANAGEMENT) << true;
}

void TestNotifications::carryOut() {
    QFETCH(int, type);
    QFETCH(bool, attached);
    QFETCH(bool, force);
    QFETCH(int, page);
    QFETCH(bool, hidden);
    FunctionController* controller = m_pWindow->functionController();
    // Starts on the home page, so a different page afterwards shows that carrying out moved it.
    controller->button(WidgetFunctionBtn::FUNC_BTN_HOME)->forceToCheck(true);
    if (hidden)
        m_pWindow->hide();
    MESSAGE_INFO_ID info;
    info.type = type;
    info.deviceId = attached ? attachedId() : QStringLiteral("unplugged-camera");
    // force is passed straight through, as the bell does when a card is clicked.
    m_pWindow->onImplementNotification(info, force);
    settle();
    QCOMPARE(int(controller->currentButton()->getType()), page);
    // In every row the window ends up shown, so a row that hid it leaves it visible for the cases
    // that follow.
    QVERIFY(m_pWindow->isVisible());
}

void TestNotifications::clickingACardCarriesItOutAndRemovesIt() {
    // The attached camera's message is filed first, so it is the lower card, cards().last().
    store()->addMessage(firmwareMessage(attachedId(), "9.9"));
    store()->addMessage(firmwareMessage("cam-x", "1.0"));
    settle();
    QSignalSpy carried(bell(), &WidgetNotificationBell::implementNotification);
    QCOMPARE(dropDown()->cards().size(), 2);
    WidgetNotificationBtn* card = dropDown()->cards().last();
    QCOMPARE(card->info().version, QStringLiteral("9.9"));
    // The card text is made from the product name and the version.
    QCOMPARE(card->text(), QStringLiteral("HX402 Firmware 9.9 Update Available"));
    // The card fits the list, and its text wraps inside it.
    dropDown()->show();
    QTest::qWait(50);
    QVERIFY(card->width() <= dropDown()->ui()->listWidget->viewport()->width());
    QVERIFY(card->ui()->labelContent->geometry().right() < card->ui()->container->width());
    dropDown()->hide();
    clickCard(card);
    // One click emits implementNotification once, carrying the message and force set to false.
    QCOMPARE(carried.count(), 1);
    QCOMPARE(carried.first().at(0).value<MESSAGE_INFO_ID>().version, QStringLiteral("9.9"));
    QCOMPARE(carried.first().at(1).toBool(), false);
    settle();
    // Carrying a card out also removes it from the list and from the store.
    QCOMPARE(versionsOnCards(dropDown()), QStringList{"1.0"});
    QCOMPARE(store()->getMessageList().size(), 1);
    QTRY_COMPARE(bell()->amount(), 1);
    // It reached the navigation: the device management page is open.
    QTRY_COMPARE(m_pWindow->functionController()->currentButton()->getType(), WidgetFunctionBtn::FUNC_BTN_DEVICE_MANAGEMENT);

    // The close button removes without carrying out.
    WidgetNotificationBtn* other = dropDown()->cards().first();
    QTest::mouseClick(other->ui()->btnQuit, Qt::LeftButton);
    settle();
    QCOMPARE(carried.count(), 1);
    QVERIFY(dropDown()->cards().isEmpty());
    // Mode 1 is what the list reports once it holds no cards, as clearAll also shows.
    QCOMPARE(dropDown()->mode(), 1);
}

void TestNotifications::clearAll() {
    for (int i = 0; i < 3; ++i)
        store()->addMessage(firmwareMessage(QStringLiteral("cam-%1").arg(i), "1.0"));
    settle();
    QCOMPARE(dropDown()->cards().size(), 3);
    // Set to mode 0 so the button is enabled before it is clicked.
    dropDown()->setMode(0);
    QVERIFY(dropDown()->ui()->cleanAllBtn->isEnabled());
    QTest::mouseClick(dropDown()->ui()->cleanAllBtn, Qt::LeftButton);
    // Checked at once, with no settle: the click empties both list and store within the click.
    QVERIFY(dropDown()->cards().isEmpty());
    QVERIFY(store()->getMessageList().isEmpty());
    QCOMPARE(dropDown()->mode(), 1);
    QVERIFY(!dropDown()->ui()->cleanAllBtn->isEnabled());
    QCOMPARE(dropDown()->ui()->stackedWidget->currentWidget(), dropDown()->ui()->noMessagePage);
    QTRY_COMPARE(bell()->amount(), 0);
    // Nothing comes back after a restart either.
    MessageManager reread;
    QVERIFY(reread.getMessageList().isEmpty());
}

void TestNotifications::inAppOffLeavesTheBellAlone() {
    // With in-app notifications off, filing a message leaves the counter at zero and the list
    // empty.
    settings()->setMessageByAP(false);
    store()->addMessage(firmwareMessage("cam-a", "1.0"));
    settle();
    QCOMPARE(bell()->amount(), 0);
    QVERIFY(dropDown()->cards().isEmpty());
}

void TestNotifications::popupClosesAfterTenSeconds() {
    store()->addMessage(firmwareMessage("cam-a", "1.1"));
    settle();
    QCOMPARE(stack()->cards().size(), 1);
    QVERIFY(stack()->isVisible());
    DialogBalloonMsg* card = stack()->cards().first();
    QVERIFY(card->isVisible());
    QCOMPARE(card->ui()->labelText->text(), QStringLiteral("HX402 Firmware 1.1 Update Available"));
    // Looked up by object name; the timer is single-shot and already running when the card
    // appears.
    auto* timer = card->findChild<QTimer*>(QStringLiteral("closeTimer"));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), DialogBalloonMsg::kCloseAfterMs);
    QVERIFY(timer->isSingleShot());
    // The stack sits at the bottom right of the primary screen.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(stack()->size(), QSize(452, 202));
    // This uses the width and height of the available area, which equal the corner only when that
    // area starts at the origin.
    QCOMPARE(stack()->pos(), QPoint(available.width() - 452, available.height() - 202));

    store()->addMessage(firmwareMessage("cam-b", "1.1"));
    settle();
    // A second card doubles the height to 404, cut down to the available height on a small screen.
    QCOMPARE(stack()->size(), QSize(452, qMin(404, available.height())));

    // What the timer does when it runs out.
    card->timeOutToClose();
    settle();
    QCOMPARE(stack()->cards().size(), 1);
    stack()->cards().first()->timeOutToClose();
    settle();
    QVERIFY(stack()->cards().isEmpty());
    QVERIFY(stack()->isHidden());
}

void TestNotifications::dontShowAgainToday() {
    QDateTime now(QDate(2024, 1, 31), QTime(10, 0));
    // The lambda captures now by reference, so assigning now later moves the clock without calling
    // setNow again.
    MessageClock::setNow([&now] { return now; });
    QSignalSpy carried(stack(), &DialogMessageControl::implementNotification);

    store()->addMessage(firmwareMessage("cam-a", "1.1"));
    settle();
    QCOMPARE(stack()->cards().size(), 1);
    DialogBalloonMsg* card = stack()->cards().first();
    card->ui()->checkBox->setChecked(true);
    // Checking the box and then pressing the button both carries the message out and records a
    // hold.
    QTest::mouseClick(card->ui()->btnPreset, Qt::LeftButton);
    QCOMPARE(carried.count(), 1);
    // Held back until 00:00 of the next day, here the first of the next month.
    QCOMPARE(settings()->getResourceMsgAllowTime(), QDateTime(QDate(2024, 2, 1), QTime(0, 0)).toMSecsSinceEpoch());
    QTRY_VERIFY(stack()->cards().isEmpty());
    QVERIFY(stack()->isHidden());

    // Later the same day: no pop-up for anything.
    now = QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59));
    store()->addMessage(firmwareMessage("cam-b", "1.1"));
    settle();
    QVERIFY(stack()->cards().isEmpty());
    QVERIFY(stack()->isHidden());

    // The next day they come again.
    now = QDateTime(QDate(2024, 2, 1), QTime(0, 0, 1));
    store()->addMessage(firmwareMessage("cam-c", "1.1"));
    settle();
    QCOMPARE(stack()->cards().size(), 1);

    // The message itself was dismissed for its day: announced again that day it stays quiet, a day
    // later it reminds again.
    stack()->receiveNotificationEvent(stack()->cards().first(), {});
    // The hold is lifted and the clock set back to the dismissal day, so only the per-message
    // dismissal can keep cam-a quiet.
    settings()->setResourceMsgAllowTime(0);
    now = QDateTime(QDate(2024, 1, 31), QTime(12, 0));
    // The store is emptied before each re-filing, so cam-a "1.1" is filed afresh rather than
    // against its earlier copy.
    store()->clearMessage();
    settle();
    store()->addMessage(firmwareMessage("cam-a", "1.1"));
    settle();
    QVERIFY(stack()->cards().isEmpty());
    now = QDateTime(QDate(2024, 2, 1), QTime(8, 0));
    store()->clearMessage();
    settle();
    store()->addMessage(firmwareMessage("cam-a", "1.1"));
    settle();
    QCOMPARE(stack()->cards().size(), 1);
}

void TestNotifications::popupSettings() {
    // Automatic updates start the tool by themselves: no card for an application update.
    settings()->setAutoUpdate(true);
    store()->addMessage(appMessage("1.1.0.0"));
    settle();
    QVERIFY(stack()->cards().isEmpty());
    store()->addMessage(firmwareMessage("cam-a", "1.1"));
    settle();
    QCOMPARE(stack()->cards().size(), 1);
    // Dismissed so the check after turning pop-ups off starts from an empty stack.
    stack()->receiveNotificationEvent(stack()->cards().first(), {});

    // Pop-ups off: no message cards.
    settings()->setMessageByPopup(false);
    store()->addMessage(firmwareMessage("cam-b", "1.1"));
    settle();
    QVERIFY(stack()->cards().isEmpty());
}

void TestNotifications::gestureCards() {
    // Pop-ups are off, yet the gesture card still appears.
    settings()->setMessageByPopup(false); // gesture cards show regardless
    // The signal is emitted straight from the test to stand for a detected gesture: false means
    // framing turns off and true means it turns on.
    emit store()->autoframingMessageAdd(false);
    settle();
    QCOMPARE(stack()->cards().size(), 1);
    QCOMPARE(stack()->cards().first()->ui()->labelFramingText->text(), QStringLiteral("Gesture detected, turning off AI Framing."));
    emit store()->autoframingMessageAdd(true);
    settle();
    // A second gesture replaces the first card rather than adding one, and takes the restart key.
    QCOMPARE(stack()->cards().size(), 1);
    DialogBalloonMsg* card = stack()->cards().first();
    QCOMPARE(card->mode(), int(DialogBalloonMsg::ModeAutoFraming));
    QCOMPARE(card->framingKey(), QString::fromLatin1(DialogBalloonMsg::kRestartKey));
    QCOMPARE(card->ui()->labelFramingText->text(), QStringLiteral("Gesture detected, turning on AI Framing."));
    QVERIFY(card->ui()->labelFramingIcon->styleSheet().contains(QLatin1String("ic_ai_autoframing.svg")));
    // A message card and a gesture card share the stack; the next gesture replaces only its own.
    settings()->setMessageByPopup(true);
    store()->addMessage(firmwareMessage("cam-a", "1.1"));
    settle();
    emit store()->autoframingMessageAdd(false);
    settle();
    // The gesture card goes on top and uses the pause key, while the message card below keeps
    // message mode.
    QCOMPARE(stack()->cards().size(), 2);
    QCOMPARE(stack()->cards().first()->framingKey(), QString::fromLatin1(DialogBalloonMsg::kPauseKey));
    QCOMPARE(stack()->cards().last()->mode(), int(DialogBalloonMsg::ModeMessage));
}

void TestNotifications::applicationUpdateEndToEnd() {
    // The vendor-sim offers a newer Lumio: its message, its card, Install, and the real tool.
    const QString versions = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Velmira/Lumio/Versions";
    QFile devKey(qEnvironmentVariable("LUMIO_SOURCE_DIR") + "/tools/vendor-sim/devkey/dev-ed25519.pub.b64");
    QVERIFY(devKey.open(QIODevice::ReadOnly));
    // Puts the development public key into the user's native settings so that the downloaded
    // update can be checked against it.
    QSettings trust(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Velmira"), QStringLiteral("Lumio"));
    trust.setValue(QStringLiteral("Firmware/SigningPublicKey"), QString::fromLatin1(devKey.readAll().trimmed()));
    trust.sync();
    QString error;
    QVERIFY2(m_sim.startWithOffers({}, {}, &error), qPrintable(error));

    // Queries the restarted server and returns true when it finds a newer version; its message
    // reaches the bell and the stack.
    QVERIFY(MainWindow::detectNewSwVersion());
    settle();
    QTRY_COMPARE(bell()->amount(), 1);
    QCOMPARE(dropDown()->cards().first()->text(), QStringLiteral("A version 1.1.0.0 of Lumio is available, try it out now."));
    QCOMPARE(stack()->cards().size(), 1);

    ShareMemoryComunication* bridge = ShareMemoryComunication::singleton();
    QSignalSpy installed(bridge, &ShareMemoryComunication::updateInstalled);
    QSignalSpy ended(bridge, &ShareMemoryComunication::toolEnded);
    QTest::mouseClick(stack()->cards().first()->ui()->btnPreset, Qt::LeftButton);
    // Pressing the card's button starts the update tool; the wait allows up to a minute for it to
    // finish.
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 60000);
    QCOMPARE(installed.count(), 1);
    QCOMPARE(installed.first().at(0).toString(), QStringLiteral("1.1.0.0"));
    // The installed version's executable must be in the versions directory named after it.
    QVERIFY(QFile::exists(versions + "/1.1.0.0/lumio"));
    // Lumio shows the result over its window.
    auto* dialog = m_pWindow->findChild<QDialog*>(QStringLiteral("updateToolDialog"));
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    // Accepted so the dialog closes before the run ends.
    dialog->accept();
}

// Builds the application object and runs every slot in order; the moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestNotifications)
#include "tst_notifications.moc"
