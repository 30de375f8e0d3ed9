// The analytics client against a loopback collection endpoint run by the test itself.

#include "AppStartup.h"
#include "Manager/GlobalSettingManager.h"
#include "Util/Ga4Library.h"
#include "Util/LogManager.h"
#include "Util/SendingFunction.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QUuid>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// Both are written into the analytics store in initTestCase. kSecret is also searched for in every
// log file by secretNeverLogged.
const QString kMeasurementId = QStringLiteral("G-TEST0LOOP1");
const QString kSecret = QStringLiteral("s3cr3tLoopbackValue0042");

// One request as it arrived on the wire.
struct ReceivedRequest {
    QByteArray method;
    // The request target as sent: the path plus the query, without scheme or host.
    QByteArray target;
    QMap<QByteArray, QByteArray> headers; // lower-case names
    QByteArray body;
    // Becomes null once the socket is deleted, which hangingEndpointDoesNotBlockAndIsAbandoned
    // relies on.
    QPointer<QTcpSocket> socket;

    // The loopback prefix turns the bare target into an absolute URL, so QUrl and QUrlQuery can
    // read its path and query.
    QUrl url() const { return QUrl(QString::fromLatin1("http://127.0.0.1") + QString::fromLatin1(target)); }
    // A body that is not a JSON object gives an empty object.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

// A loopback endpoint that reads whole requests and answers as told.
class FakeCollector : public QObject {
public:
    // NoContent answers 204 and closes. Hang reads the request and never answers. Garbage replies
    // with bytes that are not HTTP. CloseAtOnce aborts before reading anything.
    enum class Answer { NoContent, Hang, Garbage, CloseAtOnce };

    FakeCollector() {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { onConnection(); });
    }
    // No port is given, so the system picks a free one; port() reports it for the endpoint
    // templates.
    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
    quint16 port() const { return m_server.serverPort(); }

    // Read when a connection arrives or a request completes, so a test sets it before sending.
    Answer answer = Answer::NoContent;
    QList<ReceivedRequest> requests;
    // Counts every accepted socket, including aborted ones, so a test can prove that nothing
    // connected at all.
    int connections = 0;

private:
    void onConnection() {
        // Drains every pending connection, since one newConnection signal may stand for several.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            ++connections;
            if (answer == Answer::CloseAtOnce) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            // Shared with the lambda, so bytes accumulate across readyRead calls when a request
            // arrives in pieces.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                buffer->append(socket->readAll());
                const int headerEnd = buffer->indexOf("\r\n\r\n");
                // Nothing is parsed until the blank line that ends the headers has arrived.
                if (headerEnd < 0)
                    return;
                ReceivedRequest request;
                // Lines are split on '\n' only; trimming removes the '\r' left at the end of each
                // line.
                const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
                const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                request.method = first.value(0);
                request.target = first.value(1);
                for (int i = 1; i < lines.size(); ++i) {
                    const int colon = lines[i].indexOf(':');
                    // colon > 0 skips lines that have no header name.
                    if (colon > 0)
                        request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
                }
                // A missing Content-Length counts as 0. With headerEnd 120 and length 300, parsing
                // waits until 424 bytes are buffered.
                const int length = request.headers.value("content-length").toInt();
                if (buffer->size() < headerEnd + 4 + length)
                    return;
                request.body = buffer->mid(headerEnd + 4, length);
                request.socket = socket;
                // Cleared so that later bytes on the same socket begin a new request.
                buffer->clear();
                requests << request;
                if (answer == Answer::NoContent) {
                    socket->write("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    socket->disconnectFromHost();
                } else if (answer == Answer::Garbage) {
                    socket->write("\x01\x02 this is not HTTP at all\r\n\r\n{{{");
                    socket->disconnectFromHost();
                } // Hang: keep the connection open and say nothing.
            });
        }
    }

    QTcpServer m_server;
};

// Main_DisplayCard_Vender, Mother_Board_Vendor and Application_WindowSize are left empty so
// documentFieldByField can check that they are absent, which leaves seven user properties.
Ga4UserInfo sampleUser() {
    Ga4UserInfo user;
    user.client_id = QStringLiteral("2b1c6f0e-5a0e-4c55-9e0f-7c1b2f1a9d10");
    user.user_id = QStringLiteral("9f0d6a3b-1111-4c2d-8e6f-000000000001");
    user.Application_Name = QStringLiteral("VelmiraLumio.1.0");
    user.Application_Version = QStringLiteral("v1.0.0.5");
    user.Cpu_Vender = QStringLiteral("Intel(R) Core(TM) i7-1185G7 @ 3.00GHz with a very long model text");
    user.OS_System_Info = QStringLiteral("Debian12");
    user.Screen_Resolution = QStringLiteral("1920x1080");
    user.Current_Language = QStringLiteral("en_US");
    user.Memory_Capacity = QStringLiteral("15.5");
    // Main_DisplayCard_Vender, Mother_Board_Vendor and Application_WindowSize stay unset.
    return user;
}

// These four fields become the Device_Name, Event_Description, Event_Value and Firmware_Version
// parameters that documentFieldByField compares.
Ga4EventInfo sampleEvent(const QString& name) {
    Ga4EventInfo event;
    event.event_Name = name;
    event.strDeviceName = QStringLiteral("HX402");
    event.strDescription = QStringLiteral("Change");
    event.dValue = 42;
    event.strFirmwareVersion = QStringLiteral("1.44.0");
    return event;
}

} // namespace

// Waits until `n` requests have arrived (fails the test otherwise).
#define WAIT_FOR_REQUESTS(n) QTRY_VERIFY_WITH_TIMEOUT(m_collector.requests.size() >= (n), 10000)

// QtTest runs the slots in declaration order, with init before each case and cleanup after it.
class TestAnalytics : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void documentFieldByField();
    void longValuesAreCut_data();
    void longValuesAreCut();
    void nothingWithoutConsent();
    void nothingBeforeReady();
    void nothingWithoutEventNameOrUserId();
    void debugUsesValidationEndpoint();
    void hangingEndpointDoesNotBlockAndIsAbandoned();
    void misbehavingEndpointIsLetGo_data();
    void misbehavingEndpointIsLetGo();
    void endpointFromStoreIsChecked();
    void startupHandsOverTheSystemFacts();
    void secretNeverLogged(); // keep last: ends the log

private:

    // Held by pointer so secretNeverLogged can destroy it to end the log before reading the files.
    std::unique_ptr<LogManager> m_pLog;
    FakeCollector m_collector;
    // Points at the library's singleton; this test does not own it.
    Ga4Library* m_pGa = nullptr;
};

void TestAnalytics::initTestCase() {
    // Created before any post, so every analytics log line lands in the folder secretNeverLogged
    // reads.
    m_pLog = std::make_unique<LogManager>();
    QVERIFY(m_collector.listen());

    // Without both texts no client exists.
    QCOMPARE(Ga4Library::init(QString(), kSecret, sampleUser()), nullptr);
    QCOMPARE(Ga4Library::singleton(), nullptr);

    // The defaults are the published ones.
    QCOMPARE(Ga4Library::storedMeasurementId(), QStringLiteral("G-XQ7TLM2KVB"));
    QCOMPARE(Ga4Library::storedApiSecret(), QStringLiteral("kd08Act4InNaZxPvGvMuVz"));

    // A plain QSettings on the same organisation and application names writes the store directly.
    // sync() makes the values visible before the client reads them.
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "GA");
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(m_collector.port());
    store.setValue("MeasurementId", kMeasurementId);
    store.setValue("ApiSecret", kSecret);
    // %1 and %2 are filled with the measurement id and the secret, as endpointFromStoreIsChecked
    // shows with encoded ids.
    store.setValue("CollectEndpoint", base + "/mp/collect?measurement_id=%1&api_secret=%2");
    store.setValue("DebugEndpoint", base + "/debug/mp/collect?measurement_id=%1&api_secret=%2");
    store.sync();
    QCOMPARE(Ga4Library::storedMeasurementId(), kMeasurementId);
    QCOMPARE(Ga4Library::storedApiSecret(), kSecret);

    // The client is made from the stored values, which now point at the loopback collector.
    m_pGa = Ga4Library::init(Ga4Library::storedMeasurementId(), Ga4Library::storedApiSecret(), sampleUser());
    QVERIFY(m_pGa);
    QCOMPARE(Ga4Library::singleton(), m_pGa);
    // A second init keeps the instance and replaces the user information.
    Ga4UserInfo other = sampleUser();
    other.Current_Language = QStringLiteral("de_DE");
    // The same pointer comes back, and the new user information replaces the old.
    QCOMPARE(Ga4Library::init(QStringLiteral("G-OTHER"), QStringLiteral("other"), other), m_pGa);
    QCOMPARE(m_pGa->userInfo().Current_Language, QStringLiteral("de_DE"));
    // Checked because the posts must reach the loopback collector directly, not through a proxy.
    QCOMPARE(m_pGa->sendingFunction()->proxy().type(), QNetworkProxy::NoProxy);
}

void TestAnalytics::init() {
    // Undoes everything a case may have changed: user information, debug mode, time-out, consent,
    // readiness and the collector's state.
    m_pGa->updateUserInfo(sampleUser());
    m_pGa->setDebug(false);
    m_pGa->sendingFunction()->setTimeout(SendingFunction::kDefaultTimeoutMs);
    GlobalSettingManager::singleton()->setAgreeGa(true);
    startup::analyticsReady().store(true);
    m_collector.answer = FakeCollector::Answer::NoContent;
    m_collector.requests.clear();
    m_collector.connections = 0;
}

void TestAnalytics::cleanup() {
    // Every post ends (answered, refused or abandoned) before the next case.
    QTRY_COMPARE_WITH_TIMEOUT(SendingFunction::postsInFlight(), 0, 15000);
}


void TestAnalytics::documentFieldByField() {
    Ga4EventInfo event = sampleEvent(QStringLiteral("Zoom"));
    event.mapExtraParams.insert(QStringLiteral("Zoom_Level"), 3);
    event.mapExtraParams.insert(QStringLiteral("Source"), QStringLiteral("slider"));
    // A nameless extra and a null one are added to show that both are dropped: the expected
    // parameter keys below include neither.
    event.mapExtraParams.insert(QString(), QStringLiteral("nameless"));
    event.mapExtraParams.insert(QStringLiteral("Nothing"), QVariant());
    QVERIFY(m_pGa->sendEventInfo(event));

    WAIT_FOR_REQUESTS(1);
    const QList<ReceivedRequest> requests = m_collector.requests;
    QCOMPARE(requests.size(), 1);
    const ReceivedRequest& request = requests.first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.url().path(), QStringLiteral("/mp/collect"));
    const QUrlQuery query(request.url());
    QCOMPARE(query.queryItemValue("measurement_id"), kMeasurementId);
    QCOMPARE(query.queryItemValue("api_secret"), kSecret);
    QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
    // A compact document has no line breaks.
    QVERIFY2(!request.body.contains('\n'), "the document is compact");

    const QJsonObject doc = request.json();
    // QJsonObject::keys() returns keys sorted, so the expected lists are written in alphabetical
    // order.
    QCOMPARE(doc.keys(), (QStringList{"client_id", "events", "user_id", "user_properties"}));
    QCOMPARE(doc.value("client_id").toString(), sampleUser().client_id);
    QCOMPARE(doc.value("user_id").toString(), sampleUser().user_id);

    const QJsonObject properties = doc.value("user_properties").toObject();
    QCOMPARE(properties.keys(), (QStringList{"Application_Name", "Application_Version", "Cpu_Vender", "Current_Language",
                                             "Memory_Capacity", "OS_System_Info", "Screen_Resolution"}));
    // Each user property is sent as an object holding a single "value".
    QCOMPARE(properties.value("Application_Version").toObject(), (QJsonObject{{"value", "v1.0.0.5"}}));
    QCOMPARE(properties.value("Screen_Resolution").toObject().value("value").toString(), QStringLiteral("1920x1080"));

    const QJsonArray events = doc.value("events").toArray();
    QCOMPARE(events.size(), 1);
    const QJsonObject first = events.first().toObject();
    QCOMPARE(first.value("name").toString(), QStringLiteral("Zoom"));
    const QJsonObject params = first.value("params").toObject();
    QCOMPARE(params.keys(), (QStringList{"Device_Name", "Event_Description", "Event_Value", "Firmware_Version",
                                         "Source", "Zoom_Level"}));
    QCOMPARE(params.value("Device_Name").toString(), QStringLiteral("HX402"));
    QCOMPARE(params.value("Event_Description").toString(), QStringLiteral("Change"));
    QVERIFY(params.value("Event_Value").isDouble());
    QCOMPARE(params.value("Event_Value").toDouble(), 42.0);
    // Checks the raw text so that 42 is seen written as a plain integer, not as a string.
    QVERIFY2(request.body.contains("\"Event_Value\":42"), request.body.constData());
    QCOMPARE(params.value("Firmware_Version").toString(), QStringLiteral("1.44.0"));
    QVERIFY(params.value("Zoom_Level").isDouble());
    QCOMPARE(params.value("Zoom_Level").toInt(), 3);
    QCOMPARE(params.value("Source").toString(), QStringLiteral("slider"));

    // A record left as created carries the "None" texts and the number 0.
    m_collector.requests.clear();
    Ga4EventInfo plain;
    plain.event_Name = QStringLiteral("Notify_Bell");
    QVERIFY(m_pGa->sendEventInfo(plain));
    WAIT_FOR_REQUESTS(1);
    const QJsonObject plainParams =
        m_collector.requests.first().json().value("events").toArray().first().toObject().value("params").toObject();
    QCOMPARE(plainParams.value("Device_Name").toString(), QStringLiteral("None"));
    QCOMPARE(plainParams.value("Event_Description").toString(), QStringLiteral("None"));
    QCOMPARE(plainParams.value("Firmware_Version").toString(), QStringLiteral("None"));
    QVERIFY(plainParams.value("Event_Value").isDouble());
    QCOMPARE(plainParams.value("Event_Value").toDouble(), 0.0);
}

// maxLength counts UTF-16 units.
void TestAnalytics::longValuesAreCut_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short stays") << "abc" << 36 << "abc";
    QTest::newRow("exact stays") << QString(36, 'x') << 36 << QString(36, 'x');
    // 37 units are cut to 36.
    QTest::newRow("one over") << QString(37, 'x') << 36 << QString(36, 'x');
    // U+1F600 takes two UTF-16 units; cutting between them would leave half a character.
    QTest::newRow("no half character") << (QString(35, 'x') + QString::fromUtf8("\xF0\x9F\x98\x80")) << 36 << QString(35, 'x');
    // 34 plus 2 make exactly 36, so the character stays and only "yy" is dropped.
    QTest::newRow("whole character fits")
        << (QString(34, 'x') + QString::fromUtf8("\xF0\x9F\x98\x80") + "yy") << 36
        << (QString(34, 'x') + QString::fromUtf8("\xF0\x9F\x98\x80"));
}

void TestAnalytics::longValuesAreCut() {
    QFETCH(QString, value);
    QFETCH(int, maxLength);
    QFETCH(QString, expected);
    QCOMPARE(Ga4Library::cutToLength(value, maxLength), expected);

    // In a real document: the user property at 36, parameters at 100.
    Ga4UserInfo user = sampleUser();
    user.Cpu_Vender = value;
    m_pGa->updateUserInfo(user);
    Ga4EventInfo event = sampleEvent(QStringLiteral("Exposure"));
    // Appending 100 'd' makes the description longer than 100 whatever the row's value is.
    event.strDescription = value + QString(100, 'd');
    event.mapExtraParams.insert(QStringLiteral("Extra"), QString(150, 'e'));
    const QJsonObject doc = QJsonDocument::fromJson(m_pGa->buildDocument(event)).object();
    QCOMPARE(doc.value("user_properties").toObject().value("Cpu_Vender").toObject().value("value").toString(),
             Ga4Library::cutToLength(value, Ga4Library::kMaxUserPropertyValueLength));
    QVERIFY(Ga4Library::cutToLength(value, 36).size() <= 36);
    const QJsonObject params = doc.value("events").toArray().first().toObject().value("params").toObject();
    QCOMPARE(params.value("Event_Description").toString(), Ga4Library::cutToLength(value + QString(100, 'd'), 100));
    // 150 characters are cut to the parameter limit of 100.
    QCOMPARE(params.value("Extra").toString(), QString(100, 'e'));
}

void TestAnalytics::nothingWithoutConsent() {
    GlobalSettingManager::singleton()->setAgreeGa(false);
    // With consent off the call reports failure at once.
    QVERIFY(!m_pGa->sendEventInfo(sampleEvent(QStringLiteral("Zoom"))));
    GlobalSettingManager::singleton()->setAgreeGa(true);
    // The next event is the first and only one to arrive.
    QVERIFY(m_pGa->sendEventInfo(sampleEvent(QStringLiteral("Marker"))));
    WAIT_FOR_REQUESTS(1);
    const QList<ReceivedRequest> requests = m_collector.requests;
    // The pause gives a stray post time to arrive before the count is checked.
    QTest::qWait(200);
    QCOMPARE(m_collector.requests.size(), 1);
    QCOMPARE(requests.first().json().value("events").toArray().first().toObject().value("name").toString(),
             QStringLiteral("Marker"));
    // A single connection shows that the refused event never opened one.
    QCOMPARE(m_collector.connections, 1);
}

void TestAnalytics::nothingBeforeReady() {
    // With readiness off the call is refused.
    startup::analyticsReady().store(false);
    QVERIFY(!m_pGa->sendEventInfo(sampleEvent(QStringLiteral("Device_Change"))));
    startup::analyticsReady().store(true);
    QVERIFY(m_pGa->sendEventInfo(sampleEvent(QStringLiteral("Marker"))));
    WAIT_FOR_REQUESTS(1);
    QTest::qWait(200);
    QCOMPARE(m_collector.requests.size(), 1);
    QCOMPARE(m_collector.requests.first().json().value("events").toArray().first().toObject().value("name").toString(),
             QStringLiteral("Marker"));
}

void TestAnalytics::nothingWithoutEventNameOrUserId() {
    Ga4EventInfo nameless = sampleEvent(QString());
    // An empty event name is refused.
    QVERIFY(!m_pGa->sendEventInfo(nameless));
    Ga4UserInfo anonymous = sampleUser();
    anonymous.user_id.clear();
    m_pGa->updateUserInfo(anonymous);
    QVERIFY(!m_pGa->sendEventInfo(sampleEvent(QStringLiteral("Zoom"))));
    // Without a user id no document is built at all.
    QVERIFY(m_pGa->buildDocument(sampleEvent(QStringLiteral("Zoom"))).isEmpty());
    QTest::qWait(200);
    // No connection shows that neither refusal reached the network.
    QCOMPARE(m_collector.connections, 0);
}

void TestAnalytics::debugUsesValidationEndpoint() {
    // Debug mode switches posts to the debug endpoint template.
    m_pGa->setDebug(true);
    QVERIFY(m_pGa->isDebug());
    QVERIFY(m_pGa->sendEventInfo(sampleEvent(QStringLiteral("Zoom"))));
    WAIT_FOR_REQUESTS(1);
    const ReceivedRequest request = m_collector.requests.first();
    QCOMPARE(request.url().path(), QStringLiteral("/debug/mp/collect"));
    QCOMPARE(QUrlQuery(request.url()).queryItemValue("measurement_id"), kMeasurementId);
    m_pGa->setDebug(false);
    m_collector.requests.clear();
    QVERIFY(m_pGa->sendEventInfo(sampleEvent(QStringLiteral("Zoom"))));
    WAIT_FOR_REQUESTS(1);
    QCOMPARE(m_collector.requests.first().url().path(), QStringLiteral("/mp/collect"));
}

void TestAnalytics::hangingEndpointDoesNotBlockAndIsAbandoned() {
    m_collector.answer = FakeCollector::Answer::Hang;
    // The time-out is shortened from the default; init restores it for the next case.
    m_pGa->sendingFunction()->setTimeout(3000);
    QVERIFY(m_pGa->sendEventInfo(sampleEvent(QStringLiteral("Zoom"))));
    // The caller is back while the post is still waiting for an answer that never comes.
    QCOMPARE(SendingFunction::postsInFlight(), 1);
    WAIT_FOR_REQUESTS(1);
    const ReceivedRequest request = m_collector.requests.first();
    QVERIFY(request.socket);
    QCOMPARE(request.socket->state(), QAbstractSocket::ConnectedState);
    QCOMPARE(SendingFunction::postsInFlight(), 1);
    // After the time-out the post gives up and closes its connection.
    QTRY_VERIFY_WITH_TIMEOUT(!request.socket || request.socket->state() != QAbstractSocket::ConnectedState, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(SendingFunction::postsInFlight(), 0, 10000);
}

void TestAnalytics::misbehavingEndpointIsLetGo_data() {
    QTest::addColumn<int>("answer");
    // Stored as int in the data column and cast back to the enum in the test.
    QTest::newRow("garbage answer") << int(FakeCollector::Answer::Garbage);
    QTest::newRow("connection dropped") << int(FakeCollector::Answer::CloseAtOnce);
}

void TestAnalytics::misbehavingEndpointIsLetGo() {
    QFETCH(int, answer);
    m_collector.answer = FakeCollector::Answer(answer);
    QVERIFY(m_pGa->sendEventInfo(sampleEvent(QStringLiteral("Zoom"))));
    // Connections are awaited rather than requests, because CloseAtOnce aborts before any request
    // is read.
    QTRY_VERIFY_WITH_TIMEOUT(m_collector.connections >= 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(SendingFunction::postsInFlight(), 0, 10000);
    // The client is still usable afterwards.
    m_collector.answer = FakeCollector::Answer::NoContent;
    m_collector.requests.clear();
    // A normal post after the failure shows that the client is still usable.
    QVERIFY(m_pGa->sendEventInfo(sampleEvent(QStringLiteral("Marker"))));
    WAIT_FOR_REQUESTS(1);
}

void TestAnalytics::endpointFromStoreIsChecked() {
    // A stored template is used with the ids percent-encoded; one that is not http(s) is refused.
    SendingFunction sender(QStringLiteral("G-1&x=y"), QStringLiteral("a b"));
    const QUrl url = sender.endpointUrl();
    // The host comes from the stored template, which points at the collector.
    QCOMPARE(url.host(), QStringLiteral("127.0.0.1"));
    QCOMPARE(QUrlQuery(url).queryItemValue("measurement_id", QUrl::FullyDecoded), QStringLiteral("G-1&x=y"));
    QVERIFY(!QUrlQuery(url).hasQueryItem("x"));

    QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "GA");
    // The value is saved and restored after the check, so later cases keep the loopback endpoint.
    const QVariant saved = store.value("CollectEndpoint");
    // A template with a file: scheme gives an invalid endpoint URL, and sendData refuses to send.
    store.setValue("CollectEndpoint", "file:///etc/passwd?%1%2");
    store.sync();
    SendingFunction refused(kMeasurementId, kSecret);
    QVERIFY(!refused.endpointUrl().isValid());
    QVERIFY(!refused.sendData("{}"));
    store.setValue("CollectEndpoint", saved);
    store.sync();

    // The default templates are filled with "a" and "b" only so that their paths and scheme can be
    // read.
    QCOMPARE(QUrl(SendingFunction::defaultCollectEndpoint().arg("a", "b")).path(), QStringLiteral("/mp/collect"));
    QCOMPARE(QUrl(SendingFunction::defaultDebugEndpoint().arg("a", "b")).path(), QStringLiteral("/debug/mp/collect"));
    QCOMPARE(QUrl(SendingFunction::defaultCollectEndpoint()).scheme(), QStringLiteral("https"));
}

void TestAnalytics::startupHandsOverTheSystemFacts() {
    // Readiness is cleared and the user information emptied, so the checks below can only pass if
    // initGaAndSystemInfo set them.
    startup::analyticsReady().store(false);
    m_pGa->updateUserInfo(Ga4UserInfo());
    std::atomic<bool> bDone{false};
    // Never set, so the start-up work runs to its end.
    const std::atomic<bool> stop{false};
    // The start-up work runs on its own thread while the main thread keeps processing events.
    std::thread worker([&bDone, &stop] {
        startup::initGaAndSystemInfo(QStringLiteral("v9.8.7.6"), QStringLiteral("1920x1080"), stop);
        bDone = true;
    });
    // QTRY processes events while it waits, so the main thread is not blocked by the worker.
    QTRY_VERIFY_WITH_TIMEOUT(bDone.load(), 15000);
    worker.join();
    QVERIFY(startup::analyticsReady().load());
    QCOMPARE(Ga4Library::singleton(), m_pGa);

    const Ga4UserInfo user = m_pGa->userInfo();
    QString storedUserId = GlobalSettingManager::singleton()->getUserId();
    // The stored user id with its braces removed must equal the one sent.
    QCOMPARE(user.user_id, storedUserId.remove('{').remove('}'));
    QVERIFY(!user.user_id.isEmpty());
    QVERIFY(!QUuid::fromString(user.client_id).isNull());
    // The client id is a UUID written without braces.
    QVERIFY(!user.client_id.contains('{'));
    QCOMPARE(user.Application_Version, QStringLiteral("v9.8.7.6"));
    QCOMPARE(user.Application_Name, QCoreApplication::applicationName());
    QCOMPARE(user.Screen_Resolution, QStringLiteral("1920x1080"));
    QCOMPARE(user.Current_Language, GlobalSettingManager::singleton()->getAppLanguage());
    QVERIFY(!user.OS_System_Info.isEmpty());
    // These two are not filled by the start-up work.
    QVERIFY(user.Main_DisplayCard_Vender.isEmpty());
    QVERIFY(user.Application_WindowSize.isEmpty());
}

void TestAnalytics::secretNeverLogged() {
    // Run a debug post and a failing one so every log path has been taken, then end the log.
    m_pGa->setDebug(true);
    QVERIFY(m_pGa->sendEventInfo(sampleEvent(QStringLiteral("Zoom"))));
    WAIT_FOR_REQUESTS(1);
    m_collector.answer = FakeCollector::Answer::CloseAtOnce;
    QVERIFY(m_pGa->sendEventInfo(sampleEvent(QStringLiteral("Zoom"))));
    QTRY_COMPARE_WITH_TIMEOUT(SendingFunction::postsInFlight(), 0, 10000);

    const QString folder = LogManager::currentLogFolder();
    QVERIFY(!folder.isEmpty());
    // Destroying the LogManager ends the log, so the files are complete when they are read.
    m_pLog.reset();
    int files = 0;
    bool sawAnalytics = false;
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext()) {
        QFile file(it.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        ++files;
        // No log file may contain the secret.
        QVERIFY2(!text.contains(kSecret.toUtf8()), qPrintable(file.fileName()));
        // The posts must still appear in the log, just without the secret.
        sawAnalytics = sawAnalytics || text.contains("analytics post to");
    }
    QVERIFY(files > 0);
    QVERIFY2(sawAnalytics, "the posts were logged (without the secret)");
}

// QTEST_MAIN creates the application object that the client, the sockets and the QTRY waits need.
QTEST_MAIN(TestAnalytics)
#include "tst_analytics.moc"
