/*
 * Passes each press, release and leave event to QLabel first, then emits the matching signal, so
 * the label's own handling runs before any connected slot.
 */
#include "FunctionWidget/BYMouseEventLabel.h"

BYMouseEventLabel::BYMouseEventLabel(QWidget* parent) : QLabel(parent) {}

void BYMouseEventLabel::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    emit MouseClickSignal();
}

void BYMouseEventLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    emit MouseReleaseSignal();
}

void BYMouseEventLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    emit MouseMoveOutSignal();
}
