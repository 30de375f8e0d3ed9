#pragma once
// The desktop's own notifications (org.freedesktop.Notifications on the session bus), for the
// sessions where Lumio cannot place its pop-up cards itself: on Wayland a client does not choose
// where its windows go, so a card would land wherever the compositor puts new windows.
//
// Every call is asynchronous: the GUI thread never waits on the bus. Answers (ActionInvoked,
// NotificationClosed) are taken only from the process that owns the service name, never from
// another client of the bus claiming to be it.

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    static const char* const kService;
    static const char* const kPath;
    static const char* const kInterface;
    // The icon named by the installed desktop entry (share/icons/hicolor/scalable/apps).
    static const char* const kIconName;

    explicit DesktopNotifications(const QDBusConnection& bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    // Whether pop-ups should go to the desktop rather than be placed by Lumio: on Wayland, or when
    // forced for a test.
    static bool preferred();
    enum class Route { Automatic, Desktop, Cards };
    static void setRouteForTesting(Route route);

    // Sends a notification. `actions` are pairs of key and label; `replacesId` names an earlier
    // notification this one takes the place of (0: none). The answer arrives as sent(tag, id) or
    // failed(tag, reason).
    void notify(quint64 tag, const QString& summary, const QString& body, const QStringList& actions,
                quint32 replacesId, int timeoutMs);
    void close(quint32 id);

    // The body in the markup subset notification servers read: text from elsewhere cannot add any.
    static QString plainBody(const QString& text);

signals:
    void sent(quint64 tag, quint32 id);
    void failed(quint64 tag, const QString& reason);
    void actionInvoked(quint32 id, const QString& actionKey);
    void closed(quint32 id, quint32 reason);

private slots:
    void onActionInvoked(quint32 id, const QString& actionKey);
    void onClosed(quint32 id, quint32 reason);

private:
    QDBusConnection m_bus;
};
