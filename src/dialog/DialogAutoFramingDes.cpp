#include "dialog/DialogAutoFramingDes.h"

#include "ui_DialogAutoFramingDes.h"

#include <QEvent>

DialogAutoFramingDes::DialogAutoFramingDes(QWidget* parent) : QDialog(parent), m_pUi(new Ui::DialogAutoFramingDes) {
    m_pUi->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput |
                   Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedWidth(kWidth);
    // The wrapped texts' height is known once laid out at this width: each paint checks it.
    installEventFilter(this);
}

DialogAutoFramingDes::~DialogAutoFramingDes() { delete m_pUi; }

int DialogAutoFramingDes::contentHeight() const {
    return m_pUi->labelGesture->height() + m_pUi->widgetPicture->height() + m_pUi->widgetBlock->height() + 40;
}

bool DialogAutoFramingDes::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::Paint) {
        const int wanted = contentHeight();
        if (wanted != height())
            setFixedSize(kWidth, wanted);
    }
    return QDialog::eventFilter(watched, event);
}

void DialogAutoFramingDes::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        m_pUi->retranslateUi(this);
        update();
    }
    QDialog::changeEvent(event);
}
