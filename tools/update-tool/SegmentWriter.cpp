/*
 * Writes messages into a QSharedMemory segment that another process reads, one message at a time.
 * open creates the segment under a key or attaches to one already there, checking ownership before
 * and after. encodeSegment from UpdateToolProtocol lays out each message, and a segment whose
 * first four bytes are zero counts as read. write overwrites unconditionally, offer writes only
 * into a free segment, and waitConsumed and writeWhenConsumed poll isConsumed while the event loop
 * keeps running; every access to the bytes takes the segment's lock.
 */
#include "SegmentWriter.h"

#include "Util/UpdateToolProtocol.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <cstring>

// checkOwnership is asked before create, so a segment already under the key is judged before
// anything attaches to it.
bool SegmentWriter::open(const QString& key, QString* error) {
    using namespace UpdateToolProtocol;
    bool exists = false;
    qsizetype size = 0;
    if (!checkOwnership(key, &exists, &size, error))
        return false;
    m_memory.setKey(key);
    // create fails with AlreadyExists when a segment under this key survives; that one is attached
    // instead, while any other error ends open.
    if (!m_memory.create(kSegmentSize)) {
        if (m_memory.error() != QSharedMemory::AlreadyExists) {
            *error = m_memory.errorString();
            return false;
        }
        // Left by an earlier run of this user (checked above): use it.
        if (!m_memory.attach()) {
            *error = m_memory.errorString();
            return false;
        }
    }
    // Whatever was attached must be this user's alone and of a size a reader accepts.
    if (!checkOwnership(key, &exists, &size, error) || !exists || m_memory.size() > kMaxSegmentSize) {
        if (error->isEmpty())
            *error = QStringLiteral("the segment is not usable");
        m_memory.detach();
        return false;
    }
    return true;
}

bool SegmentWriter::isConsumed() {
    if (!m_memory.isAttached() || !m_memory.lock())
        return false;
    const auto* data = static_cast<const unsigned char*>(m_memory.constData());
    const qsizetype size = m_memory.size();
    // An unread message starts with a non-zero length; a consumed segment is all zeros.
    bool consumed = size >= 4 && data[0] == 0 && data[1] == 0 && data[2] == 0 && data[3] == 0;
    m_memory.unlock();
    return consumed;
}

bool SegmentWriter::write(const QString& text) {
    if (!m_memory.isAttached())
        return false;
    // An empty encoding counts as failure and nothing is written; past the copied bytes the
    // segment keeps its old content.
    const QByteArray bytes = UpdateToolProtocol::encodeSegment(text, m_memory.size());
    if (bytes.isEmpty() || !m_memory.lock())
        return false;
    std::memcpy(m_memory.data(), bytes.constData(), size_t(bytes.size()));
    m_memory.unlock();
    return true;
}

// Each round processes events for up to 20 ms and then sleeps 20 ms, so timers and signals still
// run while waiting; the deadline is tested only after a failed isConsumed.
bool SegmentWriter::waitConsumed(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!isConsumed()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

bool SegmentWriter::writeWhenConsumed(const QString& text, int timeoutMs) {
    // The wait's result is ignored: after the timeout the text replaces an unread message.
    waitConsumed(timeoutMs);
    return write(text);
}

bool SegmentWriter::offer(const QString& text) { return isConsumed() && write(text); }
