#pragma once
// The surface the camera picture is shown on. The SDK hands it frames already scaled to its size
// (see PreviewFrames) and it paints the newest one itself, keeping the picture's aspect (bars on the
// sides or above and below), sharp at any device pixel ratio. Being an ordinary widget it gets the
// mouse and shows the page's overlays on top on every windowing system.
//
// A zoomed picture can be dragged with the left mouse button: the visible part of the frame moves
// against the pointer, one screen pixel to one video pixel, and stops at the frame's edges. It is
// movable only while AI framing is paused, HDR is off, the picture is zoomed and live.

#include <kytsdk/kytsdk.h>

#include <QImage>
#include <QMetaType>
#include <QPoint>
#include <QWidget>

#include <memory>

class PreviewFrames;

Q_DECLARE_METATYPE(KYTSDK::KytRect)

class PreviewScreen : public QWidget {
    Q_OBJECT
public:
    explicit PreviewScreen(QWidget* parent = nullptr);
    ~PreviewScreen() override;

    // Where the SDK delivers this surface's frames; shared, so that the graph can keep it for as
    // long as the preview runs.
    std::shared_ptr<PreviewFrames> frames() const { return m_frames; }
    // Forgets the picture shown (the preview stopped) and paints the empty surface.
    void clearPicture();
    // The rectangle the picture of `imageSize` (logical pixels) takes in a surface of `surface`:
    // as large as fits, its aspect kept, centred.
    static QRect pictureRect(const QSizeF& imageSize, const QSize& surface);

    // The crop after dragging by (dx, dy) widget pixels from `pressRect`, in a W x H frame; the size
    // stays `size`. A flipped picture moves with the pointer instead of against it.
    static KYTSDK::KytRect dragRect(const KYTSDK::KytRect& pressRect, const QSize& size, int dx, int dy, bool mirrorX,
                                    bool mirrorY, int width, int height);
    // Whether the controlled camera's picture can be dragged now. `askCamera` reads the camera's
    // HDR mode; otherwise the stored one is used (cheap enough for every mouse move).
    static bool isMovable(bool askCamera);
    bool isDragging() const { return m_dragging; }
    // When the frame painted last arrived from the SDK (steady clock, nanoseconds; 0: none yet).
    qint64 pictureArrivedNs() const { return m_pictureArrivedNs; }

signals:
    // The part of the frame the camera now shows (video pixels); the video settings page emits it
    // whenever it applies or learns a crop, the surface while it is dragged.
    void zoomCurrentPreview(KYTSDK::KytRect rect);
    // The user moved the picture to `rect` (already written to the camera).
    void pictureDragged(KYTSDK::KytRect rect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handleMove(QMouseEvent* event);

    void updateSurfaceSize();

    std::shared_ptr<PreviewFrames> m_frames;
    QImage m_picture; // the frame last painted
    qint64 m_pictureArrivedNs = 0;
    bool m_dragging = false;
    QPoint m_pressPos;
    KYTSDK::KytRect m_pressRect;
    bool m_mirrorX = false;
    bool m_mirrorY = false;
};
