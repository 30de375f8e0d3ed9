#pragma once
// The tool's end of the result segment: creates it (private to the user), writes one message at a
// time and waits for Lumio to consume each one before the next.

#include <QSharedMemory>
#include <QString>

class SegmentWriter {
public:
    // Creates the segment of `key` (the per-user key); reuses a stale one of this user. False with
    // `error` set when the segment, or anything under its key, is not safely this user's.
    bool open(const QString& key, QString* error);

    // True when the segment holds no unread message.
    bool isConsumed();
    // Writes `text` over whatever the segment holds.
    bool write(const QString& text);
    // Writes `text` once the last message was consumed, waiting at most `timeoutMs` (then it writes
    // anyway: nobody is reading). Events keep being processed while it waits.
    bool writeWhenConsumed(const QString& text, int timeoutMs);
    // Writes `text` only when the segment is free (progress, which may be skipped).
    bool offer(const QString& text);
    // Waits until the last message was consumed; false after `timeoutMs`.
    bool waitConsumed(int timeoutMs);

private:
    QSharedMemory m_memory;
};
