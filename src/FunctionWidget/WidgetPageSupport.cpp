/*
 * The support page lists two entries whose buttons report their id, queued, to onItemSelected: one
 * opens the customer-service page, the other starts the report flow. That flow is a chain of
 * steps. Each step sets up and opens the single shared DialogMsgInfo, then resumes through
 * whenDialogFinishes once the dialog has closed. The steps are: ask for a description, check the
 * save folder (looping through the folder chooser until it works or the user gives up), run a
 * DebugReportGenerator on its own thread behind a progress dialog, then show the outcome.
 * m_bFlowRunning blocks a second flow, and every exit goes through endFlow, which clears it and
 * emits reportFlowFinished.
 */
#include "FunctionWidget/WidgetPageSupport.h"

#include "FunctionWidget/WidgetSelectControlBtn.h"
#include "Manager/GlobalSettingManager.h"
#include "Util/Ga4Library.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "dialog/ExternalOpen.h"
#include "dialog/DialogMsgInfo.h"
#include "ui_WidgetPageSupport.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidgetItem>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>

namespace {

const char* const kSupportUrl = "https://www.velmira.com/support";
constexpr int kItemWidth = 275; // as the home page's cards: the list is 276 pixels wide
constexpr int kItemHeight = 76;

// Sends one analytics event named `name` with the description "Click"; when Ga4Library has no
// singleton, nothing is sent.
void sendClickEvent(const char* name) {
    if (Ga4Library* ga = Ga4Library::singleton()) {
        Ga4EventInfo info;
        info.event_Name = QString::fromLatin1(name);
        info.strDescription = QStringLiteral("Click");
        ga->sendEventInfo(info);
    }
}

} // namespace

QString WidgetPageSupport::customerServiceUrl() { return QString::fromLatin1(kSupportUrl); }

// Creates the one dialog that every report step reuses, installs the default folder chooser and
// fills the list.
WidgetPageSupport::WidgetPageSupport(QWidget* parent) : NavigationPage(parent), m_pUi(new Ui::WidgetPageSupport) {
    AutoLogger trace(QStringLiteral("WidgetPageSupport::WidgetPageSupport"));
    m_pUi->setupUi(this);
    setAttribute(Qt::WA_StyledBackground, true);
    m_pDialog = new DialogMsgInfo(this);
    // The default chooser is a non-native, directory-only dialog. It returns the first selected
    // path, or an empty string when cancelled or nothing is selected, and the folder step treats
    // the empty string as giving up. Tests swap it through setFolderChooser.
    m_folderChooser = [this] {
        QFileDialog dialog(this, QString(), QString());
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks | QFileDialog::DontUseNativeDialog);
        dialog.setStyleSheet(QStringLiteral("color:#000000;"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().first();
    };
    refreshInfoList();
}

// m_pGenerator is a QPointer that onGeneratorFinished sets to null before handing the object to
// deleteLater, so a finished generator is not deleted a second time here; deleting null does
// nothing.
WidgetPageSupport::~WidgetPageSupport() {
    // The generator waits for its thread in its destructor; it never outlives the page's flow.
    delete m_pGenerator;
    delete m_pUi;
}

// Rebuilding the list creates the buttons anew from their name keys after a language change.
void WidgetPageSupport::retranslate() {
    m_pUi->retranslateUi(this);
    refreshInfoList();
}

void WidgetPageSupport::showEvent(QShowEvent* event) {
    NavigationPage::showEvent(event);
    // Every time the page is shown, it asks for the plain title header.
    emit titleStyleChange(CONTROLLER_TITLE_STYLE_TITLE, QString());
}

// Runs from the constructor and on each retranslate, so it always clears first and then adds the
// same two entries in order, each sized 275 by 76.
void WidgetPageSupport::refreshInfoList() {
    QListWidget* list = m_pUi->listWidget;
    list->clear();
    const struct {
        const char* id;
        const char* nameKey;
        int type;
    } entries[] = {{kIdCustomerService, "LAB_CUSTOMER_SERVICE", WidgetSelectControlBtn::BTN_TYPE_SERVICE},
                   {kIdGenerateReport, "LAB_GENERATE_REPORT", WidgetSelectControlBtn::BTN_TYPE_REPORT}};
    for (const auto& entry : entries) {
        auto* item = new QListWidgetItem(list);
        item->setSizeHint(QSize(kItemWidth, kItemHeight));
        auto* button = new WidgetSelectControlBtn(QString::fromLatin1(entry.id), QString::fromLatin1(entry.nameKey),
                                                  entry.type, list);
        list->setItemWidget(item, button);
        // Queued, so onItemSelected, and any dialog it opens, runs after the button's own event
        // handling has returned.
        connect(button, &WidgetSelectControlBtn::itemSelect, this, &WidgetPageSupport::onItemSelected, Qt::QueuedConnection);
    }
}

// An id that matches neither entry is only logged.
void WidgetPageSupport::onItemSelected(QString strId) {
    AutoLogger trace(QStringLiteral("WidgetPageSupport::onItemSelected"));
    LOG(INFO) << "item = " << strId;
    if (strId == QLatin1String(kIdCustomerService)) {
        sendClickEvent("Custom_Service_Link");
        ExternalOpen::open(QUrl(customerServiceUrl()), this);
    } else if (strId == QLatin1String(kIdGenerateReport)) {
        startReportFlow();
    }
}

// ---------------------------------------------------------------------------------------------
// Report flow. Each step opens the page's dialog and continues when it closes, so the event loop
// (and the window) keeps running throughout.

void WidgetPageSupport::whenDialogFinishes(std::function<void(int)> next) {
    // Qt::SingleShotConnection drops the connection after the first finished signal, so each
    // continuation runs exactly once and handlers from earlier steps do not pile up on the shared
    // dialog.
    connect(
        m_pDialog, &QDialog::finished, this,
        [this, next = std::move(next)](int result) {
            // Continue after the dialog has finished closing, so the next step may open it again.
            QTimer::singleShot(0, this, [next, result] { next(result); });
        },
        Qt::SingleShotConnection);
}

void WidgetPageSupport::startReportFlow() {
    // The flag stays set from here until endFlow, across every dialog step and the generator run,
    // so a second click during that time is ignored.
    if (m_bFlowRunning) {
        LOG(INFO) << "a report flow runs already";
        return;
    }
    m_bFlowRunning = true;
    sendClickEvent("Generate_Report");
    askForProblem();
}

// The continuation is registered before open(), so the finished signal cannot be missed. Any
// result other than Accepted ends the flow with no zip; OK keeps the text for the generator and
// moves on to the folder check.
void WidgetPageSupport::askForProblem() {
    m_pDialog->setMode(DialogMsgInfo::TextInput);
    m_pDialog->setImage(DialogMsgInfo::ImageReport);
    m_pDialog->setText(QStringLiteral("LAB_ENTER_ERROR_TO_GENERATE_REPORT"), QString());
    m_pDialog->setButtonInfo(true, QStringLiteral("LAB_BTN_OK"), true, QStringLiteral("LAB_BTN_CANCEL"));
    whenDialogFinishes([this](int result) {
        if (result != QDialog::Accepted) {
            endFlow(false, QString());
            return;
        }
        m_strIssue = m_pDialog->getInputString();
        checkSaveFolder();
    });
    m_pDialog->open();
}

// Fills *reportFolder only once the base path is an existing directory, so on the first Missing it
// is left untouched. Although the method is const, it stores the documents folder into the global
// setting when that setting is empty.
WidgetPageSupport::FolderProblem WidgetPageSupport::saveFolderProblem(QString* reportFolder) const {
    QString path = GlobalSettingManager::singleton()->getFilePath();
    if (path.isEmpty()) {
        // No folder chosen yet: the documents folder, as the settings page would pick.
        path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QDir().mkpath(path);
        GlobalSettingManager::singleton()->setFilePath(path);
    }
    // If mkpath above failed, the documents folder does not exist and this reports Missing.
    if (!QFileInfo(path).isDir())
        return FolderProblem::Missing;
    *reportFolder = DebugReportGenerator::reportFolder(path);
    QString why;
    // Apart from FolderMissing and NotPrivate, any failure result (DiskFull, for example) is
    // reported as NotWritable.
    switch (DebugReportGenerator::prepareReportFolder(*reportFolder, true, &why)) {
    case DebugReportGenerator::Result::Success:
        break;
    case DebugReportGenerator::Result::FolderMissing:
        LOG(INFO) << "report folder: " << why;
        return FolderProblem::Missing;
    case DebugReportGenerator::Result::NotPrivate:
        LOG(WARNING) << "report folder refused: " << why;
        return FolderProblem::NotPrivate;
    default:
        LOG(INFO) << "report folder: " << why;
        return FolderProblem::NotWritable;
    }
    // Ask the file system itself: permissions alone say nothing about a read-only mount.
    QTemporaryFile probe(*reportFolder + QStringLiteral("/.lumio-write-test-XXXXXX"));
    // QTemporaryFile replaces the XXXXXX with unique characters and, by default, removes the file
    // when `probe` goes out of scope, so the check leaves nothing behind.
    if (!probe.open())
        return FolderProblem::NotWritable;
    return FolderProblem::None;
}

// Runs once after the description step and again after each folder change made in the problem
// dialog. The loop therefore ends only when the folder is usable or the user cancels.
void WidgetPageSupport::checkSaveFolder() {
    QString reportFolder;
    const FolderProblem problem = saveFolderProblem(&reportFolder);
    LOG(INFO) << "save folder problem = " << int(problem) << ", folder = " << reportFolder;
    if (problem == FolderProblem::None) {
        startGenerator(reportFolder);
        return;
    }
    showFolderProblem(problem);
}

// Each of the three problems gets its own title, over the same body text; None never reaches here.
void WidgetPageSupport::showFolderProblem(FolderProblem problem) {
    m_pDialog->setMode(DialogMsgInfo::Hint);
    m_pDialog->setImage(DialogMsgInfo::ImageWarning);
    m_pDialog->setText(problem == FolderProblem::Missing ? QStringLiteral("LAB_MESSAGE_DISKDISAPPEAR_TITLE")
                       : problem == FolderProblem::NotPrivate
                           ? QStringLiteral("LAB_MESSAGE_SAVE_PATH_NOT_PRIVATE_TITLE")
                           : QStringLiteral("LAB_MESSAGE_SAVE_PATH_NOT_WRITABLE_TITLE"),
                       QStringLiteral("LAB_CANT_RECORD_AND_SNAPSHOT"));
    m_pDialog->setButtonInfo(true, QStringLiteral("LAB_BTN_CHANGE_PATH"), true, QStringLiteral("LAB_BTN_CLOSE"));
    whenDialogFinishes([this](int result) {
        if (result != QDialog::Accepted) {
            endFlow(false, QString());
            return;
        }
        // The chooser runs only after the problem dialog has fully closed, because
        // whenDialogFinishes defers the continuation through a zero-delay timer.
        const QString chosen = m_folderChooser();
        if (chosen.isEmpty()) {
            endFlow(false, QString());
            return;
        }
        // A chosen path that is not a directory is not stored, so the re-check below judges the
        // previous setting again.
        if (QFileInfo(chosen).isDir())
            GlobalSettingManager::singleton()->setFilePath(chosen);
        checkSaveFolder(); // asks again while the folder is still unusable
    });
    m_pDialog->open();
}

void WidgetPageSupport::startGenerator(const QString& reportFolder) {
    AutoLogger trace(QStringLiteral("WidgetPageSupport::startGenerator"));
    // Example: with a report folder F, the zip becomes F + "/" + the name DebugReportGenerator
    // builds from the current time.
    const QString zipPath = reportFolder + QLatin1Char('/') + DebugReportGenerator::reportFileName(QDateTime::currentDateTime());
    // The page is the parent, and m_pGenerator, being a QPointer, reads null once this object is
    // deleted.
    m_pGenerator = new DebugReportGenerator(this);
    m_pGenerator->setPath(LogManager::currentLogFolder(), zipPath);
    m_pGenerator->setIssueContent(m_strIssue);
    m_pGenerator->setSystemRoots(m_roots);
    // Both connections are queued because the generator emits from its own thread; the slots then
    // run on the page's thread.
    connect(m_pGenerator, &DebugReportGenerator::progressChanged, this, &WidgetPageSupport::onGeneratorProgress,
            Qt::QueuedConnection);
    connect(m_pGenerator, &DebugReportGenerator::generateReportFinish, this, &WidgetPageSupport::onGeneratorFinished,
            Qt::QueuedConnection);
    // Quitting (the tray's Close, a termination signal) does not wait for a whole report: it stops
    // at its next chunk and leaves nothing behind, before the process goes on to end.
    connect(qApp, &QCoreApplication::aboutToQuit, m_pGenerator, [generator = m_pGenerator] {
        generator->requestCancel();
        generator->wait();
    });

    m_pDialog->setMode(DialogMsgInfo::Download);
    m_pDialog->setImage(DialogMsgInfo::ImageReport);
    m_pDialog->setText(QStringLiteral("LAB_GENERATE_REPORT_POP_UP\nLAB_TAKE_A_MIN"), QStringLiteral("LAB_REPORT_GENERATING"));
    // With no buttons the user cannot close the progress dialog; it ends through onFinished in
    // onGeneratorFinished.
    m_pDialog->setButtonInfo(false, QString(), false, QString());
    m_pDialog->showLoadingImage();
    // The timer starts right before the thread, so elapsed() measures the generator's run for the
    // estimate below.
    m_reportTime.start();
    m_pGenerator->start();
    m_pDialog->open();
}

void WidgetPageSupport::onGeneratorProgress(int percent) {
    // The remaining time is estimated from the pace so far; the dialog never lets it go up.
    const qint64 elapsedMs = m_reportTime.elapsed();
    // Example: 10000 ms elapsed at 25 % gives 10000 × 75 / 25 = 30000 ms; adding 999 and dividing
    // by 1000 rounds up to 30 s, and a single remaining millisecond still shows 1 s. At 0 % there
    // is no pace yet, so 60 s is shown.
    const qlonglong remaining = percent > 0 ? qlonglong((elapsedMs * (100 - percent) / percent + 999) / 1000) : 60;
    // 100 % is shown as 99 so the dialog never looks complete before onFinished; the remaining
    // time is at least 1 s.
    m_pDialog->onProgressUpdate(std::min(percent, 99), std::max<qlonglong>(remaining, 1));
}

void WidgetPageSupport::onGeneratorFinished(bool bSuccess) {
    AutoLogger trace(QStringLiteral("WidgetPageSupport::onGeneratorFinished"));
    DebugReportGenerator* generator = m_pGenerator;
    // A finish signal arriving when no generator is held is ignored.
    if (!generator)
        return;
    generator->wait(); // its signal is its last act; the thread ends right after
    const DebugReportGenerator::Result result = generator->result();
    const QString zipPath = generator->writtenZipPath();
    // The pointer is cleared before deleteLater, so generator() reports null from here on;
    // deleteLater is used because this slot runs from the generator's own signal.
    m_pGenerator = nullptr;
    generator->deleteLater();
    LOG(INFO) << "bSuccess = " << bSuccess << ", zip = " << zipPath;

    // Shows the result dialog that matches the result kind (Cancelled shows none), then ends the
    // flow. The flow counts as successful only for Success.
    const auto report = [this, result, zipPath] {
            switch (result) {
            case DebugReportGenerator::Result::Success: {
                // The folder comes from the written zip's path, so the file browser opens exactly
                // where the zip was placed.
                const QString folder = QFileInfo(zipPath).absolutePath();
                showResult(QStringLiteral("LAB_GENERATE_REPORT_POP_UP"),
                           QStringLiteral("LAB_SUCCESS\n") + QDir::toNativeSeparators(zipPath), DialogMsgInfo::ImageReport);
                // The report is written; a folder no file manager can show is said over its result,
                // with the path to copy.
                ExternalOpen::open(QUrl::fromLocalFile(folder), this);
                break;
            }
            case DebugReportGenerator::Result::FolderMissing:
                showResult(QStringLiteral("LAB_MESSAGE_DISKDISAPPEAR_TITLE"), QStringLiteral("LAB_CANT_RECORD_AND_SNAPSHOT"),
                           DialogMsgInfo::ImageWarning);
                break;
            case DebugReportGenerator::Result::NotWritable:
                showResult(QStringLiteral("LAB_MESSAGE_SAVE_PATH_NOT_WRITABLE_TITLE"),
                           QStringLiteral("LAB_CANT_RECORD_AND_SNAPSHOT"), DialogMsgInfo::ImageWarning);
                break;
            case DebugReportGenerator::Result::Cancelled:
                break;
            case DebugReportGenerator::Result::NotPrivate:
                showResult(QStringLiteral("LAB_MESSAGE_SAVE_PATH_NOT_PRIVATE_TITLE"),
                           QStringLiteral("LAB_CANT_RECORD_AND_SNAPSHOT"), DialogMsgInfo::ImageWarning);
                break;
            case DebugReportGenerator::Result::DiskFull:
                showResult(QStringLiteral("LAB_MESSAGE_DISKFULL_TITLE"), QStringLiteral("LAB_MSG_CHANGE_PATH_2"),
                           DialogMsgInfo::ImageWarning);
                break;
            }
            endFlow(result == DebugReportGenerator::Result::Success, zipPath);
    };
    // While the progress dialog is up, it is told the outcome first, and the result dialog waits
    // until it has closed, because both use the same dialog object. Otherwise the result is shown
    // at once.
    if (m_pDialog->isVisible()) {
        whenDialogFinishes([report](int) { report(); });
        m_pDialog->onFinished(bSuccess);
    } else {
        report();
    }
}

// Opens a hint with only an OK button and registers no continuation, so closing it starts nothing
// further.
void WidgetPageSupport::showResult(const QString& title, const QString& text, int image) {
    m_pDialog->setMode(DialogMsgInfo::Hint);
    m_pDialog->setImage(image);
    m_pDialog->setText(title, text);
    m_pDialog->setButtonInfo(true, QStringLiteral("LAB_BTN_OK"), false, QString());
    m_pDialog->open();
}

// The only place that clears m_bFlowRunning; each exit path of the flow calls it once.
void WidgetPageSupport::endFlow(bool bSuccess, const QString& zipPath) {
    m_bFlowRunning = false;
    emit reportFlowFinished(bSuccess, zipPath);
}
