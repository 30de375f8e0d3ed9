/*
 * Shows a frameless, always-on-top description window that takes no input. Its width is fixed at
 * kWidth, and the dialogparts helpers set its height from the laid-out texts. That height is
 * recomputed at construction, before every show, and whenever the language, font or style changes.
 */
#include "dialog/DialogAutoFramingDes.h"

#include "dialog/DialogParts.h"
#include "ui_DialogAutoFramingDes.h"

#include <QEvent>
#include <QLayout>

DialogAutoFramingDes::DialogAutoFramingDes(QWidget* parent) : QDialog(parent), m_pUi(new Ui::DialogAutoFramingDes) {
    m_pUi->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput |
                   Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedWidth(kWidth);
    // Sized here already, so contentHeight and the window size are right even before the first
    // show.
    fitToContent();
}

DialogAutoFramingDes::~DialogAutoFramingDes() { delete m_pUi; }

int DialogAutoFramingDes::contentHeight() { return dialogparts::contentHeight(this, kWidth); }

void DialogAutoFramingDes::fitToContent() { dialogparts::fitToContent(this, kWidth); }

void DialogAutoFramingDes::showEvent(QShowEvent* event) {
    fitToContent();
    QDialog::showEvent(event);
}

void DialogAutoFramingDes::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        m_pUi->retranslateUi(this);
    // The refit runs after the base handler, so the new texts, font or style are already in place
    // when the wrapped height is measured.
    QDialog::changeEvent(event);
    // Another language or its font wraps the texts onto other lines.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange ||
        event->type() == QEvent::StyleChange)
        fitToContent();
}
