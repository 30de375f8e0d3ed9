// The application-version check against lumio-vendor-sim on loopback: the request it sends, the
// newest newer version chosen, exactly one type-0 message, and none when nothing is newer or the
// service fails. The check runs on a plain thread of its own, as the window starts it.

#include "VendorSimProcess.h"

#include "Manager/GlobalSettingManager.h"
#include "Manager/MessageManager.h"
#include "mainwindow.h"

#include <QCoreApplication>
#include <QTest>

#include <thread>

namespace {
const QString kAppProduct = QStringLiteral("41");
const QString kAppCategory = QStringLiteral("160");

// Collects only the type-0 messages from the message store, in store order; messages of other
// types are ignored.
QList<MESSAGE_INFO_ID> versionMessages() {
    QList<MESSAGE_INFO_ID> found;
    for (const MESSAGE_INFO_ID& message : MessageManager::singleton()->getMessageList())
        if (message.type == 0)
            found.append(message);
    return found;
}

// Runs the version check on a separate std::thread and joins it before returning. The join is
// needed because the lambda writes to `filed` by reference. The result is whatever
// detectNewSwVersion returned, which the tests treat as whether a message was filed.
bool detectOnOwnThread() {
    bool filed = false;
    std::thread check([&filed] { filed = MainWindow::detectNewSwVersion(); });
    check.join();
    return filed;
}
} // namespace

class TestAppVersion : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void detect_data();
    void detect();
    void requestProfile();

private:
    // Each test restarts the simulator with its own offers and faults; initTestCase first starts
    // it with none.
    VendorSimProcess m_sim;
};

void TestAppVersion::initTestCase() {
    GlobalSettingManager::singleton()->setAppLanguage(QStringLiteral("en_US"));
    QString error;
    QVERIFY2(m_sim.startWithOffers({}, {}, &error), qPrintable(error));
    // Requests go to the simulator's URL from here on.
    setServerOverride(m_sim.apiUrl());
    // The store lives on the GUI thread, as at start-up.
    MessageManager::singleton();
}

void TestAppVersion::init() {
    // Empties the store so each data row counts only the messages it produced. Each row also
    // starts again from version v1.0.1.0.
    MessageManager::singleton()->clearMessage();
    QCoreApplication::setApplicationVersion(QStringLiteral("v1.0.1.0"));
}

void TestAppVersion::detect_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<QJsonArray>("offers");
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QString>("announced"); // empty: no message

    // Builds an offer for the application category; offers in other categories, such as "161",
    // must not count.
    const auto app = [](const QString& version) { return offer(kAppProduct, version, {}, kAppCategory); };
    QTest::newRow("newest of the newer ones")
        << "v1.0.1.0" << QJsonArray{app("1.0.2.0"), app("1.2.0.0"), app("0.9.0.0"), app("1.1.0.0")} << QStringList{}
        << true << "1.2.0.0";
    QTest::newRow("capital V is not part of the version")
        << "V1.0.1.0" << QJsonArray{app("1.0.1.1")} << QStringList{} << true << "1.0.1.1";
    QTest::newRow("the same and older versions")
        << "v1.0.1.0" << QJsonArray{app("1.0.1.0"), app("1.0.0.9")} << QStringList{} << true << "";
    QTest::newRow("newer version below 1.0.0.0") << "v0.9.0.0" << QJsonArray{app("0.9.5.0")} << QStringList{} << true
                                                 << "0.9.5.0";
    QTest::newRow("firmware sub-category is not the application")
        << "v1.0.1.0" << QJsonArray{offer(kAppProduct, "9.0.0.0", {}, "161")} << QStringList{} << true << "";
    QTest::newRow("nothing offered") << "v1.0.1.0" << QJsonArray{} << QStringList{} << true << "";
    QTest::newRow("service error") << "v1.0.1.0" << QJsonArray{app("2.0.0.0")} << QStringList{"all:status=500"} << true
                                   << "";
    QTest::newRow("garbage answer") << "v1.0.1.0" << QJsonArray{app("2.0.0.0")}
                                    << QStringList{"download_info:malformed"} << true << "";
    QTest::newRow("answer too slow") << "v1.0.1.0" << QJsonArray{app("2.0.0.0")}
                                     << QStringList{"download_info:delay=6000"} << true << "";
    QTest::newRow("unreachable") << "v1.0.1.0" << QJsonArray{app("2.0.0.0")} << QStringList{} << false << "";
}

void TestAppVersion::detect() {
    QFETCH(QString, current);
    QFETCH(QJsonArray, offers);
    QFETCH(QStringList, faults);
    QFETCH(bool, reachable);
    QFETCH(QString, announced);
    QString error;
    QVERIFY2(m_sim.startWithOffers(offersFile(offers), faults, &error), qPrintable(error));
    // The simulator started successfully and is then stopped, so the override URL has nothing
    // listening.
    if (!reachable)
        m_sim.stop();
    QCoreApplication::setApplicationVersion(current);

    // The check's return value must agree with whether this row expects a message.
    QCOMPARE(detectOnOwnThread(), !announced.isEmpty());
    const QList<MESSAGE_INFO_ID> messages = versionMessages();
    if (announced.isEmpty()) {
        QVERIFY(messages.isEmpty());
        return;
    }
    QCOMPARE(messages.size(), 1);
    const MESSAGE_INFO_ID& message = messages.first();
    QCOMPARE(message.version, announced);
    QCOMPARE(message.content, QStringLiteral("LAB_NOTIFICATION_SW_VERSION_CAN_UP_TO_DATE"));
    QVERIFY(message.deviceId.isEmpty());
    QVERIFY(message.deviceProductName.isEmpty());
    QVERIFY(message.showPopupsMessageToday);
    // The message time must lie within 60 seconds of now, in either direction.
    QVERIFY(qAbs(message.time.secsTo(QDateTime::currentDateTime())) < 60);
}

void TestAppVersion::requestProfile() {
    QString error;
    QVERIFY2(m_sim.startWithOffers(offersFile({offer(kAppProduct, "1.3.0.0", {}, kAppCategory)}), {}, &error), qPrintable(error));
    QVERIFY(detectOnOwnThread());
    // A second check of the same offer files nothing new.
    detectOnOwnThread();
    QCOMPARE(versionMessages().size(), 1);

    const QList<QJsonObject> queries = m_sim.downloadQueries();
    // Each check sends one download query, so there are two, even though the second filed nothing.
    QCOMPARE(queries.size(), 2);
    const QJsonObject form = queries.first();
    QCOMPARE(form.value("velmira_api").toString(), QStringLiteral("quorvel"));
    QCOMPARE(form.value("p_id").toString(), kAppProduct);
    QCOMPARE(form.value("p_category_s").toString(), kAppCategory);
    QCOMPARE(form.value("country").toString(), QStringLiteral("us"));
    QCOMPARE(form.value("os").toString(), QStringLiteral("5"));
    // Exactly five keys: the five checked above and no others.
    QCOMPARE(form.keys().size(), 5); // every other field is left out
}

QTEST_MAIN(TestAppVersion)
#include "tst_appversion.moc"
