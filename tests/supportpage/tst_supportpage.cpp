// The support page: its two entries, the customer-service link, and the report flow as the user
// goes through it: the description, the progress dialog, the zip in the save folder (with the
// program's own log, written meanwhile), the folder opened; a save folder that is missing (chosen
// anew or given up), not writable or runs full, each with its own message and no zip left behind.

#include "dialog/ExternalOpen.h"
#include "AppStartup.h"
#include "FunctionWidget/WidgetPageSupport.h"
#include "FunctionWidget/WidgetSelectControlBtn.h"
#include "Manager/GlobalSettingManager.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "dialog/DialogMsgInfo.h"
#include "platform/QuitOnSignal.h"
#include "ui_WidgetPageSupport.h"

#include "TsFile.h"

#include <QApplication>
#include <QScopeGuard>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <memory>

#include <signal.h>
#include <sys/resource.h>

namespace {

// Notes the URLs the page asks the desktop to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

QMap<QString, QByteArray> readZip(const QString& path) {
    QMap<QString, QByteArray> entries;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return entries;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile file(&zip);
        if (file.open(QIODevice::ReadOnly))
            entries.insert(zip.getCurrentFileName(), file.readAll());
    }
    return entries;
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestSupportPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void entries();
    void customerServiceLink();
    void customerServiceLinkNothingCanOpen();
    void reportFlow();
    void cancelledDescription();
    void missingFolderChosenAnew();
    void unusableFolder_data();
    void unusableFolder();
    void diskFull();
    void terminationSignalDuringReport();

private:
    DialogMsgInfo* dialog() const { return m_page->infoDialog(); }
    QString text(const char* key) const { return m_english.messages.value(QLatin1String(key)).text; }
    bool waitForDialog(int mode);
    void click(const char* button) { dialog()->findChild<QPushButton*>(QLatin1String(button))->click(); }
    // Goes through the description step with `issue`.
    bool describe(const QString& issue);

    std::unique_ptr<LogManager> m_log;
    std::unique_ptr<WidgetPageSupport> m_page;
    UrlRecorder m_urls;
    QTemporaryDir m_dir;
    TsFile m_english;
};

void TestSupportPage::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_log = std::make_unique<LogManager>();
    QVERIFY(!LogManager::currentLogFolder().isEmpty());
    startup::initLanguage(QStringLiteral("en_US"));
    m_english = readTs(qEnvironmentVariable("LUMIO_SOURCE_DIR") + "/translations/en_US.ts");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_urls, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_urls, "open");
}

void TestSupportPage::init() {
    m_page = std::make_unique<WidgetPageSupport>();
    m_page->resize(316, 573);
    m_page->show();
    m_urls.urls.clear();
}

void TestSupportPage::cleanup() { m_page.reset(); }

bool TestSupportPage::waitForDialog(int mode) {
    return QTest::qWaitFor([&] { return dialog()->isVisible() && dialog()->mode() == mode; }, 20000);
}

bool TestSupportPage::describe(const QString& issue) {
    m_page->onItemSelected(QString::fromLatin1(WidgetPageSupport::kIdGenerateReport));
    if (!waitForDialog(DialogMsgInfo::TextInput))
        return false;
    dialog()->findChild<QLineEdit*>("lineEdit")->setText(issue);
    click("textInputBtnLeft");
    return true;
}

void TestSupportPage::entries() {
    QListWidget* list = m_page->ui()->listWidget;
    QCOMPARE(list->count(), 2);
    QStringList ids, names;
    for (int i = 0; i < list->count(); ++i) {
        auto* button = qobject_cast<WidgetSelectControlBtn*>(list->itemWidget(list->item(i)));
        QVERIFY(button);
        ids << button->id();
        names << button->findChild<QLabel*>("labelName")->text();
    }
    QCOMPARE(ids, QStringList({"2", "3"}));
    QCOMPARE(names, QStringList({text("LAB_CUSTOMER_SERVICE"), text("LAB_GENERATE_REPORT")}));
    QCOMPARE(m_page->ui()->labelTitle->text(), text("LAB_SUPPORT"));
}

void TestSupportPage::customerServiceLink() {
    m_page->onItemSelected(QString::fromLatin1(WidgetPageSupport::kIdCustomerService));
    QCOMPARE(m_urls.urls, QList<QUrl>{QUrl(WidgetPageSupport::customerServiceUrl())});
    QVERIFY(!dialog()->isVisible());
}

void TestSupportPage::customerServiceLinkNothingCanOpen() {
    ExternalOpen::setOpener([](const QUrl&) { return false; });
    const auto restore = qScopeGuard([] { ExternalOpen::setOpener({}); });
    m_page->onItemSelected(QString::fromLatin1(WidgetPageSupport::kIdCustomerService));
    // Said, with the address to copy.
    auto* message = m_page->findChild<DialogMsgInfo*>("externalOpenFailed");
    QVERIFY(message);
    QVERIFY(message->isVisible());
    QCOMPARE(message->findChild<QLineEdit*>("lineEdit")->text(), WidgetPageSupport::customerServiceUrl());
    message->close();
}

// The whole flow: description, progress, the zip with the description and the program's own log
// (still being written), the folder opened, the success message naming the zip.
void TestSupportPage::reportFlow() {
    GlobalSettingManager::singleton()->setFilePath(m_dir.path());
    QSignalSpy done(m_page.get(), &WidgetPageSupport::reportFlowFinished);
    for (int i = 0; i < 2000; ++i)
        LOG(INFO) << "a line of the log before the report " << i;
    const QString issue = QStringLiteral("The preview freezes after a minute.");
    QVERIFY(describe(issue));
    QVERIFY(waitForDialog(DialogMsgInfo::Download));
    QVERIFY(!dialog()->findChild<QPushButton*>("hintBtnRight_2")->isVisible()); // nothing to press meanwhile
    for (int i = 0; done.isEmpty() && i < 20000; ++i) { // the log goes on while the report reads it
        LOG(INFO) << "written while the report runs " << i;
        QCoreApplication::processEvents();
    }
    QVERIFY(!done.isEmpty() || done.wait(60000));
    QCOMPARE(done.first().at(0).toBool(), true);
    const QString zipPath = done.first().at(1).toString();
    const QString folder = m_dir.path() + "/Velmira Lumio";
    QCOMPARE(QFileInfo(zipPath).absolutePath(), folder);
    QVERIFY(QFileInfo(zipPath).fileName().contains(QRegularExpression("^\\d{8}_\\d{6}(_\\d+)?\\.zip$")));
    QCOMPARE(filesIn(folder), QStringList{QFileInfo(zipPath).fileName()});
    QCOMPARE(m_urls.urls, QList<QUrl>{QUrl::fromLocalFile(folder)});

    QVERIFY(waitForDialog(DialogMsgInfo::Hint));
    QCOMPARE(dialog()->findChild<QLabel*>("label_00")->text(), text("LAB_GENERATE_REPORT_POP_UP"));
    QCOMPARE(dialog()->findChild<QLabel*>("label_01")->text(), text("LAB_SUCCESS") + "\n" + zipPath);
    QVERIFY(dialog()->findChild<QProgressBar*>("progressBar")->value() > 0);
    click("hintBtnLeft");
    QVERIFY(!dialog()->isVisible());

    const QMap<QString, QByteArray> zip = readZip(zipPath);
    QCOMPARE(zip.value("Description.txt"), issue.toUtf8());
    for (const char* part : {"dxdiag.txt", "UsbTree.xml", "UsbTree.txt", "setting.ini"})
        QVERIFY2(zip.contains(part), part);
    // The program's log of today, with the lines written before the report (the log may have moved
    // on to its next file meanwhile).
    QByteArray logs;
    for (auto it = zip.begin(); it != zip.end(); ++it)
        if (it.key().startsWith("LumioLog_"))
            logs += it.value();
    QVERIFY2(logs.contains("a line of the log before the report 1999"), qPrintable(zip.keys().join(' ')));
    QVERIFY(!m_page->generator());
}

void TestSupportPage::cancelledDescription() {
    GlobalSettingManager::singleton()->setFilePath(m_dir.filePath("cancelled"));
    QVERIFY(QDir().mkpath(m_dir.filePath("cancelled")));
    QSignalSpy done(m_page.get(), &WidgetPageSupport::reportFlowFinished);
    m_page->onItemSelected(QString::fromLatin1(WidgetPageSupport::kIdGenerateReport));
    QVERIFY(waitForDialog(DialogMsgInfo::TextInput));
    click("textInputBtnRight");
    QTRY_COMPARE(done.size(), 1);
    QCOMPARE(done.first().at(0).toBool(), false);
    QVERIFY(!dialog()->isVisible());
    QCOMPARE(filesIn(m_dir.filePath("cancelled")), QStringList());
}

// The stored folder is gone: the page says so, the user picks another folder, the report goes there
// and the new folder is stored.
void TestSupportPage::missingFolderChosenAnew() {
    GlobalSettingManager::singleton()->setFilePath(m_dir.filePath("vanished"));
    const QString chosen = m_dir.filePath("chosen");
    QVERIFY(QDir().mkpath(chosen));
    int asked = 0;
    m_page->setFolderChooser([&] {
        ++asked;
        return chosen;
    });
    QSignalSpy done(m_page.get(), &WidgetPageSupport::reportFlowFinished);
    QVERIFY(describe("x"));
    QVERIFY(waitForDialog(DialogMsgInfo::Hint));
    QCOMPARE(dialog()->findChild<QLabel*>("label_00")->text(), text("LAB_MESSAGE_DISKDISAPPEAR_TITLE"));
    QCOMPARE(dialog()->findChild<QLabel*>("label_01")->text(), text("LAB_CANT_RECORD_AND_SNAPSHOT"));
    QCOMPARE(dialog()->findChild<QPushButton*>("hintBtnLeft")->text(), text("LAB_BTN_CHANGE_PATH"));
    click("hintBtnLeft");
    QVERIFY(done.wait(60000));
    QCOMPARE(asked, 1);
    QCOMPARE(done.first().at(0).toBool(), true);
    QCOMPARE(GlobalSettingManager::singleton()->getFilePath(), chosen);
    QCOMPARE(QFileInfo(done.first().at(1).toString()).absolutePath(), chosen + "/Velmira Lumio");
    QVERIFY(!QFileInfo::exists(m_dir.filePath("vanished")));
}

void TestSupportPage::unusableFolder_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("title");
    QTest::newRow("missing") << m_dir.filePath("nowhere") << "LAB_MESSAGE_DISKDISAPPEAR_TITLE";
    // /proc takes no folders, not even from root.
    QTest::newRow("not writable") << "/proc" << "LAB_MESSAGE_SAVE_PATH_NOT_WRITABLE_TITLE";
}

// Closing the message, or cancelling the folder chooser, ends the flow without a report.
void TestSupportPage::unusableFolder() {
    QFETCH(QString, folder);
    QFETCH(QString, title);
    for (const bool closeMessage : {true, false}) {
        GlobalSettingManager::singleton()->setFilePath(folder);
        m_page->setFolderChooser([] { return QString(); });
        QSignalSpy done(m_page.get(), &WidgetPageSupport::reportFlowFinished);
        QVERIFY(describe("x"));
        QVERIFY(waitForDialog(DialogMsgInfo::Hint));
        QCOMPARE(dialog()->findChild<QLabel*>("label_00")->text(), text(title.toLatin1().constData()));
        click(closeMessage ? "hintBtnRight" : "hintBtnLeft");
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(done.first().at(0).toBool(), false);
        QVERIFY(!m_page->generator());
        QCOMPARE(GlobalSettingManager::singleton()->getFilePath(), folder);
    }
    QVERIFY(!QFileInfo::exists(folder + "/Velmira Lumio"));
}

// The disk runs full while the zip is written (a file-size limit fails the writes the same way):
// "Disk Full!" and nothing left in the folder.
void TestSupportPage::diskFull() {
    const QString folder = m_dir.filePath("full");
    QVERIFY(QDir().mkpath(folder));
    GlobalSettingManager::singleton()->setFilePath(folder);
    // Enough incompressible bytes in today's log folder to pass the limit.
    QFile big(LogManager::currentLogFolder() + "/LumioLog_big.bin.log");
    QVERIFY(big.open(QIODevice::WriteOnly));
    QByteArray noise(1024 * 1024, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    big.write(noise);
    big.close();

    struct rlimit old {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    struct rlimit small = old;
    small.rlim_cur = 256 * 1024;
    QSignalSpy done(m_page.get(), &WidgetPageSupport::reportFlowFinished);
    QVERIFY(describe("x"));
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool finished = done.wait(60000);
    setrlimit(RLIMIT_FSIZE, &old);
    sigaction(SIGXFSZ, &previous, nullptr);
    QFile::remove(big.fileName());
    QVERIFY(finished);

    QCOMPARE(done.first().at(0).toBool(), false);
    QVERIFY(waitForDialog(DialogMsgInfo::Hint));
    QCOMPARE(dialog()->findChild<QLabel*>("label_00")->text(), text("LAB_MESSAGE_DISKFULL_TITLE"));
    QCOMPARE(dialog()->findChild<QLabel*>("label_01")->text(), text("LAB_MSG_CHANGE_PATH_2"));
    QVERIFY(m_urls.urls.isEmpty());
    QCOMPARE(filesIn(folder + "/Velmira Lumio"), QStringList());
}

// SIGTERM while the report is built, its dialog refusing to close: the event loop ends at once
// (a GUI application's quit() was dropped by the refusing dialog), the report stops at its next
// chunk and nothing of it is left.
void TestSupportPage::terminationSignalDuringReport() {
    const QString folder = m_dir.filePath("quit");
    QVERIFY(QDir().mkpath(folder));
    GlobalSettingManager::singleton()->setFilePath(folder);
    // Enough incompressible log to keep the report busy for seconds.
    QFile big(LogManager::currentLogFolder() + "/LumioLog_quit.bin.log");
    QVERIFY(big.open(QIODevice::WriteOnly));
    QByteArray noise(4 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator(11).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    for (int i = 0; i < 40; ++i)
        big.write(noise);
    big.close();

    platform::quitEventLoopOnTerminationSignals();
    QVERIFY(describe("x"));
    QVERIFY(waitForDialog(DialogMsgInfo::Download));
    QVERIFY(m_page->generator() && m_page->generator()->isRunning());
    QElapsedTimer sinceSignal;
    QTimer::singleShot(300, [&sinceSignal] {
        sinceSignal.start();
        ::raise(SIGTERM);
    });
    // Only so that a quit that is dropped fails the test instead of hanging it.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(30000);
    const int code = QApplication::exec();
    guard.stop();
    const qint64 quitMs = sinceSignal.elapsed();
    QFile::remove(big.fileName());
    QCOMPARE(code, 0);
    QVERIFY2(quitMs < 3000, qPrintable(QString::number(quitMs)));
    // aboutToQuit stopped the report: its thread is over and nothing is left in the folder.
    QVERIFY(!m_page->generator() || m_page->generator()->isFinished());
    QCOMPARE(filesIn(folder + "/Velmira Lumio"), QStringList());
}

QTEST_MAIN(TestSupportPage)
#include "tst_supportpage.moc"
