// A process killed with SIGKILL right after a stored change keeps the change: a control on the video
// page, a message of the notification store, a pop-up dismissed for today (its balloon entry).
//
// "Right after" is made exact: the suite runs itself as a child process that brings up the real
// pieces, makes the change the user's way, and kills itself before control returns to the event
// loop. A store that leaves its writing to the event loop loses the change here every time, not
// once in a while. A fresh child process ("the restart") then reads the value through the same
// classes Lumio reads it with.

#include "PageHost.h"
#include "RigFixture.h"

#include "FunctionWidget/VideoSettingRestorer.h"
#include "FunctionWidget/WidgetPageVideoSetting.h"
#include "Manager/DeviceManager.h"
#include "Manager/DeviceSettingManager.h"
#include "Manager/GlobalSettingManager.h"
#include "Manager/GraphManager.h"
#include "Manager/MessageManager.h"
#include "dialog/DialogBalloonMsg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <memory>

using namespace KYTSDK::Device;

namespace {

const char* const kChildVariable = "LUMIO_KILL_TEST_CHILD";
const QString kCamera = QStringLiteral("demo-hx402");

// What a child reports on standard output, one "key value" line each.
void report(const char* key, const QString& value) {
    std::printf("%s %s\n", key, qPrintable(value));
    std::fflush(stdout);
}

[[noreturn]] void killSelf() {
    ::raise(SIGKILL);
    std::abort(); // not reached
}

// The camera's settings store as Lumio reaches it: through the device manager once the camera is
// listed, so the group is the camera's device path.
DeviceSettingManager* cameraStore() {
    GraphManager::singleton();
    if (!RigFixture::waitFor([] { return DeviceManager::singleton()->checkIsInCurrentDeviceList(kCamera); }, 10000))
        return nullptr;
    return DeviceManager::singleton()->getDeviceSetting(kCamera);
}

// A firmware message for the camera, with a version of its own per case.
MESSAGE_INFO firmwareMessage(const QString& version) {
    MESSAGE_INFO info;
    info.type = 1;
    info.time = QDateTime::currentDateTime();
    info.content = QStringLiteral("LAB_NOTIFICATION_NEW_VERSION");
    info.version = version;
    info.deviceId = kCamera;
    info.deviceProductName = QStringLiteral("Velmira Video Bar HX402");
    info.showPopupsMessageToday = true;
    return info;
}

bool listed(const QString& version, MESSAGE_INFO_ID* found = nullptr) {
    for (const MESSAGE_INFO_ID& m : MessageManager::singleton()->getMessageList())
        if (m.type == 1 && m.version == version && m.deviceId == kCamera) {
            if (found)
                *found = m;
            return true;
        }
    return false;
}

// The video page, shown with the camera under control; the camera's stored values are back in it
// and everything its arrival wrote has reached the file.
struct ShownPage {
    std::unique_ptr<QWidget> host;
    WidgetPageVideoSetting* page = nullptr;

    bool open() {
        GraphManager::singleton();
        QSignalSpy restored(VideoSettingRestorer::install(), &VideoSettingRestorer::restored);
        if (!RigFixture::waitFor([&] { return !restored.isEmpty(); }, 10000))
            return false;
        host = hostPage(&page, true);
        host->show();
        if (!QTest::qWaitForWindowExposed(host.get()))
            return false;
        page->onDeviceSelected(kCamera);
        QTest::qWait(300);
        return GraphManager::singleton()->getControlDeviceId() == kCamera;
    }
};

// Runs one step of one case in this (child) process. "prepare" ends normally, "change" kills the
// process right after the change, "read" reports what a restarted Lumio finds.
int runChild(const QString& kind, const QString& step, const QString& version) {
    if (kind == QLatin1String("flip") || kind == QLatin1String("antiflicker")) {
        const bool flip = kind == QLatin1String("flip");
        if (step == QLatin1String("read")) {
            DeviceSettingManager* store = cameraStore();
            if (!store)
                return 2;
            report("value", QString::number(flip ? store->getHorizontalFlipMode()
                                                 : store->getWebCamParameterValue(store->getWebCamParameterFilterType(),
                                                                                  DEVICE_SETTING_POWER_LINE_FREQ)));
            GraphManager::destroy();
            return 0;
        }
        ShownPage shown;
        if (!shown.open())
            return 2;
        const auto cameraValue = [flip] {
            const QJsonObject camera = RigFixture::show(kCamera);
            return flip ? QString::number(int(camera.value("extended").toObject().value("horizontalMirror").toBool()))
                        : QString::number(camera.value("controls").toObject().value("power_line_frequency")
                                              .toObject().value("value").toInt());
        };
        report("before", cameraValue());
        if (flip) {
            auto* button = shown.page->findChild<QPushButton*>(QStringLiteral("pushButtonHorizontalFlip"));
            if (!button)
                return 2;
            button->click();
        } else {
            auto* combo = shown.page->findChild<QComboBox*>(QStringLiteral("comboBoxAntiFlicker"));
            if (!combo)
                return 2;
            combo->setCurrentIndex(combo->currentIndex() == 1 ? 2 : 1);
        }
        // What the camera holds now is what the user set; the restart must find the same.
        report("expect", cameraValue());
        killSelf();
    }

    if (kind == QLatin1String("message added") || kind == QLatin1String("message removed")) {
        const bool adding = kind == QLatin1String("message added");
        if (step == QLatin1String("read")) {
            report("value", listed(version) ? QStringLiteral("listed") : QStringLiteral("absent"));
            return 0;
        }
        if (step == QLatin1String("prepare")) {
            MessageManager::singleton()->addMessage(firmwareMessage(version));
            return listed(version) ? 0 : 2;
        }
        report("before", listed(version) ? QStringLiteral("listed") : QStringLiteral("absent"));
        if (adding) {
            MessageManager::singleton()->addMessage(firmwareMessage(version));
            report("expect", listed(version) ? QStringLiteral("listed") : QStringLiteral("absent"));
        } else {
            MESSAGE_INFO_ID message;
            if (!listed(version, &message))
                return 2;
            MessageManager::singleton()->removeMessage(message.id);
            report("expect", listed(version) ? QStringLiteral("listed") : QStringLiteral("absent"));
        }
        killSelf();
    }

    if (kind == QLatin1String("balloon dismissed")) {
        // The pop-up state of the message, as the next announcement of it takes it over.
        const auto showToday = [&version] {
            for (const MESSAGE_INFO& entry : GlobalSettingManager::singleton()->getMessageForBalloon())
                if (entry.type == 1 && entry.version == version && entry.deviceId == kCamera)
                    return QString::number(int(entry.showPopupsMessageToday));
            return QStringLiteral("absent");
        };
        if (step == QLatin1String("read")) {
            report("value", showToday());
            return 0;
        }
        if (step == QLatin1String("prepare")) {
            // Announcing the message writes its balloon entry, with pop-ups allowed today.
            MessageManager::singleton()->addMessage(firmwareMessage(version));
            return showToday() == QLatin1String("1") ? 0 : 2;
        }
        MESSAGE_INFO_ID message;
        if (!listed(version, &message))
            return 2;
        // The pop-up card's "do not show again today".
        DialogBalloonMsg card(message);
        auto* dismiss = card.findChild<QCheckBox*>(QStringLiteral("checkBox"));
        if (!dismiss)
            return 2;
        report("before", showToday());
        dismiss->setChecked(true);
        report("expect", showToday());
        killSelf();
    }
    return 3;
}

} // namespace

class TestKillAfterChange : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void changeSurvivesKill_data();
    void changeSurvivesKill();

private:
    // Runs this executable as a child for one step; its report lines land in *lines.
    bool child(const QString& kind, const QString& step, const QString& version, QProcess::ExitStatus expected,
               QMap<QString, QString>* lines);
};

void TestKillAfterChange::initTestCase() {
    // The children inherit the rig: the demo rig beside the executable, on a socket of this suite.
    RigFixture::use(qEnvironmentVariable("LUMIO_BIN_DIR") + QStringLiteral("/demo-rig.json"), QStringLiteral("killafterchange"));
}

bool TestKillAfterChange::child(const QString& kind, const QString& step, const QString& version,
                                QProcess::ExitStatus expected, QMap<QString, QString>* lines) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable), kind + '|' + step + '|' + version);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {});
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        qWarning() << "child" << kind << step << "did not finish";
        return false;
    }
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.contains(' '))
            lines->insert(text.section(' ', 0, 0), text.section(' ', 1));
    }
    if (process.exitStatus() != expected ||
        (expected == QProcess::CrashExit ? process.exitCode() != SIGKILL : process.exitCode() != 0)) {
        qWarning() << "child" << kind << step << "ended" << process.exitStatus() << process.exitCode();
        return false;
    }
    return true;
}

void TestKillAfterChange::changeSurvivesKill_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("prepared"); // the change needs something stored by an earlier run
    QTest::addColumn<QString>("version"); // of the case's own message, so the cases never meet
    QTest::newRow("video page: horizontal flip") << "flip" << false << "";
    QTest::newRow("video page: anti-flicker") << "antiflicker" << false << "";
    QTest::newRow("message added") << "message added" << false << "1.50.1";
    QTest::newRow("message removed") << "message removed" << true << "1.50.2";
    QTest::newRow("pop-up dismissed for today") << "balloon dismissed" << true << "1.50.3";
}

void TestKillAfterChange::changeSurvivesKill() {
    QFETCH(QString, kind);
    QFETCH(bool, prepared);
    QFETCH(QString, version);
    QMap<QString, QString> lines;
    if (prepared)
        QVERIFY(child(kind, "prepare", version, QProcess::NormalExit, &lines));

    lines.clear();
    QVERIFY(child(kind, "change", version, QProcess::CrashExit, &lines));
    const QString expected = lines.value("expect");
    QVERIFY2(!expected.isEmpty(), "the child was killed before it made the change");
    // The change took effect in the killed process (the camera, the list, the entry says so).
    QVERIFY2(expected != lines.value("before"), qPrintable("nothing changed: " + expected));

    lines.clear();
    QVERIFY(child(kind, "read", version, QProcess::NormalExit, &lines));
    QCOMPARE(lines.value("value"), expected);
}

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString childStep = qEnvironmentVariable(kChildVariable);
    if (!childStep.isEmpty())
        return runChild(childStep.section('|', 0, 0), childStep.section('|', 1, 1), childStep.section('|', 2));
    TestKillAfterChange test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_killafterchange.moc"
