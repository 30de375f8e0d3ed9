#pragma once
// The tray icon with its menu, and the single door through which the main window is shown: from
// the tray, from a second launch and from the start-up argument. Before the window is first shown
// it checks that the camera may be used; if not, it explains, offers the privacy settings and
// watches the consent until access is granted or the user gives up.
//
// The window itself is never shown; it parents the menu and the dialogs.

#include "Manager/MessageInfo.h"
#include "Util/Privacychecker.h"

#include <QMainWindow>
#include <QSystemTrayIcon>

class DialogMessageControl;
class MessageDialog;
class QAction;
class QMenu;

class TrayIconController : public QMainWindow {
    Q_OBJECT
public:
    // The tray icon pictures: normal, and while unread notifications wait.
    static const char* const kIconNormal;
    static const char* const kIconNewInfo;

    // Created on first call under a process-wide lock; creates and shows the tray icon (unless
    // setTrayIconLater(true) was called before).
    static TrayIconController* singleton();
    // Start-up asks for the icon after the main window's first frame when it opens the window.
    static void setTrayIconLater(bool bLater);
    // Creates and shows the tray icon, and the pop-up stack, if they do not exist yet.
    void showTrayIcon();
    // The controller if it exists, else null; never creates it.
    static TrayIconController* instance();
    // Whether the desktop shows tray icons (GNOME without its tray extension does not).
    // LUMIO_TRAY_HOST=yes or no decides instead, for tests and for desktops that misreport it.
    static bool hasTrayHost();

    // Shows the main window, or brings it forward when it already shows.
    void showMainWindow();
    // Hides the tray icon (main calls it after the event loop).
    void hide();

    // Null until the icon has been created.
    QSystemTrayIcon* trayIcon() const { return m_pTrayIcon; }
    QMenu* trayMenu() const { return m_pTrayMenu; }
    // The resource of the picture the tray icon currently shows.
    QString currentIconPath() const { return m_strIconPath; }
    // The privacy dialog while it is open, else null.
    MessageDialog* privacyDialog() const { return m_pPrivacyDialog; }
    Privacychecker* privacyChecker() { return &m_privacyChecker; }
    // The stack of pop-up cards (null until the tray icon has been created).
    DialogMessageControl* messageControl() const { return m_pMessageControl; }

public slots:
    void onOpenClick();
    void onCloseClick();
    void trayIconActivated(QSystemTrayIcon::ActivationReason reason);
    void trayIconClicked();
    void onApplicationStateChanged(Qt::ApplicationState state);
    void changeAmount(int nAmount);
    // The message store's announcements, for the pop-up stack (kept while it does not exist yet).
    void onMessageAdd(MESSAGE_INFO_ID info, bool bShow);
    void onAutoFramingMessageAdd(bool bIsRunning);

signals:
    // The privacy dialog has been filled and is about to run (tests drive it from here).
    void privacyDialogShown(MessageDialog* dialog);

protected:
    void changeEvent(QEvent* event) override;

private:
    TrayIconController();
    void createActions();
    void createTrayMenu();
    void applyStyleSheet();
    void setTrayIcon(const QString& path);
    void retranslate();
    // The privacy prompt; true when the camera may be used afterwards.
    bool runPrivacyDialog();

    Privacychecker m_privacyChecker;
    QMenu* m_pTrayMenu = nullptr;
    QAction* m_pOpenAction = nullptr;
    QAction* m_pCloseAction = nullptr;
    QSystemTrayIcon* m_pTrayIcon = nullptr;
    QString m_strIconPath;
    MessageDialog* m_pPrivacyDialog = nullptr;
    DialogMessageControl* m_pMessageControl = nullptr;
    struct PendingPopup {
        bool bAutoFraming = false;
        MESSAGE_INFO_ID info;
        bool bShow = false;
        bool bRunning = false;
    };
    QList<PendingPopup> m_pendingPopups;
};
