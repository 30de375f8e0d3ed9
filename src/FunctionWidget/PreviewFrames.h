#pragma once
// The camera SDK's frame sink for one preview surface. Frames arrive on a thread of the SDK, already
// scaled to the surface's size and converted to 32-bit RGB in the pipeline; only the newest is
// kept, and the surface is asked to repaint once for it: a surface that paints slowly sees fewer
// frames, never older ones, and nothing queues up.

#include <kytsdk/kytsdk.h>

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QSize>

#include <atomic>

class PreviewFrames : public QObject, public KYTSDK::Graph::KytFrameSink {
    Q_OBJECT
public:
    explicit PreviewFrames(QObject* parent = nullptr);

    // KytFrameSink, on the SDK's threads.
    KYTSDK::KytResolution frameSize() const override;
    void onFrame(const KYTSDK::Graph::KytVideoFrame& frame) override;

    // The surface's size in device pixels, which the SDK scales the frames to.
    void setSurfaceSize(const QSize& devicePixels);
    // The newest frame (null when none came since the last clear()); GUI thread. `arrivedNs`, when
    // given, receives when the frame arrived (steady clock, nanoseconds), for measuring its age.
    QImage newest(qint64* arrivedNs = nullptr);
    // Forgets the frame: the preview stopped.
    void clear();
    // Frames received since made, for benchmarks and tests.
    quint64 received() const { return m_received.load(); }

signals:
    // A frame arrived since the surface last took one (emitted on the SDK's thread).
    void frameArrived();

private:
    mutable QMutex m_mutex;
    QImage m_newest;
    qint64 m_newestArrivedNs = 0;
    std::atomic<int> m_width{0};
    std::atomic<int> m_height{0};
    std::atomic<bool> m_pending{false};
    std::atomic<quint64> m_received{0};
};
