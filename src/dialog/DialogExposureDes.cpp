#include "dialog/DialogExposureDes.h"

#include "ui_DialogExposureDes.h"

#include <QEvent>

DialogExposureDes::DialogExposureDes(QWidget* parent) : QDialog(parent), m_pUi(new Ui::DialogExposureDes) {
    m_pUi->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput |
                   Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedWidth(kWidth);
    // The wrapped texts' height is known once laid out at this width: each paint checks it.
    installEventFilter(this);
}

DialogExposureDes::~DialogExposureDes() { delete m_pUi; }

int DialogExposureDes::contentHeight() const {
    return m_pUi->widgetSection1->height() + m_pUi->widgetSection2->height() + m_pUi->widgetSection3->height() +
           m_pUi->widgetSection4->height() + 75;
}

bool DialogExposureDes::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::Paint) {
        const int wanted = contentHeight();
        if (wanted != height())
            setFixedSize(kWidth, wanted);
    }
    return QDialog::eventFilter(watched, event);
}

void DialogExposureDes::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        m_pUi->retranslateUi(this);
        update();
    }
    QDialog::changeEvent(event);
}
