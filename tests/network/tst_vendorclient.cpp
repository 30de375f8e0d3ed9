// The vendor service client against lumio-vendor-sim on loopback: endpoint override, the exact
// download-query form, reply mapping, failure codes, waiting, and concurrent reloads.

#include "VendorSimProcess.h"

#include "network/ApiPostControll.h"
#include "network/JsonCustomTool.h"
#include "network/NewestOffer.h"
#include "network/ReleaseNotes.h"
#include "network/ServerRequest.h"
#include "network/VelmiraRecords.h"
#include "network/VelmiraServerController.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QNetworkReply>
#include <QSysInfo>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

// Registers DownloadInfoRequest with the meta-type system so that transferData_data can use it as
// a QTest data column.
Q_DECLARE_METATYPE(DownloadInfoRequest)

namespace {

// Starts a sim and points new clients at it; fails the calling test when it does not come up.
#define START_SIM(sim, ...)                                                                        \
    do {                                                                                           \
        QString simError_;                                                                         \
        QVERIFY2((sim).start(__VA_ARGS__, &simError_), qPrintable(simError_));                     \
        setServerOverride((sim).apiUrl());                                                         \
    } while (0)

// Builds the sim's data argument with the given JSON array as its os list, e.g. [..] becomes
// {"lists": {"os": [..]}}.
QByteArray osListOffers(const QByteArray& osArray) {
    return "{\"lists\": {\"os\": " + osArray + "}}";
}

// The download-info query most tests send: action "quorvel" for product id 41.
DownloadInfoRequest appRequest() {
    DownloadInfoRequest request;
    request.velmira_api = QStringLiteral("quorvel");
    request.p_id = QStringLiteral("41");
    return request;
}

// Goes through the sim's request log and records each known list name whose query value is "show".
// The result gives the order in which the lists were fetched.
QStringList listOrder(const QList<QJsonObject>& requests) {
    static const QStringList names = {"country", "p_category", "p_category_s", "os", "product", "show_download"};
    QStringList order;
    for (const QJsonObject& entry : requests) {
        const QJsonObject query = entry.value("query").toObject();
        for (const QString& name : names)
            if (query.value(name).toString() == QLatin1String("show"))
                order << name;
    }
    return order;
}

// Builds an expected multipart body. Each part is "--boundary", a Content-Disposition line, a
// blank line and the value, and parts are joined by CRLF. No closing "--boundary--" line is added,
// matching what getTransferData returns.
QString expectedForm(const QString& boundary, const QList<QPair<QString, QString>>& parts) {
    QString body;
    for (const auto& [name, value] : parts) {
        if (!body.isEmpty())
            body += "\r\n";
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value;
    }
    return body;
}

} // namespace

class TestVendorClient : public QObject {
    Q_OBJECT
private slots:
    void init();

    void overrideUsedVerbatim();
    void emptyOverrideKeepsVendorEndpoint();
    void downloadQueryBodyIsExact();
    void transferData_data();
    void transferData();
    void jsonMapping_data();
    void jsonMapping();
    void numbersFromServerBecomeText();
    void releaseNotesCacheNeverFollowsLinks_data();
    void releaseNotesCacheNeverFollowsLinks();
    void wrongTypedOfferIsNoAnswer_data();
    void wrongTypedOfferIsNoAnswer();
    void unusableReplies_data();
    void unusableReplies();
    void failedReloadKeepsList();
    void slowReplyGives99WithoutFreezing();
    void thirdListFailureStopsLoading();
    void versionCompare_data();
    void versionCompare();
    void newestOffer_data();
    void newestOffer();
    void exchangeX64OsId_data();
    void exchangeX64OsId();
    void exchangeLanguageToCountryId_data();
    void exchangeLanguageToCountryId();
    void readersNeverSeeHalfReloadedLists();
    void initWaitsForAnotherThreadsLoad();
    void initInsideOwnLoadReturnsAtOnce();
};

void TestVendorClient::init() {
    // Clears the server override so each test starts on the default endpoint unless it starts a
    // sim itself.
    setServerOverride(QString());
}

void TestVendorClient::overrideUsedVerbatim() {
    VendorSimProcess sim;
    QString error;
    // START_SIM is not used here, because the override must be a custom path on the sim rather
    // than the sim's API URL.
    QVERIFY2(sim.start({}, {}, &error), qPrintable(error));
    const QString endpoint = sim.baseUrl() + QStringLiteral("/custom/vendor_api.php");
    setServerOverride(endpoint);

    // The GET and the POST controller both take the override at construction and keep it verbatim,
    // path included.
    VelmiraServerController controller;
    QCOMPARE(controller.getControll().GetTestServerPath(), endpoint);
    QVERIFY(controller.getControll().useTestServer());
    QCOMPARE(controller.postControll().GetTestServerPath(), endpoint);

    // The "v" query value must be whole seconds since the epoch, taken during init, so the before
    // and after readings bracket it.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    QCOMPARE(controller.init(), 0);
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    QVERIFY(controller.isInitialized());
    QVERIFY(controller.sendRequestForDownloadInfo(appRequest(), nullptr));

    const QList<QJsonObject> requests = sim.requests();
    // init fetches six reference lists by GET, and the download query adds one POST: seven
    // requests in all.
    QCOMPARE(requests.size(), 7);
    // The lists are fetched in a fixed order, with product before os.
    QCOMPARE(listOrder(requests),
             QStringList({"country", "p_category", "p_category_s", "product", "os", "show_download"}));
    for (int i = 0; i < 6; ++i) {
        const QJsonObject entry = requests[i];
        QCOMPARE(entry.value("method").toString(), QStringLiteral("GET"));
        QCOMPARE(entry.value("path").toString(), QStringLiteral("/custom/vendor_api.php"));
        const QJsonObject query = entry.value("query").toObject();
        // Each GET carries exactly three query keys: velmira_api, v and the flag of its one list.
        QCOMPARE(query.size(), 3);
        QCOMPARE(query.value("velmira_api").toString(), QStringLiteral("quorvel_show_info"));
        const QString v = query.value("v").toString();
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+$")).match(v).hasMatch(), qPrintable(v));
        QVERIFY(v.toLongLong() >= before && v.toLongLong() <= after);
    }
    QCOMPARE(requests[6].value("method").toString(), QStringLiteral("POST"));
    QCOMPARE(requests[6].value("path").toString(), QStringLiteral("/custom/vendor_api.php"));
    QCOMPARE(controller.getControll().countryList()->size(), 10); // the demo's countries
}

void TestVendorClient::emptyOverrideKeepsVendorEndpoint() {
    // With no override both controllers fall back to the built-in endpoint, an https URL with the
    // path checked below.
    setServerOverride(QString());
    VelmiraServerController controller;
    QCOMPARE(controller.getControll().GetTestServerPath(), QString());
    QVERIFY(!controller.getControll().useTestServer());
    QVERIFY(!controller.postControll().useTestServer());
    QCOMPARE(controller.getControll().endpoint(), lumio::network::defaultEndpoint());
    const QUrl vendor(lumio::network::defaultEndpoint());
    QCOMPARE(vendor.scheme(), QStringLiteral("https"));
    QCOMPARE(vendor.path(), QStringLiteral("/software/software_api.php"));
}

void TestVendorClient::downloadQueryBodyIsExact() {
    VendorSimProcess sim;
    START_SIM(sim, {}, {});
    VelmiraServerController controller;
    QList<QObject*> result;
    QVERIFY(controller.sendRequestForDownloadInfo(appRequest(), &result));

    const QList<QJsonObject> requests = sim.requests();
    QCOMPARE(requests.size(), 1);
    const QJsonObject entry = requests.first();
    QCOMPARE(entry.value("method").toString(), QStringLiteral("POST"));
    QCOMPARE(entry.value("path").toString(), QStringLiteral("/software/software_api.php"));
    const QString contentType = entry.value("content_type").toString();
    const QString prefix = QStringLiteral("multipart/form-data; boundary=");
    QVERIFY2(contentType.startsWith(prefix), qPrintable(contentType));
    // The boundary must be ten dashes followed by a braced lowercase UUID.
    const QString boundary = contentType.mid(prefix.size());
    QVERIFY2(QRegularExpression(QStringLiteral("^-{10}\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$"))
                 .match(boundary)
                 .hasMatch(),
             qPrintable(boundary));
    // Only the set fields are sent, here velmira_api and p_id in that order, and the full body
    // ends with the closing boundary and CRLF.
    const QString expected = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"velmira_api\"\r\n\r\nquorvel" +
                             "\r\n--" + boundary + "\r\nContent-Disposition: form-data; name=\"p_id\"\r\n\r\n41" +
                             "\r\n--" + boundary + "--\r\n";
    QCOMPARE(entry.value("body").toString(), expected);
    const QJsonObject form = entry.value("form").toObject();
    // QJsonObject::keys() returns its keys sorted, so p_id comes first here whatever the order
    // they were sent in.
    QCOMPARE(form.keys(), QStringList({"p_id", "velmira_api"}));

    // The demo answers the application's product with the current and one newer version.
    QCOMPARE(result.size(), 2);
    // Each returned record must be a ReturnDetialInfo for product 41 whose download URL points
    // into the sim's files area.
    for (QObject* object : result) {
        auto* record = qobject_cast<ReturnDetialInfo*>(object);
        QVERIFY(record != nullptr);
        QCOMPARE(record->p_id(), QStringLiteral("41"));
        QVERIFY(record->download_global().startsWith(sim.baseUrl() + "/files/"));
    }
    // Strips the 'v' from the build's version text, because versionCompare counts a leading v as
    // no version at all (see the last versionCompare row).
    const QString current = QStringLiteral(LUMIO_VERSION_TEXT).remove(QLatin1Char('v'));
    QCOMPARE(VelmiraServerController::versionCompare(qobject_cast<ReturnDetialInfo*>(result[1])->version(), current), 1);
    // The caller owns the returned records and deletes them.
    qDeleteAll(result);
}

void TestVendorClient::transferData_data() {
    QTest::addColumn<DownloadInfoRequest>("request");
    QTest::addColumn<QString>("expected");
    // A fixed placeholder boundary keeps the expected bodies readable. getTransferData takes the
    // boundary as a parameter.
    const QString b = QStringLiteral("----------{b}");

    DownloadInfoRequest onlyAction;
    onlyAction.velmira_api = "quorvel";
    QTest::newRow("action only") << onlyAction << expectedForm(b, {{"velmira_api", "quorvel"}});

    DownloadInfoRequest empty;
    // An empty request still sends the velmira_api part, with an empty value. Other fields appear
    // only when they are set.
    QTest::newRow("empty action is still sent") << empty << expectedForm(b, {{"velmira_api", ""}});

    DownloadInfoRequest firmware;
    firmware.velmira_api = "quorvel";
    firmware.os = "5";
    firmware.p_id = "52";
    firmware.country = "us";
    QTest::newRow("firmware query")
        << firmware << expectedForm(b, {{"velmira_api", "quorvel"}, {"os", "5"}, {"p_id", "52"}, {"country", "us"}});

    DownloadInfoRequest all;
    all.os = "1";
    all.p_id = "2";
    all.p_model = "3";
    all.type_os = "4";
    all.show_beta = "5";
    all.country = "6";
    all.p_category = "7";
    all.p_category_s = "8";
    all.show_download = "9";
    all.velmira_api = "10";
    // The part order is fixed by the code, not by which fields were set: the action comes first,
    // then os, p_id, p_model and the rest as listed.
    QTest::newRow("every field, fixed order")
        << all << expectedForm(b, {{"velmira_api", "10"}, {"os", "1"}, {"p_id", "2"}, {"p_model", "3"},
                                   {"type_os", "4"}, {"show_beta", "5"}, {"country", "6"}, {"p_category", "7"},
                                   {"p_category_s", "8"}, {"show_download", "9"}});

    DownloadInfoRequest raw;
    raw.velmira_api = "a%1b";
    raw.p_model = "x\"y&z";
    // Values go in as they are, with no escaping and no placeholder substitution: "%1" and the
    // quote stay literal.
    QTest::newRow("values sent as they are")
        << raw << expectedForm(b, {{"velmira_api", "a%1b"}, {"p_model", "x\"y&z"}});
}

void TestVendorClient::transferData() {
    QFETCH(DownloadInfoRequest, request);
    QFETCH(QString, expected);
    QCOMPARE(ApiPostControll::getTransferData(request, QStringLiteral("----------{b}")), expected);
}

void TestVendorClient::jsonMapping_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QStringList>("ids"); // each record's id
    QTest::addColumn<QStringList>("oses"); // each record's os

    // A whole-number JSON id is stored as the text "5".
    QTest::newRow("whole-number id becomes text")
        << R"([{"id":5,"os":"Windows 10 x64"}])" << QStringList{"5"} << QStringList{"Windows 10 x64"};
    QTest::newRow("null gives empty text") << R"([{"id":null,"os":"x"}])" << QStringList{""} << QStringList{"x"};
    // Absent keys give empty text. Unknown keys, objectName among them, are ignored, and
    // objectName stays empty (checked below).
    QTest::newRow("missing and unknown keys")
        << R"([{"os":"Linux x64","extra":"1","objectName":"n"}])" << QStringList{""} << QStringList{"Linux x64"};
    QTest::newRow("order kept") << R"([{"id":"b"},{"id":"a"},{"id":"c"}])" << QStringList{"b", "a", "c"}
                                << QStringList{"", "", ""};
    // A value of a type its field does not take refuses the whole answer, not just its record.
    QTest::newRow("number as text field")
        << R"([{"id":"1","os":"a"},{"id":"2","os":10}])" << QStringList{} << QStringList{};
    QTest::newRow("fraction as id") << R"([{"id":1.5,"os":"x"}])" << QStringList{} << QStringList{};
    QTest::newRow("boolean") << R"([{"id":"1","os":true}])" << QStringList{} << QStringList{};
    QTest::newRow("object as text") << R"([{"id":"1","os":{"a":1}}])" << QStringList{} << QStringList{};
    QTest::newRow("array as id") << R"([{"id":[1,2],"os":"x"}])" << QStringList{} << QStringList{};
    QTest::newRow("non-object element") << R"([7,{"id":"3"}])" << QStringList{} << QStringList{};
    QTest::newRow("object instead of array") << R"({"id":5,"os":"x"})" << QStringList{} << QStringList{};
    QTest::newRow("malformed") << R"([{"id":5,"os":)" << QStringList{} << QStringList{};
    QTest::newRow("empty text") << QString() << QStringList{} << QStringList{};
    QTest::newRow("empty array") << "[]" << QStringList{} << QStringList{};
}

void TestVendorClient::jsonMapping() {
    QFETCH(QString, json);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, oses);
    // fromJsonArray creates one object per array element from the given meta-object. The caller
    // owns the objects and deletes them.
    const QList<QObject*> records = JsonCustomTool::fromJsonArray(&SupportOsTypeInfo::staticMetaObject, json);
    QStringList gotIds, gotOses;
    for (QObject* object : records) {
        auto* record = qobject_cast<SupportOsTypeInfo*>(object);
        QVERIFY(record != nullptr);
        QVERIFY(record->objectName().isEmpty());
        gotIds << record->id();
        gotOses << record->os();
    }
    qDeleteAll(records);
    QCOMPARE(gotIds, ids);
    QCOMPARE(gotOses, oses);
}

void TestVendorClient::numbersFromServerBecomeText() {
    VendorSimProcess sim;
    // The sim returns id 5 as a JSON number. After init the os list holds it as text.
    START_SIM(sim, {}, osListOffers(R"([{"id": 5, "os": "Windows 10 x64"}])"));
    VelmiraServerController controller;
    QCOMPARE(controller.init(), 0);
    const QList<const SupportOsTypeInfo*> oses = controller.getControll().supportOsTypeList()->as<SupportOsTypeInfo>();
    QCOMPARE(oses.size(), 1);
    QCOMPARE(oses.first()->id(), QStringLiteral("5"));
    QCOMPARE(oses.first()->os(), QStringLiteral("Windows 10 x64"));
    // Download-type ids are also kept as numbers.
    QCOMPARE(controller.getControll().downloadTypeIdList(), QList<int>({1, 2, 3}));
}

void TestVendorClient::releaseNotesCacheNeverFollowsLinks_data() {
    QTest::addColumn<bool>("folderIsLink"); // else the cache file itself is the link
    QTest::newRow("cache file is a link") << false;
    QTest::newRow("cache folder is a link") << true;
}

// A link planted where the cache goes never leads the notes, or the reading, to the user's file.
void TestVendorClient::releaseNotesCacheNeverFollowsLinks() {
    QFETCH(bool, folderIsLink);
    // The cache path for a locale and a version. The lines below first clear any folder, file or
    // link left at that place.
    const QString cache = ReleaseNotes::cacheFilePath(QStringLiteral("en_US"), QStringLiteral("1.0.0.0"));
    const QString folder = QFileInfo(cache).absolutePath();
    // The folder the planted link leads to. Its one file must keep its bytes through the whole
    // test.
    const QString important = QDir::homePath() + QStringLiteral("/important");
    QDir(folder).removeRecursively();
    // QFile::remove also takes away a folder path that an earlier run left as a link, which
    // removeRecursively does not cover.
    QFile::remove(folder);
    QDir(important).removeRecursively();
    QVERIFY(QDir().mkpath(important));
    ReleaseNotes::Note planted{QStringLiteral("1999-01-01"), QStringLiteral("planted")};
    // The target has the cache file's own name, so linking the cache folder to important makes the
    // cache path resolve to it.
    const QString target = important + QLatin1Char('/') + QFileInfo(cache).fileName();
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ReleaseNotes::serialize(planted));
    }
    const QByteArray before = [&] {
        QFile file(target);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // Either the whole cache folder is a link to important, or the folder is real and only the
    // cache file is a link to the target.
    if (folderIsLink) {
        QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
        QVERIFY(QFile::link(important, folder));
    } else {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::link(target, cache));
    }
    // Nothing is read through the link ...
    QVERIFY(!ReleaseNotes::readCache(cache).has_value());
    // ... and the notes never land in the user's file.
    const ReleaseNotes::Note fresh{QStringLiteral("2025-02-03"), QStringLiteral("Fresh notes")};
    // Writing through a linked folder is refused and returns false. A linked cache file is
    // replaced and the write succeeds.
    QCOMPARE(ReleaseNotes::writeCache(cache, fresh), !folderIsLink);
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // important still holds exactly one entry, so nothing new was written through the folder link.
    QCOMPARE(QDir(important).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 1);
    if (!folderIsLink) {
        // The link was replaced by a user-only file of the notes.
        const QFileInfo written(cache);
        QVERIFY(!written.isSymLink());
        // The replacement file grants no read or write to group or others.
        QCOMPARE(written.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        QCOMPARE(ReleaseNotes::readCache(cache)->content, fresh.content);
    }
}

void TestVendorClient::wrongTypedOfferIsNoAnswer_data() {
    QTest::addColumn<QByteArray>("raw"); // fields of the one offer, sent exactly as written
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("offered");

    // Offer fields must be JSON strings. A number or an array in any of them turns the whole reply
    // into no answer.
    QTest::newRow("all text") << QByteArray(R"({"version":"9.0.0.0"})") << true << "9.0.0.0";
    QTest::newRow("version as number") << QByteArray(R"({"version":5})") << false << "";
    QTest::newRow("p_id as number") << QByteArray(R"({"version":"9.0.0.0","p_id":41})") << false << "";
    QTest::newRow("download URL as array")
        << QByteArray(R"({"version":"9.0.0.0","download_global":["x"]})") << false << "";
}

void TestVendorClient::wrongTypedOfferIsNoAnswer() {
    QFETCH(QByteArray, raw);
    QFETCH(bool, answered);
    QFETCH(QString, offered);
    VendorSimProcess sim;
    // The sim's raw key passes the offer's fields to the client exactly as written, their JSON
    // types included.
    START_SIM(sim, {}, R"({"offers": [{"p_id": "41", "version": "1.0.0.0", "raw": )" + raw + "}]}");
    VelmiraServerController controller;
    QList<QObject*> records;
    QCOMPARE(controller.sendRequestForDownloadInfo(appRequest(), &records), answered);
    const NewestOffer offer = VendorOffers::newestOf(records, QStringLiteral("1.0.0.0"));
    qDeleteAll(records);
    QCOMPARE(offer.strVersion, offered);
    // The lower-level call reports the same failure as kReplyMalformed.
    if (!answered)
        QCOMPARE(controller.postControll().getReturnDetialInfo(appRequest(), records), lumio::network::kReplyMalformed);
}

void TestVendorClient::unusableReplies_data() {
    QTest::addColumn<QString>("endpoint"); // "country" (a reference list) or "download_info"
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("code");

    // Each fault is tried on one GET reference list (country) and on the POST offer query.
    for (const QString endpoint : {QStringLiteral("country"), QStringLiteral("download_info")}) {
        const QByteArray e = endpoint.toUtf8();
        // A reference list that is not an array is an empty list; an offer answer that cannot be read
        // is no answer (never "nothing offered").
        const int unreadable = endpoint == QLatin1String("country") ? 0 : lumio::network::kReplyMalformed;
        QTest::newRow((e + ": object instead of array").constData()) << endpoint << "object" << unreadable;
        QTest::newRow((e + ": malformed JSON").constData()) << endpoint << "malformed" << unreadable;
        // Well-formed, but far past any real answer, streamed with no length announced.
        QTest::newRow((e + ": 12 MB answer").constData())
            << endpoint << "huge=12000000" << lumio::network::kReplyTooLarge;
        // HTTP errors come back as the matching QNetworkReply error code, e.g. 500 as
        // InternalServerError.
        QTest::newRow((e + ": HTTP 500").constData()) << endpoint << "status=500" << int(QNetworkReply::InternalServerError);
        QTest::newRow((e + ": HTTP 404").constData()) << endpoint << "status=404" << int(QNetworkReply::ContentNotFoundError);
        QTest::newRow((e + ": HTTP 503").constData()) << endpoint << "status=503" << int(QNetworkReply::ServiceUnavailableError);
    }
}

void TestVendorClient::unusableReplies() {
    QFETCH(QString, endpoint);
    QFETCH(QString, fault);
    QFETCH(int, code);
    VendorSimProcess sim;
    // "--fault endpoint:fault" makes the sim misbehave on that one endpoint only.
    START_SIM(sim, {"--fault", endpoint + ":" + fault}, {});
    VelmiraServerController controller;
    if (endpoint == QLatin1String("country")) {
        QCOMPARE(controller.getControll().InitCountry(), code);
        QVERIFY(controller.getControll().countryList()->isEmpty());
        QCOMPARE(controller.exchangeLanguageToCountryId("en-US"), QString());
        // A list that answers without a usable array still counts as loaded; an HTTP error does not.
        QCOMPARE(controller.init(), code == 0 ? 0 : 1);
        QCOMPARE(controller.isInitialized(), code == 0);
    } else {
        QList<QObject*> result;
        QCOMPARE(controller.postControll().getReturnDetialInfo(appRequest(), result), code);
        QVERIFY(result.isEmpty());
        // The test keeps ownership of the leftover record and deletes it itself once the call has
        // emptied the list.
        auto* stale = new ReturnDetialInfo;
        result = {stale}; // a caller's leftover entry must not survive a failed query
        QCOMPARE(controller.sendRequestForDownloadInfo(appRequest(), &result), code == 0);
        QVERIFY(result.isEmpty());
        delete stale;
    }
}

void TestVendorClient::failedReloadKeepsList() {
    VendorSimProcess sim;
    START_SIM(sim, {}, {});
    VelmiraServerController controller;
    QCOMPARE(controller.init(), 0);
    QCOMPARE(controller.exchangeLanguageToCountryId("en-US"), QStringLiteral("us"));

    // A reload that fails with an HTTP error keeps what was loaded ...
    QVERIFY(sim.setFaults({"country:status=500"}));
    // Clears the loaded flag so the next init() fetches the lists again.
    controller.setInitialized(false);
    QCOMPARE(controller.init(), 1);
    QVERIFY(!controller.isInitialized());
    QCOMPARE(controller.exchangeLanguageToCountryId("en-US"), QStringLiteral("us"));

    // ... one that answers with malformed JSON empties the list; the next good one refills it.
    QVERIFY(sim.setFaults({"country:malformed"}, {"all"}));
    QCOMPARE(controller.init(), 0);
    // The malformed country answer still counts as loaded (init returns 0), but it leaves the
    // country list empty, so the lookup gives empty text.
    QCOMPARE(controller.exchangeLanguageToCountryId("en-US"), QString());
    QVERIFY(sim.setFaults({}, {"all"}));
    controller.setInitialized(false);
    QCOMPARE(controller.init(), 0);
    QCOMPARE(controller.exchangeLanguageToCountryId("en-US"), QStringLiteral("us"));
}

void TestVendorClient::slowReplyGives99WithoutFreezing() {
    VendorSimProcess sim;
    // Both endpoints answer after 6.5 s, and the client gives up first with kReplyTimeout.
    START_SIM(sim, {"--fault", "download_info:delay=6500", "--fault", "os:delay=6500"}, {});
    VelmiraServerController controller;

    // The waiting thread keeps handling its events: a timer of this thread keeps firing.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(100);

    QList<QObject*> result;
    QCOMPARE(controller.postControll().getReturnDetialInfo(appRequest(), result), lumio::network::kReplyTimeout);
    QVERIFY(result.isEmpty());
    // With a 100 ms timer, at least 10 ticks show that the call spent a second or more running
    // this thread's event loop while it waited.
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));

    ticks = 0;
    QCOMPARE(controller.getControll().InitSupportOsType(), lumio::network::kReplyTimeout);
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    // init() fails with 1 because the os list times out, and the controller stays uninitialized.
    QCOMPARE(controller.init(), 1);
    QVERIFY(!controller.isInitialized());
}

void TestVendorClient::thirdListFailureStopsLoading() {
    VendorSimProcess sim;
    START_SIM(sim, {"--fault", "p_category_s:status=500"}, {});
    VelmiraServerController controller;
    QCOMPARE(controller.init(), 1);
    QVERIFY(!controller.isInitialized());
    // The failure on the third list stops the run: no request goes out for product, os or
    // show_download.
    QCOMPARE(listOrder(sim.requests()), QStringList({"country", "p_category", "p_category_s"}));
    // The list controller's own init() reports the HTTP code, InternalServerError for 500, and it
    // leaves the os list empty.
    QCOMPARE(controller.getControll().init(), int(QNetworkReply::InternalServerError));
    QVERIFY(controller.getControll().supportOsTypeList()->isEmpty());

    // The next init() tries again and succeeds once the service answers.
    QVERIFY(sim.setFaults({}, {"all"}));
    QCOMPARE(controller.init(), 0);
    QVERIFY(controller.isInitialized());
    QVERIFY(!controller.getControll().supportOsTypeList()->isEmpty());
}

void TestVendorClient::versionCompare_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("result");
    QTest::newRow("numeric, not text order") << "1.0.0.10" << "1.0.0.9" << 1;
    QTest::newRow("shorter prefix is older") << "1.2" << "1.2.0" << -1;
    QTest::newRow("equal") << "2.0.0.0" << "2.0.0.0" << 0;
    QTest::newRow("letters are no version") << "abc" << "0" << -1;
    QTest::newRow("any version beats none") << "0" << "abc" << 1;
    QTest::newRow("both empty") << "" << "" << 0;
    // Text after the last number is ignored, so "1.2.3beta" equals "1.2.3".
    QTest::newRow("suffix ignored") << "1.2.3beta" << "1.2.3" << 0;
    QTest::newRow("firmware offer") << "1.45.0.0" << "1.44.0.0" << 1;
    QTest::newRow("older major") << "1.99.99.99" << "2.0" << -1;
    QTest::newRow("leading v is no version") << "v1.1.0.0" << "1.0.0.0" << -1;
}

void TestVendorClient::versionCompare() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, result);
    QCOMPARE(VelmiraServerController::versionCompare(a, b), result);
    QCOMPARE(VelmiraServerController::versionCompare(b, a), -result);
}

// The best-version rule both update checks share: only offers newer than the current version count,
// the newest wins, and among equal versions the first (its download address is the one kept).
void TestVendorClient::newestOffer_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("offered"); // "version url" pairs, in the service's order
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("url");
    QTest::newRow("newest of three, any order") << "1.0.0.0" << QStringList{"1.2.0.0 b", "1.3.0.0 c", "1.1.0.0 a"}
                                                << "1.3.0.0" << "c";
    QTest::newRow("equal versions: the first") << "1.0.0.0" << QStringList{"2.0.0.0 first", "2.0.0.0 second"}
                                               << "2.0.0.0" << "first";
    QTest::newRow("nothing newer") << "3.0.0.0" << QStringList{"2.0.0.0 a", "3.0.0.0 b"} << "" << "";
    QTest::newRow("numeric, not text, order") << "1.9.0.0" << QStringList{"1.10.0.0 ten", "1.2.0.0 two"}
                                              << "1.10.0.0" << "ten";
    QTest::newRow("no offers") << "1.0.0.0" << QStringList{} << "" << "";
}

void TestVendorClient::newestOffer() {
    QFETCH(QString, current);
    QFETCH(QStringList, offered);
    QFETCH(QString, version);
    QFETCH(QString, url);
    QList<QObject*> records;
    for (const QString& pair : offered) {
        auto* record = new ReturnDetialInfo;
        // Each "version url" pair becomes one record: the version goes before the single space,
        // the download address after it.
        record->setVersion(pair.section(' ', 0, 0));
        record->setDownloadGlobal(pair.section(' ', 1, 1));
        records.append(record);
    }
    const NewestOffer offer = VendorOffers::newestOf(records, current);
    qDeleteAll(records);
    // bAnswered is true even with no offers: an empty list is an answer that offers nothing newer.
    QVERIFY(offer.bAnswered);
    QCOMPARE(offer.strVersion, version);
    QCOMPARE(offer.strDownloadUrl, url);
    // isNewer() is true exactly when a version was chosen.
    QCOMPARE(offer.isNewer(), !version.isEmpty());
}

void TestVendorClient::exchangeX64OsId_data() {
    QTest::addColumn<QByteArray>("osList");
    QTest::addColumn<QString>("osVersion");
    QTest::addColumn<QString>("expected");
    // The Linux rows pass this machine's own version string, so that exchangeX64OsId takes its
    // Linux branch.
    const QString thisLinux = QSysInfo::productVersion();

    QTest::newRow("10 takes the x64 entry")
        << QByteArray(R"([{"id":"1","os":"Windows 10"},{"id":"2","os":"Windows 10 x64"}])") << "10" << "2";
    QTest::newRow("11 takes the first Windows 11")
        << QByteArray(R"([{"id":"7","os":"Windows 11"}])") << "11" << "7";
    QTest::newRow("11 needs no x64")
        << QByteArray(R"([{"id":"2","os":"Windows 10 x64"},{"id":"3","os":"Windows 11"},{"id":"4","os":"Windows 11 x64"}])")
        << "11" << "3";
    QTest::newRow("10 without an x64 entry") << QByteArray(R"([{"id":"1","os":"Windows 10"}])") << "10" << "";
    QTest::newRow("x64 is case-sensitive") << QByteArray(R"([{"id":"1","os":"Windows 10 X64"}])") << "10" << "";
    QTest::newRow("empty list") << QByteArray("[]") << "10" << "";
    QTest::newRow("this Linux takes the Linux entry")
        << QByteArray(R"([{"id":"2","os":"Windows 10 x64"},{"id":"8","os":"Linux arm"},{"id":"9","os":"linux x64"}])")
        << thisLinux << (QSysInfo::currentCpuArchitecture() == QLatin1String("x86_64") ? "9" : "8");
    QTest::newRow("this Linux without a Linux entry")
        << QByteArray(R"([{"id":"2","os":"Windows 10 x64"},{"id":"3","os":"Windows 11"}])") << thisLinux << "";
}

void TestVendorClient::exchangeX64OsId() {
    QFETCH(QByteArray, osList);
    QFETCH(QString, osVersion);
    QFETCH(QString, expected);
    const QString thisLinux = QSysInfo::productVersion();
    // A system whose own version string is "10" or "11" would be read as Windows, so on such a
    // system the rows meant for the other branch are skipped.
    if ((thisLinux == QLatin1String("10") || thisLinux == QLatin1String("11")) && osVersion != thisLinux)
        QSKIP("this system's own version reads like a Windows version");
    VendorSimProcess sim;
    START_SIM(sim, {}, osListOffers(osList));
    VelmiraServerController controller;
    QCOMPARE(controller.init(), 0);
    QCOMPARE(controller.exchangeX64OsId(osVersion), expected);
}

void TestVendorClient::exchangeLanguageToCountryId_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expected");
    QTest::newRow("en-US") << "en-US" << "us";
    QTest::newRow("zh-TW") << "zh-TW" << "tw";
    QTest::newRow("upper case is lowered") << "EN-GB" << "gb";
    QTest::newRow("no dash: whole language") << "de" << "de";
    // The text after the dash, "usde", contains both us and de. The country listed first in the
    // demo data wins.
    QTest::newRow("contains, first listed wins") << "x-usde" << "us";
    QTest::newRow("no country") << "fr-XX" << "";
    QTest::newRow("empty") << "" << "";
    // A trailing dash leaves an empty country part, which matches nothing.
    QTest::newRow("ends with a dash") << "en-" << "";
    // With no dash the whole lowered text "en_us" is searched, and it contains "us".
    QTest::newRow("underscore form is not split") << "en_US" << "us";
}

void TestVendorClient::exchangeLanguageToCountryId() {
    QFETCH(QString, language);
    QFETCH(QString, expected);
    VendorSimProcess sim;
    START_SIM(sim, {}, {});
    VelmiraServerController controller;
    // Before init the country list is empty, so every lookup gives empty text.
    QCOMPARE(controller.exchangeLanguageToCountryId(language), QString()); // nothing loaded yet
    QCOMPARE(controller.init(), 0);
    QCOMPARE(controller.exchangeLanguageToCountryId(language), expected);
}

void TestVendorClient::readersNeverSeeHalfReloadedLists() {
    VendorSimProcess sim;
    START_SIM(sim, {}, {});
    VelmiraServerController controller;
    QCOMPARE(controller.init(), 0);
    const QString linuxId = controller.exchangeX64OsId(QSysInfo::productVersion());

    std::atomic<bool> done{false};
    std::atomic<int> failedLoads{0};
    // Fifteen forced reloads run on another thread while this thread keeps looking things up.
    // Every lookup must see a complete list, never an emptied or half-filled one.
    std::unique_ptr<QThread> reloader(QThread::create([&] {
        for (int i = 0; i < 15; ++i) {
            controller.setInitialized(false);
            if (controller.init() != 0)
                ++failedLoads;
        }
        done = true;
    }));
    reloader->start();
    int lookups = 0;
    int wrong = 0;
    while (!done) {
        if (controller.exchangeLanguageToCountryId("en-US") != QLatin1String("us"))
            ++wrong;
        if (controller.exchangeX64OsId(QSysInfo::productVersion()) != linuxId)
            ++wrong;
        ++lookups;
    }
    QVERIFY(reloader->wait(60000));
    QCOMPARE(failedLoads.load(), 0);
    QVERIFY(lookups > 0);
    QCOMPARE(wrong, 0);
    // One initial load plus 15 reloads, six lists each: 96 list requests.
    QCOMPARE(listOrder(sim.requests()).size(), 16 * 6);
}

void TestVendorClient::initWaitsForAnotherThreadsLoad() {
    VendorSimProcess sim;
    // The country list is delayed 1.5 s, so the worker's load is still running when this thread
    // calls init().
    START_SIM(sim, {"--fault", "country:delay=1500"}, {});
    VelmiraServerController controller;
    std::atomic<int> workerResult{-1};
    // A plain thread, as the application-version check uses.
    std::thread worker([&] { workerResult = controller.init(); });
    QTRY_COMPARE_WITH_TIMEOUT(sim.requests().size(), 1, 5000); // the worker's load is under way

    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(100);
    // The second init() waits for the worker's load instead of starting its own. It keeps running
    // events meanwhile (at least 5 ticks, half a second) and returns that load's result.
    QCOMPARE(controller.init(), 0);
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
    worker.join();
    QCOMPARE(workerResult.load(), 0);
    // Six requests mean a single load of the six lists.
    QCOMPARE(sim.requests().size(), 6); // one load served both callers
}

void TestVendorClient::initInsideOwnLoadReturnsAtOnce() {
    VendorSimProcess sim;
    START_SIM(sim, {"--fault", "country:delay=800"}, {});
    VelmiraServerController controller;
    int inner = -1;
    bool loadedWhenInnerReturned = true;
    // The timer fires 200 ms in, while the outer init() waits on the country list delayed by 800
    // ms, so this init() runs nested on the same thread.
    QTimer::singleShot(200, [&] {
        inner = controller.init(); // from a timer inside the outer load's wait
        loadedWhenInnerReturned = controller.isInitialized();
    });
    QCOMPARE(controller.init(), 0);
    // The nested call returns 1 at once instead of waiting for the load its own thread is running.
    QCOMPARE(inner, 1);
    QVERIFY(!loadedWhenInnerReturned); // it returned without waiting for the outer load
    QCOMPARE(sim.requests().size(), 6);
}

QTEST_GUILESS_MAIN(TestVendorClient)
#include "tst_vendorclient.moc"
