/*
 * Opens URLs through a replaceable opener. When opening fails, it falls back to a self-deleting
 * message dialog that shows the address ready to copy.
 */
#include "dialog/ExternalOpen.h"

#include "Util/Log.h"
#include "dialog/DialogMsgInfo.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>

namespace ExternalOpen {

namespace {
Opener& opener() {
    // Stays empty until setOpener supplies a function. While empty, open uses
    // QDesktopServices::openUrl, and setting an empty function restores that.
    static Opener current;
    return current;
}
} // namespace

void setOpener(Opener replacement) { opener() = std::move(replacement); }

bool open(const QUrl& url, QWidget* parent) {
    const bool opened = opener() ? opener()(url) : QDesktopServices::openUrl(url);
    if (opened)
        return true;
    LOG(WARNING) << "openUrl fail, url = " << url.toString();
    showNotOpened(url, parent);
    return false;
}

void showNotOpened(const QUrl& url, QWidget* parent) {
    const bool folder = url.isLocalFile();
    // A local file URL is shown as a native path (backslashes on Windows); any other URL is shown
    // as its full text.
    const QString shown = folder ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
    auto* dialog = new DialogMsgInfo(parent);
    dialog->setObjectName(QStringLiteral("externalOpenFailed"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setMode(DialogMsgInfo::TextInput);
    dialog->setText(folder ? QStringLiteral("LAB_OPEN_FOLDER_FAILED") : QStringLiteral("LAB_OPEN_LINK_FAILED"), QString());
    dialog->setInputString(shown, true);
    dialog->setButtonInfo(true, QStringLiteral("LAB_BTN_COPY"), true, QStringLiteral("LAB_BTN_CLOSE"));
    // Accepting the dialog copies the shown text. The lambda holds its own copy of it, so it
    // outlives this call.
    QObject::connect(dialog, &QDialog::accepted, [shown] { QGuiApplication::clipboard()->setText(shown); });
    // QDialog::open returns at once (window-modal), so open() reports the failure without waiting
    // for the user.
    dialog->open();
}

} // namespace ExternalOpen
