// An application update takes effect once: the real Lumio, started against a vendor service that
// offers a newer Lumio, downloads and installs it on the first start (AutoUpdate is on by default).
// The next start runs the installed version (the vendor-sim's package: a launcher that says its
// version). A Lumio that runs anyway (this one, told it was sent on already) counts the installed
// version as its own: nothing is downloaded and the update tool is not started again.

#include "RigFixture.h"
#include "VendorSimProcess.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <csignal>

class TestAppUpdateOnce : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        RigFixture::use(qEnvironmentVariable("LUMIO_BIN_DIR") + "/demo-rig.json", "appupdateonce");
        QFile pub(qEnvironmentVariable("LUMIO_SOURCE_DIR") + "/tools/vendor-sim/devkey/dev-ed25519.pub.b64");
        QVERIFY(pub.open(QIODevice::ReadOnly));
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
        settings.setValue("Firmware/SigningPublicKey", QString::fromLatin1(pub.readAll().trimmed()));
        settings.sync();
    }

    void twoStartsDownloadOnce() {
        VendorSimProcess sim;
        QString error;
        QVERIFY2(sim.startWithOffers({}, {}, &error), qPrintable(error));
        setServerOverride(sim.apiUrl());
        const auto count = [&](const std::function<bool(const QJsonObject&)>& what) {
            int n = 0;
            for (const QJsonObject& entry : sim.requests())
                n += what(entry);
            return n;
        };
        const auto downloads = [&] {
            return count([](const QJsonObject& e) {
                return e.value("method").toString() == "GET" && e.value("path").toString().startsWith("/files/Lumio");
            });
        };
        const auto applicationQueries = [&] {
            return count([](const QJsonObject& e) {
                return e.value("method").toString() == "POST" && e.value("form").toObject().value("p_id").toString() == "41";
            });
        };
        const QString versions = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Velmira/Lumio/Versions";

        // First start: the newer version is downloaded, verified and installed for this user.
        QProcess first;
        first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        first.start(qEnvironmentVariable("LUMIO_BIN_DIR") + "/Lumio", {"OpenMainWindow"});
        QVERIFY2(first.waitForStarted(10000), qPrintable(first.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(QDir(versions).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() == 1, 60000);
        const QString installed = QDir(versions).entryList(QDir::Dirs | QDir::NoDotAndDotDot).first();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(versions + "/" + installed + "/lumio").isExecutable(), 30000);
        QTest::qWait(2000); // the tool reports and ends
        QCOMPARE(downloads(), 1);
        ::kill(pid_t(first.processId()), SIGTERM);
        QVERIFY(first.waitForFinished(15000));
        const QDateTime installedAt = QFileInfo(versions + "/" + installed).lastModified();
        const int queriesBefore = applicationQueries();

        // The next start runs the installed version.
        QProcess version;
        version.start(qEnvironmentVariable("LUMIO_BIN_DIR") + "/Lumio", {"--version"});
        QVERIFY(version.waitForFinished(15000));
        QCOMPARE(version.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(version.readAllStandardOutput()).trimmed(), "Lumio " + installed);
        // Its package changed: it no longer counts, and this version runs.
        {
            QFile readme(versions + "/" + installed + "/README.txt");
            QVERIFY(readme.open(QIODevice::Append));
            readme.write("changed\n");
        }
        QProcess fallback;
        fallback.start(qEnvironmentVariable("LUMIO_BIN_DIR") + "/Lumio", {"--version"});
        QVERIFY(fallback.waitForFinished(15000));
        QVERIFY(!QString::fromUtf8(fallback.readAllStandardOutput()).contains("Lumio " + installed));
        {
            QFile readme(versions + "/" + installed + "/README.txt");
            QVERIFY(readme.open(QIODevice::ReadWrite));
            const QByteArray text = readme.readAll();
            QVERIFY(readme.resize(0) && readme.seek(0));
            readme.write(text.left(text.size() - int(qstrlen("changed\n"))));
        }

        // This Lumio, running anyway: it asks the service, and the installed version is its own.
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LUMIO_STARTED_FROM", "test");
        second.setProcessEnvironment(env);
        second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        second.start(qEnvironmentVariable("LUMIO_BIN_DIR") + "/Lumio", {"OpenMainWindow"});
        QVERIFY2(second.waitForStarted(10000), qPrintable(second.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(applicationQueries() > queriesBefore, 30000);
        // Past the auto-update's 3-second delay, and time for a tool that would have started.
        QTest::qWait(8000);
        QCOMPARE(downloads(), 1);
        // Only Lumio's own question: the update tool (which asks again) was not started.
        QCOMPARE(applicationQueries(), queriesBefore + 1);
        QCOMPARE(QFileInfo(versions + "/" + installed).lastModified(), installedAt);
        ::kill(pid_t(second.processId()), SIGTERM);
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitCode(), 0);
    }

    // Lumio installed where the user cannot write (here its own folder, mounted read-only in a mount
    // namespace of its own): the newer version is announced with "update it with your package
    // manager", and nothing is downloaded or installed.
    void readOnlyPrefixDownloadsNothing() {
        const QString versions = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Velmira/Lumio/Versions";
        QDir(versions).removeRecursively();
        {
            // No message of a case before.
            QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
            for (const QString& key : settings.allKeys())
                if (!key.startsWith("Firmware/"))
                    settings.remove(key);
        }
        const QString bin = qEnvironmentVariable("LUMIO_BIN_DIR");
        QProcess probe;
        probe.start("unshare", {"-Urm", "sh", "-c", "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && ! touch \"$1/.probe\" 2>/dev/null", "sh", bin});
        if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
            QSKIP("no read-only mount in a mount namespace here (unshare -Urm)");

        VendorSimProcess sim;
        QString error;
        QVERIFY2(sim.startWithOffers({}, {}, &error), qPrintable(error));
        setServerOverride(sim.apiUrl());
        QProcess lumio;
        lumio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        lumio.start("unshare", {"-Urm", "sh", "-c",
                                "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && exec \"$1/Lumio\" OpenMainWindow",
                                "sh", bin});
        QVERIFY2(lumio.waitForStarted(10000), qPrintable(lumio.errorString()));
        const auto requests = [&](const QString& method, const QString& prefix, const QString& productId) {
            int n = 0;
            for (const QJsonObject& e : sim.requests())
                n += e.value("method").toString() == method && e.value("path").toString().startsWith(prefix) &&
                     (productId.isEmpty() || e.value("form").toObject().value("p_id").toString() == productId);
            return n;
        };
        QTRY_VERIFY_WITH_TIMEOUT(requests("POST", "/", "41") > 0, 30000);
        // Past the auto-update's 3-second delay, and time for a tool that would have started.
        QTest::qWait(8000);
        QCOMPARE(requests("GET", "/files/", QString()), 0);
        QCOMPARE(requests("POST", "/", "41"), 1);
        QVERIFY(!QFileInfo::exists(versions));
        ::kill(pid_t(lumio.processId()), SIGTERM);
        QVERIFY(lumio.waitForFinished(15000));

        // The message says how to update, for the offered version.
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
        QStringList contents;
        for (const QString& key : settings.allKeys())
            if (key.endsWith("/Content"))
                contents << settings.value(key).toString();
        QVERIFY2(contents.contains("LAB_NOTIFICATION_SW_UPDATE_WITH_PACKAGE_MANAGER"), qPrintable(contents.join(", ")));
        QVERIFY(!contents.contains("LAB_NOTIFICATION_SW_VERSION_CAN_UP_TO_DATE"));
    }
};

QTEST_GUILESS_MAIN(TestAppUpdateOnce)
#include "tst_appupdateonce.moc"
