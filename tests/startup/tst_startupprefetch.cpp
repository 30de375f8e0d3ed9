// The start-up prefetch: which steps run for which launch, and the real steps running beside a GUI
// thread that asks for the same fonts and catalogue at the same time.

#include "AppStartup.h"
#include "Util/DeviceInfoController.h"
#include "Util/StartupPrefetch.h"
#include "platform/CameraConsent.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QTest>

#include <mutex>
#include <vector>

class TestStartupPrefetch : public QObject {
    Q_OBJECT
private slots:
    void gates_data();
    void gates();
    void realStepsBesideGuiThread();
};

namespace {

enum Gate { None, Application, Instance, CancelFirst, CancelAfterApplication };

} // namespace

void TestStartupPrefetch::gates_data() {
    QTest::addColumn<int>("gate");
    QTest::addColumn<QString>("expected");
    // "b" before the application, "a" with it, "i" for the running instance.
    QTest::newRow("nothing opened: quit before the application") << int(None) << "b";
    QTest::newRow("application only: the launch hands over") << int(Application) << "ba";
    QTest::newRow("instance confirmed") << int(Instance) << "bai";
    QTest::newRow("cancelled first") << int(CancelFirst) << "b";
    QTest::newRow("cancelled after the application") << int(CancelAfterApplication) << "ba";
}

void TestStartupPrefetch::gates() {
    QFETCH(int, gate);
    QFETCH(QString, expected);
    std::mutex mutex;
    QString ran;
    const auto record = [&](QChar step) {
        return [&, step] {
            std::lock_guard lock(mutex);
            ran += step;
        };
    };
    {
        StartupPrefetch prefetch({record(u'b'), record(u'a'), record(u'i')});
        switch (gate) {
        case Application:
            prefetch.applicationReady();
            break;
        case Instance:
            // Confirming the instance opens the application's gate too.
            prefetch.instanceConfirmed();
            break;
        case CancelFirst:
            prefetch.cancel();
            prefetch.applicationReady();
            prefetch.instanceConfirmed();
            break;
        case CancelAfterApplication:
            prefetch.applicationReady();
            // Let the second step begin before the cancel, as a hand-over would.
            QTRY_COMPARE_WITH_TIMEOUT(([&] { std::lock_guard lock(mutex); return ran; })(), QStringLiteral("ba"), 5000);
            prefetch.cancel();
            prefetch.instanceConfirmed();
            break;
        default:
            break;
        }
        QTRY_COMPARE_WITH_TIMEOUT(([&] { std::lock_guard lock(mutex); return ran; })(), expected, 5000);
    } // the destructor waits for the thread: a step that should not have run would be in by now
    QCOMPARE(ran, expected);
}

void TestStartupPrefetch::realStepsBesideGuiThread() {
    // Reference answers, taken before any prefetch has run in this process would be circular: the
    // catalogue is read once per process. Instead the GUI thread asks while the prefetch loads it,
    // and both must see the same catalogue; a lock-order fault shows as a hang (the suite's
    // timeout), a data race under the sanitizer build.
    const QString catalogue = DeviceInfoController::catalogueFilePath();
    QVERIFY2(QFile::exists(catalogue), qPrintable(catalogue));
    QList<QPair<QString, QString>> seenByGui;
    bool allowedDuring = false;
    {
        StartupPrefetch prefetch(StartupPrefetch::lumioSteps(true));
        prefetch.applicationReady();
        prefetch.instanceConfirmed();
        startup::applyInterfaceFont(QStringLiteral("en_US"));
        seenByGui = DeviceInfoController::getDeviceSupportList();
        allowedDuring = platform::isCameraAccessAllowed();
    }
    QVERIFY(!seenByGui.isEmpty());
    QCOMPARE(platform::isCameraAccessAllowed(), allowedDuring);
    QCOMPARE(DeviceInfoController::getDeviceSupportList(), seenByGui);
    QVERIFY(!QFontDatabase::families().isEmpty());
    QCOMPARE(QApplication::font().families().value(0), QStringLiteral("Noto Sans"));
    // The deciphered catalogue touched the disk only while being parsed.
    const QDir folder(DeviceInfoController::temporaryFolderPath());
    QVERIFY(folder.entryList({QStringLiteral("tempDeviceInfo*")}, QDir::Files | QDir::Hidden).isEmpty());
}

QTEST_MAIN(TestStartupPrefetch)
#include "tst_startupprefetch.moc"
