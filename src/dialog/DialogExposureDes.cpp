/*
 * Shows the exposure description as a frameless, always-on-top tool window that never takes input.
 * Its width is fixed at kWidth, and the dialogparts helpers fit its height to the laid-out
 * sections. The fit is redone at construction, before each show, and on language, font or style
 * changes.
 */
#include "dialog/DialogExposureDes.h"

#include "dialog/DialogParts.h"
#include "ui_DialogExposureDes.h"

#include <QEvent>
#include <QLayout>

DialogExposureDes::DialogExposureDes(QWidget* parent) : QDialog(parent), m_pUi(new Ui::DialogExposureDes) {
    m_pUi->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput |
                   Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedWidth(kWidth);
    // Fitted once here, so callers get a correct size before the window is first shown.
    fitToContent();
}

DialogExposureDes::~DialogExposureDes() { delete m_pUi; }

int DialogExposureDes::contentHeight() { return dialogparts::contentHeight(this, kWidth); }

void DialogExposureDes::fitToContent() { dialogparts::fitToContent(this, kWidth); }

void DialogExposureDes::showEvent(QShowEvent* event) {
    fitToContent();
    QDialog::showEvent(event);
}

void DialogExposureDes::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        m_pUi->retranslateUi(this);
    // The fit comes after the base handler, so the retranslated texts and new font are measured
    // rather than the old ones.
    QDialog::changeEvent(event);
    // Another language or its font wraps the texts onto other lines.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange ||
        event->type() == QEvent::StyleChange)
        fitToContent();
}
