#pragma once
// The crop map over the bottom left corner of the live preview: the whole video frame as a small
// grey box 42 pixels high, with a red rectangle for the part of the frame the camera shows now
// (AI framing's crop, or the user's zoom). It follows the controlled camera.

#include <kytsdk/kytsdk.h>

#include <QRect>
#include <QWidget>

namespace Ui {
class DialogAutoFramingRealTimePreview;
}

class DialogAutoFramingRealTimePreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMapHeight = 42;

    explicit DialogAutoFramingRealTimePreview(QWidget* parent = nullptr);
    ~DialogAutoFramingRealTimePreview() override;

    // Sizes the map for the controlled camera's frame (1920 x 1080 without a camera).
    void initUi();
    int mapWidth() const { return m_mapWidth; }
    QRect redRect() const;

    // Where the red rectangle goes on a map of a W x H frame for the crop `rect`; the whole map
    // when the crop does not fit inside it.
    static QRect mapRect(const KYTSDK::KytRect& rect, int width, int height);
    static int mapWidthFor(int width, int height);

public slots:
    void refreshCurrentPosition(KYTSDK::KytRect rect);

private:
    void frameSize(int& width, int& height) const;

    Ui::DialogAutoFramingRealTimePreview* m_pUi = nullptr;
    int m_mapWidth = 0;
    float m_scale = 1.0f;
};
