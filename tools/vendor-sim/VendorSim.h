#pragma once
// The vendor's software web service as a small local server: the six reference lists, the download
// query, file downloads with Range, and release notes, each able to answer late, with an HTTP error,
// with malformed JSON or an object instead of an array, or (files) to stall part-way.

#include <QAbstractHttpServer>
#include <QFile>
#include <QHash>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpSocket>
#include <QUrlQuery>

#include <memory>
#include <vector>

namespace vendorsim {

// How one kind of answer misbehaves. Zero / false everywhere: it behaves.
struct Fault {
    int delayMs = 0;           // answer after this many milliseconds
    int status = 0;            // answer with this HTTP status (and a short text body) instead
    bool malformed = false;    // JSON answers: send a truncated document
    bool object = false;       // JSON answers: send an object that wraps the array
    qint64 stallAfter = -1;    // file answers: send this many body bytes, then nothing more
    qint64 truncateAfter = -1; // file answers: send this many body bytes, then close the connection
    qint64 hugeBytes = 0;      // JSON answers: a valid array of at least this many bytes, streamed
                               // without a Content-Length and ended by closing the connection

    void mergeFrom(const QJsonObject& spec);
    bool any() const {
        return delayMs > 0 || status > 0 || malformed || object || stallAfter >= 0 || truncateAfter >= 0 ||
               hugeBytes > 0;
    }
};

struct ServedFile {
    QByteArray data;
    Fault fault;
};

class VendorSim : public QAbstractHttpServer {
    Q_OBJECT
public:
    VendorSim();

    // Loads the built-in demo, then (when given) an offers file on top of it. False with `error`
    // set when a file cannot be read or is not valid.
    bool loadDemo(QString* error);
    bool loadOffersFile(const QString& path, QString* error);
    // Serves every regular file of `dir` by its name under /files/.
    bool addFilesDir(const QString& dir, QString* error);
    // "ENDPOINT:KIND[=VALUE]": ENDPOINT is a list name, "download_info", "files", "notes" or "all";
    // KIND one of delay, status, malformed, object, stall.
    bool addFaultSpec(const QString& spec, QString* error);
    bool openLog(const QString& path, QString* error);

    // Listens on 127.0.0.1 only; returns the port (0 on failure).
    quint16 start(quint16 port);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Answer {
        int status = 200;
        QByteArray contentType;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        qint64 stallAfter = -1;
        qint64 truncateAfter = -1;
        bool untilClose = false; // no Content-Length: the body ends when the connection closes
    };

    bool applyConfig(const QJsonObject& root, const QString& baseDir, QString* error);
    void logRequest(const QHttpServerRequest& request, const QList<QPair<QString, QString>>& form);
    Answer answerList(const QString& list, Fault fault) const;
    Answer answerDownloadInfo(const QList<QPair<QString, QString>>& form, Fault* fault) const;
    Answer answerFile(const QString& name, const QHttpServerRequest& request, Fault* fault) const;
    Answer answerNotes(const QString& productId, const QString& version) const;
    static Answer jsonAnswer(const QJsonValue& value, const Fault& fault);
    static Answer statusAnswer(int status, const QByteArray& text);
    void respond(const QHttpServerRequest& request, QTcpSocket* socket, Answer answer, int delayMs);
    Answer controlFaults(const QUrlQuery& query);
    QString baseUrl() const;
    Fault faultFor(const QString& endpoint) const;

    QHash<QString, QJsonArray> m_lists;
    QJsonArray m_offers;
    QHash<QString, ServedFile> m_files;
    QHash<QString, Fault> m_faults;
    quint16 m_port = 0;
    std::unique_ptr<QFile> m_log;
    // Answers that stall keep their responder (and so their connection) until the peer leaves.
    std::vector<std::shared_ptr<QHttpServerResponder>> m_stalled;
};

// The list names of the reference-list queries, in the order the client asks for them.
const QStringList& listNames();

} // namespace vendorsim
