#pragma once
// The one way this client talks to the vendor service: a request waited for on a local event loop for
// at most four seconds, so the calling thread (the GUI thread included) keeps processing its events
// while it waits. Each call creates its own network access manager in the calling thread, so
// requests of different threads share no network objects. A worker thread that is being stopped
// (interruption requested and its event loops quit) has its request aborted at once and sends no
// more: such calls return QNetworkReply::OperationCanceledError.

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace lumio::network {

// How long a caller waits for one reply.
constexpr int kReplyWaitMs = 4000;
// Returned instead of a network error code when the reply did not finish within the wait.
constexpr int kReplyTimeout = 99;

struct ServerReply {
    int code = kReplyTimeout; // 0, kReplyTimeout or the QNetworkReply::NetworkError of the reply
    QByteArray body;          // the whole body when code is 0
};

// The vendor's endpoint: requests go to the path "/software/software_api.php" of its host.
QString defaultEndpoint();

// The test-server override (native settings, organisation "Velmira", application "ServerInfo", key
// "API_SERVER"); empty when unset.
QString readTestServerOverride();

ServerReply getUrl(const QUrl& url);
ServerReply postUrl(const QUrl& url, const QByteArray& contentType, const QByteArray& body);

} // namespace lumio::network
