#pragma once
// Reads, off the GUI thread, the AI-framing state of every attached camera that someone streams and
// whose AI framing is on: running or paused, the frame size and the part of the frame shown. The
// video settings page asks for a pass every 500 ms and gets the answers back on its own thread
// through the queued `sampled` signal, so a camera that answers slowly never keeps the window
// waiting, and no lock the GUI thread takes is held while a camera is asked.
//
// One pass at a time: while a pass waits on a slow camera, further requests are turned down
// instead of piling up behind it.

#include <kytsdk/kytsdk.h>

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>

// One camera's AI-framing state as a pass read it.
struct AutoFramingSample {
    QString id;
    bool running = false;
    KYTSDK::KytResolution resolution; // the frame, W x H
    KYTSDK::KytRect rect;             // the part shown; the whole frame when the camera reports none
};
using AutoFramingSamples = QList<AutoFramingSample>;
Q_DECLARE_METATYPE(AutoFramingSample)
Q_DECLARE_METATYPE(AutoFramingSamples)

class AutoFramingStatusPoller : public QObject {
    Q_OBJECT
public:
    explicit AutoFramingStatusPoller(QObject* parent = nullptr);
    // Waits for a pass under way to finish.
    ~AutoFramingStatusPoller() override;

    // Starts one pass on the poll thread; `tag` comes back with its answer. False (and nothing
    // happens) while the previous pass is still under way.
    bool request(quint64 tag);
    bool isBusy() const { return m_bBusy.load(); }

    // One pass on the calling thread. It asks the cameras, so it never runs on the GUI thread.
    static AutoFramingSamples readAll();
    // A camera's state from its last status read (no camera call); false when that camera is not
    // to be followed: no controller, nobody streams it, or its AI framing is off.
    static bool readOne(const QString& id, AutoFramingSample& sample, bool refresh);

signals:
    // Emitted on the poll thread; connect with a queued connection.
    void sampled(quint64 tag, AutoFramingSamples samples);

private:
    QThread m_thread;
    QObject* m_pWorker = nullptr; // lives in m_thread
    std::atomic<bool> m_bBusy{false};
};
