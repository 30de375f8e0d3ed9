// A termination signal while the firmware update dialog runs ends the real Lumio cleanly and in time,
// driven from outside as a user would (xdotool on an X server of its own): the firmware card's
// Install starts the update; SIGTERM arrives while the package downloads (a stalled transfer) or
// while the dialog is busy (the installer has run and Lumio waits for the camera to come back).
// Lumio ends within two seconds with status 0, the run is ended first, and nothing of the package is
// left: the working folder is empty, and the firmware helper's copy is gone.

#include "RigFixture.h"
#include "VendorSimProcess.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <csignal>

namespace {

QString xdotool(const QStringList& args, int* rc = nullptr) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(15000);
    if (rc)
        *rc = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QStringList listing(const QString& dir) {
    QStringList out;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    return out;
}

int flashes() { return RigFixture::show(QStringLiteral("demo-hx402")).value("flashes").toInt(-1); }

} // namespace

class TestQuitDuringFirmware : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Run by with-display.sh on an X server of its own.
        QCOMPARE(qEnvironmentVariable("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        RigFixture::use(qEnvironmentVariable("LUMIO_BIN_DIR") + "/demo-rig.json", "quitduringfirmware");
        QFile pub(qEnvironmentVariable("LUMIO_SOURCE_DIR") + "/tools/vendor-sim/devkey/dev-ed25519.pub.b64");
        QVERIFY(pub.open(QIODevice::ReadOnly));
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
        settings.setValue("Firmware/SigningPublicKey", QString::fromLatin1(pub.readAll().trimmed()));
        settings.sync();
        // Xvfb resets when its last client leaves, and refuses connections meanwhile: a client that
        // waits for a window that never comes holds it for the whole suite.
        m_holder.start(QStringLiteral("xdotool"), {"search", "--sync", "--name", "^no such window, held open$"});
        QVERIFY(m_holder.waitForStarted(5000));
    }
    void cleanupTestCase() {
        m_holder.kill();
        m_holder.waitForFinished(5000);
    }

    void sigtermDuringFirmwareDialog_data() {
        QTest::addColumn<bool>("busy"); // the installer has run (else the download is stalled)
        QTest::newRow("download stalled") << false;
        QTest::newRow("busy, waiting for the camera") << true;
    }

    void sigtermDuringFirmwareDialog() {
        QFETCH(bool, busy);
        // Only the HX402's firmware is offered; the camera comes back 30 s after the installer ran.
        QJsonObject package{{"package", QJsonObject{{"camera", "demo-hx402"}, {"version", "1.45.0"}, {"seconds", 30}}}};
        if (!busy)
            package.insert("stall_after", 2000);
        const QJsonObject offers{
            {"offers", QJsonArray{QJsonObject{{"p_id", "52"}, {"p_name", "HX402"}, {"version", "1.45.0.0"},
                                              {"p_category", "16"}, {"p_category_s", "161"},
                                              {"file", "HX402_FW_1.45.0.0.zip"}}}},
            {"files", QJsonObject{{"HX402_FW_1.45.0.0.zip", package}}}};
        VendorSimProcess sim;
        QString error;
        QVERIFY2(sim.startWithOffers(offers, {}, &error), qPrintable(error));
        setServerOverride(sim.apiUrl());
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "ServerInfo").sync();

        // Every row starts Lumio afresh: a home of its own (no message or card state of a row before).
        const QString home = QDir::temp().filePath(QStringLiteral("row-%1").arg(busy));
        const QString helperWork = home + "/helper-work";
        QVERIFY(QDir().mkpath(helperWork));
        QVERIFY(QDir().mkpath(home + "/config/Velmira"));
        QVERIFY(QDir().mkpath(home + "/data"));
        for (const QString& name : {QStringLiteral("ServerInfo.conf"), QStringLiteral("Lumio.conf")})
            QVERIFY(QFile::copy(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Velmira/" + name, home + "/config/Velmira/" + name));
        QProcess lumio;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", home + "/config");
        env.insert("XDG_DATA_HOME", home + "/data");
        // The sim's installer needs no rights: the firmware helper's test build runs it as this user.
        env.insert("LUMIO_INSTALLER_ELEVATION", "none");
        env.insert("LUMIO_FIRMWARE_INSTALL_WORK", helperWork);
        lumio.setProcessEnvironment(env);
        lumio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        lumio.start(qEnvironmentVariable("LUMIO_BIN_DIR") + "/Lumio", {"OpenMainWindow"});
        QVERIFY2(lumio.waitForStarted(10000), qPrintable(lumio.errorString()));
        const QString pid = QString::number(lumio.processId());

        // The firmware card: Lumio's window in the screen's bottom-right corner.
        QString card;
        int cardWidth = 0;
        int cardHeight = 0;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            const QStringList windows = xdotool({"search", "--onlyvisible", "--pid", pid, "--name", ""}).split('\n');
            for (const QString& window : windows) {
                const QString shell = xdotool({"getwindowgeometry", "--shell", window});
                const int y = shell.section("Y=", 1).section('\n', 0, 0).toInt();
                const int height = shell.section("HEIGHT=", 1).section('\n', 0, 0).toInt();
                if (!window.isEmpty() && y > 500 && height > 100) {
                    card = window;
                    cardWidth = shell.section("WIDTH=", 1).section('\n', 0, 0).toInt();
                    cardHeight = height;
                    return true;
                }
            }
            return false;
        }()), 30000);
        // Its size settles once its texts are laid out: measured again after a moment.
        QTest::qWait(1000);
        const QString shell = xdotool({"getwindowgeometry", "--shell", card});
        cardWidth = shell.section("WIDTH=", 1).section('\n', 0, 0).toInt();
        cardHeight = shell.section("HEIGHT=", 1).section('\n', 0, 0).toInt();
        const int flashesBefore = flashes();
        // Install: the first of the two buttons at the card's bottom right.
        int rc = 0;
        // From elsewhere first: a pointer that is already there (the row before) moves nowhere, and
        // the new window never hears it enter.
        xdotool({"mousemove", "--sync", "0", "0"}, &rc);
        xdotool({"mousemove", "--window", card, "--sync", QString::number(cardWidth - 168), QString::number(cardHeight - 42)},
                &rc);
        QCOMPARE(rc, 0);
        xdotool({"click", "1"}, &rc);
        QCOMPARE(rc, 0);

        const QString working = home + "/data/VelmiraLumio.1.0/FirmwareUpdate";
        if (busy) {
            // The installer has run: the rig flashed the camera, which is away for 30 s.
            QTRY_VERIFY_WITH_TIMEOUT(flashes() == flashesBefore + 1, 30000);
        } else {
            // The download has begun and stalls.
            QTRY_VERIFY_WITH_TIMEOUT(!listing(working).isEmpty(), 30000);
        }
        QTest::qWait(1000);
        QCOMPARE(lumio.state(), QProcess::Running);
        if (!busy)
            QCOMPARE(flashes(), flashesBefore);

        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(lumio.processId()), SIGTERM);
        QVERIFY(lumio.waitForFinished(15000));
        const qint64 quitMs = clock.elapsed();
        qInfo("quit took %lld ms", quitMs);
        QCOMPARE(lumio.exitStatus(), QProcess::NormalExit);
        QCOMPARE(lumio.exitCode(), 0);
        QVERIFY2(quitMs < 2500, qPrintable(QStringLiteral("quit took %1 ms").arg(quitMs)));
        // Nothing half-written is left: no package, no partial download, no helper copy.
        QCOMPARE(listing(working), QStringList());
        QCOMPARE(listing(helperWork), QStringList());
    }

private:
    QProcess m_holder;
};

QTEST_GUILESS_MAIN(TestQuitDuringFirmware)
#include "tst_quitduringfirmware.moc"
