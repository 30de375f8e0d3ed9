/*
 * Paints one filled, antialiased ellipse from the widget's top-left corner and nothing else, while
 * mouse events pass through to the widgets beneath.
 */
#include "FunctionWidget/DrawinfWidget.h"

#include <QPainter>

DrawinfWidget::DrawinfWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground, true);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void DrawinfWidget::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(ellipseColor()));
    painter.setBrush(ellipseColor());
    painter.drawEllipse(QRect(0, 0, kEllipseWidth, kEllipseHeight));
}
