#pragma once
// Shows the user what the update tool reports: download progress with a way to cancel, and how the
// update ended, in an information dialog over the main window. The bridge only logs and signals;
// this is its face.

#include <QObject>
#include <QPointer>

class DialogMsgInfo;
class ShareMemoryComunication;
class QWidget;

class UpdateToolPresenter : public QObject {
    Q_OBJECT
public:
    // Listens to `bridge`; the dialog is shown over `host` (the main window).
    UpdateToolPresenter(ShareMemoryComunication* bridge, QWidget* host);

    // The dialog, made when the tool first has something to show (it is a window of some forty
    // widgets that the main window's first frame does not need).
    DialogMsgInfo* dialog();

private slots:
    void onCheckResult(int a, int b);
    void onProgress(int nProgress, qlonglong nRemainSeconds);
    void onInstalled(QString version, QString folder);
    void onFailed(int nCode);
    void onCancelled();
    void onToolNotStarted();
    void onToolEnded(bool bReported);

private:
    void ensureHostVisible();
    void showHint(int image, const QString& title, const QString& text);

    QPointer<ShareMemoryComunication> m_pBridge;
    QPointer<QWidget> m_pHost;
    DialogMsgInfo* m_pDialog = nullptr;
    bool m_bDownloadShown = false;
};
