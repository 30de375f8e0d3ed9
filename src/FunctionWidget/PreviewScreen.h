#pragma once
// The surface the preview graph renders into: a widget with a native window of its own that Qt
// never paints, so the camera picture drawn into it by the SDK is not overdrawn.

#include <kytsdk/kytsdk.h>

#include <QWidget>

class QPaintEngine;

class PreviewScreen : public QWidget {
    Q_OBJECT
public:
    explicit PreviewScreen(QWidget* parent = nullptr);

    // No Qt painting: the SDK owns the window's pixels.
    QPaintEngine* paintEngine() const override;

signals:
    // The part of the frame the camera now shows (video pixels); the video settings page emits it
    // whenever it applies a zoom.
    void zoomCurrentPreview(KYTSDK::KytRect rect);

protected:
    void paintEvent(QPaintEvent* event) override;
};
