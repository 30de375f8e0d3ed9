#include "FunctionWidget/PreviewFrames.h"

#include <QMutexLocker>

PreviewFrames::PreviewFrames(QObject* parent) : QObject(parent) {}

KYTSDK::KytResolution PreviewFrames::frameSize() const { return {m_width.load(), m_height.load()}; }

void PreviewFrames::setSurfaceSize(const QSize& devicePixels) {
    m_width = devicePixels.width();
    m_height = devicePixels.height();
}

void PreviewFrames::onFrame(const KYTSDK::Graph::KytVideoFrame& frame) {
    if (!frame.mData || frame.mWidth <= 0 || frame.mHeight <= 0 || frame.mStride < frame.mWidth * 4)
        return;
    // The SDK's buffer lives only for this call: copied, outside the lock.
    QImage image = QImage(frame.mData, frame.mWidth, frame.mHeight, frame.mStride, QImage::Format_RGB32).copy();
    {
        QMutexLocker lock(&m_mutex);
        m_newest = std::move(image);
    }
    ++m_received;
    if (!m_pending.exchange(true))
        emit frameArrived();
}

QImage PreviewFrames::newest() {
    m_pending = false;
    QMutexLocker lock(&m_mutex);
    return m_newest;
}

void PreviewFrames::clear() {
    QMutexLocker lock(&m_mutex);
    m_newest = QImage();
}
