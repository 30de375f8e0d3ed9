/*
 * Sends analytics bodies by starting one detached thread per post, each with its own event loop
 * and network manager. A process-wide record that is never freed counts the posts and holds their
 * replies. sendData checks the endpoint built from the stored template, reserves a slot in that
 * record under its mutex, then starts the thread; the thread removes its reply and frees the slot
 * when done. A post routine registered by the first constructor marks shutdown, aborts the replies
 * still running and waits briefly for their threads.
 */
#include "Util/SendingFunction.h"

#include "Util/ChildOutput.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "platform/NativeSettings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QSettings>
#include <QTimer>
#include <QWaitCondition>

#include <mutex>
#include <system_error>
#include <thread>

namespace {

const char* const kKeyCollectEndpoint = "CollectEndpoint";
const char* const kKeyDebugEndpoint = "DebugEndpoint";
constexpr int kShutdownWaitMs = 2000;

// Posts in flight over the whole process. Kept alive past static destruction on purpose: a detached
// post thread may still be winding down while the process ends.
struct InFlight {
    QMutex mutex;
    QWaitCondition allEnded;
    QSet<QNetworkReply*> replies;
    // Reserved slots: raised before a thread starts, lowered only after that thread's Qt objects
    // are gone.
    int count = 0;
    bool bShuttingDown = false;
};

InFlight& inFlight() {
    static InFlight* state = new InFlight;
    return *state;
}

// Runs while the application object is destroyed: abandon every post still running and give their
// threads a moment to let go of Qt before it goes away.
void abandonPostsAtExit() {
    InFlight& state = inFlight();
    QMutexLocker lock(&state.mutex);
    state.bShuttingDown = true;
    for (QNetworkReply* reply : std::as_const(state.replies))
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    // One deadline for the whole wait, so repeated wake-ups cannot stretch it past
    // kShutdownWaitMs; threads still running after it are left behind.
    QDeadlineTimer deadline(kShutdownWaitMs);
    while (state.count > 0) {
        if (!state.allEnded.wait(&state.mutex, deadline))
            break;
    }
}

// Where a post goes, for the log: scheme, host, port and path, never the query (it holds the secret).
QString describe(const QUrl& url) {
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment);
}

void postOnThisThread(const QNetworkRequest& request, const QByteArray& body, const QNetworkProxy& proxy,
                      int timeoutMs, bool bDebug) {
    InFlight& state = inFlight();
    {
        QEventLoop loop; // first: gives this thread its event dispatcher
        QNetworkAccessManager manager;
        manager.setProxy(proxy);
        QNetworkReply* reply = manager.post(request, body);
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        {
            QMutexLocker lock(&state.mutex);
            state.replies.insert(reply);
            // A post registered after the exit hook has run would never be aborted by the hook, so
            // it aborts itself.
            if (state.bShuttingDown)
                QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
        }
        deadline.start(timeoutMs);
        // Skips the loop when the reply has already finished, because quit is wired only to its
        // finished signal.
        if (!reply->isFinished())
            loop.exec();
        {
            QMutexLocker lock(&state.mutex);
            state.replies.remove(reply);
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError) {
            LOG(WARNING) << "analytics post to " << describe(request.url()) << " ended: "
                         << (deadline.isActive() ? reply->errorString() : QStringLiteral("timed out"));
        } else if (bDebug) {
            LOG(INFO) << "analytics post to " << describe(request.url()) << " answered " << status;
            LOG(INFO) << "analytics reply = " << ChildOutput::escaped(reply->read(64 * 1024));
        }
        delete reply;
    }
    // The count drops only after the loop, manager and timer are destroyed, so the exit hook's
    // wait covers this thread's last use of Qt.
    QMutexLocker lock(&state.mutex);
    --state.count;
    state.allEnded.wakeAll();
}

QUrl buildEndpoint(const QString& endpointTemplate, const QString& measurementId, const QString& apiSecret) {
    // Both markers are required; without them the measurement id or the secret would be missing
    // from the address.
    if (!endpointTemplate.contains(QLatin1String("%1")) || !endpointTemplate.contains(QLatin1String("%2")))
        return QUrl();
    // Percent-encoded, so a stored value cannot add query items or change the path.
    const QString text = endpointTemplate.arg(QString::fromLatin1(QUrl::toPercentEncoding(measurementId)),
                                              QString::fromLatin1(QUrl::toPercentEncoding(apiSecret)));
    // An id of ab&x=y becomes ab%26x%3Dy and stays inside its parameter. Anything that does not
    // parse strictly as an http or https address with a host gives an empty, invalid URL, which
    // sendData refuses.
    QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return QUrl();
    return url;
}

} // namespace

QString SendingFunction::defaultCollectEndpoint() {
    return QStringLiteral("https://www.google-analytics.com/mp/collect?measurement_id=%1&api_secret=%2");
}

QString SendingFunction::defaultDebugEndpoint() {
    return QStringLiteral("https://www.google-analytics.com/debug/mp/collect?measurement_id=%1&api_secret=%2");
}

SendingFunction::SendingFunction(const QString& measurementId, const QString& apiSecret)
    : m_strMeasurementId(measurementId), m_strApiSecret(apiSecret) {
    AutoLogger trace(QStringLiteral("SendingFunction::SendingFunction"));
    {
        platform::NativeSettings store(platform::SettingsStore::GA);
        m_strCollectEndpoint = store->value(kKeyCollectEndpoint, defaultCollectEndpoint()).toString();
        m_strDebugEndpoint = store->value(kKeyDebugEndpoint, defaultDebugEndpoint()).toString();
    }

    // The system's proxy for the collection endpoint; none configured means a direct connection.
    const QUrl probe = buildEndpoint(m_strCollectEndpoint, m_strMeasurementId, m_strApiSecret);
    // When the stored template gives no valid address, the default endpoint is used for the query.
    // Only the first proxy offered is kept, and an empty list leaves the direct connection.
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(
        QNetworkProxyQuery(probe.isValid() ? probe : QUrl(defaultCollectEndpoint())));
    if (!proxies.isEmpty())
        m_proxy = proxies.first();
    LOG(INFO) << "proxy type = " << int(m_proxy.type()) << ", host = " << m_proxy.hostName();

    // The exit hook is registered once per process, however many senders are built.
    static std::once_flag registerExitHook;
    std::call_once(registerExitHook, [] { qAddPostRoutine(abandonPostsAtExit); });
}

void SendingFunction::setTimeout(int nMilliseconds) { m_nTimeoutMs = qMax(100, nMilliseconds); }

QUrl SendingFunction::endpointUrl() const {
    return buildEndpoint(m_bDebug ? m_strDebugEndpoint : m_strCollectEndpoint, m_strMeasurementId, m_strApiSecret);
}

int SendingFunction::postsInFlight() {
    InFlight& state = inFlight();
    QMutexLocker lock(&state.mutex);
    return state.count;
}

bool SendingFunction::sendData(const QByteArray& json) {
    const QUrl url = endpointUrl();
    if (!url.isValid()) {
        LOG(ERR) << "analytics endpoint is not a valid http(s) address with %1 and %2, nothing sent";
        return false;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setAttribute(QNetworkRequest::BackgroundRequestAttribute, true);

    InFlight& state = inFlight();
    {
        QMutexLocker lock(&state.mutex);
        if (state.bShuttingDown)
            return false;
        if (state.count >= kMaxPostsInFlight) {
            LOG(WARNING) << "analytics: " << state.count << " posts still running, event dropped";
            return false;
        }
        // Counted before the thread exists, so the exit hook also waits for a thread that is still
        // starting.
        ++state.count;
    }
    try {
        // std::thread copies the request, body, proxy, time-out and debug flag now, so later
        // setTimeout or setDebug calls do not reach this post.
        std::thread(postOnThisThread, request, json, m_proxy, int(m_nTimeoutMs), bool(m_bDebug)).detach();
    } catch (const std::system_error& error) {
        LOG(ERR) << "error occur! " << error.what();
        QMutexLocker lock(&state.mutex);
        --state.count;
        state.allEnded.wakeAll();
        return false;
    }
    return true;
}
