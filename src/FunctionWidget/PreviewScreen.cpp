#include "FunctionWidget/PreviewScreen.h"

#include "FunctionWidget/PreviewFrames.h"
#include "Manager/DeviceController.h"
#include "Manager/DeviceManager.h"
#include "Manager/DeviceSettingManager.h"
#include "Manager/GraphManager.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>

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

PreviewScreen::PreviewScreen(QWidget* parent) : QWidget(parent), m_frames(std::make_shared<PreviewFrames>()) {
    qRegisterMetaType<KYTSDK::KytRect>();
    // Every pixel is painted here, picture and bars.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    installEventFilter(this);
    // One repaint per new frame at most: the frames object asks again only after a paint took one.
    connect(m_frames.get(), &PreviewFrames::frameArrived, this, qOverload<>(&QWidget::update), Qt::QueuedConnection);
    updateSurfaceSize();
}

PreviewScreen::~PreviewScreen() {
    // The graph may still hold the frames object for a moment: it must not call back into us.
    disconnect(m_frames.get(), nullptr, this, nullptr);
}

void PreviewScreen::clearPicture() {
    m_frames->clear();
    m_picture = QImage();
    update();
}

QRect PreviewScreen::pictureRect(const QSizeF& imageSize, const QSize& surface) {
    if (imageSize.isEmpty() || surface.isEmpty())
        return {};
    const QSizeF fitted = imageSize.scaled(QSizeF(surface), Qt::KeepAspectRatio);
    const QPointF topLeft((surface.width() - fitted.width()) / 2.0, (surface.height() - fitted.height()) / 2.0);
    return QRectF(topLeft, fitted).toRect();
}

void PreviewScreen::updateSurfaceSize() {
    m_frames->setSurfaceSize(size() * devicePixelRatioF());
}

void PreviewScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateSurfaceSize();
}

void PreviewScreen::paintEvent(QPaintEvent* /*event*/) {
    // A window moved to a screen of another pixel ratio asks for frames of its new device size.
    updateSurfaceSize();
    qint64 arrived = 0;
    const QImage newest = m_frames->newest(&arrived);
    if (!newest.isNull() && newest.cacheKey() != m_picture.cacheKey()) {
        m_picture = newest;
        m_pictureArrivedNs = arrived;
    }
    QPainter painter(this);
    if (m_picture.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // Frames come at the surface's size in device pixels: drawn one to one when they match, else
    // (a resize the pipeline has not caught up with yet) scaled smoothly.
    const qreal ratio = devicePixelRatioF();
    const QRect target = pictureRect(QSizeF(m_picture.size()) / ratio, size());
    // Only the bars beside the picture are filled: the picture covers the rest, and filling the
    // whole surface first doubled the pixels written per frame.
    for (const QRect& bar : QRegion(rect()).subtracted(target))
        painter.fillRect(bar, Qt::black);
    if (QSizeF(target.size()) * ratio != QSizeF(m_picture.size()))
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_picture);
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
