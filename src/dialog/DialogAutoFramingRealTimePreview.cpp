/*
 * Draws a small crop map. A black widget is the whole video frame scaled to kMapHeight pixels
 * high, and a red child widget marks the crop. initUi sizes the map and collapses the red
 * rectangle to nothing. refreshCurrentPosition asks frameSize for the controlled camera's frame on
 * every call, resizes the map if its width changed, and moves the red widget to mapRect's result.
 * With HDR on, the red widget covers the whole map instead. frameSize falls back to 1920 x 1080
 * when there is no controlled device or no usable resolution.
 */
#include "dialog/DialogAutoFramingRealTimePreview.h"

#include "Manager/DeviceController.h"
#include "Manager/DeviceManager.h"
#include "Manager/DeviceSettingManager.h"
#include "Manager/GraphManager.h"
#include "ui_DialogAutoFramingRealTimePreview.h"

using namespace KYTSDK;

DialogAutoFramingRealTimePreview::DialogAutoFramingRealTimePreview(QWidget* parent)
    : QWidget(parent), m_pUi(new Ui::DialogAutoFramingRealTimePreview) {
    m_pUi->setupUi(this);
    // A child of the page, drawn over the preview in the page's own window: no separate window,
    // which Wayland could not place and a compositor-less X server would paint opaque.
    setWindowFlags(parent ? Qt::Widget : Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Plain QWidgets paint their style-sheet backgrounds only with this attribute, so the black
    // and red fills need it.
    m_pUi->widget_black->setAttribute(Qt::WA_StyledBackground, true);
    m_pUi->widget_red->setAttribute(Qt::WA_StyledBackground, true);
}

DialogAutoFramingRealTimePreview::~DialogAutoFramingRealTimePreview() { delete m_pUi; }

void DialogAutoFramingRealTimePreview::frameSize(int& width, int& height) const {
    // These defaults stay unless the controller reports a positive width and height, so height is
    // never zero for the divisions that follow.
    width = 1920;
    height = 1080;
    GraphManager* graph = GraphManager::instance();
    const QString id = graph ? graph->getControlDeviceId() : QString();
    if (id.isEmpty())
        return;
    // The frame size is the status block's answer: no camera call.
    if (const std::shared_ptr<DeviceController> controller = DeviceManager::singleton()->sharedDeviceController(id)) {
        KytResolution resolution;
        controller->getVideoResolution(resolution);
        if (resolution.mWidth > 0 && resolution.mHeight > 0) {
            width = resolution.mWidth;
            height = resolution.mHeight;
        }
    }
}

int DialogAutoFramingRealTimePreview::mapWidthFor(int width, int height) {
    if (width <= 0 || height <= 0)
        return 0;
    // Example: a 1920 x 1080 frame gives a scale of 42/1080, and int(1920 * 0.03889) = int(74.67)
    // = 74 pixels wide.
    const float scale = float(kMapHeight) / float(height);
    return int(float(width) * scale);
}

QRect DialogAutoFramingRealTimePreview::mapRect(const KytRect& rect, int width, int height) {
    const int mapWidth = mapWidthFor(width, height);
    const QRect whole(0, 0, mapWidth, kMapHeight);
    if (mapWidth <= 0)
        return whole;
    const float scale = float(kMapHeight) / float(height);
    const int w = int(float(rect.width) * scale);
    const int h = int(float(rect.height) * scale);
    int x = int(float(rect.x) * scale);
    int y = int(float(rect.y) * scale);
    // A crop as tall or as wide as the map is drawn over the whole map. A smaller crop that
    // overhangs the right or bottom edge is pushed back inside. Example on a 74 x 42 map: x =
    // 1600, w = 640 scale to x = 62, w = 24, and 62 + 24 = 86 > 74, so x becomes 50.
    if (h >= kMapHeight || w >= mapWidth)
        return whole;
    if (x + w > mapWidth)
        x = mapWidth - w;
    if (y + h > kMapHeight)
        y = kMapHeight - h;
    return QRect(x, y, w, h);
}

void DialogAutoFramingRealTimePreview::initUi() {
    // The red rectangle is empty until the first position arrives.
    m_pUi->widget_red->setGeometry(0, 0, 0, 0);
    int width = 0;
    int height = 0;
    frameSize(width, height);
    m_scale = float(kMapHeight) / float(height);
    m_mapWidth = mapWidthFor(width, height);
    resize(m_mapWidth, kMapHeight);
    m_pUi->widget_black->resize(m_mapWidth, kMapHeight);
}

QRect DialogAutoFramingRealTimePreview::redRect() const { return m_pUi->widget_red->geometry(); }

void DialogAutoFramingRealTimePreview::refreshCurrentPosition(KytRect rect) {
    GraphManager* graph = GraphManager::instance();
    const QString id = graph ? graph->getControlDeviceId() : QString();
    // With HDR the camera shows the whole frame.
    const bool hdr = !id.isEmpty() && DeviceManager::singleton()->getDeviceController(id) &&
                     DeviceManager::singleton()->getDeviceSetting(id)->getHdrMode() == 1;
    if (hdr) {
        // HDR fills the whole widget with red, whatever crop was reported.
        m_pUi->widget_red->setGeometry(0, 0, width(), height());
        return;
    }
    int frameWidth = 0;
    int frameHeight = 0;
    frameSize(frameWidth, frameHeight);
    m_scale = float(kMapHeight) / float(frameHeight);
    m_mapWidth = mapWidthFor(frameWidth, frameHeight);
    // The map is resized only when the frame size differs from the last one, for example after a
    // resolution change.
    if (size() != QSize(m_mapWidth, kMapHeight)) {
        resize(m_mapWidth, kMapHeight);
        m_pUi->widget_black->resize(m_mapWidth, kMapHeight);
    }
    m_pUi->widget_red->setGeometry(mapRect(rect, frameWidth, frameHeight));
    update();
}
