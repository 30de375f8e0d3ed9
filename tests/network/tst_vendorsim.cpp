// lumio-vendor-sim itself: the demo offers, downloads with Range, stalled downloads, release notes,
// the offers file and its checks.

#include "VendorSimProcess.h"

#include <QHttpMultiPart>
#include <QJsonArray>
#include <QTest>

namespace {

struct Reply {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QByteArray contentRange;
};

// Sends one GET through its own manager and blocks for up to ten seconds on the finished signal.
// The wait's result is not checked, so a timeout shows up only through the fields the caller
// compares. The Range header is set only for a non-empty range, so the "no range" row sends none
// at all.
Reply fetch(const QString& url, const QByteArray& range = {}) {
    QNetworkAccessManager manager;
    // Bypassing any system or environment proxy keeps the request on the local sim's port.
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request{QUrl(url)};
    if (!range.isEmpty())
        request.setRawHeader("Range", range);
    QNetworkReply* reply = manager.get(request);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    finished.wait(10000);
    Reply out;
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.error = reply->error();
    // All fields are read out before the reply is deleted, so the returned Reply holds no
    // reference into it.
    out.body = reply->readAll();
    out.contentRange = reply->rawHeader("Content-Range");
    delete reply;
    return out;
}

// Posts the given fields as a multipart form to the sim's API URL and parses the answer as a JSON
// array. An unparsable or non-array body yields an empty array, which callers cannot tell apart
// from an answer with no records.
QJsonArray downloadQuery(const VendorSimProcess& sim, const QList<QPair<QByteArray, QByteArray>>& fields) {
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& [name, value] : fields) {
        QHttpPart part;
        // Each pair becomes one form-data part named by its key, e.g. {"p_id", "52"} gives
        // name="p_id" with body 52.
        part.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"" + name + "\"");
        part.setBody(value);
        form->append(part);
    }
    QNetworkReply* reply = manager.post(QNetworkRequest(QUrl(sim.apiUrl())), form);
    // The form must live until the upload is done, so it is parented to the reply and freed when
    // the reply is deleted below.
    form->setParent(reply);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    finished.wait(10000);
    const QJsonArray answer = QJsonDocument::fromJson(reply->readAll()).array();
    delete reply;
    return answer;
}

// Builds 1000 bytes cycling through 'a' to 'z': byte 0 is 'a', byte 26 is 'a' again, byte 999 is
// 'a' + 999 % 26 = 'l'. Being letters only, it can be pasted into JSON text without escaping, and
// any slice of it is easy to compare.
QByteArray sample() {
    QByteArray data;
    for (int i = 0; i < 1000; ++i)
        data.append(char('a' + i % 26));
    return data;
}

} // namespace

// Every test slot starts its own VendorSimProcess, so no log entries or faults carry over between
// tests or data rows.
class TestVendorSim : public QObject {
    Q_OBJECT
private slots:
    void demoOffers_data();
    void demoOffers();
    void rangeRequests_data();
    void rangeRequests();
    void stalledDownloadNeverFinishes();
    void releaseNotes();
    void logRecordsQueryAndForm();
    void badOffersFileIsRefused_data();
    void badOffersFileIsRefused();
    void badFaultSpecIsRefused_data();
    void badFaultSpecIsRefused();
    void demoProductsMatchTheDemoRig();
};

// Each row gives a product id, an optional sub-category and the versions expected in the answer.
// The versions are compared as an ordered list, and an empty list means the sim must answer with
// no records.
void TestVendorSim::demoOffers_data() {
    QTest::addColumn<QByteArray>("productId");
    QTest::addColumn<QByteArray>("subCategory");
    QTest::addColumn<QStringList>("versions");
    const QString current = QStringLiteral(LUMIO_TEST_APP_VERSION);
    QTest::newRow("HX402 firmware") << QByteArray("52") << QByteArray() << QStringList{"1.45.0.0"};
    QTest::newRow("S300 firmware is current") << QByteArray("47") << QByteArray() << QStringList{"1.43.9.0"};
    QTest::newRow("application") << QByteArray("41") << QByteArray("160")
                                 << QStringList{current, QStringLiteral(LUMIO_TEST_NEXT_APP_VERSION)};
    QTest::newRow("application, other sub-category") << QByteArray("41") << QByteArray("161") << QStringList{};
    QTest::newRow("unknown product") << QByteArray("40") << QByteArray() << QStringList{};
}

void TestVendorSim::demoOffers() {
    QFETCH(QByteArray, productId);
    QFETCH(QByteArray, subCategory);
    QFETCH(QStringList, versions);
    // Started with no arguments and empty offers text; the rows expect the sim's built-in demo
    // offers from this.
    VendorSimProcess sim;
    QString error;
    QVERIFY2(sim.start({}, {}, &error), qPrintable(error));
    // The sub-category field is added only when the row names one, so the other rows query by
    // product id alone.
    QList<QPair<QByteArray, QByteArray>> fields = {{"velmira_api", "quorvel"}, {"p_id", productId}};
    if (!subCategory.isEmpty())
        fields.append({"p_category_s", subCategory});
    const QJsonArray answer = downloadQuery(sim, fields);
    QStringList got;
    for (const QJsonValue& value : answer) {
        const QJsonObject record = value.toObject();
        // Exactly 18 keys per record, so a field that is added or dropped fails here.
        QCOMPARE(record.size(), 18);
        got << record.value("version").toString();
        const QString url = record.value("download_global").toString();
        QVERIFY2(url.startsWith(sim.baseUrl() + "/files/"), qPrintable(url));
        // A two-byte probe proves that each advertised download exists and honours Range, without
        // transferring the whole file.
        const Reply file = fetch(url, "bytes=0-1");
        QCOMPARE(file.status, 206);
        QCOMPARE(file.body.size(), 2);
    }
    // Compared after the loop, so a record with an unexpected version still gets its URL checked
    // first.
    QCOMPARE(got, versions);
}

void TestVendorSim::rangeRequests_data() {
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("contentRange");
    QTest::newRow("no range") << QByteArray() << 200 << 0 << 1000 << QByteArray();
    QTest::newRow("downloader's open range") << QByteArray("bytes=0-9999999999") << 206 << 0 << 1000
                                             << QByteArray("bytes 0-999/1000");
    QTest::newRow("probe") << QByteArray("bytes=0-1") << 206 << 0 << 2 << QByteArray("bytes 0-1/1000");
    QTest::newRow("resume") << QByteArray("bytes=600-") << 206 << 600 << 400 << QByteArray("bytes 600-999/1000");
    QTest::newRow("suffix") << QByteArray("bytes=-10") << 206 << 990 << 10 << QByteArray("bytes 990-999/1000");
    QTest::newRow("several ranges: whole file") << QByteArray("bytes=0-1,5-6") << 200 << 0 << 1000 << QByteArray();
    QTest::newRow("past the end") << QByteArray("bytes=1000-") << 416 << 0 << -1 << QByteArray("bytes */1000");
}

void TestVendorSim::rangeRequests() {
    QFETCH(QByteArray, range);
    QFETCH(int, status);
    QFETCH(int, first);
    QFETCH(int, length);
    QFETCH(QByteArray, contentRange);
    VendorSimProcess sim;
    QString error;
    // The offers text defines a single file whose text is sample(), so its size is known to be
    // 1000.
    QVERIFY2(sim.start({}, "{\"files\": {\"sample.bin\": {\"text\": \"" + sample() + "\"}}}", &error), qPrintable(error));
    const Reply reply = fetch(sim.baseUrl() + "/files/sample.bin", range);
    QCOMPARE(reply.status, status);
    QCOMPARE(reply.contentRange, contentRange);
    if (length >= 0)
        QCOMPARE(reply.body, sample().mid(first, length));
    // The sim logs the Range header as received. In the no-range row, a missing "range" entry also
    // compares equal to the empty string.
    QCOMPARE(sim.requests().last().value("range").toString(), QString::fromUtf8(range));
}

void TestVendorSim::stalledDownloadNeverFinishes() {
    VendorSimProcess sim;
    QString error;
    // With the stall fault on files at 300, the rest of the test expects exactly 300 body bytes to
    // be sent and the connection then held open.
    QVERIFY2(sim.start({"--fault", "files:stall=300"}, "{\"files\": {\"sample.bin\": {\"text\": \"" + sample() + "\"}}}",
                       &error),
             qPrintable(error));
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(sim.baseUrl() + "/files/sample.bin")));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // Polls until 300 bytes are buffered, giving up after five seconds.
    QTRY_COMPARE_WITH_TIMEOUT(reply->bytesAvailable(), qint64(300), 5000);
    // No finished signal within 1.5 s, while the header still announces all 1000 bytes: the answer
    // is cut short, not shortened.
    QVERIFY(!finished.wait(1500));
    QCOMPARE(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(), qint64(1000));
    // Aborting drops the connection mid-answer, which the following request then checks the sim
    // survives.
    reply->abort();
    delete reply;
    // The sim is unharmed by the peer leaving mid-answer.
    QCOMPARE(fetch(sim.baseUrl() + "/files/nothing.bin").status, 404);
}

void TestVendorSim::releaseNotes() {
    VendorSimProcess sim;
    QString error;
    QVERIFY2(sim.start({}, {}, &error), qPrintable(error));
    // The notes path is the product id followed by the version; a version with no notes gets 404.
    const Reply notes = fetch(sim.baseUrl() + "/notes/52/1.45.0.0");
    QCOMPARE(notes.status, 200);
    QVERIFY(notes.body.contains("Smoother AI framing"));
    QCOMPARE(fetch(sim.baseUrl() + "/notes/52/9.9.9.9").status, 404);
}

void TestVendorSim::logRecordsQueryAndForm() {
    VendorSimProcess sim;
    QString error;
    QVERIFY2(sim.start({}, {}, &error), qPrintable(error));
    // A fresh sim has an empty log, so these two requests must be its only entries, in this order.
    QVERIFY(fetch(sim.apiUrl() + "?velmira_api=quorvel_show_info&show_download=show&v=42").status == 200);
    downloadQuery(sim, {{"velmira_api", "quorvel"}, {"p_id", "52"}, {"country", "us"}});
    const QList<QJsonObject> log = sim.requests();
    QCOMPARE(log.size(), 2);
    QCOMPARE(log[0].value("method").toString(), QStringLiteral("GET"));
    // The GET query string is logged decoded into a JSON object.
    QCOMPARE(log[0].value("query").toObject(),
             QJsonObject({{"velmira_api", "quorvel_show_info"}, {"show_download", "show"}, {"v", "42"}}));
    QCOMPARE(log[1].value("method").toString(), QStringLiteral("POST"));
    // The multipart fields of the POST are logged as a "form" object.
    QCOMPARE(log[1].value("form").toObject(), QJsonObject({{"velmira_api", "quorvel"}, {"p_id", "52"}, {"country", "us"}}));
}

void TestVendorSim::badOffersFileIsRefused_data() {
    QTest::addColumn<QByteArray>("offers");
    // Each row pairs an offers text with a substring that the sim's error message must contain.
    QTest::addColumn<QString>("reason"); // what the message names
    QTest::newRow("not JSON") << QByteArray(R"({"offers": [)") << "not a JSON object";
    QTest::newRow("unknown section") << QByteArray(R"({"offer": []})") << "unknown section \"offer\"";
    QTest::newRow("offer without p_id") << QByteArray(R"({"offers": [{"version": "1.0"}]})") << "p_id";
    QTest::newRow("unknown list") << QByteArray(R"({"lists": {"planets": []}})") << "planets";
    QTest::newRow("missing file") << QByteArray(R"({"files": {"a.exe": {"path": "no/such/file"}}})") << "no/such/file";
    // A misspelt fault would leave the service behaving, and the test built on it testing nothing.
    QTest::newRow("misspelt fault endpoint") << QByteArray(R"({"faults": {"downlod_info": {"status": 500}}})")
                                             << "unknown endpoint \"downlod_info\"";
    QTest::newRow("misspelt fault key") << QByteArray(R"({"faults": {"download_info": {"delay": 6000}}})")
                                        << "faults.download_info: unknown key \"delay\"";
    QTest::newRow("fault value as text") << QByteArray(R"({"faults": {"country": {"delay_ms": "6000"}}})")
                                         << "\"delay_ms\" has a value of the wrong kind";
    QTest::newRow("status out of range") << QByteArray(R"({"faults": {"all": {"status": 5000}}})") << "\"status\"";
    QTest::newRow("misspelt offer key")
        << QByteArray(R"({"offers": [{"p_id": "52", "versoin": "1.45.0.0"}]})") << "offers[0]: unknown key \"versoin\"";
    QTest::newRow("misspelt offer fault key")
        << QByteArray(R"({"offers": [{"p_id": "52", "fault": {"delayms": 10}}]})") << "offers[0].fault: unknown key \"delayms\"";
    QTest::newRow("stall on a JSON offer") << QByteArray(R"({"offers": [{"p_id": "52", "fault": {"stall_after": 1}}]})")
                                           << "unknown key \"stall_after\"";
    QTest::newRow("misspelt file key") << QByteArray(R"({"files": {"a.exe": {"size": 10, "stall": 5}}})")
                                       << "files.a.exe: unknown key \"stall\"";
    QTest::newRow("file with two contents") << QByteArray(R"({"files": {"a.exe": {"size": 10, "text": "x"}}})")
                                            << "one of path, text or size, or one package or app_package";
    QTest::newRow("faults not an object") << QByteArray(R"({"faults": [{"all": {"status": 500}}]})")
                                          << "faults must be an object";
}

void TestVendorSim::badOffersFileIsRefused() {
    QFETCH(QByteArray, offers);
    QFETCH(QString, reason);
    VendorSimProcess sim;
    QString error;
    // Start must fail. The message is taken from the sim's stderr, not from error, because only
    // stderr carries the sim's own wording.
    QVERIFY(!sim.start({}, offers, &error));
    const QString message = sim.stderrText();
    // The prefix shows that the sim itself refused the file, and not that the process failed for
    // some other reason.
    QVERIFY2(message.startsWith("lumio-vendor-sim:") && message.contains(reason), qPrintable(message));
}

void TestVendorSim::badFaultSpecIsRefused_data() {
    QTest::addColumn<QString>("spec");
    // A spec takes the form endpoint:kind with an optional =value. Each row breaks one part of it.
    QTest::newRow("misspelt endpoint") << "downlod_info:status=500";
    QTest::newRow("misspelt kind") << "download_info:stauts=500";
    QTest::newRow("delay without value") << "country:delay";
    QTest::newRow("negative delay") << "country:delay=-5";
    QTest::newRow("status out of range") << "all:status=42";
    QTest::newRow("malformed with a value") << "all:malformed=false";
}

// On the command line the sim refuses to start; on a running sim the request is refused and the
// faults stay as they were.
void TestVendorSim::badFaultSpecIsRefused() {
    QFETCH(QString, spec);
    VendorSimProcess sim;
    QString error;
    QVERIFY(!sim.start({"--fault", spec}, {}, &error));
    QVERIFY2(sim.stderrText().contains("lumio-vendor-sim:"), qPrintable(sim.stderrText()));

    // The same object is started again, this time cleanly, so that the spec can be tried on a
    // running sim.
    QVERIFY2(sim.start({}, {}, &error), qPrintable(error));
    QVERIFY(!sim.setFaults({spec}));
    // A 200 answer carrying a JSON array shows the service still answers normally after the
    // refused spec.
    const Reply list = fetch(sim.apiUrl() + "?velmira_api=quorvel_show_info&country=show&v=1");
    QCOMPARE(list.status, 200);
    QVERIFY(QJsonDocument::fromJson(list.body).isArray());
}

// The demo service and the demo rig describe the same cameras: every product the service lists
// with a PnP id is a camera of the demo rig.
void TestVendorSim::demoProductsMatchTheDemoRig() {
    // Reads demo-rig.json from LUMIO_BIN_DIR and builds PnP ids from each camera. mid(2) drops the
    // first two characters and the rest is lower-cased, so a vendorId "0x5E1A" with productId
    // "0x0402" would give "vid_5e1a&pid_0402".
    QFile rigFile(qEnvironmentVariable("LUMIO_BIN_DIR") + "/demo-rig.json");
    QVERIFY(rigFile.open(QIODevice::ReadOnly));
    QStringList rigPnpIds;
    for (const QJsonValue& camera : QJsonDocument::fromJson(rigFile.readAll()).object().value("cameras").toArray()) {
        const QJsonObject o = camera.toObject();
        rigPnpIds << QStringLiteral("vid_%1&pid_%2")
                         .arg(o.value("vendorId").toString().mid(2).toLower(), o.value("productId").toString().mid(2).toLower());
    }
    // Makes sure the rig file was found and parsed, so a failure further down points at the sim
    // and not at a missing file.
    QVERIFY(rigPnpIds.contains("vid_5e1a&pid_0402"));

    VendorSimProcess sim;
    QString error;
    QVERIFY2(sim.start({}, {}, &error), qPrintable(error));
    const Reply products = fetch(sim.apiUrl() + "?velmira_api=quorvel_show_info&product=show&v=1");
    QCOMPARE(products.status, 200);
    int withPnpId = 0;
    // Products without a d_pnpid are skipped. Exactly two must carry one, so an added or dropped
    // camera product fails even when every listed id matches.
    for (const QJsonValue& product : QJsonDocument::fromJson(products.body).array()) {
        const QString pnp = product.toObject().value("d_pnpid").toString();
        if (pnp.isEmpty())
            continue;
        ++withPnpId;
        QVERIFY2(rigPnpIds.contains(pnp), qPrintable(pnp + " is no camera of the demo rig"));
    }
    QCOMPARE(withPnpId, 2);
}

// Runs the tests under a QCoreApplication, whose event loop drives the network replies and the
// signal-spy waits without a GUI.
QTEST_GUILESS_MAIN(TestVendorSim)
#include "tst_vendorsim.moc"
