/*
 * Sends pop-ups to the desktop's notification service over D-Bus and turns its answers into Qt
 * signals. notify() queues an asynchronous Notify call, and its watcher reports sent or failed
 * with the caller's tag, so a caller can match the server's id to its own request. close() sends
 * CloseNotification without waiting, and the constructor's subscriptions pass ActionInvoked and
 * NotificationClosed through private slots to the public signals.
 */
#include "platform/DesktopNotifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QVariantMap>

const char* const DesktopNotifications::kService = "org.freedesktop.Notifications";
const char* const DesktopNotifications::kPath = "/org/freedesktop/Notifications";
const char* const DesktopNotifications::kInterface = "org.freedesktop.Notifications";
const char* const DesktopNotifications::kIconName = "com.velmira.Lumio";

namespace {
// One route for the whole process, read by the static preferred(); it stays Automatic until a test
// sets it.
DesktopNotifications::Route g_route = DesktopNotifications::Route::Automatic;
}

DesktopNotifications::DesktopNotifications(const QDBusConnection& bus, QObject* parent) : QObject(parent), m_bus(bus) {
    // Subscribing with the well-known name makes Qt deliver only signals whose sender is the
    // name's current owner.
    m_bus.connect(QLatin1String(kService), QLatin1String(kPath), QLatin1String(kInterface),
                  QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(quint32, QString)));
    m_bus.connect(QLatin1String(kService), QLatin1String(kPath), QLatin1String(kInterface),
                  QStringLiteral("NotificationClosed"), this, SLOT(onClosed(quint32, quint32)));
}

bool DesktopNotifications::preferred() {
    switch (g_route) {
    case Route::Desktop:
        return true;
    case Route::Cards:
        return false;
    case Route::Automatic:
        break;
    }
    // Automatic: platform names such as "wayland" or "wayland-egl" choose the desktop, while "xcb"
    // keeps Lumio's cards.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void DesktopNotifications::setRouteForTesting(Route route) { g_route = route; }

// Escaping turns <, > and & into entities, so "<b>x</b>" arrives as written and is shown as text,
// not bold.
QString DesktopNotifications::plainBody(const QString& text) { return text.toHtmlEscaped(); }

void DesktopNotifications::notify(quint64 tag, const QString& summary, const QString& body, const QStringList& actions,
                                  quint32 replacesId, int timeoutMs) {
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                       QLatin1String(kInterface), QStringLiteral("Notify"));
    QVariantMap hints;
    // Lets the desktop group the notification under Lumio's entry and take its icon from there.
    hints.insert(QStringLiteral("desktop-entry"), QLatin1String(kIconName));
    // Arguments go in the order the Notify method takes them: name, replaced id, icon, summary,
    // body, actions, hints, timeout; the cast makes the timeout an int32.
    call << QGuiApplication::applicationDisplayName() << replacesId << QLatin1String(kIconName) << summary
         << plainBody(body) << actions << hints << qint32(timeoutMs);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    // The tag is captured by value, so each reply names its own request even when several are
    // pending.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, tag](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<quint32> reply = *w;
        if (reply.isError())
            emit failed(tag, reply.error().name() + QLatin1String(": ") + reply.error().message());
        else
            emit sent(tag, reply.value());
    });
}

void DesktopNotifications::close(quint32 id) {
    // 0 names no notification, as with replacesId, so nothing is sent.
    if (id == 0)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                       QLatin1String(kInterface), QStringLiteral("CloseNotification"));
    call << id;
    // The reply is not watched: a failed close goes unreported.
    m_bus.asyncCall(call);
}

void DesktopNotifications::onActionInvoked(quint32 id, const QString& actionKey) { emit actionInvoked(id, actionKey); }

void DesktopNotifications::onClosed(quint32 id, quint32 reason) { emit closed(id, reason); }
