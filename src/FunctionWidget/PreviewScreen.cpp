#include "FunctionWidget/PreviewScreen.h"

#include "Manager/DeviceController.h"
#include "Manager/DeviceManager.h"
#include "Manager/DeviceSettingManager.h"
#include "Manager/GraphManager.h"

#include <QEvent>
#include <QMouseEvent>

using namespace KYTSDK;
using namespace KYTSDK::Device;

namespace {

// The controlled camera's controller, or null.
DeviceController* controlledCamera(QString* id = nullptr) {
    GraphManager* graph = GraphManager::instance();
    const QString controlId = graph ? graph->getControlDeviceId() : QString();
    if (id)
        *id = controlId;
    return controlId.isEmpty() ? nullptr : DeviceManager::singleton()->getDeviceController(controlId);
}

} // namespace

PreviewScreen::PreviewScreen(QWidget* parent) : QWidget(parent) {
    qRegisterMetaType<KYTSDK::KytRect>();
    // A window of its own whose id the graph renders into, and which Qt neither clears nor paints.
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    installEventFilter(this);
}

QPaintEngine* PreviewScreen::paintEngine() const {
    return nullptr;
}

void PreviewScreen::paintEvent(QPaintEvent* /*event*/) {
    // The camera picture is drawn by the SDK straight into the native window.
}

KytRect PreviewScreen::dragRect(const KytRect& pressRect, const QSize& size, int dx, int dy, bool mirrorX,
                                bool mirrorY, int width, int height) {
    KytRect rect;
    rect.width = size.width();
    rect.height = size.height();
    // Dragging pulls the picture: the shown part moves the other way, unless the picture is flipped.
    const int x = mirrorX ? pressRect.x + dx : pressRect.x - dx;
    const int y = mirrorY ? pressRect.y + dy : pressRect.y - dy;
    rect.x = qBound(0, x, qMax(0, width - rect.width));
    rect.y = qBound(0, y, qMax(0, height - rect.height));
    return rect;
}

bool PreviewScreen::isMovable(bool askCamera) {
    QString id;
    DeviceController* controller = controlledCamera(&id);
    if (!controller || !controller->hasExtendedController())
        return false;
    // The status block answers without a camera call once the poller has read it.
    KytHX402Status status;
    const bool bKnown = controller->getHx402Status(status);
    if (!bKnown || status.mAutoFramingStatus != 0)
        return false;
    bool hdr = false;
    if (askCamera)
        controller->getHdrMode(hdr);
    else
        hdr = DeviceManager::singleton()->getDeviceSetting(id)->getHdrMode() == 1;
    if (hdr)
        return false;
    KytResolution resolution;
    controller->getVideoResolution(resolution);
    const KytRect& rect = status.mCurrentRect;
    const bool bWhole = rect.x == 0 && rect.y == 0 && rect.width == resolution.mWidth &&
                        rect.height == resolution.mHeight;
    if (bWhole || rect.width < 1 || rect.height < 1)
        return false;
    GraphManager* graph = GraphManager::instance();
    return (graph && graph->isRunning()) || !DeviceManager::singleton()->isVideoDeviceAvailable(id, false);
}

void PreviewScreen::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !isMovable(true))
        return;
    DeviceController* controller = controlledCamera();
    KytHX402Status status;
    controller->getHx402Status(status);
    m_pressRect = status.mCurrentRect;
    m_pressPos = event->position().toPoint();
    m_mirrorX = false;
    m_mirrorY = false;
    controller->getHorizontalFlipMode(m_mirrorX);
    controller->getVerticalFlipMode(m_mirrorY);
    m_dragging = true;
}

void PreviewScreen::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    handleMove(event);
}

void PreviewScreen::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

bool PreviewScreen::eventFilter(QObject* watched, QEvent* event) {
    // The pointer entering only updates the cursor.
    if (watched == this && event->type() == QEvent::Enter)
        handleMove(nullptr);
    return QWidget::eventFilter(watched, event);
}

void PreviewScreen::handleMove(QMouseEvent* event) {
    if (!isMovable(false)) {
        unsetCursor();
        return;
    }
    setCursor(Qt::OpenHandCursor);
    if (!event || !m_dragging)
        return;
    DeviceController* controller = controlledCamera();
    KytResolution resolution;
    KytRect current;
    controller->getVideoResolution(resolution);
    controller->getAutoFramingPosition(current);
    const QPoint delta = event->position().toPoint() - m_pressPos;
    KytRect rect = dragRect(m_pressRect, QSize(current.width, current.height), delta.x(), delta.y(), m_mirrorX,
                            m_mirrorY, resolution.mWidth, resolution.mHeight);
    if (rect.x == current.x && rect.y == current.y)
        return; // nothing moved (held against an edge): no camera write
    const float cx = float((rect.width * 0.5 + rect.x) / resolution.mWidth);
    const float cy = float((rect.height * 0.5 + rect.y) / resolution.mHeight);
    if (!controller->setAutoFramingPosition(rect, -1, cx, cy))
        return;
    emit zoomCurrentPreview(rect);
    emit pictureDragged(rect);
}
