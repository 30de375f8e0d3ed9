/*
 * Hands out the current time from a replaceable clock function, or the system clock when none is
 * set, and computes the next local midnight.
 */
#include "Util/MessageClock.h"

#include <QMutex>
#include <QMutexLocker>

namespace MessageClock {

namespace {
QMutex g_mutex;
std::function<QDateTime()>& clock() {
    static std::function<QDateTime()> c;
    return c;
}
} // namespace

QDateTime now() {
    std::function<QDateTime()> c;
    {
        QMutexLocker lock(&g_mutex);
        // The clock is copied under the lock and called outside it, so a clock that itself calls
        // now() or setNow() cannot deadlock.
        c = clock();
    }
    return c ? c() : QDateTime::currentDateTime();
}

void setNow(std::function<QDateTime()> c) {
    QMutexLocker lock(&g_mutex);
    clock() = std::move(c);
}

qint64 startOfNextDayMs(const QDateTime& moment) {
    return moment.toLocalTime().date().addDays(1).startOfDay().toMSecsSinceEpoch();
}

} // namespace MessageClock
