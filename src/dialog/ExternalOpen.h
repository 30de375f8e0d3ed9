#pragma once
// Opening a web address or a local folder with the desktop's own program (browser, file manager).
// Where none can be started (a minimal desktop, a broken default) the user is told so, with the
// address or path shown ready to copy, instead of a click that does nothing.

#include <QUrl>

#include <functional>

class QWidget;

namespace ExternalOpen {

// What opens a URL; QDesktopServices::openUrl unless a test puts another in place.
using Opener = std::function<bool(const QUrl&)>;
void setOpener(Opener opener);

// Opens `url` (http(s) or a local file URL). When it cannot be opened, shows the message over
// `parent`'s window and returns false.
bool open(const QUrl& url, QWidget* parent);

// The message for a URL that could not be opened, without opening anything: a dialog with the
// address or path in a read-only, selected field and a "Copy" button. It deletes itself.
void showNotOpened(const QUrl& url, QWidget* parent);

} // namespace ExternalOpen
