#pragma once
// The time the reminder bookkeeping reads: "today" for re-arming pop-ups and the allow time of
// "Don't show again today". The program reads the system clock; tests supply the day they need.

#include <QDateTime>

#include <functional>

namespace MessageClock {

QDateTime now();
// Replaces the clock (an empty function restores the system clock).
void setNow(std::function<QDateTime()> clock);
// 00:00 local time of the calendar day after `moment`, in milliseconds since the epoch.
qint64 startOfNextDayMs(const QDateTime& moment);

} // namespace MessageClock
