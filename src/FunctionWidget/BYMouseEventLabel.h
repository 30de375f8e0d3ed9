#pragma once
// A label that reports the pointer: a press, a release and the pointer leaving it, as signals.

#include <QLabel>

class BYMouseEventLabel : public QLabel {
    Q_OBJECT
public:
    explicit BYMouseEventLabel(QWidget* parent = nullptr);

signals:
    void MouseClickSignal();
    void MouseReleaseSignal();
    void MouseMoveOutSignal();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
