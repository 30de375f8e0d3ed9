// The settings page: every switch stored the moment it changes and read back by a fresh process;
// the master notification switch and its two sub-switches; the save folder; the language list and
// a language switch that reaches every page, the navigation, an open dialog and the tray menu at
// once; the version check against the vendor-sim (newer, up to date, no service); the release notes
// asked of the service once over two page visits, shown from the cache when the service is down,
// and notes that are marked up, damaged or huge.

#include "AppStartup.h"
#include "FunctionWidget/WidgetPageSetting.h"
#include "FunctionWidget/WidgetPageSupport.h"
#include "Manager/GlobalSettingManager.h"
#include "Manager/GraphManager.h"
#include "UiController/FunctionController.h"
#include "UiController/TrayIconController.h"
#include "dialog/DialogMsgInfo.h"
#include "mainwindow.h"
#include "network/ReleaseNotes.h"
#include "ui_WidgetPageSetting.h"

#include "RigFixture.h"
#include "TsFile.h"
#include "VendorSimProcess.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <memory>

namespace {

// The version the application reports, set in initTestCase, and the same version as the service
// lists it, without the leading v.
const QString kAppVersion = QStringLiteral("v3.1.4.1");
const QString kOfferedVersion = QStringLiteral("3.1.4.1");

// The preferences as a fresh process reads them.
QMap<QString, QString> probeSettings() {
    // Runs the probe program from the test binary's own directory and parses its stdout; the probe
    // reads through a manager of its own in a separate process.
    QProcess probe;
    probe.start(QCoreApplication::applicationDirPath() + QStringLiteral("/settings_probe"));
    QMap<QString, QString> values;
    // On a timeout the map stays empty, so each value() lookup returns an empty string and the
    // caller's compare fails.
    if (!probe.waitForFinished(10000))
        return values;
    for (const QString& line : QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        // Splits at the first '=', so a value may itself contain '='; a line with none gives eq
        // -1, where left(-1) and mid(0) both return the whole line.
        const qsizetype eq = line.indexOf('=');
        values.insert(line.left(eq), line.mid(eq + 1));
    }
    return values;
}

// Reads one language's translation source from the tree named by LUMIO_SOURCE_DIR; expected
// on-screen texts are taken from these messages.
TsFile languageTs(const QString& language) {
    return readTs(qEnvironmentVariable("LUMIO_SOURCE_DIR") + "/translations/" + language + ".ts");
}

// One product offer in the shape the sim serves; appQueries counts requests for this p_id.
QJsonObject appOffer(const QString& version, const QString& description) {
    return QJsonObject{{"p_id", "41"}, {"p_category_s", "160"}, {"version", version}, {"show_date", "2025-02-03"},
                       {"description", description}};
}

// Counts the sim's recorded requests that asked for product id 41.
int appQueries(const VendorSimProcess& sim) { return sim.queriedProductIds().count(QStringLiteral("41")); }

} // namespace

class TestSettingsPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void switchStoredAtOnce_data();
    void switchStoredAtOnce();
    void masterSwitchAndSubSwitches();
    void savePath();
    void languageList();
    void versionCheck_data();
    void versionCheck();
    void releaseNotesAskedOnceThenCached();
    void releaseNotesContent_data();
    void releaseNotesContent();
    void languageSwitchReachesEveryWindow();
    void pageFitsTheWindowInEveryLanguage_data();
    void pageFitsTheWindowInEveryLanguage();

private:
    std::unique_ptr<WidgetPageSetting> newPage();
    bool startSim(const QJsonArray& offers, QString* error);
    void clickReleaseNotes(WidgetPageSetting* page, bool* shown);

    // One sim process shared by every slot; slots that stop it start it again with the default
    // offer before they end.
    VendorSimProcess m_sim;
    // The English messages, loaded once and used to predict every English text the page shows.
    TsFile m_english;
};

void TestSettingsPage::initTestCase() {
    // Set first: the release-notes dialog shows this version and the update check compares offers
    // against it.
    QCoreApplication::setApplicationVersion(kAppVersion);
    RigFixture::use(qEnvironmentVariable("LUMIO_BIN_DIR") + "/demo-rig.json", "settingspage");
    m_english = languageTs(QStringLiteral("en_US"));
    QVERIFY(m_english.error.isEmpty());
    // initLanguage returns the language it settled on; it must be English because every expected
    // text comes from m_english.
    QCOMPARE(startup::initLanguage(QStringLiteral("en_US")), QStringLiteral("en_US"));
    QString error;
    // One offer equal to the current version, with a two-line description the release-notes checks
    // expect.
    QVERIFY2(startSim({appOffer(kOfferedVersion, "First line.<br>Second line.")}, &error), qPrintable(error));
    // Sends the application's service requests to the sim.
    setServerOverride(m_sim.apiUrl());
}

void TestSettingsPage::cleanupTestCase() { m_sim.stop(); }

// Every page gets the same fixed size, so layout-dependent checks see the same geometry.
std::unique_ptr<WidgetPageSetting> TestSettingsPage::newPage() {
    auto page = std::make_unique<WidgetPageSetting>();
    page->resize(316, 573);
    return page;
}

// Reports whatever startWithOffers returns; on false, error holds the text that QVERIFY2 prints.
bool TestSettingsPage::startSim(const QJsonArray& offers, QString* error) { return m_sim.startWithOffers(offersFile(offers), {}, error); }

// The spy exists before the click, so a releaseNotesShown emitted inside click() is caught as well
// as a later one; shown takes the signal's first argument.
void TestSettingsPage::clickReleaseNotes(WidgetPageSetting* page, bool* shown) {
    QSignalSpy spy(page, &WidgetPageSetting::releaseNotesShown);
    page->ui()->btnDescription->click();
    // Waits only when the signal has not come yet, for up to 20000 ms.
    if (spy.isEmpty())
        spy.wait(20000);
    *shown = !spy.isEmpty() && spy.first().first().toBool();
    // A missing signal leaves shown false; the warning makes that timeout visible in the log even
    // where false was the expected result.
    if (spy.isEmpty())
        qWarning() << "no answer from the release notes";
}

// The row name is the switch's English label; box is the checkbox object name and key the stored
// name the probe prints.
void TestSettingsPage::switchStoredAtOnce_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("key");
    QTest::newRow("New Notification") << "enableMessageBox" << "MessageState";
    QTest::newRow("In-App Notification") << "btnAP" << "MessageByAP";
    QTest::newRow("Popup Window") << "btnPopup" << "MessageByPopup";
    QTest::newRow("Auto Update") << "enableUpdateBox" << "AutoUpdate";
    QTest::newRow("User Experience Improvement Program") << "cbAllowGa" << "AgreeGa";
}

// A click changes the stored value at once: a fresh process reads the new value, twice over.
void TestSettingsPage::switchStoredAtOnce() {
    QFETCH(QString, box);
    QFETCH(QString, key);
    auto page = newPage();
    auto* check = page->findChild<QCheckBox*>(box);
    QVERIFY(check);
    QVERIFY(check->isEnabled());
    // Two rounds flip the switch and back, so the stored value ends as it started.
    for (int round = 0; round < 2; ++round) {
        const bool before = check->isChecked();
        // QVariant turns a bool into the text true or false, which is what the probe prints.
        QCOMPARE(probeSettings().value(key), before ? QStringLiteral("true") : QStringLiteral("false"));
        check->click();
        QCOMPARE(check->isChecked(), !before);
        // Another process sees the new value right after the click, with no save step in between.
        QCOMPARE(probeSettings().value(key), before ? QStringLiteral("false") : QStringLiteral("true"));
    }
    // A page made afterwards shows what is stored.
    auto again = newPage();
    QCOMPARE(again->findChild<QCheckBox*>(box)->isChecked(), check->isChecked());
}

// Off disables both sub-switches and keeps their stored values; on again turns both on and stores it.
void TestSettingsPage::masterSwitchAndSubSwitches() {
    auto page = newPage();
    Ui::WidgetPageSetting* ui = page->ui();
    // Forces a known start, master on and in-app off, whatever earlier slots left stored.
    if (!ui->enableMessageBox->isChecked())
        ui->enableMessageBox->click();
    if (ui->btnAP->isChecked())
        ui->btnAP->click();
    QCOMPARE(probeSettings().value("MessageByAP"), QStringLiteral("false"));
    // Master off: both sub-switches are disabled while their stored values stay, in-app false and
    // popup true.
    ui->enableMessageBox->click();
    QVERIFY(!ui->btnAP->isEnabled());
    QVERIFY(!ui->btnPopup->isEnabled());
    QMap<QString, QString> stored = probeSettings();
    QCOMPARE(stored.value("MessageState"), QStringLiteral("false"));
    QCOMPARE(stored.value("MessageByAP"), QStringLiteral("false"));
    QCOMPARE(stored.value("MessageByPopup"), QStringLiteral("true"));

    // Master on again sets in-app to true as well, even though false was stored for it before.
    ui->enableMessageBox->click();
    QVERIFY(ui->btnAP->isEnabled() && ui->btnAP->isChecked());
    QVERIFY(ui->btnPopup->isEnabled() && ui->btnPopup->isChecked());
    stored = probeSettings();
    QCOMPARE(stored.value("MessageState"), QStringLiteral("true"));
    QCOMPARE(stored.value("MessageByAP"), QStringLiteral("true"));
    QCOMPARE(stored.value("MessageByPopup"), QStringLiteral("true"));
}

// A stored folder that vanished is replaced by the documents folder; a chosen folder is stored.
void TestSettingsPage::savePath() {
    QTemporaryDir dir;
    // Stores a path inside the temporary directory that was never created, so it does not exist
    // when the page is built.
    GlobalSettingManager::singleton()->setFilePath(dir.filePath("gone"));
    auto page = newPage();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Building the page alone is enough to store the documents folder in place of the missing
    // path.
    QCOMPARE(probeSettings().value("FilePath"), documents);
    QCOMPARE(page->ui()->labelSavePath->text(), documents);
    QVERIFY(QFileInfo(documents).isDir());

    QString askedAt;
    // The replaceable chooser lets the test answer without a native dialog; it records the folder
    // it was opened at and returns the temporary directory.
    page->setFolderChooser([&](const QString& start) {
        askedAt = start;
        return dir.path();
    });
    page->ui()->changePathButton->click();
    // The chooser opens at the current save path.
    QCOMPARE(askedAt, documents);
    QCOMPARE(probeSettings().value("FilePath"), dir.path());
    QCOMPARE(page->ui()->labelSavePath->text(), dir.path());
    // Cancelling the chooser changes nothing.
    page->setFolderChooser([](const QString&) { return QString(); });
    page->ui()->changePathButton->click();
    QCOMPARE(probeSettings().value("FilePath"), dir.path());
}

// Every language start-up can pick, each once, and the stored one selected.
void TestSettingsPage::languageList() {
    // Stored before the page is built, so the combo must select pt_PT while it is constructed.
    GlobalSettingManager::singleton()->setAppLanguage(QStringLiteral("pt_PT"));
    auto page = newPage();
    QComboBox* combo = page->ui()->cbbLanguage;
    QStringList locales;
    for (int i = 0; i < combo->count(); ++i)
        locales << combo->itemData(i).toString();
    // An equal count plus each supported language exactly once means no entry is missing or
    // duplicated.
    QCOMPARE(combo->count(), startup::supportedLanguages().size());
    for (const QString& language : startup::supportedLanguages())
        QCOMPARE(locales.count(language), 1);
    QCOMPARE(combo->currentData().toString(), QStringLiteral("pt_PT"));
    // The selected item's label is its English text, English being the loaded language.
    QCOMPARE(combo->currentText(), m_english.messages.value("LAB_PORTUGAL").text);
    // Puts the stored language back to English for later slots.
    GlobalSettingManager::singleton()->setAppLanguage(QStringLiteral("en_US"));
}

void TestSettingsPage::versionCheck_data() {
    QTest::addColumn<QJsonArray>("offers"); // empty: the service is down
    QTest::addColumn<QString>("label");     // the new-version label, "" when hidden
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("buttonEnabled");
    QTest::addColumn<bool>("failedDialog");
    QTest::addColumn<bool>("toolStarts"); // the check starts the update tool
    // One line, naming the version.
    const QString newer = m_english.messages.value("LAB_NOTIFICATION_SW_VERSION_CAN_UP_TO_DATE").text.replace("{0}", "3.2.0.0");
    QTest::newRow("newer version")
        << QJsonArray{appOffer(kOfferedVersion, "x"), appOffer("3.2.0.0", "y"), appOffer("3.1.9.9", "z")} << newer
        << m_english.messages.value("LAB_FW_UPDATE").text << true << false << true;
    // Only the current version and an older one: the already-latest text, and the button back to
    // its normal label.
    QTest::newRow("up to date") << QJsonArray{appOffer(kOfferedVersion, "x"), appOffer("3.0.0.0", "y")}
                                << m_english.messages.value("LAB_NEW_VERSION_SW_AREADY").text
                                << m_english.messages.value("LAB_LUMIO_SETTING_CHECK_FOR_UPDATE").text << true << false
                                << false;
    // An empty offer list stands for a stopped sim: the label stays hidden and the failure dialog
    // opens.
    QTest::newRow("no service") << QJsonArray() << QString()
                                << m_english.messages.value("LAB_LUMIO_SETTING_CHECK_FOR_UPDATE").text << true << true
                                << false;
}

void TestSettingsPage::versionCheck() {
    QFETCH(QJsonArray, offers);
    QFETCH(QString, label);
    QFETCH(QString, button);
    QFETCH(bool, buttonEnabled);
    QFETCH(bool, failedDialog);
    QFETCH(bool, toolStarts);
    QString error;
    // Stops the sim so the request finds no service.
    if (offers.isEmpty())
        m_sim.stop();
    else
        QVERIFY2(startSim(offers, &error), qPrintable(error));
    auto page = newPage();
    // Shown so that isVisible on the label and the dialog means something; a widget whose parent
    // is hidden always reports false.
    page->show();
    QSignalSpy finished(page.get(), &WidgetPageSetting::versionCheckFinished);
    QSignalSpy toolDone(page.get(), &WidgetPageSetting::updateToolFinished);
    page->ui()->btnUpdate->click();
    // The button switches to the checking text and disables itself during click(), before any
    // answer arrives.
    QCOMPARE(page->ui()->btnUpdate->text(), m_english.messages.value("LAB_LUMIO_SETTING_CHECKING").text);
    QVERIFY(!page->ui()->btnUpdate->isEnabled()); // one check at a time
    QVERIFY(finished.wait(30000));
    QCOMPARE(page->ui()->labelNewVersion->isVisible(), !label.isEmpty());
    if (!label.isEmpty())
        QCOMPARE(page->ui()->labelNewVersion->text(), label);
    QCOMPARE(page->ui()->btnUpdate->text(), button);
    // A newer version starts the update tool at once (through the bridge, which runs the real
    // lumio-update-tool beside the test); the button waits for it, one run at a time.
    QCOMPARE(page->isUpdateToolRunning(), toolStarts);
    if (toolStarts) {
        QVERIFY(!page->ui()->btnUpdate->isEnabled());
        // Up to 60000 ms for the tool; exactly one finish signal means a single run.
        QVERIFY(toolDone.wait(60000));
        QCOMPARE(toolDone.count(), 1);
        QCOMPARE(toolDone.first().at(0).toBool(), true); // it ran, not just "could not start"
        QVERIFY(!page->isUpdateToolRunning());
    } else {
        // Without a tool run, 100 ms of event processing gives a stray finish signal the chance to
        // arrive before the count is checked.
        QTest::qWait(100);
        QCOMPARE(toolDone.count(), 0);
    }
    QCOMPARE(page->ui()->btnUpdate->isEnabled(), buttonEnabled);
    // The page keeps one info dialog; only the no-service row expects it open with the failure
    // title.
    DialogMsgInfo* dialog = page->infoDialog();
    QCOMPARE(dialog->isVisible(), failedDialog);
    if (failedDialog) {
        QCOMPARE(dialog->findChild<QLabel*>("label_00")->text(), m_english.messages.value("LAB_FW_UPDATE_FAILED_TITLE").text);
        // The left hint button closes the dialog.
        dialog->findChild<QPushButton*>("hintBtnLeft")->click();
        QVERIFY(!dialog->isVisible());
    }
    // Restores the default offer after a stopped sim and after a custom list alike.
    QVERIFY2(startSim({appOffer(kOfferedVersion, "First line.<br>Second line.")}, &error), qPrintable(error));
}

// Asked of the service on the first click only: a second page (a later visit) reads the cache,
// also while the service is down; without cache and service the page says it cannot show them.
void TestSettingsPage::releaseNotesAskedOnceThenCached() {
    // The cache file's name depends on language and application version; removing it makes the
    // first visit ask the service.
    const QString cache = ReleaseNotes::cacheFilePath("en_US", kAppVersion);
    QFile::remove(cache);
    QString error;
    QVERIFY2(startSim({appOffer("3.2.0.0", "Newer"), appOffer(kOfferedVersion, "First line.<br>Second line.")}, &error),
             qPrintable(error));
    // A baseline, since earlier slots also queried the sim.
    const int before = appQueries(m_sim);
    for (int visit = 0; visit < 2; ++visit) {
        auto page = newPage();
        page->show();
        bool shown = false;
        clickReleaseNotes(page.get(), &shown);
        QVERIFY(shown);
        DialogMsgInfo* dialog = page->infoDialog();
        QCOMPARE(dialog->mode(), int(DialogMsgInfo::ReleaseNote));
        const QString text = dialog->findChild<QTextEdit*>("textEditReleaseNote")->toPlainText();
        // The <br> in the offer becomes a line break; the two lines close the text after its
        // leading part.
        QVERIFY2(text.endsWith("\nFirst line.\nSecond line."), qPrintable(text));
        // The date label ends with the offer's show_date.
        QVERIFY2(dialog->findChild<QLabel*>("labelDate")->text().endsWith("2025-02-03"), qPrintable(dialog->findChild<QLabel*>("labelDate")->text()));
        QVERIFY(dialog->findChild<QLabel*>("labelVersion")->text().endsWith(kAppVersion));
        QVERIFY(QFile::exists(cache));
    }
    // Two visits cost one request: the second page read the cache.
    QCOMPARE(appQueries(m_sim) - before, 1);

    // With the service stopped, the notes still come from the cache.
    m_sim.stop();
    {
        auto page = newPage();
        bool shown = false;
        clickReleaseNotes(page.get(), &shown);
        QVERIFY(shown);
        QVERIFY(page->infoDialog()->findChild<QTextEdit*>("textEditReleaseNote")->toPlainText().endsWith("Second line."));
    }
    // Neither cache nor service: the page says it cannot show the notes, and no cache file is
    // created.
    QVERIFY(QFile::remove(cache));
    {
        auto page = newPage();
        bool shown = true;
        clickReleaseNotes(page.get(), &shown);
        QVERIFY(!shown);
        QCOMPARE(page->infoDialog()->findChild<QLabel*>("label_00")->text(),
                 m_english.messages.value("LAB_CANT_SHOW_RELEASE_NOTES").text);
        QVERIFY(!QFile::exists(cache));
    }
    QVERIFY2(startSim({appOffer(kOfferedVersion, "First line.<br>Second line.")}, &error), qPrintable(error));
}

void TestSettingsPage::releaseNotesContent_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text"); // what the dialog shows after "Description:"
    // Tags in the description are shown as literal text; only <br> becomes a newline.
    QTest::newRow("markup stays text")
        << "<b>Bold</b><br><img src=\"file:///etc/passwd\"><script>alert(1)</script>" << true
        << "<b>Bold</b>\n<img src=\"file:///etc/passwd\"><script>alert(1)</script>";
    // The bell and escape characters are dropped while the text around them stays; the ### and
    // @Date:@ lines stay as plain text, and the date label still shows the offer's date.
    QTest::newRow("control characters and a forged cache part")
        << QString("Bell\aand escape\x1b[31m###\n@Date:@1999-01-01###\nend") << true
        << "Belland escape[31m###\n@Date:@1999-01-01###\nend";
    // 70 * 1024 = 71680 characters, past 64 KiB (65536): the notes are refused and no cache is
    // written.
    QTest::newRow("larger than 64 KiB") << QString(70 * 1024, 'n') << false << QString();
}

void TestSettingsPage::releaseNotesContent() {
    QFETCH(QString, description);
    QFETCH(bool, shown);
    QFETCH(QString, text);
    const QString cache = ReleaseNotes::cacheFilePath("en_US", kAppVersion);
    QFile::remove(cache);
    QString error;
    QVERIFY2(startSim({appOffer(kOfferedVersion, description)}, &error), qPrintable(error));
    // Each row is checked twice, fetched and then from the cache, so the cache must hold the same
    // cleaned text.
    for (int visit = 0; visit < 2; ++visit) { // fetched, then from the cache
        auto page = newPage();
        bool wasShown = !shown;
        clickReleaseNotes(page.get(), &wasShown);
        QCOMPARE(wasShown, shown);
        QCOMPARE(QFile::exists(cache), shown);
        if (shown) {
            const QString all = page->infoDialog()->findChild<QTextEdit*>("textEditReleaseNote")->toPlainText();
            // Everything after the first newline is the description part.
            QCOMPARE(all.mid(all.indexOf('\n') + 1), text);
            QVERIFY(page->infoDialog()->findChild<QLabel*>("labelDate")->text().endsWith("2025-02-03"));
        }
    }
}

// Picking German switches every window at once: the pages, the navigation, an open dialog and the
// tray menu; the choice is stored, and English comes back the same way.
void TestSettingsPage::languageSwitchReachesEveryWindow() {
    QVERIFY(GraphManager::singleton()->isSdkInitialized());
    TrayIconController* tray = TrayIconController::singleton();
    MainWindow* window = MainWindow::singleton();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    FunctionController* controller = window->functionController();
    // The page owned by the navigation's settings button, not one built by the test.
    auto* page = qobject_cast<WidgetPageSetting*>(controller->button(WidgetFunctionBtn::FUNC_BTN_SETTING)->getPage());
    QVERIFY(page);
    // Pages are built when first asked for: the support page joins the walk as a built page.
    QVERIFY(controller->button(WidgetFunctionBtn::FUNC_BTN_SUPPORT)->getPage());
    // The page's own info dialog, opened as a hint with known keys, so an open dialog is among the
    // windows checked.
    DialogMsgInfo* dialog = page->infoDialog();
    dialog->setMode(DialogMsgInfo::Hint);
    dialog->setText(QStringLiteral("LAB_CANT_SHOW_RELEASE_NOTES"), QStringLiteral("LAB_PLEASE_CHECK_NETWORK_CONNECTED"));
    dialog->setButtonInfo(true, QStringLiteral("LAB_BTN_OK"), false, QString());
    dialog->open();

    // Every text on screen that is the English of a key, with the keys it may be.
    QMultiHash<QString, QString> keysOfEnglish;
    for (auto it = m_english.messages.begin(); it != m_english.messages.end(); ++it)
        keysOfEnglish.insert(it.value().text, it.key());
    // QPointer turns a widget deleted during the switch into null, so the loop skips it instead of
    // touching freed memory.
    struct Shown {
        QPointer<QObject> object;
        QStringList keys;
    };
    QList<Shown> shown;
    // Reads the text of labels, buttons and actions; any other object gives an empty string and is
    // not matched.
    const auto textOf = [](QObject* o) {
        if (auto* l = qobject_cast<QLabel*>(o))
            return l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(o))
            return b->text();
        if (auto* a = qobject_cast<QAction*>(o))
            return a->text();
        return QString();
    };
    QList<QObject*> objects;
    // allWidgets covers every window's widgets; the tray menu's actions are added by hand since
    // actions are not widgets.
    for (QWidget* w : QApplication::allWidgets())
        objects << w;
    for (QAction* a : tray->trayMenu()->actions())
        objects << a;
    for (QObject* o : std::as_const(objects)) {
        const QString text = textOf(o);
        if (!text.isEmpty() && keysOfEnglish.contains(text))
            shown.append({o, keysOfEnglish.values(text)});
    }
    const auto has = [&](const char* key) {
        return std::any_of(shown.begin(), shown.end(), [&](const Shown& s) { return s.keys.contains(QLatin1String(key)); });
    };
    // The walk sees the places that matter.
    for (const char* key : {"LAB_LUMIO_SETTING_TITLE", "LAB_SUPPORT", "LAB_CUSTOMER_SERVICE", "LAB_TAB_HOME",
                            "LAB_CANT_SHOW_RELEASE_NOTES", "LAB_LUMIO_SETTING_CHECK_FOR_UPDATE"})
        QVERIFY2(has(key), key);
    // Over 30 matched texts, so the sweep checks far more than the named keys.
    QVERIFY(shown.size() > 30);

    // German first, then back to English, so the application ends in English.
    for (const QString& language : {QStringLiteral("de_DE"), QStringLiteral("en_US")}) {
        const TsFile target = languageTs(language);
        QComboBox* combo = page->ui()->cbbLanguage;
        // Selecting by the item's locale data triggers the switch the way a user's choice does.
        combo->setCurrentIndex(combo->findData(language));
        QCOMPARE(GlobalSettingManager::singleton()->getAppLanguage(), language);
        // The choice is stored at once, visible in memory and to a fresh process.
        QCOMPARE(probeSettings().value("AppLanguage"), language);
        // The title can change only after events are processed, so QTRY waits for it before the
        // full sweep.
        QTRY_COMPARE(page->ui()->labelTitle->text(), target.messages.value("LAB_LUMIO_SETTING_TITLE").text);
        QStringList wrong;
        for (const Shown& s : std::as_const(shown)) {
            if (!s.object)
                continue;
            QStringList expected;
            for (const QString& key : s.keys)
                expected << target.messages.value(key).text;
            // Any translation of the object's possible keys counts, since its English text could
            // not tell them apart.
            if (!expected.contains(textOf(s.object)))
                wrong << QStringLiteral("%1 (%2): \"%3\", expected one of \"%4\"")
                             .arg(s.object->objectName(), QString::fromLatin1(s.object->metaObject()->className()),
                                  textOf(s.object), expected.join("\" \""));
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(language + ":\n" + wrong.join('\n')));
        // English shows the en_US item under LAB_Global.
        QCOMPARE(combo->currentText(), target.messages.value(language == "de_DE" ? "LAB_GERMANY" : "LAB_Global").text);
    }
    dialog->close();
}

void TestSettingsPage::pageFitsTheWindowInEveryLanguage_data() {
    QTest::addColumn<QString>("language");
    for (const QString& language : startup::supportedLanguages())
        QTest::newRow(qPrintable(language)) << language;
}

// The page keeps its right margin clear of the scroll bar, and the language list stays inside the
// window, whatever the language's texts and font.
void TestSettingsPage::pageFitsTheWindowInEveryLanguage() {
    QFETCH(QString, language);
    MainWindow* window = MainWindow::singleton();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    FunctionController* controller = window->functionController();
    // Checks the settings button so its page is the one on screen.
    controller->button(WidgetFunctionBtn::FUNC_BTN_SETTING)->forceToCheck(true);
    auto* page = qobject_cast<WidgetPageSetting*>(controller->button(WidgetFunctionBtn::FUNC_BTN_SETTING)->getPage());
    QVERIFY(page);
    // Switches through startup directly, not the combo; the scope guard returns to English even
    // when a check fails.
    startup::switchLanguage(language);
    const auto restore = qScopeGuard([] { startup::switchLanguage(QStringLiteral("en_US")); });
    QTRY_COMPARE(page->ui()->labelTitle->text(), languageTs(language).messages.value("LAB_LUMIO_SETTING_TITLE").text);
    QWidget* content = page->ui()->scrollAreaWidgetContents;
    QWidget* viewport = page->ui()->scrollArea->viewport();
    // Content no wider than the viewport means nothing is cut off at the right.
    QTRY_VERIFY2(content->width() <= viewport->width(),
                 qPrintable(QStringLiteral("content %1, visible %2").arg(content->width()).arg(viewport->width())));

    QComboBox* combo = page->ui()->cbbLanguage;
    // The popup list is a top-level window of its own, so its geometry is in global coordinates.
    combo->showPopup();
    QWidget* list = combo->view()->window();
    QTRY_VERIFY(list->isVisible());
    // The main window's area in global coordinates, for comparison with the popup's geometry.
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    QVERIFY2(area.contains(list->geometry()),
             qPrintable(QStringLiteral("list %1,%2 %3x%4").arg(list->x()).arg(list->y()).arg(list->width()).arg(list->height())));
    combo->hidePopup();
}

QTEST_MAIN(TestSettingsPage)
#include "tst_settingspage.moc"
