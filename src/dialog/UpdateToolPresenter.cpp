/*
 * Turns the update tool's bridge signals into one information dialog that is shown over the host
 * window. A check that finds an update puts the dialog on its download page. Every end result,
 * whether success, failure, up to date, a tool that did not start or a tool that ended silently,
 * goes through showHint to a hint page with an image, a title and a text. m_bDownloadShown is set
 * only while the download page is up. Progress is forwarded only then, and a reject only then
 * cancels the tool. Both pages first bring the host window up so the dialog has a visible window
 * beneath it.
 */
#include "dialog/UpdateToolPresenter.h"

#include "UiController/TrayIconController.h"
#include "Util/LogManager.h"
#include "Util/ShareMemoryComunication.h"
#include "Util/UpdateToolProtocol.h"
#include "dialog/DialogMsgInfo.h"

#include <QCoreApplication>
#include <QDir>

// The presenter is a child of the host and is deleted with it. The bridge and the host are held in
// QPointers, which become null if either object goes away first.
UpdateToolPresenter::UpdateToolPresenter(ShareMemoryComunication* bridge, QWidget* host)
    : QObject(host), m_pBridge(bridge), m_pHost(host) {
    // Signals of the bridge's worker thread arrive queued; those of the poll directly.
    connect(bridge, &ShareMemoryComunication::checkResult, this, &UpdateToolPresenter::onCheckResult);
    connect(bridge, &ShareMemoryComunication::updateProgress, this, &UpdateToolPresenter::onProgress);
    connect(bridge, &ShareMemoryComunication::updateInstalled, this, &UpdateToolPresenter::onInstalled);
    connect(bridge, &ShareMemoryComunication::updateFailed, this, &UpdateToolPresenter::onFailed);
    connect(bridge, &ShareMemoryComunication::updateCancelled, this, &UpdateToolPresenter::onCancelled);
    connect(bridge, &ShareMemoryComunication::toolNotStarted, this, &UpdateToolPresenter::onToolNotStarted);
    connect(bridge, &ShareMemoryComunication::toolEnded, this, &UpdateToolPresenter::onToolEnded);
}

// Made once and then reused, with the host as parent. Because the rejected connection is made only
// here, one reject never triggers more than one cancel.
DialogMsgInfo* UpdateToolPresenter::dialog() {
    if (m_pDialog)
        return m_pDialog;
    m_pDialog = new DialogMsgInfo(m_pHost);
    m_pDialog->setObjectName(QStringLiteral("updateToolDialog"));
    // Cancel on the download page stops the tool; the tool then reports the cancel.
    connect(m_pDialog, &QDialog::rejected, this, [this] {
        // The flag is cleared before cancelling, so a second reject, or progress still arriving,
        // no longer acts on the closed page. A reject of a hint page does nothing, because
        // showHint has already cleared the flag.
        if (m_bDownloadShown && m_pBridge) {
            m_bDownloadShown = false;
            m_pBridge->cancelUpdateTool();
        }
    });
    return m_pDialog;
}

// Does nothing when the host is gone (the QPointer is null) or is already visible.
void UpdateToolPresenter::ensureHostVisible() {
    if (!m_pHost || m_pHost->isVisible())
        return;
    // Through the one door that shows the main window, when there is one.
    if (TrayIconController* tray = TrayIconController::instance())
        tray->showMainWindow();
    else
        m_pHost->show();
}

void UpdateToolPresenter::showHint(int image, const QString& title, const QString& text) {
    AutoLogger trace(QStringLiteral("UpdateToolPresenter::showHint"));
    // Cleared first, so closing a hint never cancels the tool and any late progress is dropped.
    m_bDownloadShown = false;
    ensureHostVisible();
    DialogMsgInfo* hint = dialog();
    hint->setMode(DialogMsgInfo::Hint);
    hint->setImage(image);
    hint->setText(title, text);
    // Only the left button, labelled OK, is shown.
    hint->setButtonInfo(true, QStringLiteral("LAB_BTN_OK"), false, QString());
    hint->show();
}

void UpdateToolPresenter::onCheckResult(int a, int b) {
    using namespace UpdateToolProtocol;
    // The download page needs both conditions. For example, a=0 with b=CheckContinue skips it and
    // falls through to the "already new" hint.
    if (a != 0 && b == CheckContinue) {
        ensureHostVisible();
        DialogMsgInfo* download = dialog();
        download->setMode(DialogMsgInfo::Download);
        download->setImage(DialogMsgInfo::ImageFirmware);
        download->setText(QStringLiteral("LAB_FW_DOWNLOADING"), QStringLiteral("LAB_SW_UPDATE_DOWNLOADING"));
        download->setDownloadDoneText(QStringLiteral("LAB_DOWNLOAD_VERIFYING_INSTALLING"), QString());
        download->setButtonInfo(false, QString(), true, QStringLiteral("LAB_BTN_CANCEL"));
        download->show();
        // Set only once the page is up. From here, progress reaches the dialog and a reject
        // cancels the tool.
        m_bDownloadShown = true;
        return;
    }
    // CheckNoAnswer gives the network failure hint. Any other value of b, including CheckContinue
    // when a is 0, gives the up-to-date hint.
    if (b == CheckNoAnswer)
        showHint(DialogMsgInfo::ImageFailed, QStringLiteral("LAB_FW_UPDATE_FAILED_TITLE"),
                 QStringLiteral("LAB_PLEASE_CHECK_NETWORK_CONNECTED"));
    else
        showHint(DialogMsgInfo::ImageCompleted, QString(), QStringLiteral("LAB_NEW_VERSION_SW_AREADY"));
}

// Progress is dropped when no download page is shown, or before the dialog exists.
void UpdateToolPresenter::onProgress(int nProgress, qlonglong nRemainSeconds) {
    if (m_bDownloadShown && m_pDialog)
        m_pDialog->onProgressUpdate(nProgress, nRemainSeconds);
}

// Translated here because the key carries placeholders: {0} becomes the version and {1} becomes
// the folder, with native separators. The result is passed to showHint already translated.
void UpdateToolPresenter::onInstalled(QString version, QString folder) {
    const QString text = QCoreApplication::translate("Lumio", "LAB_SW_UPDATE_INSTALLED")
                             .replace(QLatin1String("{0}"), version)
                             .replace(QLatin1String("{1}"), QDir::toNativeSeparators(folder));
    showHint(DialogMsgInfo::ImageCompleted, QStringLiteral("LAB_SUCCESS"), text);
}

void UpdateToolPresenter::onFailed(int nCode) {
    using namespace UpdateToolProtocol;
    QString text = QStringLiteral("LAB_SW_UPDATE_INSTALL_FAILED");
    // Only these two codes get their own text. Every other code keeps the generic install-failed
    // text.
    if (nCode == ResultDownloadFailed)
        text = QStringLiteral("LAB_PLEASE_CHECK_NETWORK_CONNECTED");
    else if (nCode == ResultSignatureFailed)
        text = QStringLiteral("LAB_SW_UPDATE_SIGNATURE_FAILED");
    showHint(DialogMsgInfo::ImageFailed, QStringLiteral("LAB_FW_UPDATE_FAILED_TITLE"), text);
}

void UpdateToolPresenter::onCancelled() {
    m_bDownloadShown = false;
    // Hides only while the download page is still shown, so a hint that has replaced it stays
    // open.
    if (m_pDialog && m_pDialog->isVisible() && m_pDialog->mode() == DialogMsgInfo::Download)
        m_pDialog->hide();
}

void UpdateToolPresenter::onToolNotStarted() {
    showHint(DialogMsgInfo::ImageFailed, QStringLiteral("LAB_FW_UPDATE_FAILED_TITLE"),
             QStringLiteral("LAB_SW_UPDATE_TOOL_MISSING"));
}

void UpdateToolPresenter::onToolEnded(bool bReported) {
    // When the tool already reported its result, that result's hint stands and nothing more is
    // shown.
    if (!bReported)
        showHint(DialogMsgInfo::ImageFailed, QStringLiteral("LAB_FW_UPDATE_FAILED_TITLE"),
                 QStringLiteral("LAB_SW_UPDATE_TOOL_ENDED"));
}
