#include "Util/StartupTimes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QWindow>

#include <chrono>
#include <ctime>
#include <unistd.h>

namespace StartupTimes {

namespace {

QByteArray& targetFile() {
    static QByteArray path = qgetenv("LUMIO_STARTUP_TIMES");
    return path;
}

QMutex& marksMutex() {
    static QMutex mutex;
    return mutex;
}

QList<QPair<QByteArray, qint64>>& markList() {
    static QList<QPair<QByteArray, qint64>> list;
    return list;
}

qsizetype& writtenCount() {
    static qsizetype count = 0;
    return count;
}

qint64 nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

qint64 toNs(const timespec& ts) { return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec; }

// The kernel's start time of this process (clock ticks since boot) moved onto the steady clock.
qint64 processStartNs() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The command name in parentheses may hold spaces: count fields after its closing bracket.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // Field 22 of the whole line is the start time; fields here begin with field 3.
    if (fields.size() < 20)
        return -1;
    bool ok = false;
    const qint64 ticks = fields.at(19).toLongLong(&ok);
    const long hz = sysconf(_SC_CLK_TCK);
    if (!ok || hz <= 0)
        return -1;
    timespec mono{}, boot{};
    clock_gettime(CLOCK_MONOTONIC, &mono);
    clock_gettime(CLOCK_BOOTTIME, &boot);
    return ticks * (1000000000 / hz) + (toNs(mono) - toNs(boot));
}

// Watches one window for its first exposure, then goes away.
class ExposeWatcher : public QObject {
public:
    explicit ExposeWatcher(QWindow* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose) {
            auto* window = static_cast<QWindow*>(watched);
            if (window->isExposed()) {
                mark("exposed");
                window->removeEventFilter(this);
                // The file is written after this event has been painted, never in its way.
                QMetaObject::invokeMethod(QCoreApplication::instance(), [] { writeOut(); }, Qt::QueuedConnection);
                deleteLater();
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

bool enabled() { return !targetFile().isEmpty(); }

void mark(const char* name) {
    if (!enabled())
        return;
    const qint64 t = nowNs();
    QMutexLocker lock(&marksMutex());
    markList().append({QByteArray(name), t});
}

void watchNextExpose(QWindow* window) {
    if (!enabled() || !window)
        return;
    mark("shown");
    // One watcher at a time: a show that follows a show before exposure keeps the first.
    static QPointer<QObject> watcher;
    if (!watcher)
        watcher = new ExposeWatcher(window);
}

QList<QPair<QByteArray, qint64>> marks() {
    QMutexLocker lock(&marksMutex());
    return markList();
}

bool writeOut() {
    if (!enabled())
        return false;
    QByteArray text;
    {
        QMutexLocker lock(&marksMutex());
        if (writtenCount() == 0) {
            const qint64 start = processStartNs();
            if (start >= 0)
                text += "procstart " + QByteArray::number(start) + '\n';
        }
        const auto& list = markList();
        for (qsizetype i = writtenCount(); i < list.size(); ++i)
            text += list.at(i).first + ' ' + QByteArray::number(list.at(i).second) + '\n';
        writtenCount() = list.size();
    }
    QFile file(QFile::decodeName(targetFile()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    return file.write(text) == text.size();
}

} // namespace StartupTimes
