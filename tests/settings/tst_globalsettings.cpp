// The global preferences store and its reminder pop-up bookkeeping, on a fresh per-test profile.

#include "Manager/GlobalSettingManager.h"
#include "platform/NativeSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>

#include <sys/stat.h>

namespace {
// Builds a MESSAGE_INFO with only type, version and deviceId set and every other member left
// default-constructed; the balloon tests decide matches on these three fields.
MESSAGE_INFO message(int type, const QString& version, const QString& deviceId = QString()) {
    MESSAGE_INFO m;
    m.type = type;
    m.version = version;
    m.deviceId = deviceId;
    return m;
}

// Opens its own QSettings on the same native store the manager writes and lists the child groups
// of Global, so a test sees exactly which balloon entries reached storage, apart from the
// manager's own view.
QStringList balloonGroups() {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
    s.beginGroup("Global");
    return s.childGroups();
}

// Deletes the whole Global group, balloon entries and the counter included, and syncs it, so the
// next step reads no stored Global value at all.
void clearGlobal() {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
    s.remove("Global");
    s.sync();
}
using Getter = std::function<QVariant(GlobalSettingManager*)>;
} // namespace

// QFETCH and QTest data columns need these types known to the meta-type system, so both the getter
// lambda type and the key type are declared here.
Q_DECLARE_METATYPE(Getter)
Q_DECLARE_METATYPE(GlobalSettingManager::Key)

class TestGlobalSettings : public QObject {
    Q_OBJECT
private slots:
    // QTest runs these slots in declaration order against one singleton and one profile, so tests
    // that change values set them back or call clearGlobal before the next slot runs.
    void freshProfileDefaults_data();
    void freshProfileDefaults();
    void freshProfileBookkeeping();
    void userIdIsStableBracedUuid();
    void settersPersist();
    void unchangedValueLeavesFileAlone();
    void garbageValuesReadAsDefaults();
    void unusableSettingsFileSetAside_data();
    void unusableSettingsFileSetAside();
    void balloonNumbersAreNeverReused();
    void balloonMatching_data();
    void balloonMatching();
    void balloonNamesPastFiveDigits_data();
    void balloonNamesPastFiveDigits();
    void balloonReadBack();
    void exportContainsEveryGroup();
    void concurrentAccess();
};

// One row per key: the key, a lambda calling the matching named getter, and the expected default;
// each row name must equal that key's name in keyInfo.
void TestGlobalSettings::freshProfileDefaults_data() {
    using Key = GlobalSettingManager::Key;
    QTest::addColumn<Key>("key");
    QTest::addColumn<Getter>("getter");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("AppLanguage") << Key::AppLanguage << Getter([](auto* s) { return QVariant(s->getAppLanguage()); })
                                 << QVariant(QStringLiteral("Unknown"));
    QTest::newRow("AutoUpdate") << Key::AutoUpdate << Getter([](auto* s) { return QVariant(s->getAutoUpdate()); })
                                << QVariant(true);
    QTest::newRow("MessageState") << Key::MessageState
                                  << Getter([](auto* s) { return QVariant(s->getMessageState()); }) << QVariant(true);
    QTest::newRow("MessageByAP") << Key::MessageByAP << Getter([](auto* s) { return QVariant(s->getMessageByAP()); })
                                 << QVariant(true);
    QTest::newRow("MessageByPopup") << Key::MessageByPopup
                                    << Getter([](auto* s) { return QVariant(s->getMessageByPopup()); }) << QVariant(true);
    QTest::newRow("AgreeGa") << Key::AgreeGa << Getter([](auto* s) { return QVariant(s->getAgreeGa()); })
                             << QVariant(false);
    QTest::newRow("FilePath") << Key::FilePath << Getter([](auto* s) { return QVariant(s->getFilePath()); })
                              << QVariant(QString());
    QTest::newRow("StyleName") << Key::StyleName << Getter([](auto* s) { return QVariant(s->getStyleName()); })
                               << QVariant(QStringLiteral("Skin01"));
    // Given as qint64 so the expected QVariant has the same type the getter returns.
    QTest::newRow("ResourceMsgAllowTime") << Key::ResourceMsgAllowTime
                                          << Getter([](auto* s) { return QVariant(s->getResourceMsgAllowTime()); })
                                          << QVariant(qint64(0));
}

// A fresh profile reads every default, through the named getter and through the key table alike.
void TestGlobalSettings::freshProfileDefaults() {
    QFETCH(GlobalSettingManager::Key, key);
    QFETCH(Getter, getter);
    QFETCH(QVariant, expected);
    auto* s = GlobalSettingManager::singleton();
    // The typed getter and the generic value(key) lookup must return the same default for the same
    // entry.
    QCOMPARE(getter(s), expected);
    QCOMPARE(s->value(key), expected);
    // Ties the key table to the row tags: a key whose keyInfo name differs from its row name fails
    // here.
    QCOMPARE(QString::fromLatin1(GlobalSettingManager::keyInfo(key).name), QString::fromLatin1(QTest::currentDataTag()));
}

// Checks the empty-profile bookkeeping: no balloon entries, and the auto-logger switch present on
// disk rather than only returned as a default.
void TestGlobalSettings::freshProfileBookkeeping() {
    auto* s = GlobalSettingManager::singleton();
    QCOMPARE(s->getMessageForBalloon().size(), 0);

    // The tracing switch defaults on and is written back so it can be found and turned off.
    QCOMPARE(s->getEnableAutoLogger(), true);
    // A missing key gives an invalid QVariant whose toBool is false, so reading true here proves
    // the value was written to the store.
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
    QCOMPARE(raw.value("Global/EnableAutoLogger").toBool(), true);
}

// The user id is created once in braced UUID form, returned unchanged on later calls, and copied
// to the analytics store under userId.
void TestGlobalSettings::userIdIsStableBracedUuid() {
    auto* s = GlobalSettingManager::singleton();
    const QString first = s->getUserId();
    QVERIFY(first.startsWith('{') && first.endsWith('}'));
    // QUuid::fromString returns a null uuid for text it cannot parse, so a non-null result shows
    // the braces enclose a real UUID.
    QVERIFY(!QUuid::fromString(first).isNull());
    // A second call must return the same id rather than generate another.
    QCOMPARE(s->getUserId(), first);
    // The analytics store is a separate application name under the same organization; its userId
    // must equal the manager's id.
    QSettings ga(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "GA");
    QCOMPARE(ga.value("userId").toString(), first);
}

// Setters write through at once: a raw QSettings opened afterwards, with no sync asked of the
// manager, already sees each value.
void TestGlobalSettings::settersPersist() {
    auto* s = GlobalSettingManager::singleton();
    s->setAppLanguage("de_DE");
    s->setAgreeGa(true);
    s->setFilePath("/tmp/reports");
    // A value well past 32 bits, read back through the getter to check it survives as a full
    // 64-bit number.
    s->setResourceMsgAllowTime(1700000000123);
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
    raw.beginGroup("Global");
    QCOMPARE(raw.value("AppLanguage").toString(), QStringLiteral("de_DE"));
    QCOMPARE(raw.value("AgreeGa").toBool(), true);
    QCOMPARE(raw.value("FilePath").toString(), QStringLiteral("/tmp/reports"));
    QCOMPARE(s->getResourceMsgAllowTime(), qint64(1700000000123));
    // Restores the defaults, since later slots share this profile and read them.
    s->setAgreeGa(false);
    s->setAppLanguage("Unknown");
    s->setFilePath(QString());
    s->setResourceMsgAllowTime(0);
}

// Every start stores the language it resolved; when nothing changed the file is not rewritten
// (each write replaces the file and flushes it to disk, on the way to the first frame).
void TestGlobalSettings::unchangedValueLeavesFileAlone() {
    auto* s = GlobalSettingManager::singleton();
    // Sets known values first; whether these calls rewrite the file does not matter, because the
    // baseline is taken after them.
    s->setAppLanguage("fr_FR");
    s->setAutoUpdate(false);
    // fileName gives the file the native store uses; stat needs that path as local 8-bit bytes,
    // hence encodeName.
    const QString file = QSettings(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio").fileName();
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &before), 0);

    // The same values again: these calls must leave the file untouched.
    s->setAppLanguage("fr_FR");
    s->setAutoUpdate(false);
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino); // a rewrite would be a new file renamed into place
    // Seconds and nanoseconds of the modification time are both compared, so a rewrite within the
    // same second still shows.
    QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);

    s->setAppLanguage("it_IT"); // a change still reaches the file at once
    struct stat changed {};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &changed), 0);
    // No sync runs between the setter and stat, so a new inode proves the setter replaced the file
    // before returning.
    QVERIFY(changed.st_ino != before.st_ino);
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
    QCOMPARE(raw.value("Global/AppLanguage").toString(), QStringLiteral("it_IT"));
    // Restores the defaults for later slots.
    s->setAppLanguage("Unknown");
    s->setAutoUpdate(true);
}

// Values of the wrong type or form, written straight into the store, must read back as the
// defaults.
void TestGlobalSettings::garbageValuesReadAsDefaults() {
    {
        QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
        raw.beginGroup("Global");
        raw.setValue("AutoUpdate", "banana");
        // A list where a bool is expected and text where a number is expected; each getter has to
        // fall back to its default.
        raw.setValue("AgreeGa", QStringList{"x", "y"});
        raw.setValue("ResourceMsgAllowTime", "not a number");
        raw.setValue("MessageState", 42);
        raw.sync();
    }
    auto* s = GlobalSettingManager::singleton();
    QCOMPARE(s->getAutoUpdate(), true);
    QCOMPARE(s->getAgreeGa(), false);
    QCOMPARE(s->getResourceMsgAllowTime(), qint64(0));
    QCOMPARE(s->getMessageState(), true);
    // A text far longer than any real value reads as the default, and is not built into paths.
    {
        QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
        // 100 * 1024 = 102400 characters, written with the group in the key path, which reaches
        // the same Global/StyleName entry as beginGroup would.
        raw.setValue("Global/StyleName", QString(100 * 1024, QLatin1Char('S')));
        raw.sync();
    }
    QCOMPARE(s->getStyleName(), QStringLiteral("Skin01"));
    // Removes the bad values so no later slot reads them.
    clearGlobal();
}

// Three kinds of entry the check is expected to set aside (a FIFO, whose read could block, a
// directory, and a file of 2 MiB) and one small ordinary file that must stay.
void TestGlobalSettings::unusableSettingsFileSetAside_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("folder") << "folder";
    QTest::newRow("2 MB") << "large";
    QTest::newRow("small regular file is kept") << "fine";
}

void TestGlobalSettings::unusableSettingsFileSetAside() {
    QFETCH(QString, kind);
    // The check looks where the store's file is.
    QCOMPARE(platform::settingsFilePath(platform::SettingsStore::Lumio),
             platform::NativeSettings(platform::SettingsStore::Lumio)->fileName());

    // The check runs on a scratch path in a temporary directory, never on the real profile file.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Lumio.conf");
    if (kind == QLatin1String("fifo")) {
        // Mode 0600 gives the owner read and write only; mkfifo returns 0 on success.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (kind == QLatin1String("folder")) {
        // mkpath leaves a directory where the settings file is expected.
        QVERIFY(QDir().mkpath(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A style name that alone makes the file too large, or a small sane file.
        file.write("[Global]\nStyleName=" + QByteArray(kind == QLatin1String("large") ? 2 * 1024 * 1024 : 6, 'S') +
                   "\n");
    }
    // Returns true when the file is left in place; otherwise the test expects it at the same path
    // with .refused appended.
    const bool kept = platform::setAsideUnusableSettingsFile(path);
    QCOMPARE(kept, kind == QLatin1String("fine"));
    // Exactly one holds: the file is kept, or a .refused copy sits beside the path.
    QCOMPARE(QFileInfo::exists(path + ".refused"), !kept);
    // What is left at the path reads at once: the file when it was fine, the defaults otherwise.
    QSettings settings(path, QSettings::IniFormat);
    // After a refusal nothing remains at the path, so the key is missing and reads as an empty
    // string.
    QCOMPARE(settings.value("Global/StyleName").toString(), kept ? QStringLiteral("SSSSSS") : QString());
}

// Each balloon entry gets a group named by a running counter padded to five digits; removing an
// entry frees its group but never lowers the counter.
void TestGlobalSettings::balloonNumbersAreNeverReused() {
    clearGlobal();
    auto* s = GlobalSettingManager::singleton();
    s->addMessageForBalloon(message(1, "1.5.0.0", "camA"), true);
    s->addMessageForBalloon(message(1, "1.5.0.0", "camB"), true);
    s->addMessageForBalloon(message(1, "1.5.0.0", "camC"), true);
    // Type 1 matches only on the same device, so three devices give three groups.
    QCOMPARE(balloonGroups(), (QStringList{"00001", "00002", "00003"}));
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
    // The counter stored under BalloomMessageFinalIndex equals the highest number handed out.
    QCOMPARE(raw.value("Global/BalloomMessageFinalIndex").toInt(), 3);

    // Removing the camB entry deletes group 00002 and nothing else.
    s->removeMessageForBalloon(message(1, "1.5.0.0", "camB"));
    QCOMPARE(balloonGroups(), (QStringList{"00001", "00003"}));
    // The next add takes 00004 even though 00002 is free again.
    s->addMessageForBalloon(message(1, "1.6.0.0", "camB"), false);
    QCOMPARE(balloonGroups(), (QStringList{"00001", "00003", "00004"}));
}

void TestGlobalSettings::balloonMatching_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("secondDevice");
    QTest::addColumn<int>("groupsAfterSecondAdd");
    QTest::addColumn<int>("groupsAfterRemove");
    // Same version added twice, the second time for another device, then the second removed.
    QTest::newRow("type 0 matches on version alone") << 0 << "other" << 1 << 0;
    // Type 1 with another device: no match, so two groups, and the remove takes only the second
    // device's entry.
    QTest::newRow("type 1 needs the same device") << 1 << "other" << 2 << 1;
    QTest::newRow("type 1 same device updates") << 1 << "dev" << 1 << 0;
    // Type 2 never matches, so both adds make groups and the remove finds neither.
    QTest::newRow("type 2 never matches") << 2 << "dev" << 2 << 2;
}

void TestGlobalSettings::balloonMatching() {
    QFETCH(int, type);
    QFETCH(QString, secondDevice);
    QFETCH(int, groupsAfterSecondAdd);
    QFETCH(int, groupsAfterRemove);
    // Each row starts with no groups and no counter.
    clearGlobal();
    auto* s = GlobalSettingManager::singleton();
    s->addMessageForBalloon(message(type, "2.0.0.0", "dev"), true);
    s->addMessageForBalloon(message(type, "2.0.0.0", secondDevice), false);
    QCOMPARE(balloonGroups().size(), groupsAfterSecondAdd);
    s->removeMessageForBalloon(message(type, "2.0.0.0", secondDevice));
    QCOMPARE(balloonGroups().size(), groupsAfterRemove);
}

// Seeds the counter just below a digit boundary: the next name is the seed plus one, padded to
// five digits and widened, not cut, once it needs six (99999 gives 100000).
void TestGlobalSettings::balloonNamesPastFiveDigits_data() {
    QTest::addColumn<int>("lastIndex");
    QTest::addColumn<QString>("expected");
    QTest::newRow("9th") << 8 << "00009";
    QTest::newRow("10000th") << 9999 << "10000";
    QTest::newRow("100000th") << 99999 << "100000";
}

void TestGlobalSettings::balloonNamesPastFiveDigits() {
    QFETCH(int, lastIndex);
    QFETCH(QString, expected);
    clearGlobal();
    {
        QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
        // Written directly so the add continues from this value instead of starting at 1.
        raw.setValue("Global/BalloomMessageFinalIndex", lastIndex);
        raw.sync();
    }
    // After clearGlobal there is nothing to match, so this add makes exactly one group, named from
    // the seeded counter.
    GlobalSettingManager::singleton()->addMessageForBalloon(message(2, "x"), true);
    QCOMPARE(balloonGroups(), QStringList{expected});
}

void TestGlobalSettings::balloonReadBack() {
    clearGlobal();
    auto* s = GlobalSettingManager::singleton();
    // A one-second margin below the moment of the add, for the stored time to compare against.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // The second argument comes back as showPopupsMessageToday.
    s->addMessageForBalloon(message(0, "v2.0.0.1"), false);
    s->addMessageForBalloon(message(1, "1.45.0.0", "demo-hx402"), true);
    const QList<MESSAGE_INFO> list = s->getMessageForBalloon();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[0].type, 0);
    QCOMPARE(list[0].version, QStringLiteral("v2.0.0.1"));
    QCOMPARE(list[0].showPopupsMessageToday, false);
    // The add stamps showPopupsMessageTime with the current time.
    QVERIFY(list[0].showPopupsMessageTime >= before);
    QCOMPARE(list[1].deviceId, QStringLiteral("demo-hx402"));
    QCOMPARE(list[1].showPopupsMessageToday, true);
    // Fields the helper leaves unset come back invalid or empty; nothing is filled in for them.
    QVERIFY(!list[1].time.isValid());
    QVERIFY(list[1].content.isEmpty());
}

// The export copies every group of the main store into an INI file, and leaves out the analytics
// store.
void TestGlobalSettings::exportContainsEveryGroup() {
    clearGlobal();
    auto* s = GlobalSettingManager::singleton();
    s->setAppLanguage("fr_FR");
    // After clearGlobal this becomes group 00001, read back as Global/00001/Version.
    s->addMessageForBalloon(message(0, "v9"), true);
    {
        // Another group of the same store, as the per-device and message stores write.
        QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
        raw.setValue("Message/00000/Type", 0);
        raw.sync();
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("setting.ini");
    // Returns true on success; the file is then read as INI, whatever the platform's native
    // format.
    QVERIFY(s->exportSettingToFile(path));
    QSettings exported(path, QSettings::IniFormat);
    QCOMPARE(exported.value("Global/AppLanguage").toString(), QStringLiteral("fr_FR"));
    QCOMPARE(exported.value("Global/00001/Version").toString(), QStringLiteral("v9"));
    QCOMPARE(exported.value("Message/00000/Type").toInt(), 0);
    QVERIFY(!exported.contains("userId")); // the analytics store is not part of the export
    // Restores the default language for later slots.
    s->setAppLanguage("Unknown");
}

// Four threads each make 50 adds with distinct version and device pairs under type 1, so none
// match: 4 * 50 = 200 entries, each needing its own group and number.
void TestGlobalSettings::concurrentAccess() {
    clearGlobal();
    auto* s = GlobalSettingManager::singleton();
    QList<QThread*> threads;
    for (int t = 0; t < 4; ++t) {
        // s and t are captured by value, so each thread keeps its own device number.
        threads << QThread::create([s, t] {
            for (int i = 0; i < 50; ++i) {
                s->getUserId();
                s->getAppLanguage();
                s->addMessageForBalloon(message(1, QString::number(i), QString::number(t)), true);
            }
        });
        threads.last()->start();
    }
    for (QThread* thread : threads) {
        // A 30000 ms limit per thread turns a deadlock into a failed wait instead of a hang.
        QVERIFY(thread->wait(30000));
        delete thread;
    }
    // 200 groups and a counter of 200 mean no add was lost and no number was handed out twice.
    QCOMPARE(balloonGroups().size(), 200);
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
    QCOMPARE(raw.value("Global/BalloomMessageFinalIndex").toInt(), 200);
}

QTEST_GUILESS_MAIN(TestGlobalSettings)
#include "tst_globalsettings.moc"
