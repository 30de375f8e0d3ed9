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
    fitToContent();
}

DialogAutoFramingDes::~DialogAutoFramingDes() { delete m_pUi; }

int DialogAutoFramingDes::contentHeight() {
    // Wrapped texts are as tall as their lines at this width; pictures keep their fixed sizes. A
    // text or font that has just changed is measured afresh.
    dialogparts::remeasure(this);
    QLayout* content = layout();
    const int height = content->hasHeightForWidth() ? content->totalHeightForWidth(kWidth) : content->totalSizeHint().height();
    return qMax(height, content->totalMinimumSize().height());
}

void DialogAutoFramingDes::fitToContent() {
    if (!layout())
        return; // still being set up
    ensurePolished(); // the sheet's fonts decide the lines
    const int height = contentHeight();
    if (height != this->height() || width() != kWidth)
        setFixedSize(kWidth, height);
}

void DialogAutoFramingDes::showEvent(QShowEvent* event) {
    fitToContent();
    QDialog::showEvent(event);
}

void DialogAutoFramingDes::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        m_pUi->retranslateUi(this);
    QDialog::changeEvent(event);
    // Another language or its font wraps the texts onto other lines.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange ||
        event->type() == QEvent::StyleChange)
        fitToContent();
}
