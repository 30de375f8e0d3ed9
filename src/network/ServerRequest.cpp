#include "network/ServerRequest.h"

#include "Util/Log.h"
#include "platform/NativeSettings.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QThread>
#include <QTimer>

#include <functional>

namespace lumio::network {
namespace {

// True for a literal loopback address or "localhost": such requests never go through a proxy, so a
// local test server is reached directly and nothing leaves the machine.
bool isLoopbackHost(const QUrl& url) {
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// A worker thread that is asked to end (QThread::requestInterruption, then quit) sends nothing
// more and drops what it waits for: quitting must not wait for the service.
bool isCancelled() {
    const QThread* thread = QThread::currentThread();
    return thread && thread->isInterruptionRequested();
}

ServerReply runRequest(const QUrl& url, const std::function<QNetworkReply*(QNetworkAccessManager&)>& send) {
    ServerReply result;
    if (isCancelled()) {
        result.code = QNetworkReply::OperationCanceledError;
        return result;
    }
    QNetworkAccessManager manager;
    if (isLoopbackHost(url))
        manager.setProxy(QNetworkProxy::NoProxy);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QNetworkReply* reply = send(manager);
    // The body is taken as it arrives, so an answer past the bound is stopped there instead of
    // being buffered whole by the reply first.
    QByteArray body;
    bool tooLarge = false;
    auto refuseIfTooLarge = [&](qint64 size) {
        if (tooLarge || size <= kMaxAnswerBytes)
            return;
        tooLarge = true;
        loop.quit();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            refuseIfTooLarge(length.toLongLong());
    });
    QObject::connect(reply, &QIODevice::readyRead, &loop, [&] {
        if (tooLarge)
            return;
        refuseIfTooLarge(body.size() + reply->bytesAvailable());
        if (!tooLarge)
            body += reply->readAll();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(kReplyWaitMs);
    // Default flags: on the GUI thread the window keeps repainting and taking input meanwhile.
    if (!reply->isFinished() && !tooLarge)
        loop.exec();
    timer.stop();
    if (!tooLarge && reply->isFinished())
        refuseIfTooLarge(body.size() + reply->bytesAvailable());

    if (tooLarge) {
        LOG(INFO) << "answer larger than " << kMaxAnswerBytes
                  << " bytes refused, url = " << url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
        QObject::disconnect(reply, nullptr, &loop, nullptr);
        reply->abort();
        delete reply;
        result.code = kReplyTooLarge;
        return result; // `body` and the reply's buffers go with this frame
    }

    if (!reply->isFinished() && isCancelled()) {
        // The thread's event loops were ended (QThread::quit) to stop it: give the request up now.
        LOG(INFO) << "request cancelled, url = " << url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
        QObject::disconnect(reply, nullptr, &loop, nullptr);
        reply->abort();
        delete reply;
        result.code = QNetworkReply::OperationCanceledError;
        return result;
    }
    if (!reply->isFinished()) {
        LOG(INFO) << "no reply within " << kReplyWaitMs << " ms, url = " << url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
        // Nobody is left to read a late answer: drop the request so its connection and memory are
        // released with the manager instead of living on in a thread that may end.
        QObject::disconnect(reply, nullptr, &loop, nullptr);
        reply->abort();
        delete reply;
        result.code = kReplyTimeout;
        return result;
    }
    result.code = static_cast<int>(reply->error());
    if (result.code == QNetworkReply::NoError)
        result.body = body + reply->readAll();
    else
        LOG(INFO) << "request fail, result = " << result.code << ", url = " << url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
    delete reply;
    return result;
}

} // namespace

QString defaultEndpoint() {
    return QStringLiteral("https://software.velmira.com/software/software_api.php");
}

QString readTestServerOverride() {
    platform::NativeSettings settings(platform::SettingsStore::ServerInfo);
    const QVariant value = settings->value(QStringLiteral("API_SERVER"), QString());
    return value.isNull() ? QString() : value.toString();
}

ServerReply getUrl(const QUrl& url) {
    return runRequest(url, [&url](QNetworkAccessManager& manager) { return manager.get(QNetworkRequest(url)); });
}

ServerReply postUrl(const QUrl& url, const QByteArray& contentType, const QByteArray& body) {
    return runRequest(url, [&](QNetworkAccessManager& manager) {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        return manager.post(request, body);
    });
}

} // namespace lumio::network
