// Lumio on a desktop without a tray host, driven from outside as a user would (xdotool on an X
// server the suite starts): the window's close button ends Lumio, since a hidden window without a
// tray icon could not be found again; with a tray host the same button only hides the window.

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

namespace {

QString run(const QStringList& args, int* rc = nullptr) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(15000);
    if (rc)
        *rc = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

class TestCloseWithoutTray : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Run by with-display.sh on an X server of its own.
        QCOMPARE(qEnvironmentVariable("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }
    void closeButton_data() {
        QTest::addColumn<QString>("trayHost");
        QTest::addColumn<bool>("ends");
        QTest::newRow("no tray host: close ends Lumio") << "no" << true;
        QTest::newRow("tray host: close hides the window") << "yes" << false;
    }
    void closeButton() {
        QFETCH(QString, trayHost);
        QFETCH(bool, ends);
        QProcess lumio;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LUMIO_TRAY_HOST"), trayHost);
        lumio.setProcessEnvironment(env);
        lumio.setProcessChannelMode(QProcess::ForwardedChannels);
        lumio.start(qEnvironmentVariable("LUMIO_BIN_DIR") + QStringLiteral("/Lumio"), {QStringLiteral("OpenMainWindow")});
        QVERIFY(lumio.waitForStarted(10000));
        int rc = 0;
        const QString window = run({"search", "--sync", "--onlyvisible", "--pid", QString::number(lumio.processId()),
                                    "--name", "^Lumio$"}, &rc).section('\n', 0, 0);
        QVERIFY2(rc == 0 && !window.isEmpty(), "Lumio's window did not show");
        QTest::qWait(500); // the first frame and the deferred start-up
        // The close button sits at the right end of the 30-pixel title bar.
        const QString width = run({"getwindowgeometry", "--shell", window}).section("WIDTH=", 1).section('\n', 0, 0);
        QVERIFY(!width.isEmpty());
        run({"mousemove", "--window", window, "--sync", QString::number(width.toInt() - 16), "15"}, &rc);
        QCOMPARE(rc, 0);
        run({"click", "1"}, &rc);
        QCOMPARE(rc, 0);
        const bool finished = lumio.waitForFinished(ends ? 15000 : 2000);
        QCOMPARE(finished, ends);
        if (ends) {
            QCOMPARE(lumio.exitStatus(), QProcess::NormalExit);
            QCOMPARE(lumio.exitCode(), 0);
            return;
        }
        // Hidden, not gone.
        QVERIFY(run({"search", "--onlyvisible", "--pid", QString::number(lumio.processId()), "--name", "^Lumio$"}).isEmpty());
        lumio.terminate();
        QVERIFY(lumio.waitForFinished(15000));
    }
};

QTEST_GUILESS_MAIN(TestCloseWithoutTray)
#include "tst_closewithouttray.moc"
