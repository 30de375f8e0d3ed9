// The device management page on the demo rig with lumio-vendor-sim on loopback: cards follow
// hot-plug, the firmware check's offer marks its card and files one notification, the detail view,
// the factory reset and its effect on the camera, and the firmware update driven for real (download,
// signature check, installer, the camera's return) as the user sees it in the page's dialog.
//
// The page's dialogs run modally inside the slot that opened them, so the test watches and answers
// them from a timer that keeps ticking in their event loops (DialogScript below).

#include "RigFixture.h"
#include "VendorSimProcess.h"

#include "FunctionWidget/WidgetDeviceStatusBtn.h"
#include "FunctionWidget/WidgetPageDeviceManager.h"
#include "Manager/CameraWorker.h"
#include "Manager/DeviceController.h"
#include "Manager/DeviceManager.h"
#include "Manager/DeviceSettingManager.h"
#include "Manager/GlobalSettingManager.h"
#include "Manager/GraphManager.h"
#include "Manager/MessageManager.h"
#include "Util/FirmwareInstaller.h"
#include "Util/FirmwareUpdateChecker.h"
#include "Util/LumioTranslator.h"
#include "Util/Tool.h"
#include "dialog/DialogMsgInfo.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QScopeGuard>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QJsonObject>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

using namespace KYTSDK::Device;

namespace {

const QString kHx = QStringLiteral("demo-hx402");
const QString kStandard = QStringLiteral("demo-standard");

DeviceManager* manager() { return DeviceManager::singleton(); }

DeviceInfo record(const QString& id) {
    for (const DeviceInfo& info : manager()->getDeviceList())
        if (info.id == id)
            return info;
    return {};
}

// A named child of the page or a card (the object names the forms give).
template <typename T>
T* child(QWidget* parent, const char* name) {
    T* found = parent ? parent->findChild<T*>(QLatin1String(name)) : nullptr;
    if (!found)
        qWarning() << "no child" << name;
    return found;
}

QString cameraFirmware(const QString& id) {
    DeviceController* controller = manager()->getDeviceController(id);
    QString version;
    if (!controller || !controller->getFwVersion(version, false))
        return {};
    return version;
}

// What the page's dialog showed at one moment.
struct Shown {
    int mode = -1;
    QString first;          // title (label_00 or labelDownload01)
    QString second;         // text (label_01 or labelDownload02)
    QStringList buttons;    // texts of the visible buttons, left to right
    int progress = -1;      // download mode only
    QString remaining;      // download mode only

    bool operator==(const Shown& o) const {
        return mode == o.mode && first == o.first && second == o.second && buttons == o.buttons &&
               progress == o.progress && remaining == o.remaining;
    }
};

QString visibleText(DialogMsgInfo* dialog, const char* name) {
    auto* label = dialog->findChild<QLabel*>(QLatin1String(name));
    return label && label->isVisibleTo(dialog) ? label->text() : QString();
}

QPushButton* button(DialogMsgInfo* dialog, const char* name) {
    return dialog->findChild<QPushButton*>(QLatin1String(name));
}

Shown snapshot(DialogMsgInfo* dialog) {
    Shown s;
    s.mode = dialog->mode();
    if (s.mode == DialogMsgInfo::Download) {
        s.first = visibleText(dialog, "labelDownload01");
        s.second = visibleText(dialog, "labelDownload02");
        if (QPushButton* b = button(dialog, "hintBtnRight_2"); b && b->isVisibleTo(dialog))
            s.buttons << b->text();
        s.progress = dialog->findChild<QProgressBar*>(QStringLiteral("progressBar"))->value();
        s.remaining = visibleText(dialog, "labelRemainTime");
    } else {
        s.first = visibleText(dialog, "label_00");
        s.second = visibleText(dialog, "label_01");
        for (const char* name : {"hintBtnLeft", "hintBtnRight"})
            if (QPushButton* b = button(dialog, name); b && b->isVisibleTo(dialog))
                s.buttons << b->text();
    }
    return s;
}

// Watches the page's dialog while it is shown, records each distinct state, and lets the test
// answer it: `answer` is called on every tick with the current state and may click a button.
class DialogScript : public QObject {
public:
    using Answer = std::function<void(DialogMsgInfo*, const Shown&)>;

    explicit DialogScript(DialogMsgInfo* dialog) : m_dialog(dialog) {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer.start();
    }

    void reset(Answer answer) {
        m_seen.clear();
        m_answer = std::move(answer);
    }
    const QList<Shown>& seen() const { return m_seen; }
    bool sawTitle(const QString& title) const {
        for (const Shown& s : m_seen)
            if (s.first == title)
                return true;
        return false;
    }
    QStringList titles() const {
        QStringList list;
        for (const Shown& s : m_seen)
            if (list.isEmpty() || list.last() != s.first)
                list << s.first;
        return list;
    }

    // Answers a one-button message with that button.
    static void acknowledge(DialogMsgInfo* dialog, const Shown& s) {
        if (s.mode == DialogMsgInfo::Hint && s.buttons.size() == 1)
            button(dialog, "hintBtnLeft")->click();
    }

private:
    void tick() {
        if (!m_dialog->isVisible())
            return;
        const Shown s = snapshot(m_dialog);
        if (m_seen.isEmpty() || !(m_seen.last() == s))
            m_seen.append(s);
        if (m_answer)
            m_answer(m_dialog, s);
    }

    DialogMsgInfo* m_dialog;
    QTimer m_timer;
    QList<Shown> m_seen;
    Answer m_answer;
};

} // namespace

class TestDeviceManagerPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void cardsFollowHotplug();
    void burstOfChangesRebuildsOnce();
    void newFirmwareMarksCardAndFilesOneMessage();
    void unansweredCheckIsNotUpToDate_data();
    void unansweredCheckIsNotUpToDate();
    void detailView_data();
    void detailView();
    void stalledCameraNeverBlocksCards();
    void detailOfRemovedCameraReturnsToList();
    void factoryReset_data();
    void factoryReset();
    void factoryResetOfCameraThatLeft();
    void occupiedCameraIsNotUpdated();
    void updateEndToEnd();
    void updateFailure_data();
    void updateFailure();
    void cancelDownload();
    void languageChange();

private:
    // A label of the detail view (the cards have labels of the same names).
    QLabel* detailLabel(const char* name) const { return child<QLabel>(child<QWidget>(m_pPage, "pageDetail"), name); }
    // Opens the details of camera `id` as the user does, from its card's link.
    void clickDetails(const QString& id);
    WidgetDeviceStatusBtn* card(const QString& id) const;
    // The card of camera `id` once it is on screen (null when it does not appear).
    WidgetDeviceStatusBtn* shownCard(const QString& id);
    QStringList cardIds() const;
    int firmwareMessages(const QString& id) const;
    // Waits until the HX402 is listed and flagged with the demo offer (the check after its arrival).
    bool hxFlagged();
    bool waitForIdleChecker();
    // Clicks a card's Update button and waits until the update has ended and its result was answered.
    bool runUpdate(const QString& id, DialogScript::Answer answer, int timeoutMs = 120000);

    LumioTranslator m_translator;
    VendorSimProcess m_sim;
    QWidget* m_pHost = nullptr;
    WidgetPageDeviceManager* m_pPage = nullptr;
    DialogScript* m_pScript = nullptr;
    QList<QPair<int, QString>> m_titleStyles;
};

void TestDeviceManagerPage::initTestCase() {
    GlobalSettingManager::singleton()->setAppLanguage(QStringLiteral("en_US"));
    QString error;
    QVERIFY2(m_sim.startWithOffers({}, {}, &error), qPrintable(error));
    setServerOverride(m_sim.apiUrl());
    // The vendor-sim signs its packages with the development key; trust it for this run only.
    QFile devKey(qEnvironmentVariable("LUMIO_SOURCE_DIR") + "/tools/vendor-sim/devkey/dev-ed25519.pub.b64");
    if (devKey.open(QIODevice::ReadOnly)) {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Velmira"), QStringLiteral("Lumio"));
        settings.setValue(QStringLiteral("Firmware/SigningPublicKey"), QString::fromLatin1(devKey.readAll().trimmed()));
    }
    // The sim's installers need no rights: the firmware helper's test build runs them as this user.
    FirmwareInstaller::setElevation(FirmwareInstaller::Elevation::Never);

    RigFixture::use(qEnvironmentVariable("LUMIO_BIN_DIR") + "/demo-rig.json", QStringLiteral("devicemanagerpage"));
    QVERIFY(m_translator.load(QStringLiteral(":/en_US.qm")));
    QCoreApplication::installTranslator(&m_translator);
    qApp->setStyleSheet(Tool::getStyleSheet(QStringLiteral("Skin01")));

    QVERIFY(GraphManager::singleton()->isSdkInitialized());
    QTRY_COMPARE_WITH_TIMEOUT(manager()->getDeviceList().size(), 2, 5000);

    // The page area of the main window: 316 wide, 643 - 30 - 40 high.
    m_pHost = new QWidget;
    m_pHost->resize(316, 573);
    auto* layout = new QVBoxLayout(m_pHost);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pPage = new WidgetPageDeviceManager(m_pHost);
    layout->addWidget(m_pPage);
    connect(m_pPage, &WidgetPageDeviceManager::titleStyleChange, this,
            [this](CONTROLLER_TITLE_STYLE style, QString name) { m_titleStyles.append({int(style), name}); });
    m_pHost->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pHost));
    m_pScript = new DialogScript(m_pPage->messageDialog());
}

void TestDeviceManagerPage::init() {
    QVERIFY(RigFixture::plug(kHx));
    QVERIFY(RigFixture::plug(kStandard));
    QVERIFY(RigFixture::busy(kHx, false));
    if (RigFixture::show(kHx).value("firmware").toString() != QLatin1String("1.44.0")) {
        QVERIFY(RigFixture::command("flash " + kHx + " 1.44.0 0"));
        QTRY_COMPARE_WITH_TIMEOUT(cameraFirmware(kHx), QStringLiteral("1.44.0"), 15000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(cardIds().size(), 2, 10000);
    m_pScript->reset(DialogScript::acknowledge);
    m_titleStyles.clear();
}

void TestDeviceManagerPage::cleanupTestCase() {
    delete m_pScript;
    delete m_pHost;
    GraphManager::destroy();
    QCoreApplication::removeTranslator(&m_translator);
}

WidgetDeviceStatusBtn* TestDeviceManagerPage::card(const QString& id) const {
    for (WidgetDeviceStatusBtn* c : m_pPage->cards())
        if (c->deviceId() == id)
            return c;
    return nullptr;
}

WidgetDeviceStatusBtn* TestDeviceManagerPage::shownCard(const QString& id) {
    // A card added to the list is shown by the next event round; clicks go to what is on screen.
    RigFixture::waitFor([this, id] { return card(id) && card(id)->isVisible(); }, 10000);
    return card(id);
}

QStringList TestDeviceManagerPage::cardIds() const {
    QStringList ids;
    for (WidgetDeviceStatusBtn* c : m_pPage->cards())
        ids << c->deviceId();
    return ids;
}

// How often the rig's camera was flashed (the installer asks the rig to flash it).
int flashes(const QString& id) { return RigFixture::show(id).value("flashes").toInt(); }

int TestDeviceManagerPage::firmwareMessages(const QString& id) const {
    int n = 0;
    for (const MESSAGE_INFO_ID& m : MessageManager::singleton()->getMessageList())
        if (m.type == 1 && m.deviceId == id)
            ++n;
    return n;
}

bool TestDeviceManagerPage::waitForIdleChecker() {
    return RigFixture::waitFor([] { return !manager()->firmwareChecker()->isChecking(); }, 30000);
}

bool TestDeviceManagerPage::hxFlagged() {
    return RigFixture::waitFor([] { return record(kHx).bNewFirmwareAvailable; }, 30000) && waitForIdleChecker();
}

bool TestDeviceManagerPage::runUpdate(const QString& id, DialogScript::Answer answer, int timeoutMs) {
    WidgetDeviceStatusBtn* c = shownCard(id);
    if (!c || !child<QPushButton>(c, "pushButtonUpdate")->isVisible())
        return false;
    m_pScript->reset(std::move(answer));
    child<QPushButton>(c, "pushButtonUpdate")->click();
    // The click is handled queued and the update runs inside the dialogs' own loops, so from here
    // it is over once a dialog was seen and none is open any more.
    DialogMsgInfo* dialog = m_pPage->messageDialog();
    return RigFixture::waitFor(
        [this, dialog] { return !m_pScript->seen().isEmpty() && !dialog->isVisible() && !m_pPage->isUpdating(); },
        timeoutMs);
}

void TestDeviceManagerPage::clickDetails(const QString& id) {
    WidgetDeviceStatusBtn* c = shownCard(id);
    QVERIFY(c);
    // The link is a label: a left press on it is what opens the details.
    QLabel* link = child<QLabel>(c, "labelDetail");
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), link->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(link, &press);
    QTRY_COMPARE(child<QStackedWidget>(m_pPage, "stackedWidget")->currentIndex(), int(WidgetPageDeviceManager::PAGE_DETAIL));
    QCOMPARE(m_pPage->currentDeviceId(), id);
}

// ---------------------------------------------------------------------------------------------

void TestDeviceManagerPage::cardsFollowHotplug() {
    QVERIFY(RigFixture::unplug(kStandard));
    QTRY_COMPARE_WITH_TIMEOUT(cardIds(), QStringList{kHx}, 10000);
    QVERIFY(!child<QLabel>(m_pPage, "labelNoDevice")->isVisible());

    // The last camera leaving empties the list and says so.
    QVERIFY(RigFixture::unplug(kHx));
    QTRY_COMPARE_WITH_TIMEOUT(cardIds(), QStringList(), 10000);
    QVERIFY(child<QLabel>(m_pPage, "labelNoDevice")->isVisible());
    QCOMPARE(child<QLabel>(m_pPage, "labelNoDevice")->text(), QStringLiteral("No Device Connected"));
    // It stands in for the list, on the list's grey (the sheet's rule), from below the title to
    // the page's end: no band of the page's white between them.
    {
        QWidget* label = child<QLabel>(m_pPage, "labelNoDevice");
        QVERIFY(!child<QWidget>(m_pPage, "scrollArea")->isVisible());
        QTRY_COMPARE(label->mapTo(m_pPage, QPoint(0, label->height())).y(), m_pPage->height());
        QVERIFY(label->mapTo(m_pPage, QPoint(0, 0)).y() <= child<QLabel>(m_pPage, "Label_3")->geometry().bottom() + 16);
    }

    QVERIFY(RigFixture::plug(kStandard));
    QTRY_COMPARE_WITH_TIMEOUT(cardIds(), QStringList{kStandard}, 10000);
    QVERIFY(!child<QLabel>(m_pPage, "labelNoDevice")->isVisible());
    QVERIFY(child<QWidget>(m_pPage, "scrollArea")->isVisible());
    WidgetDeviceStatusBtn* s300 = card(kStandard);
    QCOMPARE(child<QLabel>(s300, "labelDeviceName")->text(), QStringLiteral("Webcam S300"));
    // The list always ends with its spacer, after the cards.
    auto* layout = qobject_cast<QVBoxLayout*>(child<QWidget>(m_pPage, "listContainer")->layout());
    QVERIFY(layout->itemAt(layout->count() - 1)->spacerItem());
}

// A hot-plug storm delivers its changes in bursts. Rebuilding the cards for each change left the old
// ones to deferred deletion by the thousand, and the process kept the memory they took: a burst
// rebuilds them once.
void TestDeviceManagerPage::burstOfChangesRebuildsOnce() {
    QTRY_COMPARE_WITH_TIMEOUT(cardIds().size(), 2, 10000);
    QVERIFY(waitForIdleChecker());
    QTest::qWait(100);
    struct CardCounter : QObject {
        int added = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::ChildAdded &&
                qobject_cast<WidgetDeviceStatusBtn*>(static_cast<QChildEvent*>(event)->child()))
                ++added;
            return false;
        }
    } counter;
    QWidget* container = child<QWidget>(m_pPage, "listContainer");
    container->installEventFilter(&counter);
    for (int i = 0; i < 200; ++i)
        QMetaObject::invokeMethod(m_pPage, "onDeviceChanged", Qt::QueuedConnection, Q_ARG(bool, i % 2 == 0),
                                  Q_ARG(KYTSDK::Device::KytDeviceType, KYTSDK::Device::KYT_DEVICE_TYPE_VIDEO),
                                  Q_ARG(QString, kStandard));
    QTRY_VERIFY(counter.added > 0);
    QTest::qWait(200);
    container->removeEventFilter(&counter);
    // One card per camera, once for the burst (a firmware check ending meanwhile may add one more
    // rebuild of its own); a rebuild per change made 400.
    QVERIFY2(counter.added >= 2 && counter.added <= 6, qPrintable(QString::number(counter.added)));
    QCOMPARE(cardIds().size(), 2);
}

void TestDeviceManagerPage::newFirmwareMarksCardAndFilesOneMessage() {
    // A fresh arrival of the HX402 is checked against the demo offer (1.45.0.0 > 1.44.0).
    MessageManager::singleton()->clearMessage();
    QVERIFY(RigFixture::unplug(kHx));
    QTRY_VERIFY_WITH_TIMEOUT(!card(kHx), 10000);
    QVERIFY(RigFixture::plug(kHx));
    QVERIFY(hxFlagged());

    // The flagged camera comes first, offers the update and shows its firmware.
    QTRY_COMPARE_WITH_TIMEOUT(cardIds(), (QStringList{kHx, kStandard}), 10000);
    WidgetDeviceStatusBtn* hx = shownCard(kHx);
    QVERIFY(hx->hasNewVersion());
    QVERIFY(child<QPushButton>(hx, "pushButtonUpdate")->isVisible());
    QCOMPARE(child<QLabel>(hx, "labelFwStatus")->text(), QStringLiteral("Update Available"));
    QCOMPARE(hx->height(), WidgetDeviceStatusBtn::kCardHeightWithUpdate);
    QCOMPARE(child<QLabel>(hx, "labelFwVersion")->text(), QStringLiteral("Firmware Version : 1.44.0"));
    QVERIFY(child<QLabel>(hx, "widget")->styleSheet().contains(QLatin1String("HX402D.png")));
    WidgetDeviceStatusBtn* s300 = shownCard(kStandard);
    QVERIFY(!s300->hasNewVersion());
    QVERIFY(!child<QPushButton>(s300, "pushButtonUpdate")->isVisible());
    QCOMPARE(child<QLabel>(s300, "labelFwStatus")->text(), QStringLiteral("Firmware up to date"));
    QCOMPARE(s300->height(), WidgetDeviceStatusBtn::kCardHeightUpToDate);

    // Exactly one notification, with the camera's name and the offered version.
    QTRY_COMPARE_WITH_TIMEOUT(firmwareMessages(kHx), 1, 5000);
    MESSAGE_INFO_ID message;
    for (const MESSAGE_INFO_ID& m : MessageManager::singleton()->getMessageList())
        if (m.deviceId == kHx)
            message = m;
    QCOMPARE(message.content, QStringLiteral("LAB_NOTIFICATION_NEW_VERSION"));
    QCOMPARE(message.version, QStringLiteral("1.45.0.0"));
    QCOMPARE(message.deviceProductName, QStringLiteral("Velmira Video Bar HX402"));
    QCOMPARE(firmwareMessages(kStandard), 0);

    // The same announcement again files nothing new; one for the unflagged camera files nothing.
    emit manager()->firmwareVersionChange(kHx);
    emit manager()->firmwareVersionChange(kStandard);
    QTest::qWait(200);
    QCOMPARE(firmwareMessages(kHx), 1);
    QCOMPARE(firmwareMessages(kStandard), 0);
}

void TestDeviceManagerPage::unansweredCheckIsNotUpToDate_data() {
    QTest::addColumn<QString>("fault"); // of the download query
    QTest::newRow("HTTP error") << "download_info:status=500";
    QTest::newRow("malformed answer") << "download_info:malformed";
    QTest::newRow("answer too large") << "download_info:huge=8000000";
}

void TestDeviceManagerPage::unansweredCheckIsNotUpToDate() {
    QFETCH(QString, fault);
    QVERIFY(waitForIdleChecker());
    QVERIFY(m_sim.setFaults({fault}));
    QVERIFY(RigFixture::unplug(kStandard));
    QTRY_VERIFY_WITH_TIMEOUT(!card(kStandard), 10000);
    QVERIFY(RigFixture::plug(kStandard));
    QTRY_VERIFY_WITH_TIMEOUT(card(kStandard), 10000);
    QVERIFY(waitForIdleChecker());
    // Without an answer the camera's state is unknown: neither up to date nor offered an update.
    WidgetDeviceStatusBtn* s300 = shownCard(kStandard);
    QCOMPARE(s300->firmwareState(), WidgetDeviceStatusBtn::FirmwareState::Unknown);
    QCOMPARE(child<QLabel>(s300, "labelFwStatus")->text(), QStringLiteral("Could not check firmware"));
    QVERIFY(!child<QPushButton>(s300, "pushButtonUpdate")->isVisible());
    QVERIFY(!record(kStandard).bFirmwareChecked);

    // The next answer makes it known, and the card says so without the page being left.
    QVERIFY(m_sim.setFaults({}, {"all"}));
    QVERIFY(RigFixture::unplug(kStandard));
    QTRY_VERIFY_WITH_TIMEOUT(!card(kStandard), 10000);
    QVERIFY(RigFixture::plug(kStandard));
    QTRY_VERIFY_WITH_TIMEOUT(
        card(kStandard) && card(kStandard)->firmwareState() == WidgetDeviceStatusBtn::FirmwareState::UpToDate, 30000);
    QCOMPARE(child<QLabel>(card(kStandard), "labelFwStatus")->text(), QStringLiteral("Firmware up to date"));
}

void TestDeviceManagerPage::detailView_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("firmware");

    QTest::newRow("HX402") << kHx << "Video Bar HX402" << "Velmira Video Bar HX402"
                           << "Serial Number : HX402D23100418" << "Firmware Version : 1.44.0";
    QTest::newRow("S300") << kStandard << "Webcam S300" << "Velmira Webcam S300"
                          << "Serial Number : S300A23071215" << "Firmware Version : 1.43.9";
}

void TestDeviceManagerPage::detailView() {
    QFETCH(QString, id);
    QTRY_VERIFY_WITH_TIMEOUT(card(id), 5000);
    clickDetails(id);
    QCOMPARE(m_pPage->currentDeviceId(), id);
    QCOMPARE(m_titleStyles.last(), (QPair<int, QString>(3, QStringLiteral("Details"))));

    QTEST(detailLabel("labelDeviceName")->text(), "name");
    QTEST(detailLabel("labelDeviceType")->text(), "type");
    QTEST(detailLabel("labelSerialNumber")->text(), "serial");
    QTEST(detailLabel("labelFirmwareVersion")->text(), "firmware");
    QCOMPARE(child<QPushButton>(m_pPage, "pushButtonReset")->text(), QStringLiteral("Factory Reset"));

    // The header's back button returns to the list with the plain title.
    m_pPage->onBackButtonClicked();
    QCOMPARE(child<QStackedWidget>(m_pPage, "stackedWidget")->currentIndex(), int(WidgetPageDeviceManager::PAGE_LIST));
    QCOMPARE(m_titleStyles.last(), (QPair<int, QString>(1, QString())));
}

// A camera that does not answer holds up neither the cards nor the details: both show the version
// the firmware check recorded at once, and the camera's own answer when it comes.
void TestDeviceManagerPage::stalledCameraNeverBlocksCards() {
    QTRY_VERIFY_WITH_TIMEOUT(card(kStandard), 5000);
    QVERIFY(waitForIdleChecker());
    // No earlier question to the camera is still on its way back.
    CameraWorker* worker = manager()->cameraWorker(kStandard);
    QVERIFY(worker);
    QVERIFY(RigFixture::waitFor([worker] { return worker->pendingCount() == 0; }));
    QVERIFY(RigFixture::stall(kStandard, 60000));
    const auto release = qScopeGuard([] { RigFixture::stall(kStandard, 0); });
    // A record that differs from what the camera says, so the two can be told apart.
    QVERIFY(manager()->updateCameraFirmwareVersion(kStandard, QStringLiteral("1.0.0")));
    QElapsedTimer clock;
    clock.start();
    m_pPage->refreshDeviceList();
    clickDetails(kStandard);
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(detailLabel("labelFirmwareVersion")->text(), QStringLiteral("Firmware Version : 1.0.0"));
    QCOMPARE(child<QLabel>(card(kStandard), "labelFwVersion")->text(), QStringLiteral("Firmware Version : 1.0.0"));

    QVERIFY(RigFixture::stall(kStandard, 0));
    QTRY_COMPARE_WITH_TIMEOUT(detailLabel("labelFirmwareVersion")->text(), QStringLiteral("Firmware Version : 1.43.9"),
                              5000);
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(card(kStandard), "labelFwVersion")->text(),
                              QStringLiteral("Firmware Version : 1.43.9"), 5000);
    m_pPage->onBackButtonClicked();
    QVERIFY(manager()->updateCameraFirmwareVersion(kStandard, QStringLiteral("1.43.9")));
}

void TestDeviceManagerPage::detailOfRemovedCameraReturnsToList() {
    clickDetails(kStandard);

    // Another camera leaving keeps the details.
    QVERIFY(RigFixture::unplug(kHx));
    QTRY_COMPARE_WITH_TIMEOUT(cardIds(), QStringList{kStandard}, 10000);
    QCOMPARE(child<QStackedWidget>(m_pPage, "stackedWidget")->currentIndex(), int(WidgetPageDeviceManager::PAGE_DETAIL));

    // The shown camera leaving returns to the list.
    QVERIFY(RigFixture::unplug(kStandard));
    QTRY_COMPARE_WITH_TIMEOUT(child<QStackedWidget>(m_pPage, "stackedWidget")->currentIndex(), int(WidgetPageDeviceManager::PAGE_LIST), 10000);
    QCOMPARE(m_titleStyles.last(), (QPair<int, QString>(1, QString())));
    QVERIFY(cardIds().isEmpty());
}

void TestDeviceManagerPage::factoryReset_data() {
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void TestDeviceManagerPage::factoryReset() {
    QFETCH(bool, confirm);
    // Something the user set is stored for the camera.
    DeviceSettingManager* settings = manager()->getDeviceSetting(kHx);
    settings->setWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS, 77);
    QCOMPARE(settings->getWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS), 77);
    const int resetsBefore = RigFixture::writes(kHx, QStringLiteral("factory_reset"));

    clickDetails(kHx);

    m_pScript->reset([confirm](DialogMsgInfo* dialog, const Shown& s) {
        if (s.buttons.size() == 2)
            button(dialog, confirm ? "hintBtnLeft" : "hintBtnRight")->click();
        else
            DialogScript::acknowledge(dialog, s);
    });
    child<QPushButton>(m_pPage, "pushButtonReset")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!m_pPage->messageDialog()->isVisible() && !m_pScript->seen().isEmpty(), 10000);
    QTest::qWait(100);
    QTRY_VERIFY(!m_pPage->messageDialog()->isVisible());

    const QList<Shown> seen = m_pScript->seen();
    QCOMPARE(seen.first().first, QStringLiteral("Are you sure you want to restore factory defaults?"));
    QCOMPARE(seen.first().second, QStringLiteral("A factory default reset will permanently delete all personal settings."));
    QCOMPARE(seen.first().buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
    if (confirm) {
        QCOMPARE(m_pScript->titles(), (QStringList{QStringLiteral("Are you sure you want to restore factory defaults?"),
                                                   QStringLiteral("Factory default reset is complete.")}));
        QCOMPARE(RigFixture::writes(kHx, QStringLiteral("factory_reset")), resetsBefore + 1);
        // The user's value is gone: the video page's defaults were written back after the reset,
        // so what is stored now is the camera's own default.
        const QJsonObject brightness =
            RigFixture::show(kHx).value("controls").toObject().value("brightness").toObject();
        QVERIFY(!brightness.isEmpty());
        QCOMPARE(settings->getWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS),
                 brightness.value("default").toInt());
        QCOMPARE(child<QStackedWidget>(m_pPage, "stackedWidget")->currentIndex(), int(WidgetPageDeviceManager::PAGE_LIST));
        QCOMPARE(m_titleStyles.last(), (QPair<int, QString>(1, QString())));
    } else {
        QCOMPARE(seen.size(), 1);
        QCOMPARE(RigFixture::writes(kHx, QStringLiteral("factory_reset")), resetsBefore);
        QCOMPARE(settings->getWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS), 77);
        QCOMPARE(child<QStackedWidget>(m_pPage, "stackedWidget")->currentIndex(), int(WidgetPageDeviceManager::PAGE_DETAIL));
        m_pPage->onBackButtonClicked();
    }
}

void TestDeviceManagerPage::factoryResetOfCameraThatLeft() {
    // The camera leaves while the confirmation is open: the reset cannot happen and is not reported
    // as done.
    DeviceSettingManager* settings = manager()->getDeviceSetting(kHx);
    settings->setWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS, 66);
    const int resetsBefore = RigFixture::writes(kHx, QStringLiteral("factory_reset"));
    clickDetails(kHx);

    bool unplugged = false;
    m_pScript->reset([&unplugged](DialogMsgInfo* dialog, const Shown& s) {
        if (s.buttons.size() == 2) {
            if (!unplugged) {
                unplugged = RigFixture::unplug(kHx);
                return;
            }
            if (!record(kHx).id.isEmpty())
                return; // not gone yet
            button(dialog, "hintBtnLeft")->click();
        } else {
            DialogScript::acknowledge(dialog, s);
        }
    });
    child<QPushButton>(m_pPage, "pushButtonReset")->click();
    QTRY_VERIFY_WITH_TIMEOUT(m_pScript->titles().size() >= 2 && !m_pPage->messageDialog()->isVisible(), 10000);
    QCOMPARE(m_pScript->titles().last(),
             QStringLiteral("The factory default reset could not be completed. Make sure the device is connected and try "
                            "again."));
    QCOMPARE(m_pScript->seen().last().buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(settings->getWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS), 66);
    QVERIFY(RigFixture::plug(kHx));
    QTRY_VERIFY_WITH_TIMEOUT(card(kHx), 10000);
    QCOMPARE(RigFixture::writes(kHx, QStringLiteral("factory_reset")), resetsBefore);
    settings->removeAllSetting();
}

void TestDeviceManagerPage::occupiedCameraIsNotUpdated() {
    QVERIFY(hxFlagged());
    QTRY_VERIFY_WITH_TIMEOUT(card(kHx) && card(kHx)->hasNewVersion(), 10000);
    QVERIFY(RigFixture::busy(kHx, true));
    const int requestsBefore = m_sim.requests().size();
    QVERIFY(runUpdate(kHx, DialogScript::acknowledge, 10000));
    QVERIFY(RigFixture::busy(kHx, false));
    QCOMPARE(m_pScript->seen().size(), 1);
    QCOMPARE(m_pScript->seen().first().second,
             QStringLiteral("The device cannot be updated because it is occupied by software. Make sure no other "
                            "software is using the device."));
    QCOMPARE(m_pScript->seen().first().buttons, QStringList{QStringLiteral("OK")});
    // No update run asked the vendor service anything.
    QCOMPARE(m_sim.requests().size(), requestsBefore);
    QVERIFY(card(kHx)->hasNewVersion());
}

void TestDeviceManagerPage::updateEndToEnd() {
    QVERIFY(hxFlagged());
    QTRY_VERIFY_WITH_TIMEOUT(card(kHx) && card(kHx)->hasNewVersion(), 10000);
    QCOMPARE(cameraFirmware(kHx), QStringLiteral("1.44.0"));

    // An announcement for the camera while its update runs files no message.
    MessageManager::singleton()->clearMessage();
    const int flashesBefore = flashes(kHx);
    bool announced = false;
    // The package comes after a moment, so the dialog is surely seen downloading before it is done.
    QVERIFY(m_sim.setFaults({QStringLiteral("files:delay=500")}));
    const bool ran = runUpdate(kHx, [&announced](DialogMsgInfo* dialog, const Shown& s) {
        if (!announced && s.mode == DialogMsgInfo::Download) {
            announced = true;
            emit manager()->firmwareVersionChange(kHx);
        }
        DialogScript::acknowledge(dialog, s);
    });
    QVERIFY(m_sim.setFaults({}, {QStringLiteral("files")}));
    QVERIFY(ran);
    QVERIFY(announced);
    QCOMPARE(firmwareMessages(kHx), 0);
    QCOMPARE(flashes(kHx), flashesBefore + 1);

    // Downloading (with Cancel), then updating (busy, no buttons), then the version the camera reports.
    const QList<Shown> seen = m_pScript->seen();
    QStringList trail;
    for (const Shown& s : seen)
        trail << QStringLiteral("%1 %2 | %3 | %4").arg(s.mode).arg(s.first, s.second, s.buttons.join(','));
    const QString trailText = trail.join('\n');
    QVERIFY2(!seen.isEmpty(), "no dialog");
    QCOMPARE(seen.first().mode, int(DialogMsgInfo::Download));
    QCOMPARE(seen.first().first, QStringLiteral("The firmware update is downloading, do not remove the USB cable."));
    QCOMPARE(seen.first().second, QStringLiteral("Downloading..."));
    QCOMPARE(seen.first().buttons, QStringList{QStringLiteral("Cancel")});
    // At 100 % the dialog says the package is being checked; it never counts down to zero seconds.
    bool sawVerifying = false;
    for (const Shown& s : seen) {
        QVERIFY2(!s.remaining.contains(QLatin1String(" 0 ")), qPrintable(trailText));
        if (s.mode == DialogMsgInfo::Download && s.progress == 100) {
            QCOMPARE(s.second, QStringLiteral("Verifying..."));
            QVERIFY2(s.remaining.isEmpty(), qPrintable(trailText));
            sawVerifying = true;
        }
    }
    QVERIFY2(sawVerifying, qPrintable(trailText));
    bool sawBusy = false;
    for (const Shown& s : seen)
        if (s.mode == DialogMsgInfo::Busy) {
            sawBusy = true;
            QVERIFY2(s.buttons.isEmpty(), qPrintable(trailText));
            QCOMPARE(s.first, QStringLiteral("During the firmware update, please do not remove the USB cable"));
        }
    QVERIFY2(sawBusy, qPrintable(trailText));
    QCOMPARE(seen.last().mode, int(DialogMsgInfo::Hint));
    QVERIFY2(seen.last().first.startsWith(QLatin1String("The firmware has been updated to version 1.45")),
             qPrintable(trailText));
    QCOMPARE(seen.last().buttons, QStringList{QStringLiteral("OK")});

    // The camera runs the new firmware and its card says so, without an update to offer.
    QVERIFY(cameraFirmware(kHx).startsWith(QLatin1String("1.45")));
    QVERIFY(shownCard(kHx));
    QVERIFY(!card(kHx)->hasNewVersion());
    QVERIFY(!child<QPushButton>(card(kHx), "pushButtonUpdate")->isVisible());
    QCOMPARE(child<QLabel>(card(kHx), "labelFwVersion")->text(), QStringLiteral("Firmware Version : ") + cameraFirmware(kHx));
    QVERIFY(!record(kHx).bNewFirmwareAvailable);

    // Back to 1.44.0 for the tests that follow.
    QVERIFY(RigFixture::command("flash " + kHx + " 1.44.0 0"));
    QTRY_COMPARE_WITH_TIMEOUT(cameraFirmware(kHx), QStringLiteral("1.44.0"), 15000);
    QVERIFY(waitForIdleChecker());
}

void TestDeviceManagerPage::updateFailure_data() {
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("variant"); // the package served in place of the offered one
    QTest::newRow("server error on the package") << QStringList{QStringLiteral("files:status=500")} << QString();
    QTest::newRow("HTML page instead of the package") << QStringList{QStringLiteral("files:status=200")} << QString();
    QTest::newRow("tampered package") << QStringList() << QStringLiteral("tampered");
    QTest::newRow("application launcher renamed to the installer") << QStringList() << QStringLiteral("renamed");
    QTest::newRow("older package offered as the new version") << QStringList() << QStringLiteral("older");
}

void TestDeviceManagerPage::updateFailure() {
    QFETCH(QStringList, faults);
    QFETCH(QString, variant);
    QVERIFY(hxFlagged());
    QTRY_VERIFY_WITH_TIMEOUT(card(kHx) && card(kHx)->hasNewVersion(), 10000);
    const int flashesBefore = flashes(kHx);
    QString error;
    if (!variant.isEmpty()) {
        const QJsonObject package{{"camera", kHx}, {"version", "1.45.0"}, {"seconds", 1}, {"variant", variant}};
        QVERIFY2(m_sim.startWithOffers(QJsonObject{{"files", QJsonObject{{"HX402_FW_1.45.0.0.zip", QJsonObject{{"package", package}}}}}},
                                       {}, &error),
                 qPrintable(error));
    }
    QVERIFY(m_sim.setFaults(faults));
    const bool ran = runUpdate(kHx, DialogScript::acknowledge);
    QVERIFY(m_sim.setFaults({}, {QStringLiteral("files")}));
    if (!variant.isEmpty())
        QVERIFY2(m_sim.startWithOffers({}, {}, &error), qPrintable(error));
    QVERIFY(ran);
    // The installer never ran: the dialog never went busy.
    for (const Shown& s : m_pScript->seen())
        QVERIFY(s.mode != DialogMsgInfo::Busy);

    QCOMPARE(m_pScript->seen().last().first, QStringLiteral("Update Failed"));
    QCOMPARE(m_pScript->seen().last().second,
             QStringLiteral("After making sure that the device or network is working properly, please try again, or "
                            "update the software the next time you open the software."));
    QCOMPARE(m_pScript->seen().last().buttons, QStringList{QStringLiteral("OK")});
    // Nothing was installed; the card keeps offering the update.
    QCOMPARE(cameraFirmware(kHx), QStringLiteral("1.44.0"));
    QCOMPARE(flashes(kHx), flashesBefore);
    QVERIFY(card(kHx)->hasNewVersion());
    QVERIFY(record(kHx).bNewFirmwareAvailable);
}

void TestDeviceManagerPage::cancelDownload() {
    QVERIFY(hxFlagged());
    QTRY_VERIFY_WITH_TIMEOUT(card(kHx) && card(kHx)->hasNewVersion(), 10000);
    // The package stalls after a few bytes; the user gives up.
    const int flashesBefore = flashes(kHx);
    QVERIFY(m_sim.setFaults({QStringLiteral("files:stall=512")}));
    QElapsedTimer clock;
    clock.start();
    const bool ran = runUpdate(kHx, [](DialogMsgInfo* dialog, const Shown& s) {
        if (s.mode == DialogMsgInfo::Download)
            button(dialog, "hintBtnRight_2")->click();
        else
            DialogScript::acknowledge(dialog, s);
    });
    QVERIFY(m_sim.setFaults({}, {QStringLiteral("files")}));
    QVERIFY(ran);
    QCOMPARE(m_pScript->titles().last(), QStringLiteral("Update Failed"));
    // The cancel was heard at once, not after the download's own time limits.
    QVERIFY2(clock.elapsed() < 60000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(cameraFirmware(kHx), QStringLiteral("1.44.0"));
    QCOMPARE(flashes(kHx), flashesBefore);
    QVERIFY(card(kHx)->hasNewVersion());
}

void TestDeviceManagerPage::languageChange() {
    QTRY_VERIFY_WITH_TIMEOUT(card(kHx), 5000);
    clickDetails(kStandard);

    QCoreApplication::removeTranslator(&m_translator);
    QTRY_COMPARE(child<QLabel>(m_pPage, "Label_3")->text(), QStringLiteral("LAB_TAB_DEVICE_MANAGEMENT"));
    QCOMPARE(child<QPushButton>(m_pPage, "pushButtonReset")->text(), QStringLiteral("LAB_BTN_FACTORY_RESET"));
    QCOMPARE(detailLabel("labelSerialNumber")->text(), QStringLiteral("LAB_HARDWARE_MANAGEMENT_SERIAL_NUMBER : S300A23071215"));
    QCOMPARE(m_titleStyles.last(), (QPair<int, QString>(3, QStringLiteral("LAB_DETAIL"))));
    QCOMPARE(child<QLabel>(card(kStandard), "labelDetail")->text(), QStringLiteral("LAB_DETAIL"));
    QCOMPARE(child<QLabel>(card(kStandard), "labelFwStatus")->text(), QStringLiteral("LAB_FW_UP_TO_DATE"));

    QCoreApplication::installTranslator(&m_translator);
    QTRY_COMPARE(child<QLabel>(m_pPage, "Label_3")->text(), QStringLiteral("Device Management"));
    QCOMPARE(child<QPushButton>(m_pPage, "pushButtonReset")->text(), QStringLiteral("Factory Reset"));
    QCOMPARE(detailLabel("labelFirmwareVersion")->text(), QStringLiteral("Firmware Version : 1.43.9"));
    QCOMPARE(m_titleStyles.last(), (QPair<int, QString>(3, QStringLiteral("Details"))));
    QCOMPARE(child<QLabel>(card(kStandard), "labelDetail")->text(), QStringLiteral("Details"));
    QCOMPARE(child<QLabel>(card(kStandard), "labelFwStatus")->text(), QStringLiteral("Firmware up to date"));
    QCOMPARE(child<QLabel>(card(kStandard), "labelFwVersion")->text(), QStringLiteral("Firmware Version : 1.43.9"));
    m_pPage->onBackButtonClicked();
}

QTEST_MAIN(TestDeviceManagerPage)
#include "tst_devicemanagerpage.moc"
