/*
 * The settings page, built from a designer form, covers the language combo, the save folder, the
 * message and auto-update switches, analytics consent, the version check with the update tool,
 * release notes and the privacy link. The constructor fills the combo, selects the stored language
 * with its signals blocked, loads the stored values in initUi and then sets every text in
 * retranslate. Each switch writes to GlobalSettingManager as soon as it changes. Network and
 * blocking work runs through runInBackground. Its results return on the GUI thread and clear the
 * m_bChecking, m_bUpdateToolRunning and m_bFetchingNotes flags, which stop a second run and decide
 * the update button's state.
 */
#include "FunctionWidget/WidgetPageSetting.h"

#include "AppStartup.h"
#include "Manager/GlobalSettingManager.h"
#include "Manager/MessageManager.h"
#include "Util/CommonEventProcessor.h"
#include "Util/Ga4Library.h"
#include "Util/InstalledVersions.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "Util/ShareMemoryComunication.h"
#include "dialog/ExternalOpen.h"
#include "dialog/DialogMsgInfo.h"
#include "ui_WidgetPageSetting.h"

#include <QCoreApplication>
#include <QAbstractItemView>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QThread>
#include <QUrl>

#include <memory>

namespace {

// Room kept between the language list and the window's edges.
constexpr int kListMargin = 4;

const char* const kMakerSite = "https://www.velmira.com";
const char* const kPrivacyPath = "/software_privacy";
// The new-version label's colour for news and for "up to date".
const char* const kNoticeStyle = "color: #D93025;";

// Runs `work` on a thread of its own and hands its result to `done` on `context`'s thread; nothing
// is delivered once `context` is gone. The thread owns no widget and frees itself.
template <typename Result>
void runInBackground(QObject* context, std::function<Result()> work, std::function<void(const Result&)> done) {
    // The worker lambda and the finished handler share this result; the thread writes it before it
    // emits finished, so the handler reads the completed value. Result must be
    // default-constructible.
    auto result = std::make_shared<Result>();
    QThread* thread = QThread::create([work = std::move(work), result] { *result = work(); });
    // finished is emitted on the new thread while context lives on its own thread, so this
    // connection is queued and done runs on context's thread; Qt drops the connection if context
    // is destroyed.
    QObject::connect(thread, &QThread::finished, context, [result, done = std::move(done)] { done(*result); });
    // The QThread object belongs to the calling thread, whose event loop deletes it after
    // finished.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

} // namespace

// Order matters: a combo index maps to the entry at the same position, both when a language is
// chosen and when the item texts are set again in retranslate.
const QList<WidgetPageSetting::LanguageEntry>& WidgetPageSetting::languages() {
    // Alphabetical by the English name of the country, the global entry first.
    static const QList<LanguageEntry> entries = {
        {"LAB_Global", "en_US"},  {"LAB_CHINA", "zh_CN"},       {"LAB_CZECH", "cs_CZ"},  {"LAB_FRANCE", "fr_FR"},
        {"LAB_GERMANY", "de_DE"}, {"LAB_HUNGARY", "hu_HU"},     {"LAB_ITALY", "it_IT"},  {"LAB_JAPAN", "ja_JP"},
        {"LAB_NETHERLANDS", "nl_NL"}, {"LAB_POLAND", "pl_PL"},  {"LAB_PORTUGAL", "pt_PT"}, {"LAB_RUSSIA", "ru_RU"},
        {"LAB_SOUTH", "ko_KR"},   {"LAB_SPAIN", "es_ES"},       {"LAB_TAIWAN", "zh_TW"}, {"LAB_THAILAND", "th_TH"},
    };
    return entries;
}

// The site and the path are joined with nothing between them, so the path must begin with its own
// slash.
QString WidgetPageSetting::privacyStatementUrl() { return QString::fromLatin1(kMakerSite) + QString::fromLatin1(kPrivacyPath); }

// Every 'v' or 'V' is removed, wherever it appears: "v1.2.3" gives "1.2.3". The version label
// keeps the raw form, and this form is sent with update and release-note queries.
QString WidgetPageSetting::currentVersion() {
    QString version = QCoreApplication::applicationVersion();
    version.remove(QLatin1Char('v')).remove(QLatin1Char('V'));
    return version;
}

// The form must be set up before any member of m_pUi is used. The combo is filled and connected
// before initLanguage, which blocks its signals so the start-up selection does not switch the
// language again.
WidgetPageSetting::WidgetPageSetting(QWidget* parent) : NavigationPage(parent), m_pUi(new Ui::WidgetPageSetting) {
    AutoLogger trace(QStringLiteral("WidgetPageSetting::WidgetPageSetting"));
    m_pUi->setupUi(this);
    setAttribute(Qt::WA_StyledBackground, true);
    // The description label ignores the mouse, so clicks fall through to the widget beneath it.
    m_pUi->labelGaDes->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The consent's text wraps, which a check box's own text cannot: a click on it counts as a click
    // on the box.
    m_pUi->labelGa->installEventFilter(this);
    m_pUi->labelGa->setCursor(Qt::PointingHandCursor);
    m_pUi->labelNewVersion->setStyleSheet(QString::fromLatin1(kNoticeStyle));
    m_pUi->labelNewVersion->hide();
    m_pUi->cbbLanguage->setItemDelegate(new QStyledItemDelegate(m_pUi->cbbLanguage));
    // The longest language names are wider than the page: the box keeps the page's width and its
    // list shows them whole.
    m_pUi->cbbLanguage->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Together with the size policy, the box stays about twelve characters wide however long the
    // names are.
    m_pUi->cbbLanguage->setMinimumContentsLength(12);
    m_pUi->cbbLanguage->view()->setTextElideMode(Qt::ElideMiddle);
    // The list may be wider than the box, never wider than the window (see eventFilter).
    m_pUi->cbbLanguage->view()->window()->installEventFilter(this);
    for (const LanguageEntry& entry : languages())
        m_pUi->cbbLanguage->addItem(tr(entry.labelKey), QString::fromLatin1(entry.locale));
    connect(m_pUi->cbbLanguage, &QComboBox::currentIndexChanged, this, &WidgetPageSetting::onCbbLanguageCurrentIndexChanged);

    // Returns an empty string when the dialog is cancelled or returns no file;
    // on_changePathButton_clicked then changes nothing.
    m_folderChooser = [this](const QString& start) {
        QFileDialog dialog(this, QString(), start);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().first();
    };

    // The language comes before initUi and retranslate, so the texts set afterwards already use
    // the selected entry.
    initLanguage();
    initUi();
    CommonEventProcessor::installEventProcessor(m_pUi->cbbLanguage);
    // Queued, so showNewVersion runs later from this page's event loop rather than inside the
    // sender's emit.
    connect(MessageManager::singleton(), &MessageManager::messageAdd, this, &WidgetPageSetting::onReceiveNewMessage,
            Qt::QueuedConnection);
    retranslate();
}

WidgetPageSetting::~WidgetPageSetting() { delete m_pUi; }

// A single dialog, created on first use, serves both the version check and the release notes; each
// caller sets its mode, image and text again.
DialogMsgInfo* WidgetPageSetting::infoDialog() {
    if (!m_pInfoDialog)
        m_pInfoDialog = new DialogMsgInfo(this);
    return m_pInfoDialog;
}

// The stored language is resolved against the system locale. A code with no matching item selects
// index 0, the global English entry.
void WidgetPageSetting::initLanguage() {
    const QString language = startup::resolveLanguage(GlobalSettingManager::singleton()->getAppLanguage(),
                                                      QLocale::system().name());
    const int index = m_pUi->cbbLanguage->findData(language);
    // The interface already speaks the stored language (start-up installed it): only the combo
    // follows, without switching again.
    const QSignalBlocker block(m_pUi->cbbLanguage);
    m_pUi->cbbLanguage->setCurrentIndex(index >= 0 ? index : 0);
}

// m_bInitializing tells on_enableMessageBox_toggled that setChecked here is loading stored values,
// so it must not force both sub-switches on.
void WidgetPageSetting::initUi() {
    AutoLogger trace(QStringLiteral("WidgetPageSetting::initUi"));
    m_bInitializing = true;
    GlobalSettingManager* settings = GlobalSettingManager::singleton();
    applyVersionLabel();

    QString path = settings->getFilePath();
    // A missing or removed folder is replaced by the Documents folder, which is created if needed
    // and stored.
    if (path.isEmpty() || !QFileInfo(path).isDir()) {
        path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QDir().mkpath(path);
        settings->setFilePath(path);
    }
    m_pUi->labelSavePath->setText(QDir::toNativeSeparators(path));

    m_pUi->enableUpdateBox->setChecked(settings->getAutoUpdate());
    const bool messages = settings->getMessageState();
    m_pUi->enableMessageBox->setChecked(messages);
    m_pUi->btnAP->setChecked(settings->getMessageByAP());
    m_pUi->btnPopup->setChecked(settings->getMessageByPopup());
    // The two ways of showing messages, and their labels, can be used only while messages are on.
    for (QWidget* w : {static_cast<QWidget*>(m_pUi->btnAP), static_cast<QWidget*>(m_pUi->btnPopup),
                       static_cast<QWidget*>(m_pUi->labelAP), static_cast<QWidget*>(m_pUi->labelPopup)})
        w->setEnabled(messages);
    m_pUi->cbAllowGa->setChecked(settings->getAgreeGa());
    m_bInitializing = false;
}

bool WidgetPageSetting::eventFilter(QObject* watched, QEvent* event) {
    QWidget* list = m_pUi->cbbLanguage->view()->window();
    // Only when the list opens while the page's window is visible; every other event passes on.
    if (watched == list && event->type() == QEvent::Show && window()->isVisible()) {
        // Qt makes the list as wide as its longest name; kept within the window (ending where the
        // box ends when it must move), a name longer than that is shortened in its middle.
        const QRect area(window()->mapToGlobal(QPoint(0, 0)), window()->size());
        QRect geometry = list->geometry();
        // Example: a window 400 pixels wide with a margin of 4 caps the list at 392 pixels.
        if (geometry.width() > area.width() - 2 * kListMargin)
            geometry.setWidth(area.width() - 2 * kListMargin);
        const int boxRight = m_pUi->cbbLanguage->mapToGlobal(QPoint(m_pUi->cbbLanguage->width(), 0)).x();
        // QRect::right() is left + width − 1, hence the −1. Example: boxRight 380 and area.right()
        // 399 give min(380, 395) = 380, so the list ends at pixel 379.
        if (geometry.right() >= area.right() - kListMargin)
            geometry.moveRight(qMin(boxRight, area.right() - kListMargin) - 1);
        // Because the width is already capped at area − 2·margin, moving the left edge inside the
        // margin keeps the whole list within the window.
        if (geometry.left() < area.left() + kListMargin)
            geometry.moveLeft(area.left() + kListMargin);
        if (geometry != list->geometry())
            list->setGeometry(geometry);
    }
    // A left click on the consent text toggles the box as a click would, unless the box is
    // disabled; returning true consumes the release.
    if (watched == m_pUi->labelGa && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_pUi->cbAllowGa->isEnabled()) {
        m_pUi->cbAllowGa->click();
        return true;
    }
    return NavigationPage::eventFilter(watched, event);
}

void WidgetPageSetting::showEvent(QShowEvent* event) {
    NavigationPage::showEvent(event);
    emit titleStyleChange(CONTROLLER_TITLE_STYLE_TITLE, QString());
    // A save folder removed while the page was away is replaced as on a fresh start.
    const QString path = GlobalSettingManager::singleton()->getFilePath();
    // initUi reloads every value from the settings as well as replacing the folder.
    if (path.isEmpty() || !QFileInfo(path).isDir())
        initUi();
}

void WidgetPageSetting::retranslate() {
    m_pUi->retranslateUi(this);
    const QList<LanguageEntry>& entries = languages();
    // Bounded by both counts, so a combo with fewer items than the table is never indexed past its
    // end.
    for (int i = 0; i < entries.size() && i < m_pUi->cbbLanguage->count(); ++i)
        m_pUi->cbbLanguage->setItemText(i, tr(entries.at(i).labelKey));
    m_pUi->labelSavePath->setText(QDir::toNativeSeparators(GlobalSettingManager::singleton()->getFilePath()));
    applyVersionLabel();
    applyUpdateButtonText();
    // Texts set in code are set again in the new language: the up-to-date notice, or the waiting
    // version.
    if (m_bUpToDate)
        m_pUi->labelNewVersion->setText(tr("LAB_NEW_VERSION_SW_AREADY"));
    else if (!m_strNewVersion.isEmpty())
        showNewVersion(m_strNewVersion);
}

void WidgetPageSetting::applyVersionLabel() {
    // The version as the user knows it, with its "v".
    m_pUi->labelVersion->setText(QCoreApplication::applicationVersion());
}

// Text priority: checking, then a known newer version, else the plain check label.
void WidgetPageSetting::applyUpdateButtonText() {
    if (m_bChecking)
        m_pUi->btnUpdate->setText(tr("LAB_LUMIO_SETTING_CHECKING"));
    else if (!m_strNewVersion.isEmpty())
        m_pUi->btnUpdate->setText(tr("LAB_FW_UPDATE"));
    else
        m_pUi->btnUpdate->setText(tr("LAB_LUMIO_SETTING_CHECK_FOR_UPDATE"));
    // With a newer version known the button starts the update tool; one run at a time. Installed
    // where the user cannot write, the package manager installs it: the button waits for a check.
    const bool packageManager = !m_strNewVersion.isEmpty() && !InstalledVersions::canUpdateItself();
    m_pUi->btnUpdate->setEnabled(!m_bChecking && !m_bUpdateToolRunning && !packageManager);
}

// ---------------------------------------------------------------------------------------------
// Language

void WidgetPageSetting::onCbbLanguageCurrentIndexChanged(int index) {
    // An index outside the table, such as −1 when the combo is cleared, falls back to the first
    // entry.
    AutoLogger trace(QStringLiteral("WidgetPageSetting::onCbbLanguageCurrentIndexChanged"));
    const QList<LanguageEntry>& entries = languages();
    const LanguageEntry& entry = index >= 0 && index < entries.size() ? entries.at(index) : entries.first();
    LOG(INFO) << "language = " << entry.locale;
    startup::switchLanguage(QString::fromLatin1(entry.locale));
}

// ---------------------------------------------------------------------------------------------
// Switches: each is stored the moment it changes.

void WidgetPageSetting::sendSwitchEvent(const char* eventName, bool on) {
    // With no analytics singleton, nothing is reported.
    if (Ga4Library* ga = Ga4Library::singleton()) {
        Ga4EventInfo info;
        info.event_Name = QString::fromLatin1(eventName);
        info.strDescription = on ? QStringLiteral("On") : QStringLiteral("Off");
        ga->sendEventInfo(info);
    }
}

void WidgetPageSetting::on_enableMessageBox_toggled(bool checked) {
    GlobalSettingManager* settings = GlobalSettingManager::singleton();
    // Reported only when the value differs from the stored one; loading the same value in initUi
    // sends nothing.
    if (settings->getMessageState() != checked)
        sendSwitchEvent("Message_Switch", checked);
    settings->setMessageState(checked);
    for (QWidget* w : {static_cast<QWidget*>(m_pUi->btnAP), static_cast<QWidget*>(m_pUi->btnPopup),
                       static_cast<QWidget*>(m_pUi->labelAP), static_cast<QWidget*>(m_pUi->labelPopup)})
        w->setEnabled(checked);
    // Only a change made by the user, with the switch turned on, forces both sub-switches on.
    // m_bSubSwitching stops their handlers from reporting events of their own.
    if (!m_bInitializing && checked) {
        // Turning messages on turns both ways of showing them on; only the master switch reports.
        m_bSubSwitching = true;
        m_pUi->btnAP->setChecked(true);
        m_pUi->btnPopup->setChecked(true);
        settings->setMessageByAP(true);
        settings->setMessageByPopup(true);
        m_bSubSwitching = false;
    }
}

void WidgetPageSetting::on_btnAP_toggled(bool checked) {
    GlobalSettingManager* settings = GlobalSettingManager::singleton();
    // No event while the master switch is setting this one.
    if (settings->getMessageByAP() != checked && !m_bSubSwitching)
        sendSwitchEvent("Message_AP_Switch", checked);
    settings->setMessageByAP(checked);
}

void WidgetPageSetting::on_btnPopup_toggled(bool checked) {
    GlobalSettingManager* settings = GlobalSettingManager::singleton();
    if (settings->getMessageByPopup() != checked && !m_bSubSwitching)
        sendSwitchEvent("Message_Popup", checked);
    settings->setMessageByPopup(checked);
}

void WidgetPageSetting::on_enableUpdateBox_toggled(bool checked) {
    GlobalSettingManager* settings = GlobalSettingManager::singleton();
    if (settings->getAutoUpdate() != checked)
        sendSwitchEvent("Auto_Update_Switch", checked);
    settings->setAutoUpdate(checked);
}

// Consent is stored without sending an analytics event.
void WidgetPageSetting::on_cbAllowGa_toggled(bool checked) { GlobalSettingManager::singleton()->setAgreeGa(checked); }

void WidgetPageSetting::on_changePathButton_clicked() {
    AutoLogger trace(QStringLiteral("WidgetPageSetting::on_changePathButton_clicked"));
    const QString chosen = m_folderChooser(GlobalSettingManager::singleton()->getFilePath());
    // A cancelled dialog, or a path that is no longer a folder, leaves the stored path and the
    // label unchanged.
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
        return;
    GlobalSettingManager::singleton()->setFilePath(chosen);
    m_pUi->labelSavePath->setText(QDir::toNativeSeparators(chosen));
}

// ---------------------------------------------------------------------------------------------
// Version

void WidgetPageSetting::on_btnUpdate_clicked() {
    AutoLogger trace(QStringLiteral("WidgetPageSetting::on_btnUpdate_clicked"));
    // Clicks while a check or the update tool is running are ignored; the button is also disabled
    // then.
    if (m_bChecking || m_bUpdateToolRunning)
        return;
    // Once a newer version is known, the button starts the update tool instead of checking again.
    if (!m_strNewVersion.isEmpty()) {
        startUpdateTool();
        return;
    }
    m_bChecking = true;
    m_bUpToDate = false;
    m_pUi->labelNewVersion->hide();
    applyUpdateButtonText();
    // The question waits on the network: it runs off the GUI thread.
    const QString current = currentVersion();
    // The worker captures only the copied version string, so it touches no widget off the GUI
    // thread.
    runInBackground<NewestOffer>(
        this,
        [current] {
            // A newer version already installed for this user is not offered again.
            return VendorOffers::queryNewestOffer(VendorOffers::applicationRequest(),
                                                  InstalledVersions::effectiveCurrent(current));
        },
        [this](const NewestOffer& offer) { onVersionChecked(offer); });
}

void WidgetPageSetting::onVersionChecked(const NewestOffer& offer) {
    // The flag is cleared first, so every applyUpdateButtonText call below re-enables the button.
    m_bChecking = false;
    LOG(INFO) << "answered = " << offer.bAnswered << ", newest = " << offer.strVersion;
    // With no answer, a failure hint opens and no analytics event is sent; versionCheckFinished is
    // still emitted.
    if (!offer.bAnswered) {
        DialogMsgInfo* dialog = infoDialog();
        dialog->setMode(DialogMsgInfo::Hint);
        dialog->setImage(DialogMsgInfo::ImageFailed);
        dialog->setText(QStringLiteral("LAB_FW_UPDATE_FAILED_TITLE"), QStringLiteral("LAB_FW_UPDATE_FAILED_TRY_AGAIN"));
        dialog->setButtonInfo(true, QStringLiteral("LAB_BTN_OK"), false, QString());
        applyUpdateButtonText();
        dialog->open();
        emit versionCheckFinished();
        return;
    }
    if (Ga4Library* ga = Ga4Library::singleton()) {
        Ga4EventInfo info;
        info.event_Name = QStringLiteral("Check_AP_Update");
        info.strDescription = QStringLiteral("click");
        ga->sendEventInfo(info);
    }
    // A newer version is shown and the update tool starts at once, without a second click.
    if (offer.isNewer()) {
        showNewVersion(offer.strVersion);
        startUpdateTool();
    } else {
        m_bUpToDate = true;
        m_pUi->labelNewVersion->setText(tr("LAB_NEW_VERSION_SW_AREADY"));
        m_pUi->labelNewVersion->show();
        applyUpdateButtonText();
    }
    emit versionCheckFinished();
}

void WidgetPageSetting::onReceiveNewMessage(MESSAGE_INFO_ID info, bool) {
    // Only messages of type 0 that carry a version announce an update.
    if (info.type == 0 && !info.version.isEmpty())
        showNewVersion(info.version);
}

void WidgetPageSetting::showNewVersion(const QString& version) {
    // Stored so retranslate can rebuild the text and the button can start the tool.
    m_strNewVersion = version;
    m_bUpToDate = false;
    // Which version is waiting; the button beside it says "Update". A second line saying that a
    // new version is available would only repeat the first.
    QString text = InstalledVersions::canUpdateItself() ? tr("LAB_NOTIFICATION_SW_VERSION_CAN_UP_TO_DATE")
                                                        : tr("LAB_NOTIFICATION_SW_UPDATE_WITH_PACKAGE_MANAGER");
    // Example: version "2.1.0" turns "{0}" in the translated text into "2.1.0".
    text.replace(QStringLiteral("{0}"), version);
    m_pUi->labelNewVersion->setText(text);
    m_pUi->labelNewVersion->show();
    applyUpdateButtonText();
}

void WidgetPageSetting::startUpdateTool() {
    AutoLogger trace(QStringLiteral("WidgetPageSetting::startUpdateTool"));
    // At most one update tool runs at a time.
    if (m_bUpdateToolRunning)
        return;
    m_bUpdateToolRunning = true;
    applyUpdateButtonText();
    // The bridge hands the tool the current language itself; waiting for the tool blocks, so it
    // happens on a thread of its own. The tool's progress shows over the main window.
    runInBackground<bool>(
        this, [] { return ShareMemoryComunication::singleton()->startUpdateToolAndWait(); },
        [this](const bool& started) {
            LOG(INFO) << "update tool started = " << started;
            // Cleared on the GUI thread whether or not the tool started; the result goes out in
            // updateToolFinished.
            m_bUpdateToolRunning = false;
            applyUpdateButtonText();
            emit updateToolFinished(started);
        });
}

// ---------------------------------------------------------------------------------------------
// Release notes and privacy

void WidgetPageSetting::on_btnDescription_clicked() {
    AutoLogger trace(QStringLiteral("WidgetPageSetting::on_btnDescription_clicked"));
    // One fetch at a time; the button is also disabled until the answer arrives.
    if (m_bFetchingNotes)
        return;
    // The cache file depends on both the app language and the version, so a different language or
    // version needs a new fetch.
    const QString path = ReleaseNotes::cacheFilePath(GlobalSettingManager::singleton()->getAppLanguage(),
                                                     QCoreApplication::applicationVersion());
    // A cached note opens at once, with no network request.
    if (const std::optional<ReleaseNotes::Note> cached = ReleaseNotes::readCache(path)) {
        showReleaseNote(*cached);
        return;
    }
    LOG(INFO) << "release notes not cached, asking the service: " << path;
    m_bFetchingNotes = true;
    m_pUi->btnDescription->setEnabled(false);
    struct Fetched {
        ReleaseNotes::FetchResult result = ReleaseNotes::FetchResult::NoAnswer;
        ReleaseNotes::Note note;
    };
    const QString current = currentVersion();
    runInBackground<Fetched>(
        this,
        [current, path] {
            Fetched fetched;
            fetched.result = ReleaseNotes::fetch(current, &fetched.note);
            // Runs on the worker thread. Only a successful fetch is cached; a failed write is
            // logged, and the note is still shown.
            if (fetched.result == ReleaseNotes::FetchResult::Ok && !ReleaseNotes::writeCache(path, fetched.note))
                LOG(WARNING) << "release notes cache not written: " << path;
            return fetched;
        },
        [this](const Fetched& fetched) {
            // The button is enabled again for every result, so a failed fetch can be retried.
            m_bFetchingNotes = false;
            m_pUi->btnDescription->setEnabled(true);
            LOG(INFO) << "release notes result = " << int(fetched.result);
            if (fetched.result == ReleaseNotes::FetchResult::Ok)
                showReleaseNote(fetched.note);
            else
                showReleaseNotesUnavailable();
        });
}

void WidgetPageSetting::showReleaseNote(const ReleaseNotes::Note& note) {
    DialogMsgInfo* dialog = infoDialog();
    dialog->setMode(DialogMsgInfo::ReleaseNote);
    dialog->setReleaseNote(ReleaseNotes::displayText(note.date), QCoreApplication::applicationVersion(),
                           ReleaseNotes::displayText(note.content));
    dialog->open();
    // The signal tells whether a note was shown: true here, false in showReleaseNotesUnavailable.
    emit releaseNotesShown(true);
}

void WidgetPageSetting::showReleaseNotesUnavailable() {
    DialogMsgInfo* dialog = infoDialog();
    dialog->setMode(DialogMsgInfo::Hint);
    dialog->setImage(DialogMsgInfo::ImageWarning);
    dialog->setText(QStringLiteral("LAB_CANT_SHOW_RELEASE_NOTES"), QStringLiteral("LAB_PLEASE_CHECK_NETWORK_CONNECTED"));
    dialog->setButtonInfo(true, QStringLiteral("LAB_BTN_OK"), false, QString());
    dialog->open();
    emit releaseNotesShown(false);
}

void WidgetPageSetting::on_btnPrivacy_clicked() {
    // The privacy URL is the maker's site joined with the privacy path.
    ExternalOpen::open(QUrl(privacyStatementUrl()), this);
}
