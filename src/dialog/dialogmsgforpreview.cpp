#include "dialog/dialogmsgforpreview.h"

#include "Util/Tool.h"
#include "ui_dialogmsgforpreview.h"

#include <QEvent>
#include <QFontMetrics>

dialogmsgforpreview::dialogmsgforpreview(QWidget* parent) : QDialog(parent), m_pUi(new Ui::dialogmsgforpreview) {
    m_pUi->setupUi(this);
    // A bubble that neither grabs the pointer nor takes the focus from the page it explains: a
    // child of the page, drawn over the preview in the page's own window (Wayland could not place
    // a window of its own), which lets every click through to what lies below.
    setWindowFlags(parent ? Qt::Widget : Qt::ToolTip | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_autoHideTimer.setSingleShot(true);
    m_autoHideTimer.setInterval(kAutoHideMs);
    connect(&m_autoHideTimer, &QTimer::timeout, this, &QDialog::hide);
    updateSize();
}

dialogmsgforpreview::~dialogmsgforpreview() { delete m_pUi; }

void dialogmsgforpreview::setText(const QString& text) {
    m_pUi->path->setText(text);
    updateSize();
}

QString dialogmsgforpreview::text() const { return m_pUi->path->text(); }

void dialogmsgforpreview::updateSize() {
    const QFontMetrics metrics(m_pUi->path->font());
    const QRect bounds = metrics.boundingRect(QRect(0, 0, 301, 178), Qt::TextWordWrap | Qt::AlignLeft, text());
    setFixedSize(kWidth, bounds.height() + 32);
}

void dialogmsgforpreview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_autoHideTimer.start();
}

void dialogmsgforpreview::hideEvent(QHideEvent* event) {
    m_autoHideTimer.stop();
    QDialog::hideEvent(event);
}

void dialogmsgforpreview::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The font of the new language may wrap the text differently.
        Tool::updateStylesheetState(m_pUi->path);
        updateSize();
    }
    QDialog::changeEvent(event);
}
