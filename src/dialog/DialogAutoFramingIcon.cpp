#include "dialog/DialogAutoFramingIcon.h"

#include "ui_DialogAutoFramingIcon.h"

#include <QPainter>
#include <QStyleOption>

const QString DialogAutoFramingIcon::kRunningStyle = QStringLiteral(
    "background-color: rgba(29, 32, 136, 240);border-radius: 5px;image: url(:/Skin01/UIKit/ic_ai_autoframing.svg);");
const QString DialogAutoFramingIcon::kPausedStyle = QStringLiteral(
    "background-color: rgba(29, 32, 136, 240);border-radius: 5px;image: url(:/Skin01/UIKit/ic_ai_autoframing_pause.svg);");
const QString DialogAutoFramingIcon::kGestureOffStyle = QStringLiteral(
    "background-color: rgba(29, 32, 136, 240);border-radius: 5px;image: url(:/Skin01/UIKit/ic_hand_gesture_detected_off.svg);");

DialogAutoFramingIcon::DialogAutoFramingIcon(QWidget* parent) : QDialog(parent), m_pUi(new Ui::DialogAutoFramingIcon) {
    m_pUi->setupUi(this);
    // A child of the page, drawn over the preview in the page's own window: no separate window,
    // which Wayland could not place and a compositor-less X server would paint opaque.
    setWindowFlags(parent ? Qt::Widget : Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(40, 40);
}

DialogAutoFramingIcon::~DialogAutoFramingIcon() { delete m_pUi; }

void DialogAutoFramingIcon::paintEvent(QPaintEvent* /*event*/) {
    // The style sheet's background, rounded corners and picture, drawn for the whole dialog.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
