#pragma once
// Posts analytics documents to the collection endpoint. Each post runs on a short-lived thread of its
// own with its own network access manager, so the caller never waits; the reply is not needed and a
// post that takes longer than the time-out is abandoned. Nothing is queued, retried or stored.

#include <QByteArray>
#include <QNetworkProxy>
#include <QString>
#include <QUrl>

#include <atomic>

class SendingFunction {
public:
    static constexpr int kDefaultTimeoutMs = 10000;
    // Posts in flight beyond this are dropped (a stalled endpoint must not pile up threads).
    static constexpr int kMaxPostsInFlight = 16;

    // The endpoint templates are read from the analytics store (CollectEndpoint, DebugEndpoint),
    // defaulting to the service's published endpoints. The proxy is the system's for that endpoint.
    SendingFunction(const QString& measurementId, const QString& apiSecret);

    // Starts posting `json`; returns false when nothing was started (no valid endpoint, too many
    // posts in flight, no thread). Returns at once in every case.
    bool sendData(const QByteArray& json);

    void setDebug(bool bDebug) { m_bDebug = bDebug; }
    bool isDebug() const { return m_bDebug; }
    // Upper bound for one post, from start to end (at least 100 ms).
    void setTimeout(int nMilliseconds);
    int timeout() const { return m_nTimeoutMs; }

    QNetworkProxy proxy() const { return m_proxy; }
    // The address a post goes to now (collection or validation endpoint). Carries the API secret:
    // never log it.
    QUrl endpointUrl() const;
    // Posts started and not yet ended, over all senders.
    static int postsInFlight();

    static QString defaultCollectEndpoint();
    static QString defaultDebugEndpoint();

private:
    QString m_strMeasurementId;
    QString m_strApiSecret;
    QString m_strCollectEndpoint;
    QString m_strDebugEndpoint;
    std::atomic<bool> m_bDebug{false};
    std::atomic<int> m_nTimeoutMs{kDefaultTimeoutMs};
    QNetworkProxy m_proxy{QNetworkProxy::NoProxy};
};
