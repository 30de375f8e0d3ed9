#pragma once
// The settings page: interface language (applied at once to every window, dialog and the tray
// menu), the folder files are saved to, the notification switches, automatic updates and the
// analytics consent, each stored the moment it changes; the version with a check for a newer one,
// the release notes of the running version (asked of the service once, then read from the user's
// cache) and the privacy statement.

#include "FunctionWidget/NavigationPage.h"
#include "Manager/MessageInfo.h"
#include "network/NewestOffer.h"
#include "network/ReleaseNotes.h"

#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>

class DialogMsgInfo;

namespace Ui {
class WidgetPageSetting;
}

class WidgetPageSetting : public NavigationPage {
    Q_OBJECT
public:
    struct LanguageEntry {
        const char* labelKey; // LAB_ key of the combo entry
        const char* locale;   // AppLanguage value and translation name
    };
    // The combo's entries in order: every language start-up can pick.
    static const QList<LanguageEntry>& languages();
    // The maker's privacy statement page.
    static QString privacyStatementUrl();

    explicit WidgetPageSetting(QWidget* parent = nullptr);
    ~WidgetPageSetting() override;

    Ui::WidgetPageSetting* ui() const { return m_pUi; }
    DialogMsgInfo* infoDialog();
    // The application version without "v" (what the service is asked about).
    static QString currentVersion();
    // The newest version the check found, empty when none.
    QString newVersion() const { return m_strNewVersion; }
    bool isUpdateToolRunning() const { return m_bUpdateToolRunning; }

    // Tests replace the folder chooser (it returns the chosen folder, or "" when cancelled).
    void setFolderChooser(std::function<QString(const QString& start)> chooser) { m_folderChooser = std::move(chooser); }

    void initLanguage();
    void initUi();

signals:
    // The version check or the release-notes request ended (tests wait on these).
    void versionCheckFinished();
    void releaseNotesShown(bool bShown);
    // The update tool started from this page has exited (`bStarted` false: it could not be started).
    void updateToolFinished(bool bStarted);

public slots:
    void onCbbLanguageCurrentIndexChanged(int index);
    void onReceiveNewMessage(MESSAGE_INFO_ID info, bool bShow);
    void on_btnAP_toggled(bool checked);
    void on_btnPopup_toggled(bool checked);
    void on_enableMessageBox_toggled(bool checked);
    void on_enableUpdateBox_toggled(bool checked);
    void on_cbAllowGa_toggled(bool checked);
    void on_changePathButton_clicked();
    void on_btnUpdate_clicked();
    void on_btnDescription_clicked();
    void on_btnPrivacy_clicked();

protected:
    void retranslate() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onVersionChecked(const NewestOffer& offer);
    void showNewVersion(const QString& version);
    void showReleaseNote(const ReleaseNotes::Note& note);
    void showReleaseNotesUnavailable();
    void startUpdateTool();
    void applyUpdateButtonText();
    void applyVersionLabel();
    static void sendSwitchEvent(const char* eventName, bool on);

    Ui::WidgetPageSetting* m_pUi = nullptr;
    QPointer<DialogMsgInfo> m_pInfoDialog;
    std::function<QString(const QString&)> m_folderChooser;
    bool m_bInitializing = false;
    bool m_bSubSwitching = false;
    bool m_bChecking = false;
    bool m_bFetchingNotes = false;
    // Written by the thread that waits for the update tool, read here.
    std::atomic<bool> m_bUpdateToolRunning{false};
    QString m_strNewVersion;
    // "up to date" after a check that found nothing newer.
    bool m_bUpToDate = false;
};
