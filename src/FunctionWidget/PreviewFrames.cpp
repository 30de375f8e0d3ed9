/*
 * Keeps only the newest SDK frame, copied and stored under a mutex, and signals the surface at
 * most once per frame it takes. m_pending is set when a frame arrives and cleared by newest().
 */
#include "FunctionWidget/PreviewFrames.h"

#include <QMutexLocker>

#include <chrono>

PreviewFrames::PreviewFrames(QObject* parent) : QObject(parent) {}

KYTSDK::KytResolution PreviewFrames::frameSize() const { return {m_width.load(), m_height.load()}; }

void PreviewFrames::setSurfaceSize(const QSize& devicePixels) {
    m_width = devicePixels.width();
    m_height = devicePixels.height();
}

void PreviewFrames::onFrame(const KYTSDK::Graph::KytVideoFrame& frame) {
    // Frames with no data, no size, or rows shorter than width × 4 bytes of 32-bit pixels are
    // dropped.
    if (!frame.mData || frame.mWidth <= 0 || frame.mHeight <= 0 || frame.mStride < frame.mWidth * 4)
        return;
    // The SDK's buffer lives only for this call: copied, outside the lock.
    QImage image = QImage(frame.mData, frame.mWidth, frame.mHeight, frame.mStride, QImage::Format_RGB32).copy();
    const qint64 arrived = std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::steady_clock::now().time_since_epoch()).count();
    {
        QMutexLocker lock(&m_mutex);
        m_newest = std::move(image);
        m_newestArrivedNs = arrived;
    }
    ++m_received;
    if (!m_pending.exchange(true))
        emit frameArrived();
}

QImage PreviewFrames::newest(qint64* arrivedNs) {
    // Cleared before the read, so a frame arriving during this call emits frameArrived again
    // instead of being missed.
    m_pending = false;
    QMutexLocker lock(&m_mutex);
    if (arrivedNs)
        *arrivedNs = m_newestArrivedNs;
    return m_newest;
}

void PreviewFrames::clear() {
    QMutexLocker lock(&m_mutex);
    m_newest = QImage();
}
