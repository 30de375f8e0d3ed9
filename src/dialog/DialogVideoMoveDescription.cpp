#include "dialog/DialogVideoMoveDescription.h"

#include "ui_DialogVideoMoveDescription.h"

#include <QEvent>

DialogVideoMoveDescription::DialogVideoMoveDescription(QWidget* parent)
    : QDialog(parent), m_pUi(new Ui::DialogVideoMoveDescription) {
    m_pUi->setupUi(this);
    // A child of the page, drawn over the preview in the page's own window: no separate window,
    // which Wayland could not place and a compositor-less X server would paint opaque.
    setWindowFlags(parent ? Qt::Widget : Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_pUi->widgetVideoMoveDescription->setAttribute(Qt::WA_StyledBackground, true);
    m_pUi->widgetMove->setAttribute(Qt::WA_StyledBackground, true);
}

DialogVideoMoveDescription::~DialogVideoMoveDescription() { delete m_pUi; }

void DialogVideoMoveDescription::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        m_pUi->retranslateUi(this);
    QDialog::changeEvent(event);
}
