#pragma once
// The coloured floor under the camera picture on the home page's device card: a filled ellipse of
// 110 x 34 pixels in the card's accent blue, drawn from the widget's top-left corner.

#include <QColor>
#include <QWidget>

class DrawinfWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEllipseWidth = 110;
    static constexpr int kEllipseHeight = 34;
    static QColor ellipseColor() { return QColor(63, 85, 194); }

    explicit DrawinfWidget(QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(kEllipseWidth, kEllipseHeight); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
