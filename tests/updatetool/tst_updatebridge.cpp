// The update-tool bridge: what the result segment may hold and what Lumio makes of it, the order of
// a run's messages, the bridge settings and command line, a segment of another user, and real
// lumio-update-tool runs against the vendor-sim through every message the tool sends.

#include "Manager/GlobalSettingManager.h"
#include "SegmentWriter.h"
#include "Util/ShareMemoryComunication.h"
#include "Util/UpdateToolProtocol.h"
#include "VendorSimProcess.h"
#include "platform/LocalPeer.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSharedMemory>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>
#include <thread>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace UpdateToolProtocol;

namespace {

// The folder of the built programs, lumio-update-tool and shm_probe among them, comes from
// LUMIO_BIN_DIR.
QString binDir() { return qEnvironmentVariable("LUMIO_BIN_DIR"); }

// The decode rows build segments by hand: a four-byte big-endian byte count, then UTF-16BE units;
// 5 becomes 00 00 00 05.
QByteArray beLength(quint32 n) {
    QByteArray b(4, '\0');
    b[0] = char(n >> 24);
    b[1] = char(n >> 16);
    b[2] = char(n >> 8);
    b[3] = char(n);
    return b;
}

// Each QChar becomes its high byte, then its low byte, so "ab" gives 00 61 00 62.
QByteArray utf16be(const QString& text) {
    QByteArray out;
    for (QChar c : text) {
        out.append(char(c.unicode() >> 8));
        out.append(char(c.unicode() & 0xff));
    }
    return out;
}

// Every signal of a bridge, recorded in order as "name args".
struct Recorder {
    QStringList events;
    // With the bridge as context, signals emitted on the thread that runs startUpdateToolAndWait
    // arrive queued in the bridge's thread, so events only grows while that thread processes
    // events.
    explicit Recorder(ShareMemoryComunication* bridge) {
        QObject::connect(bridge, &ShareMemoryComunication::checkResult, bridge,
                         [this](int a, int b) { events << QStringLiteral("check %1 %2").arg(a).arg(b); });
        // The second value is dropped; only the percentage is recorded.
        QObject::connect(bridge, &ShareMemoryComunication::updateProgress, bridge,
                         [this](int p, qlonglong) { events << QStringLiteral("progress %1").arg(p); });
        QObject::connect(bridge, &ShareMemoryComunication::updateInstalled, bridge,
                         [this](const QString& v, const QString& f) { events << QStringLiteral("installed %1 %2").arg(v, f); });
        QObject::connect(bridge, &ShareMemoryComunication::updateFailed, bridge,
                         [this](int code) { events << QStringLiteral("failed %1").arg(code); });
        QObject::connect(bridge, &ShareMemoryComunication::updateCancelled, bridge, [this] { events << QStringLiteral("cancelled"); });
        // Shows whether the tool had reported an outcome before it ended, as reported or silent.
        QObject::connect(bridge, &ShareMemoryComunication::toolEnded, bridge,
                         [this](bool reported) { events << QStringLiteral("ended %1").arg(reported ? "reported" : "silent"); });
        QObject::connect(bridge, &ShareMemoryComunication::toolNotStarted, bridge, [this] { events << QStringLiteral("not started"); });
    }
    // The events without progress (whose number depends on timing).
    QStringList milestones() const {
        // Event order is kept, so a run reads like "check 1 0", "installed ...", "ended reported".
        QStringList out;
        for (const QString& e : events)
            if (!e.startsWith(QLatin1String("progress")))
                out << e;
        return out;
    }
};

} // namespace

class TestUpdateBridge : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void decodeSegment_data();
    void decodeSegment();
    void parseMessage_data();
    void parseMessage();
    void settings_data();
    void settings();
    void commandLine();
    void garbageInTheSegment_data();
    void garbageInTheSegment();
    void messagesFollowTheRun();
    void missingTool();
    void realTool_data();
    void realTool();
    void realToolCancelled();
    void installedVersionCountsAsCurrent();
    void hostileOfferStaysInItsFolder_data();
    void hostileOfferStaysInItsFolder();
    void otherUsersSegment();
    void heldLockNeverFreezesThePoll();
    void keyFilesStayPrivate_data();
    void keyFilesStayPrivate();

private:
    // A bridge over an UpdateIni with `lines` in its [Windows] group.
    std::unique_ptr<ShareMemoryComunication> bridge(const QStringList& lines);
    // Runs startUpdateToolAndWait on a worker thread and waits until the tool has ended.
    bool runTool(ShareMemoryComunication* bridge, Recorder& recorder, int timeoutMs = 90000);
    // Calls the slot by name; with the default connection and a bridge in this thread, the read is
    // done before the call returns, which the isConsumed checks right after a poll rely on.
    void poll(ShareMemoryComunication* bridge) { QMetaObject::invokeMethod(bridge, "timeToRead"); }

    // Holds each bridge's UpdateIni file and the waiting tool's folder.
    QTemporaryDir m_dir;
    // Numbers the UpdateIni files, so each bridge in the run reads its own.
    int m_nIni = 0;
    // One vendor-sim process, started again with each test's offers.
    VendorSimProcess m_sim;
};

void TestUpdateBridge::initTestCase() {
    QCoreApplication::setApplicationVersion(QStringLiteral("v1.0.1.0"));
    QVERIFY(m_dir.isValid());
    // The vendor-sim signs its packages with the development key; trusted for this run only.
    QFile devKey(qEnvironmentVariable("LUMIO_SOURCE_DIR") + "/tools/vendor-sim/devkey/dev-ed25519.pub.b64");
    QVERIFY(devKey.open(QIODevice::ReadOnly));
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Velmira"), QStringLiteral("Lumio"));
    // Stored under Firmware/SigningPublicKey in the user's Velmira/Lumio settings, the key the
    // signed-package rows depend on.
    settings.setValue(QStringLiteral("Firmware/SigningPublicKey"), QString::fromLatin1(devKey.readAll().trimmed()));
    settings.sync();
}

std::unique_ptr<ShareMemoryComunication> TestUpdateBridge::bridge(const QStringList& lines) {
    // UpdateIni1, UpdateIni2 and so on; if the file cannot be written, the bridge still gets the
    // path, with no settings behind it.
    const QString path = m_dir.filePath(QStringLiteral("UpdateIni%1").arg(++m_nIni));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(("[Windows]\n" + lines.join('\n') + "\n").toUtf8());
    file.close();
    return std::make_unique<ShareMemoryComunication>(path);
}

bool TestUpdateBridge::runTool(ShareMemoryComunication* bridge, Recorder& recorder, int timeoutMs) {
    // The spies exist before the worker starts, so a quick end is not missed.
    QSignalSpy ended(bridge, &ShareMemoryComunication::toolEnded);
    QSignalSpy notStarted(bridge, &ShareMemoryComunication::toolNotStarted);
    // startUpdateToolAndWait blocks until the tool exits, so it runs off this thread while the
    // loop below keeps events flowing.
    std::thread worker([bridge] { bridge->startUpdateToolAndWait(); });
    QDeadlineTimer deadline(timeoutMs);
    // qWait processes events, which delivers the bridge's queued signals to the spies and the
    // Recorder.
    while (ended.isEmpty() && notStarted.isEmpty() && !deadline.hasExpired())
        QTest::qWait(50);
    // join waits for startUpdateToolAndWait to return, even after the deadline has passed.
    worker.join();
    // Delivers signals queued just before the worker ended, such as toolEnded, before the caller
    // reads milestones.
    QCoreApplication::processEvents();
    Q_UNUSED(recorder);
    // True when either end signal came; false only on timeout.
    return !ended.isEmpty() || !notStarted.isEmpty();
}

void TestUpdateBridge::decodeSegment_data() {
    QTest::addColumn<QByteArray>("segment");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    // A zero count is an empty string, not an error.
    const QByteArray zeros(kSegmentSize, '\0');
    QTest::newRow("all zeros") << zeros << int(DecodeEmpty) << QString();
    // The null-string count 0xFFFFFFFF also decodes as empty.
    QTest::newRow("null string") << (beLength(0xFFFFFFFF) + zeros).left(kSegmentSize) << int(DecodeEmpty) << QString();
    QTest::newRow("serialised 1|1|0") << encodeSegment(QStringLiteral("1|1|0")) << int(DecodeOk) << QStringLiteral("1|1|0");
    // Five bytes cannot hold whole UTF-16 units.
    QTest::newRow("odd byte count") << (beLength(5) + utf16be("ab") + zeros).left(kSegmentSize) << int(DecodeMalformed) << QString();
    // A count of kSegmentSize bytes cannot fit behind the four-byte count in a segment of that
    // size.
    QTest::newRow("count past the end") << (beLength(kSegmentSize) + zeros).left(kSegmentSize) << int(DecodeMalformed) << QString();
    QTest::newRow("huge count") << (beLength(0x7FFFFFFE) + zeros).left(kSegmentSize) << int(DecodeMalformed) << QString();
    // Two bytes do not even hold the count.
    QTest::newRow("shorter than a count") << QByteArray("\x01\x02", 2) << int(DecodeMalformed) << QString();
    const QString longText(kMaxMessageChars + 1, QLatin1Char('1'));
    // One character over kMaxMessageChars is oversized even when the encoding is sound.
    QTest::newRow("text too long") << encodeSegment(longText, 8192) << int(DecodeOversized) << QString();
    // By content this would decode as empty, so the size test must come first.
    QTest::newRow("segment too large") << QByteArray(kMaxSegmentSize + 1, '\0') << int(DecodeOversized) << QString();
    QByteArray noise(kSegmentSize, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 131 + 17) & 0xff);
    // With byte 0 set to 0x7f, the count is 0x7F94179A: bytes 1 to 3 are 148, 23 and 154 from (i *
    // 131 + 17) & 0xff, far past kSegmentSize.
    noise[0] = 0x7f; // a count far beyond the segment
    QTest::newRow("noise") << noise << int(DecodeMalformed) << QString();
}

void TestUpdateBridge::decodeSegment() {
    QFETCH(QByteArray, segment);
    QFETCH(int, status);
    QFETCH(QString, text);
    // Seeded with stale text: the decoder must overwrite it for every status, with an empty string
    // whenever it fails.
    QString read = QStringLiteral("stale");
    QCOMPARE(int(UpdateToolProtocol::decodeSegment(segment.constData(), segment.size(), &read)), status);
    QCOMPARE(read, text);
}

void TestUpdateBridge::parseMessage_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("valid");
    // Fields are split on |; the first is the kind, and a check needs exactly three fields, all
    // numbers, the last within its range.
    QTest::newRow("check, newer, continue") << "1|1|0" << 1 << true;
    QTest::newRow("check, nothing to do") << "1|0|1" << 1 << true;
    QTest::newRow("check with two fields") << "1|1" << 1 << false;
    QTest::newRow("check with four fields") << "1|1|0|0" << 1 << false;
    QTest::newRow("check with a word") << "1|yes|0" << 1 << false;
    QTest::newRow("check out of range") << "1|1|7" << 1 << false;
    QTest::newRow("cancel") << "2" << 2 << true;
    // A cancel needs no further fields, and extra ones are ignored.
    QTest::newRow("cancel with extra fields") << "2|whatever" << 2 << true;
    // Progress carries a percentage up to 100 and a time that is not negative.
    QTest::newRow("progress") << "3|42|17" << 3 << true;
    QTest::newRow("progress over 100") << "3|150|0" << 3 << false;
    QTest::newRow("progress negative time") << "3|10|-1" << 3 << false;
    // Installed carries a code, a version and an absolute folder.
    QTest::newRow("installed") << "4|0|1.1.0.0|/home/u/.local/share/x" << 4 << true;
    QTest::newRow("installed, relative folder") << "4|0|1.1.0.0|x/y" << 4 << false;
    QTest::newRow("installed, no version") << "4|0||/x" << 4 << false;
    QTest::newRow("installed, bad version") << "4|0|1.1;rm|/x" << 4 << false;
    // Code 2, a failed signature, is valid with an empty folder.
    QTest::newRow("signature failed") << "4|2|1.1.0.0|" << 4 << true;
    QTest::newRow("unknown code") << "4|9|1.1.0.0|" << 4 << false;
    QTest::newRow("unknown kind") << "7|1|2" << 7 << false;
    // A first field that is no number gives kind 0.
    QTest::newRow("not a number") << "x|1|0" << 0 << false;
    QTest::newRow("empty") << "" << 0 << false;
}

void TestUpdateBridge::parseMessage() {
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(bool, valid);
    const Message message = UpdateToolProtocol::parseMessage(text);
    QCOMPARE(message.kind, kind);
    // The parser's problem text is printed when the validity differs.
    QVERIFY2(message.valid == valid, qPrintable(message.problem));
}

void TestUpdateBridge::settings_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("executable");
    // Defaults sit under the application's data folder; the double slashes are part of the
    // expected path and are compared as they stand.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QTest::newRow("defaults") << QStringList()
                              << data + "//VelmiraUpdateTool//1.0.0.0//VelmiraUpdateSoftwareProgram.exe";
    // A custom absolute folder is taken as given, and Setting_ToolSupportVersion plays no part in
    // the path.
    QTest::newRow("custom absolute folder, used unchanged")
        << QStringList{"Setting_IsCustomPath=true", "Setting_Path=/opt/tool", "Setting_ToolSupportVersion=9.9"}
        << QStringLiteral("/opt/tool//VelmiraUpdateSoftwareProgram.exe");
    // A relative custom folder is resolved from the program's folder without cleaning, so "."
    // stays in the path.
    QTest::newRow("custom relative folder, from the program's folder")
        << QStringList{"Setting_IsCustomPath=true", "Setting_Path=.", "Setting_ToolName=lumio-update-tool"}
        << QCoreApplication::applicationDirPath() + "/.//lumio-update-tool";
    // A tool name that holds a path gives up both the name and the folder: the whole default path
    // is used.
    QTest::newRow("a tool name with a path falls back")
        << QStringList{"Setting_ToolName=../../bin/sh"} << data + "//VelmiraUpdateTool//1.0.0.0//VelmiraUpdateSoftwareProgram.exe";
    QTest::newRow("a default folder walking out falls back")
        << QStringList{"Setting_Path=../..", "Setting_ToolSupportVersion=2.0"}
        << data + "//VelmiraUpdateTool//1.0.0.0//VelmiraUpdateSoftwareProgram.exe";
}

void TestUpdateBridge::settings() {
    QFETCH(QStringList, lines);
    QFETCH(QString, executable);
    auto b = bridge(lines);
    QCOMPARE(b->toolExecutable(), executable);
    // Only the default folder is expected to exist after construction; a custom one is left as
    // given.
    if (!b->isCustomPath())
        QVERIFY(QFileInfo(b->toolFolder()).isDir()); // created with its parents
}

void TestUpdateBridge::commandLine() {
    // "v1.0.V5" must appear as "1.0.5" in the arguments, and zh_TW as zh-TW.
    QCoreApplication::setApplicationVersion(QStringLiteral("v1.0.V5"));
    GlobalSettingManager::singleton()->setAppLanguage(QStringLiteral("zh_TW"));
    auto b = bridge({});
    QCOMPARE(b->toolArguments(), (QStringList{"41", "160", "1.0.5", "zh-TW", "Lumio", "Silvane", QCoreApplication::applicationName()}));
    // The settings page hands a new language over before it starts the tool.
    GlobalSettingManager::singleton()->setAppLanguage(QStringLiteral("de_DE"));
    // The new language reaches the arguments through updateLanguage; de_DE appears as de-DE, the
    // fourth argument.
    b->updateLanguage();
    QCOMPARE(b->toolArguments().at(3), QStringLiteral("de-DE"));
    // Per user: the key carries the user id.
    QCOMPARE(b->segmentKey(), QStringLiteral("FotrelApCheckResult.%1").arg(::geteuid()));
    // Puts back the shared language and version, since later tests build bridges from them.
    GlobalSettingManager::singleton()->setAppLanguage(QStringLiteral("Unknown"));
    QCoreApplication::setApplicationVersion(QStringLiteral("v1.0.1.0"));
}

void TestUpdateBridge::garbageInTheSegment_data() {
    QTest::addColumn<QByteArray>("bytes");
    // Every row expects the segment cleared: whatever lies there is consumed, not left to be read
    // again.
    QTest::addColumn<bool>("zeroedAfter");
    QByteArray noise(kSegmentSize, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 197 + 3) & 0xff);
    QTest::newRow("noise") << noise << true;
    // Only four bytes are copied; the rest of the segment keeps what the writer put there.
    QTest::newRow("huge count") << beLength(0x7FFFFFF0) << true;
    QTest::newRow("unknown message") << encodeSegment(QStringLiteral("9|1|1")) << true;
    QTest::newRow("control characters") << encodeSegment(QStringLiteral("1|\n\r\x1b[2J|0")) << true;
    QTest::newRow("oversized text") << encodeSegment(QString(kMaxMessageChars + 10, QLatin1Char('3')), kSegmentSize) << true;
    // Well-formed, but with no run in progress the bridge acts on nothing and still clears it.
    QTest::newRow("well-formed but no tool runs") << encodeSegment(QStringLiteral("1|1|0")) << true;
}

void TestUpdateBridge::garbageInTheSegment() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, zeroedAfter);
    // Each row gets its own key from its tag with the spaces taken out, "huge count" giving
    // Garbagehugecount, so rows never share a segment.
    auto b = bridge({QStringLiteral("Key_ToApCheckResult=Garbage%1").arg(QTest::currentDataTag()).remove(' ')});
    Recorder recorder(b.get());
    // The writer makes the segment the way the tool does; raw then overwrites its bytes directly,
    // bypassing the writer's encoding.
    SegmentWriter writer;
    QString error;
    QVERIFY2(writer.open(b->segmentKey(), &error), qPrintable(error));
    QSharedMemory raw(b->segmentKey());
    QVERIFY(raw.attach());
    raw.lock();
    // Copies at most the segment's size, so longer buffers are cut to fit.
    std::memcpy(raw.data(), bytes.constData(), size_t(qMin(bytes.size(), raw.size())));
    raw.unlock();
    QElapsedTimer timer;
    timer.start();
    poll(b.get());
    // A second poll on the cleared segment must emit nothing either.
    poll(b.get()); // and again: consumed, nothing more happens
    // Both polls together must finish within two seconds, whatever bytes they met.
    QVERIFY(timer.elapsed() < 2000);
    QVERIFY2(recorder.events.isEmpty(), qPrintable(recorder.events.join(", ")));
    QCOMPARE(writer.isConsumed(), zeroedAfter);
    // Garbage does not move the bridge out of its idle phase.
    QCOMPARE(b->phase(), ShareMemoryComunication::PhaseIdle);
}

void TestUpdateBridge::messagesFollowTheRun() {
    // A stand-in tool that only waits: the test writes the messages itself, in and out of order.
    const QString folder = m_dir.filePath(QStringLiteral("waiting-tool"));
    QVERIFY(QDir().mkpath(folder));
    QFile script(folder + "/tool.sh");
    QVERIFY(script.open(QIODevice::WriteOnly));
    // exec makes the shell become sleep, so the process the bridge started is the one
    // cancelUpdateTool later ends.
    script.write("#!/bin/sh\nexec sleep 60\n");
    script.close();
    // The owner's execute bit lets the bridge start the script.
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    auto b = bridge({"Setting_IsCustomPath=true", "Setting_Path=" + folder, "Setting_ToolName=tool.sh",
                     "Key_ToApCheckResult=OrderKey"});
    Recorder recorder(b.get());
    SegmentWriter writer;
    QString error;
    QVERIFY2(writer.open(b->segmentKey(), &error), qPrintable(error));

    QSignalSpy started(b.get(), &ShareMemoryComunication::toolStarted);
    // The call blocks while the tool runs, so it goes to a worker and this thread stays free for
    // the polls.
    std::thread worker([&b] { b->startUpdateToolAndWait(); });
    // toolStarted is queued to this thread; QTRY keeps processing events until it lands.
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 10000);
    QVERIFY(b->isToolRunning());

    // Only the first full check, 20 and 50 percent and the final installed message are acted on:
    // 10 comes before any check, 40 falls below 50, and the others arrive out of order or are
    // malformed.
    const QStringList sent = {
        "3|10|5",                      // progress before the check: out of order
        "4|0|1.1.0.0|/x",              // an outcome before the check: out of order
        "1|1",                         // a check without its values: logged, not acted on
        "1|1|0",                       // the check: a newer version, installing
        "1|1|0",                       // a second check: out of order
        "3|20|9",
        "3|50|4",
        "3|40|6",                      // progress going back: out of order
        "3|abc|1",                     // malformed
        "4|0|1.1.0.0|/home/u/Versions/1.1.0.0",
        "3|60|1",                      // after the end: out of order
        "2",                           // a cancel after the end: out of order
    };
    for (const QString& text : sent) {
        QVERIFY(writer.write(text));
        poll(b.get());
        // Each message, acted on or not, is taken out of the segment by one poll.
        QVERIFY2(writer.isConsumed(), qPrintable(text));
    }
    QCOMPARE(recorder.events, (QStringList{"check 1 0", "progress 20", "progress 50", "installed 1.1.0.0 /home/u/Versions/1.1.0.0"}));
    // The installed message ends the run's phases.
    QCOMPARE(b->phase(), ShareMemoryComunication::PhaseFinished);

    // Cancel stops the tool; it had reported, so its end is no failure.
    b->cancelUpdateTool();
    // cancelUpdateTool ends the sleeping tool, so the worker's wait returns.
    worker.join();
    // toolEnded comes from the worker thread, queued, so the fifth event needs the event loop; an
    // end after an installed message counts as reported.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.events.size(), 5, 5000);
    QCOMPARE(recorder.events.last(), QStringLiteral("ended reported"));
    QVERIFY(!b->isToolRunning());
}

void TestUpdateBridge::missingTool() {
    auto b = bridge({"Setting_IsCustomPath=true", "Setting_Path=" + m_dir.filePath("nowhere"), "Setting_ToolName=none"});
    Recorder recorder(b.get());
    // Called on this thread: a missing executable makes it return false at once instead of
    // blocking.
    QVERIFY(!b->startUpdateToolAndWait());
    // Delivers toolNotStarted in case it was queued.
    QCoreApplication::processEvents();
    QCOMPARE(recorder.events, QStringList{"not started"});
    QVERIFY(!b->isToolRunning());
}

void TestUpdateBridge::realTool_data() {
    QTest::addColumn<QJsonObject>("offers");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("installed");
    const QString installedText = "installed 1.1.0.0 " + QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                  "/Velmira/Lumio/Versions/1.1.0.0";
    // An empty offers object leaves the vendor-sim with its own offers, which this row expects to
    // include a signed 1.1.0.0.
    QTest::newRow("newer version, signed: installed") << QJsonObject() << QString()
                                                      << QStringList{"check 1 0", installedText, "ended reported"} << true;
    // An offer equal to the version set in initTestCase is nothing newer.
    QJsonObject current = offersFile({offer("41", "1.0.1.0", {}, "160")});
    QTest::newRow("nothing newer") << current << QString() << QStringList{"check 0 1", "ended reported"} << false;
    // An address where the row expects no server to answer; the tool still reports a check and
    // ends.
    QTest::newRow("no answer") << QJsonObject() << QStringLiteral("http://127.0.0.1:1/software/software_api.php")
                               << QStringList{"check 0 2", "ended reported"} << false;
    auto withPackage = [](const QString& variant) {
        QJsonObject o = offersFile({QJsonObject{{"p_id", "41"}, {"p_category_s", "160"}, {"version", "1.1.0.0"},
                                                {"file", "Lumio_1.1.0.0.zip"}}});
        o.insert("files", QJsonObject{{"Lumio_1.1.0.0.zip", QJsonObject{{"app_package",
                                                                         QJsonObject{{"version", "1.1.0.0"}, {"variant", variant}}}}}});
        return o;
    };
    QTest::newRow("tampered package") << withPackage("tampered") << QString()
                                      << QStringList{"check 1 0", "failed 2", "ended reported"} << false;
    QTest::newRow("unsigned package") << withPackage("unsigned") << QString()
                                      << QStringList{"check 1 0", "failed 2", "ended reported"} << false;
    QTest::newRow("signed with another key") << withPackage("wrongkey") << QString()
                                             << QStringList{"check 1 0", "failed 2", "ended reported"} << false;
    // Signed packages that are not the one offered: the manifest tells.
    const QStringList refused{"check 1 0", "failed 2", "ended reported"};
    QTest::newRow("firmware installer renamed to the launcher") << withPackage("renamed") << QString() << refused << false;
    QTest::newRow("older package offered as the new version") << withPackage("older") << QString() << refused << false;
    QTest::newRow("another product's manifest") << withPackage("othermodel") << QString() << refused << false;
    QTest::newRow("signed file the manifest does not list") << withPackage("extra") << QString() << refused << false;
    QTest::newRow("launcher changed, size kept") << withPackage("hash") << QString() << refused << false;
    // The offered file does not exist on the server, which the row expects to end in "failed 1".
    QJsonObject missing = offersFile({QJsonObject{{"p_id", "41"}, {"p_category_s", "160"}, {"version", "1.1.0.0"},
                                                  {"file", "not-there.zip"}}});
    QTest::newRow("package missing on the server") << missing << QString()
                                                   << QStringList{"check 1 0", "failed 1", "ended reported"} << false;
}

void TestUpdateBridge::realTool() {
    QFETCH(QJsonObject, offers);
    QFETCH(QString, server);
    QFETCH(QStringList, expected);
    QFETCH(bool, installed);
    const QString versions = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Velmira/Lumio/Versions";
    // Cleared first, so the folder check below sees only this run's install.
    QDir(versions).removeRecursively();
    QString error;
    QVERIFY2(m_sim.startWithOffers(offers, {}, &error), qPrintable(error));
    // An empty server column means the vendor-sim's own address.
    setServerOverride(server.isEmpty() ? m_sim.apiUrl() : server);

    auto b = bridge({"Setting_IsCustomPath=true", "Setting_Path=" + binDir(), "Setting_ToolName=lumio-update-tool",
                     "Key_ToApCheckResult=RealTool"});
    Recorder recorder(b.get());
    QVERIFY(runTool(b.get(), recorder));
    QCOMPARE(recorder.milestones(), expected);
    // Progress, where there was any, only went up.
    int last = -1;
    for (const QString& e : recorder.events) {
        if (e.startsWith(QLatin1String("progress"))) {
            const int p = e.section(' ', 1).toInt();
            QVERIFY(p >= last);
            last = p;
        }
    }
    const QString folder = versions + "/1.1.0.0";
    QCOMPARE(QFileInfo(folder).isDir(), installed);
    if (installed) {
        // The download is reported done (100 %) before the install, so Lumio can say what runs then.
        const int done = recorder.events.indexOf("progress 100");
        // indexOf gives -1 when a line is absent, so done must be found and must come before the
        // installed line.
        QVERIFY2(done >= 0 && done < recorder.events.indexOf(QRegularExpression("installed .*")), qPrintable(recorder.events.join(", ")));
        QVERIFY(QFile::exists(folder + "/lumio"));
        // The launcher keeps the executable bits the package carries: the installed copy starts.
        QVERIFY(QFileInfo(folder + "/lumio").isExecutable());
        QProcess launched;
        // Starting the copy shows the package left a working launcher, not just a file named
        // lumio.
        launched.start(folder + "/lumio", {});
        QVERIFY(launched.waitForFinished(10000));
        QCOMPARE(launched.exitCode(), 0);
        QVERIFY2(launched.readAllStandardOutput().contains("Lumio 1.1.0.0"), "the installed launcher did not run");
        QVERIFY(QFile::exists(folder + "/manifest.json"));
    } else {
        // Nothing of a refused package is left anywhere in the user's folders.
        QVERIFY(!QFileInfo(versions).exists() || QDir(versions).isEmpty());
    }
    // The tool's download staging folder under the cache must be gone after every run, whether
    // installed or refused.
    QVERIFY(!QFileInfo(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                       "/Velmira/lumio-update-tool/download").exists());
}

// Once installed, a version counts as the current one: a second run downloads nothing and says there
// is nothing to do. An installed copy that no longer verifies does not count: it is replaced.
void TestUpdateBridge::installedVersionCountsAsCurrent() {
    const QString versions = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Velmira/Lumio/Versions";
    QDir(versions).removeRecursively();
    QString error;
    QVERIFY2(m_sim.startWithOffers({}, {}, &error), qPrintable(error));
    setServerOverride(m_sim.apiUrl());
    // Counts GET requests under /files/ in the vendor-sim's log; each one adds one through the
    // bool.
    const auto downloads = [this] {
        int n = 0;
        for (const QJsonObject& entry : m_sim.requests())
            n += entry.value("method").toString() == "GET" && entry.value("path").toString().startsWith("/files/");
        return n;
    };
    // Each run gets its own bridge and segment key; a run that does not end yields a one-line list
    // that fails the comparison readably.
    const auto runOnce = [&](const QString& key) {
        auto b = bridge({"Setting_IsCustomPath=true", "Setting_Path=" + binDir(), "Setting_ToolName=lumio-update-tool",
                         "Key_ToApCheckResult=" + key});
        Recorder recorder(b.get());
        return runTool(b.get(), recorder) ? recorder.milestones() : QStringList{"tool did not run"};
    };
    const QString installedText = "installed 1.1.0.0 " + versions + "/1.1.0.0";
    QCOMPARE(runOnce("Once1"), (QStringList{"check 1 0", installedText, "ended reported"}));
    QCOMPARE(downloads(), 1);
    // The copy installed by the first run counts, so the second run reports nothing to do and the
    // download count stays at one.
    QCOMPARE(runOnce("Once2"), (QStringList{"check 0 1", "ended reported"}));
    QCOMPARE(downloads(), 1);

    // The installed launcher changed: that copy is no longer the version, which is installed again.
    QFile launcher(versions + "/1.1.0.0/lumio");
    QVERIFY(launcher.open(QIODevice::Append));
    // Appending one line is enough for the third run to download and install again.
    launcher.write("# changed\n");
    launcher.close();
    QCOMPARE(runOnce("Once3"), (QStringList{"check 1 0", installedText, "ended reported"}));
    QCOMPARE(downloads(), 2);
}

void TestUpdateBridge::realToolCancelled() {
    QString error;
    // The vendor-sim delays its file downloads, so the cancel lands while the package is still
    // coming.
    QVERIFY2(m_sim.startWithOffers({}, {QStringLiteral("files:stall=1000")}, &error), qPrintable(error));
    setServerOverride(m_sim.apiUrl());
    auto b = bridge({"Setting_IsCustomPath=true", "Setting_Path=" + binDir(), "Setting_ToolName=lumio-update-tool",
                     "Key_ToApCheckResult=CancelTool"});
    Recorder recorder(b.get());
    QSignalSpy checked(b.get(), &ShareMemoryComunication::checkResult);
    QSignalSpy ended(b.get(), &ShareMemoryComunication::toolEnded);
    std::thread worker([&b] { b->startUpdateToolAndWait(); });
    // The check arrives before the download, so cancelling right after it stops the tool
    // mid-download.
    QTRY_COMPARE_WITH_TIMEOUT(checked.count(), 1, 30000);
    b->cancelUpdateTool();
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 30000);
    worker.join();
    QCOMPARE(recorder.milestones(), (QStringList{"check 1 0", "cancelled", "ended reported"}));
    // A cancelled download leaves no version folder.
    QVERIFY(!QFileInfo(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                       "/Velmira/Lumio/Versions/1.1.0.0").exists());
}

namespace {
// An application offer served as a signed package of `packageVersion`, under `file`.
QJsonObject appOffer(const QString& version, const QString& file, const QString& packageVersion = "1.1.0.0") {
    return QJsonObject{{"p_id", "41"}, {"p_category_s", "160"}, {"version", version}, {"file", file},
                       {"package_version", packageVersion}};
}
QJsonObject appOffers(const QList<QJsonObject>& offers) {
    QJsonArray list;
    QJsonObject files;
    // o is a copy, so take strips package_version from the listed offer without touching the
    // caller's.
    for (QJsonObject o : offers) {
        const QString version = o.take("package_version").toString();
        // The package entry is keyed by the offer's file name.
        files.insert(o.value("file").toString(), QJsonObject{{"app_package", QJsonObject{{"version", version}}}});
        list.append(o);
    }
    QJsonObject out = offersFile(list);
    out.insert("files", files);
    return out;
}
// Everything in the test's private root (the parent of the data folder) that the tool has no
// business changing: all but the versions folder, its own staging cache, logs, sockets and temporary files.
QStringList outsideVersions(const QString& root, const QString& versions) {
    static const QStringList skipped = {"runtime", "tmp", "state", "cache", "config"};
    QStringList out;
    // Hidden and system entries are listed too, so dotfiles and sockets count as changes.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        // Only the first path part is matched against skipped, so a deeper folder named tmp is
        // still listed; everything from versions down is left out, versions itself included.
        if (skipped.contains(relative.section('/', 0, 0)) || path == versions || path.startsWith(versions + '/'))
            continue;
        out << relative;
    }
    // Sorted relative paths, so before and after compare as lists.
    out.sort();
    return out;
}
} // namespace

void TestUpdateBridge::hostileOfferStaysInItsFolder_data() {
    QTest::addColumn<QJsonObject>("offers");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("installed"); // the version folder that must exist afterwards, or none
    const QString walk = "/../../../../../victim";
    // A version that walks out of its folder is no offer at all: the row expects nothing newer.
    QTest::newRow("version walking out to a user's folder")
        << appOffers({appOffer("1.1.0.0" + walk, "Lumio_1.1.0.0.zip")}) << QStringList{"check 0 1", "ended reported"}
        << QString();
    QTest::newRow("walking version beside an honest one")
        << appOffers({appOffer("1.2.0.0" + walk, "Lumio_1.2.0.0.zip"), appOffer("1.1.0.0", "Lumio_1.1.0.0.zip")})
        << QStringList{"check 1 0", "installed", "ended reported"} << QStringLiteral("1.1.0.0");
    QTest::newRow("version naming a sub-folder")
        << appOffers({appOffer("1.1.0.0/lumio", "Lumio_1.1.0.0.zip")}) << QStringList{"check 0 1", "ended reported"}
        << QString();
    QTest::newRow("version with a trailing newline")
        << appOffers({appOffer("1.1.0.0\n", "Lumio_1.1.0.0.zip")}) << QStringList{"check 0 1", "ended reported"}
        << QString();
    QTest::newRow("version with five parts")
        << appOffers({appOffer("1.1.0.0.0", "Lumio_1.1.0.0.zip")}) << QStringList{"check 0 1", "ended reported"}
        << QString();
    // The address's file name only ever names a file in the staging folder.
    QTest::newRow("file name with encoded slashes")
        << appOffers({appOffer("1.1.0.0", "../../../../../victim.zip")})
        << QStringList{"check 1 0", "installed", "ended reported"} << QStringLiteral("1.1.0.0");
    // A file name with nothing before .zip is refused like a bad package.
    QTest::newRow("file name with an empty base name")
        << appOffers({appOffer("1.1.0.0", ".zip")}) << QStringList{"check 1 0", "failed 2", "ended reported"} << QString();
}

void TestUpdateBridge::hostileOfferStaysInItsFolder() {
    QFETCH(QJsonObject, offers);
    QFETCH(QStringList, expected);
    QFETCH(QString, installed);
    const QString versions = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Velmira/Lumio/Versions";
    QDir(versions).removeRecursively();
    // The folder the walking version points at holds the user's own files.
    const QString root = QFileInfo(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).path();
    const QString victim = QDir::cleanPath(versions + "/1.1.0.0/../../../../../victim");
    QVERIFY(victim.startsWith(root + '/'));
    QVERIFY(QDir().mkpath(victim + "/photos"));
    QFile keep(victim + "/photos/keep.txt");
    QVERIFY(keep.open(QIODevice::WriteOnly) && keep.write("mine") == 4);
    keep.close();
    // Snapshot of everything outside the versions folder, the victim's photos included.
    const QStringList before = outsideVersions(root, versions);

    QString error;
    QVERIFY2(m_sim.startWithOffers(offers, {}, &error), qPrintable(error));
    setServerOverride(m_sim.apiUrl());
    auto b = bridge({"Setting_IsCustomPath=true", "Setting_Path=" + binDir(), "Setting_ToolName=lumio-update-tool",
                     "Key_ToApCheckResult=Hostile"});
    Recorder recorder(b.get());
    QVERIFY(runTool(b.get(), recorder));
    QStringList milestones = recorder.milestones();
    // Installed lines carry a path that varies, so only their first word is compared.
    for (QString& m : milestones)
        if (m.startsWith("installed "))
            m = m.section(' ', 0, 0);
    QCOMPARE(milestones, expected);

    // Nothing outside the versions folder was changed, added or removed.
    QCOMPARE(outsideVersions(root, versions), before);
    QFile kept(victim + "/photos/keep.txt");
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("mine"));
    // Only the honest version's folder, directly in the versions folder.
    const QStringList entries = QDir(versions).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QCOMPARE(entries, installed.isEmpty() ? QStringList() : QStringList{installed});
    // Removed so later tests start without it.
    QDir(victim).removeRecursively();
}

void TestUpdateBridge::otherUsersSegment() {
    // Switching a child process to another user needs root.
    if (::geteuid() != 0)
        QSKIP("needs root to run a helper as another user");
    // A temporary folder both users reach, for the key files of both segments.
    const QString root = QFileInfo(QDir::tempPath()).path();
    // The owner keeps full access and everyone else gets search only, so the other user can reach
    // the shared folder below without listing anything.
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                    QFileDevice::ExeOther);
    QFile::setPermissions(QDir::tempPath(), QFile::permissions(root));
    const QString shared = QDir::tempPath() + "/shared";
    QVERIFY(QDir().mkpath(shared));
    // Sticky and writable by all, like /tmp, so both users can make key files there.
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(shared));
    // Restored on leaving, whichever check fails.
    auto restore = qScopeGuard([&] { qputenv("TMPDIR", savedTmp); });

    auto asNobody = [](QProcess& p) {
        // Runs in the child before exec: supplementary groups are dropped, then the group is set
        // before the user, because after setuid the setgid call would no longer be allowed; exit
        // 99 tells the test the switch failed.
        p.setChildProcessModifier([] {
            ::setgroups(0, nullptr);
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(99);
        });
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child gets the same TMPDIR, so it derives the same key files.
        env.insert("TMPDIR", QString::fromLocal8Bit(qgetenv("TMPDIR")));
        p.setProcessEnvironment(env);
    };
    const QString probe = binDir() + "/shm_probe";

    // 1. Ours, as the tool makes it: another user can neither read nor write it.
    auto b = bridge({"Key_ToApCheckResult=CrossUser"});
    // The segment as the tool makes it, holding a valid check.
    SegmentWriter writer;
    QString error;
    QVERIFY2(writer.open(b->segmentKey(), &error), qPrintable(error));
    QVERIFY(writer.write(QStringLiteral("1|1|0")));
    {
        QProcess p;
        asNobody(p);
        p.start(probe, {"probe", b->segmentKey()});
        QVERIFY(p.waitForFinished(10000));
        const QByteArray out = p.readAllStandardOutput();
        // 99 comes from the child modifier, not from shm_probe, so it is checked before the
        // probe's result.
        if (p.exitCode() == 99)
            QSKIP("cannot switch to user nobody here");
        // shm_probe exits 0 only when both attaches were refused.
        QVERIFY2(p.exitCode() == 0, out.constData());
        QVERIFY2(out.contains("rw refused") && out.contains("ro refused"), out.constData());
    }

    // 2. Another user's segment under our key name: Lumio does not read it (as root it could).
    auto victim = bridge({"Key_ToApCheckResult=Squatted"});
    Recorder recorder(victim.get());
    QProcess holder;
    asNobody(holder);
    // The helper, running as the other user, creates the segment under this bridge's key with a
    // valid check in it.
    holder.start(probe, {"hold", victim->segmentKey(), "1|1|0"});
    // "holding" is printed only after the segment is written, so the poll below finds it in place.
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("holding"));
    poll(victim.get());
    // Polled while another user owns the segment: no signal.
    QVERIFY(recorder.events.isEmpty());
    QSharedMemory look(victim->segmentKey());
    // Root can attach, which shows the message is there and untouched.
    QVERIFY(look.attach(QSharedMemory::ReadOnly)); // root may; the bridge chose not to
    QString text;
    QCOMPARE(int(UpdateToolProtocol::decodeSegment(static_cast<const char*>(look.constData()), look.size(), &text)), int(DecodeOk));
    QCOMPARE(text, QStringLiteral("1|1|0")); // not consumed either
    look.detach();
    // Closing the helper's input ends its read loop, and the helper exits.
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(10000));
    // The tool refuses such a segment too.
    SegmentWriter squatted;
    QProcess holder2;
    asNobody(holder2);
    holder2.start(probe, {"hold", victim->segmentKey(), "2"});
    QVERIFY(holder2.waitForReadyRead(10000));
    // The writer refuses to open a segment another user created, and its error names the owner.
    QVERIFY(!squatted.open(victim->segmentKey(), &error));
    QVERIFY2(error.contains(QLatin1String("belongs to user")), qPrintable(error));
    holder2.closeWriteChannel();
    QVERIFY(holder2.waitForFinished(10000));
}

// The poll runs on the GUI thread: a process of this user holding the segment's lock for ever used
// to freeze it inside QSharedMemory's unbounded wait. Now the poll gives up after a moment and
// reads the message once the lock is free.
void TestUpdateBridge::heldLockNeverFreezesThePoll() {
    auto b = bridge({QStringLiteral("Key_ToApCheckResult=HeldLockKey")});
    SegmentWriter writer;
    QString error;
    QVERIFY2(writer.open(b->segmentKey(), &error), qPrintable(error));
    QVERIFY(writer.write(QStringLiteral("1|1|0")));
    // A second handle in this process takes the lock and keeps it through both polls.
    QSharedMemory holder(b->segmentKey());
    QVERIFY(holder.attach());
    QVERIFY(holder.lock());

    QElapsedTimer timer;
    timer.start();
    poll(b.get());
    poll(b.get());
    // Timed together: each poll must give up on the lock instead of waiting for it.
    const qint64 pollMs = timer.elapsed();
    // Unlocked before the checks, so a failed check does not leave the lock held.
    QVERIFY(holder.unlock());
    QVERIFY2(pollMs < 1000, qPrintable(QString::number(pollMs)));
    QVERIFY(!writer.isConsumed()); // nothing was read under a lock held by someone else

    // With the lock free, one poll reads and clears the message.
    poll(b.get());
    QVERIFY(writer.isConsumed());
}

void TestUpdateBridge::keyFilesStayPrivate_data() {
    QTest::addColumn<QString>("tmpdir"); // "unset", "shared" or "private"
    QTest::newRow("TMPDIR unset (/tmp)") << "unset";
    QTest::newRow("TMPDIR a folder others may write") << "shared";
    QTest::newRow("TMPDIR private") << "private";
}

// Qt keys the bridge's segment and lock by files in the temporary folder; in a shared one another
// user could make them first and block every update, so they move to the user's runtime folder.
void TestUpdateBridge::keyFilesStayPrivate() {
    QFETCH(QString, tmpdir);
    const QByteArray saved = qgetenv("TMPDIR");
    // TMPDIR is put back whatever happens, since every later QSharedMemory key depends on it.
    const auto restore = qScopeGuard([&saved] { qputenv("TMPDIR", saved); });
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    // For "unset" this folder is never made; the other two rows make it.
    const QString given = scratch.filePath(tmpdir);
    if (tmpdir == QLatin1String("unset")) {
        qunsetenv("TMPDIR");
    } else {
        QVERIFY(QDir().mkpath(given));
        // shared is sticky and writable by all; private is for the owner only.
        QVERIFY(::chmod(QFile::encodeName(given).constData(), tmpdir == QLatin1String("shared") ? 01777 : 0700) == 0);
        qputenv("TMPDIR", QFile::encodeName(given));
    }
    // Returns a note when it moves the key files, and an empty string when TMPDIR is already
    // private.
    const QString note = platform::keepIpcKeyFilesPrivate();
    // Unset and shared both send the key files to XDG_RUNTIME_DIR/Lumio; only a private TMPDIR is
    // kept.
    const QString expected =
        tmpdir == QLatin1String("private") ? given : qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/Lumio");
    QCOMPARE(note.isEmpty(), tmpdir == QLatin1String("private"));
    QSharedMemory probe;
    probe.setKey(UpdateToolProtocol::userKey(QStringLiteral("LumioKeyProbe")));
    // The native key is a file path; its folder shows where the key files now go.
    QCOMPARE(QFileInfo(probe.nativeKey()).absolutePath(), expected);
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(expected).constData(), &info), 0);
    // The folder is for the owner only, whichever way it was chosen.
    QCOMPARE(int(info.st_mode & 0777), 0700);
}

QTEST_GUILESS_MAIN(TestUpdateBridge)
#include "tst_updatebridge.moc"
