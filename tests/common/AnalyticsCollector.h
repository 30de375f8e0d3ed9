#pragma once
// A loopback stand-in for the analytics collection endpoint, for suites that check which usage
// events a feature sends. start() points the analytics store at it, creates the client with a test
// identity and turns consent and readiness on; nothing leaves the machine. Each received event is
// kept as (name, params).

#include "AppStartup.h"
#include "Manager/GlobalSettingManager.h"
#include "Util/Ga4Library.h"
#include "Util/SendingFunction.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <memory>

class AnalyticsCollector : public QObject {
public:
    struct Event {
        QString name;
        QJsonObject params;
        QString description() const { return params.value("Event_Description").toString(); }
        double value() const { return params.value("Event_Value").toDouble(); }
    };

    // Listens, points the store at this endpoint and brings the client up. Call before anything
    // creates Ga4Library.
    bool start() {
        connect(&m_server, &QTcpServer::newConnection, this, [this] { onConnection(); });
        if (!m_server.listen(QHostAddress::LocalHost))
            return false;
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "GA");
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
        store.setValue("MeasurementId", "G-TEST0LOOP1");
        store.setValue("ApiSecret", "loopback-only");
        store.setValue("CollectEndpoint", base + "/mp/collect?measurement_id=%1&api_secret=%2");
        store.setValue("DebugEndpoint", base + "/debug/mp/collect?measurement_id=%1&api_secret=%2");
        store.sync();
        Ga4UserInfo user;
        user.client_id = QStringLiteral("00000000-0000-4000-8000-000000000001");
        user.user_id = QStringLiteral("00000000-0000-4000-8000-000000000002");
        if (!Ga4Library::init(Ga4Library::storedMeasurementId(), Ga4Library::storedApiSecret(), user))
            return false;
        GlobalSettingManager::singleton()->setAgreeGa(true);
        startup::analyticsReady().store(true);
        return true;
    }

    QList<Event> events;

    // Events named `name` received so far.
    QList<Event> named(const QString& name) const {
        QList<Event> out;
        for (const Event& e : events)
            if (e.name == name)
                out << e;
        return out;
    }
    // Waits, processing events, until an event named `name` has arrived; returns the last one.
    bool waitFor(const QString& name, Event* got = nullptr, int ms = 10000) {
        const QDeadlineTimer deadline(ms);
        while (named(name).isEmpty() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        const QList<Event> found = named(name);
        if (found.isEmpty())
            return false;
        if (got)
            *got = found.last();
        return true;
    }
    // Lets posts that are on their way arrive: waits until none is in flight (at most `ms`), then
    // handles what the collector received.
    void settle(int ms = 2000) {
        const QDeadlineTimer deadline(ms);
        while (SendingFunction::postsInFlight() > 0 && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        const QDeadlineTimer tail(100);
        while (!tail.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
    }

private:
    void onConnection() {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                buffer->append(socket->readAll());
                const int headerEnd = buffer->indexOf("\r\n\r\n");
                if (headerEnd < 0)
                    return;
                int length = 0;
                for (const QByteArray& line : buffer->left(headerEnd).split('\n')) {
                    const int colon = line.indexOf(':');
                    if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
                        length = line.mid(colon + 1).trimmed().toInt();
                }
                if (buffer->size() < headerEnd + 4 + length)
                    return;
                const QJsonObject doc = QJsonDocument::fromJson(buffer->mid(headerEnd + 4, length)).object();
                for (const QJsonValue& e : doc.value("events").toArray())
                    events << Event{e.toObject().value("name").toString(), e.toObject().value("params").toObject()};
                buffer->clear();
                socket->write("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    QTcpServer m_server;
};
