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
// Returned when the answer grew past kMaxAnswerBytes: it was aborted and nothing of it is kept.
constexpr int kReplyTooLarge = 97;
// Returned (by the download query) when the answer was not the JSON the service speaks: not JSON,
// not an array, or a field of the wrong type. Callers treat it as no answer, never as "nothing new".
constexpr int kReplyMalformed = 98;
// The largest answer read from the service. Its lists and offers are a few kilobytes; anything near
// this is not the service speaking, and reading it whole would let a peer fill the memory.
constexpr qint64 kMaxAnswerBytes = 4 * 1024 * 1024;

struct ServerReply {
    int code = kReplyTimeout; // 0, kReplyTimeout, kReplyTooLarge or the QNetworkReply::NetworkError of the reply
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
