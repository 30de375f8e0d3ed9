// The per-camera settings store on the real native settings file of a throwaway config folder:
// defaults, key formation, presets, removal, separate cameras, restart, damaged input.

#include "Manager/DeviceSettingManager.h"
#include "Util/LogManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include <limits>
#include <memory>

using namespace KYTSDK::Device;

namespace {
// Two cameras of the same model: the paths differ only in the instance part.
const QString kPathA = QStringLiteral(
    "\\\\?\\usb#vid_5e1a&pid_0402&mi_00#7&2f1c3a&0&0000#{e5323777-f976-4f5b-9b55-b94699c46e44}\\global");
// The instance segment is the only part that differs from kPathA, so values of one camera showing
// up under the other would mean the store keys by model rather than by full path.
const QString kPathB = QStringLiteral(
    "\\\\?\\usb#vid_5e1a&pid_0402&mi_00#7&9d04e1&0&0000#{e5323777-f976-4f5b-9b55-b94699c46e44}\\global");

// Asks QSettings where the native file for this scope and these names lies, so the garbage test
// can append raw bytes to that same file.
QString settingsFile() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio").fileName();
}

// An unopenable file reads as an empty string, so a missing log means no text to search rather
// than an error here.
QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every getter of the store with its default, so a test can compare a whole camera at once.
struct Snapshot {
    // The fields follow the brace order of snapshot() and kDefaults, and all three must stay in
    // step; the two floats come last because the move values are read last.
    int filter, brightness0, brightness3, exposure, exposureAuto, panAuto2, gain3, zoom, hflip, vflip, hdr, face, anr,
        anrLevel;
    float h, v;
    // The defaulted comparison checks every field, floats included, with exact equality.
    bool operator==(const Snapshot&) const = default;
};

// Mixes presets on purpose: brightness under ORIGINAL and COOL, exposure and its flag under
// ORIGINAL, pan's flag under WARM and blue gain under COOL.
Snapshot snapshot(DeviceSettingManager& s) {
    return Snapshot{s.getWebCamParameterFilterType(),
                    s.getWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS),
                    s.getWebCamParameterValue(VIDEO_FILTER_COOL, DEVICE_SETTING_BRIGHTNESS),
                    s.getWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_EXPOSURE),
                    s.getWebCamParameterAuto(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_EXPOSURE),
                    s.getWebCamParameterAuto(VIDEO_FILTER_WARM, DEVICE_SETTING_PAN),
                    s.getWhiteBalanceGainBlue(VIDEO_FILTER_COOL),
                    s.getZoomValue(),
                    s.getHorizontalFlipMode(),
                    s.getVerticalFlipMode(),
                    s.getHdrMode(),
                    s.getFaceExposureMode(),
                    s.getAnrMode(),
                    s.getAudioNoiseReductionLevel(),
                    s.getHorizontalMoveValue(),
                    s.getVerticalMoveValue()};
}

// Defaults in Snapshot order: filter 0; both brightnesses, exposure, its flag, pan's flag and blue
// gain -1; zoom 100; both flips and HDR 0; face exposure -1; ANR mode 1; level 5; both moves 0.5.
const Snapshot kDefaults{0, -1, -1, -1, -1, -1, -1, 100, 0, 0, 0, -1, 1, 5, 0.5f, 0.5f};

// Writes a value into every key a snapshot reads.
void fillEverything(DeviceSettingManager& s) {
    // Each value differs from its entry in kDefaults, which
    // removeAllSettingRestoresDefaultsAndKeepsOthers checks before it relies on it.
    s.setWebCamParameterFilterType(VIDEO_FILTER_COOL);
    s.setWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS, 10);
    s.setWebCamParameterValue(VIDEO_FILTER_COOL, DEVICE_SETTING_BRIGHTNESS, 30);
    // Exposure is shared across presets, so -6 written under COOL is what snapshot() reads under
    // ORIGINAL.
    s.setWebCamParameterValue(VIDEO_FILTER_COOL, DEVICE_SETTING_EXPOSURE, -6);
    // The exposure flag is shared as well, so this 0 replaces the -1 that snapshot() would read
    // under ORIGINAL.
    s.setWebCamParameterAuto(VIDEO_FILTER_COOL, DEVICE_SETTING_EXPOSURE, 0);
    s.setWebCamParameterAuto(VIDEO_FILTER_WARM, DEVICE_SETTING_PAN, 1);
    s.setWhiteBalanceGainBlue(VIDEO_FILTER_COOL, 165);
    s.setZoomValue(300);
    s.setHorizontalMoveValue(0.1f);
    s.setVerticalMoveValue(0.9f);
    s.setHorizontalFlipMode(1);
    s.setVerticalFlipMode(1);
    s.setHdrMode(1);
    s.setFaceExposureMode(1);
    s.setAnrMode(0);
    s.setAudioNoiseReductionLevel(9);
    // snapshot() reads neither auto-framing key; they are written so that the empty-group check
    // after removeAllSetting covers them too.
    s.setAutoFramingMode(1);
    s.setAutoFramingStatus(0);
}
} // namespace

// Each test works on the real settings file, and cleanup() empties the Device group after each
// test so the next one starts from nothing.
class TestDeviceSettings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void untouchedCameraReadsDefaults();
    void groupIsIdWithoutDeviceRecord();
    void keyFormation_data();
    void keyFormation();
    void moveValuesKeepFourDecimals_data();
    void moveValuesKeepFourDecimals();
    void presetSwitchesImageValuesButNotShared();
    void removeAllSettingRestoresDefaultsAndKeepsOthers();
    void sameModelDifferentPathsKeepSeparateGroups();
    void valuesSurviveARestart();
    void settingOutsideRangeLogsAndStoresNothing();
    void garbageInDeviceGroupReadsAsDefaults();

private:
    // Created once and kept for the whole run; the range test searches the file named by
    // LogManager::currentLogFile() for the store's messages.
    std::unique_ptr<LogManager> m_log;
};

void TestDeviceSettings::initTestCase() {
    // On Unix the native user-scope file lies under XDG_CONFIG_HOME, and a failure in initTestCase
    // skips every test after it.
    QVERIFY(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")); // never the user's own settings
    m_log = std::make_unique<LogManager>();
}

// Runs after each test function; sync() puts the removal on disk before the next test or a helper
// process reads the file.
void TestDeviceSettings::cleanup() {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
    s.remove("Device");
    s.sync();
}

void TestDeviceSettings::untouchedCameraReadsDefaults() {
    DeviceSettingManager store("cam", kPathA, nullptr);
    QVERIFY(snapshot(store) == kDefaults);
    QCOMPARE(store.getHorizontalMoveValue(), 0.5f);
    QCOMPARE(store.getZoomValue(), 100);
    QCOMPARE(store.getAudioNoiseReductionLevel(), 5);
    QCOMPARE(store.getAnrMode(), 1);
    QCOMPARE(store.getFaceExposureMode(), -1);
}

void TestDeviceSettings::groupIsIdWithoutDeviceRecord() {
    // No camera is listed here, so the device manager has no path for the id.
    DeviceSettingManager store("unlisted-cam", nullptr);
    // The two-argument constructor has no path for this id, so the group falls back to the id as
    // written.
    QCOMPARE(store.groupName(), QString("unlisted-cam"));
    store.setZoomValue(140);
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
    // The full key is Device, then the group, then the setting name.
    QCOMPARE(raw.value("Device/unlisted-cam/ZoomValue").toInt(), 140);
}

void TestDeviceSettings::keyFormation_data() {
    // Keys are relative to Device/<group>. Per-preset settings put both keys under Effect_<type>;
    // shared ones put both at the group root whatever the type; power line, pan and tilt put the
    // value at the root and the flag under the preset.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("setting");
    QTest::addColumn<QString>("valueKey");
    QTest::addColumn<QString>("autoKey");

    QTest::newRow("brightness per preset") << 2 << 0 << "Effect_2/DEVICE_SETTING_BRIGHTNESS_Value"
                                           << "Effect_2/DEVICE_SETTING_BRIGHTNESS_Auto";
    QTest::newRow("white balance per preset") << 0 << 6 << "Effect_0/DEVICE_SETTING_WHITEBALANCE_Value"
                                              << "Effect_0/DEVICE_SETTING_WHITEBALANCE_Auto";
    QTest::newRow("gain shared") << 4 << 7 << "DEVICE_SETTING_GAIN_Value" << "DEVICE_SETTING_GAIN_Auto";
    // Anti-flicker follows the mains, not the look of a preset.
    QTest::newRow("power line, one per camera") << 1 << 8 << "DEVICE_SETTING_POWER_LINE_FREQ_Value"
                                           << "Effect_1/DEVICE_SETTING_POWER_LINE_FREQ_Auto";
    QTest::newRow("exposure shared") << 3 << 10 << "DEVICE_SETTING_EXPOSURE_Value" << "DEVICE_SETTING_EXPOSURE_Auto";
    QTest::newRow("ae priority per preset") << 3 << 12 << "Effect_3/DEVICE_SETTING_AE_PRIORITY_Value"
                                            << "Effect_3/DEVICE_SETTING_AE_PRIORITY_Auto";
    QTest::newRow("zoom shared") << 1 << 13 << "DEVICE_SETTING_ZOOM_Value" << "DEVICE_SETTING_ZOOM_Auto";
    // Pan and tilt share their value but keep their automatic flag per preset.
    QTest::newRow("pan") << 2 << 14 << "DEVICE_SETTING_PAN_Value" << "Effect_2/DEVICE_SETTING_PAN_Auto";
    QTest::newRow("tilt") << 4 << 15 << "DEVICE_SETTING_TILT_Value" << "Effect_4/DEVICE_SETTING_TILT_Auto";
    // TILT is 15, the last setting, so 16 and -1 both give empty keys for value and flag.
    QTest::newRow("past the last setting") << 0 << 16 << "" << "";
    QTest::newRow("negative setting") << 0 << -1 << "" << "";
}

void TestDeviceSettings::keyFormation() {
    QFETCH(int, type);
    QFETCH(int, setting);
    QFETCH(QString, valueKey);
    QFETCH(QString, autoKey);
    // The plain ints are cast straight to the enums, out-of-range ones included.
    const auto t = VIDEO_FILTER_TYPE(type);
    const auto s = KytDeviceSetting(setting);
    QCOMPARE(DeviceSettingManager::valueKey(t, s), valueKey);
    QCOMPARE(DeviceSettingManager::autoKey(t, s), autoKey);
    // An empty key has nothing to write to; settingOutsideRangeLogsAndStoresNothing checks that
    // such writes leave no key.
    if (valueKey.isEmpty())
        return;

    // The setters write exactly there (relative to Device/<path>), as integers.
    {
        // The group is the string passed as path, so the raw reader below opens Device/cam-group.
        DeviceSettingManager store("cam", "cam-group", nullptr);
        store.setWebCamParameterValue(t, s, 42);
        store.setWebCamParameterAuto(t, s, 1);
    }
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
    raw.beginGroup("Device/cam-group");
    QCOMPARE(raw.value(valueKey).toString(), QString("42"));
    QCOMPARE(raw.value(autoKey).toString(), QString("1"));
    // cleanup() left the group empty, so exactly two keys means the setters wrote nothing beyond
    // these two; for pan under type 2 these are DEVICE_SETTING_PAN_Value and
    // Effect_2/DEVICE_SETTING_PAN_Auto.
    QCOMPARE(raw.allKeys().size(), 2);
}

void TestDeviceSettings::moveValuesKeepFourDecimals_data() {
    QTest::addColumn<float>("stored");
    QTest::addColumn<float>("read");
    // Move values are kept as whole ten-thousandths: 0.12345 is stored as 1234 and read back as
    // 0.1234, not 1235 and 0.1235.
    QTest::newRow("truncated, not rounded") << 0.12345f << 0.1234f;
    // The same cut keeps 0.99999 from becoming 10000, that is 1.0.
    QTest::newRow("0.99999") << 0.99999f << 0.9999f;
    QTest::newRow("whole") << 1.0f << 1.0f;
    QTest::newRow("zero") << 0.0f << 0.0f;
}

void TestDeviceSettings::moveValuesKeepFourDecimals() {
    QFETCH(float, stored);
    QFETCH(float, read);
    DeviceSettingManager store("cam", kPathA, nullptr);
    store.setHorizontalMoveValue(stored);
    store.setVerticalMoveValue(stored);
    QCOMPARE(store.getHorizontalMoveValue(), read);
    QCOMPARE(store.getVerticalMoveValue(), read);
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
    // Only the horizontal raw key is checked; adding 0.5 before the int cast keeps float error in
    // read * 10000 (for example 9998.99 for 0.9999) from dropping a unit.
    QCOMPARE(raw.value("Device/" + kPathA + "/HorizontalMoveValue").toInt(), int(read * 10000 + 0.5f));
}

void TestDeviceSettings::presetSwitchesImageValuesButNotShared() {
    DeviceSettingManager store("cam", kPathA, nullptr);
    store.setWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS, 100);
    store.setWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_EXPOSURE, -5);
    // Brightness is per preset, so BRIGHT keeps 230 apart from ORIGINAL's 100.
    store.setWebCamParameterValue(VIDEO_FILTER_BRIGHT, DEVICE_SETTING_BRIGHTNESS, 230);
    store.setWhiteBalanceGainBlue(VIDEO_FILTER_WARM, 88);

    store.setWebCamParameterFilterType(VIDEO_FILTER_BRIGHT);
    QCOMPARE(store.getWebCamParameterFilterType(), VIDEO_FILTER_BRIGHT);
    const VIDEO_FILTER_TYPE bright = store.getWebCamParameterFilterType();
    QCOMPARE(store.getWebCamParameterValue(bright, DEVICE_SETTING_BRIGHTNESS), 230);
    // Exposure was written only under ORIGINAL, yet BRIGHT reads the same -5.
    QCOMPARE(store.getWebCamParameterValue(bright, DEVICE_SETTING_EXPOSURE), -5);
    // Blue gain is per preset: WARM's 88 is not seen under BRIGHT, which reads the unset -1.
    QCOMPARE(store.getWhiteBalanceGainBlue(bright), -1);

    store.setWebCamParameterFilterType(VIDEO_FILTER_WARM);
    const VIDEO_FILTER_TYPE warm = store.getWebCamParameterFilterType();
    // Brightness was never written under WARM, so it reads -1, not ORIGINAL's 100.
    QCOMPARE(store.getWebCamParameterValue(warm, DEVICE_SETTING_BRIGHTNESS), -1);
    QCOMPARE(store.getWebCamParameterValue(warm, DEVICE_SETTING_EXPOSURE), -5);
    QCOMPARE(store.getWhiteBalanceGainBlue(warm), 88);

    // Exposure written under any preset is the one value of every preset.
    store.setWebCamParameterValue(warm, DEVICE_SETTING_EXPOSURE, -9);
    QCOMPARE(store.getWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_EXPOSURE), -9);
    // Rewriting the shared exposure left ORIGINAL's own brightness untouched.
    QCOMPARE(store.getWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_BRIGHTNESS), 100);
}

void TestDeviceSettings::removeAllSettingRestoresDefaultsAndKeepsOthers() {
    DeviceSettingManager a("cam-a", kPathA, nullptr);
    DeviceSettingManager b("cam-b", kPathB, nullptr);
    fillEverything(a);
    fillEverything(b);
    const Snapshot filled = snapshot(b);
    // If the filled values equalled the defaults, the checks after removal could not tell a
    // cleared camera from a filled one.
    QVERIFY(!(filled == kDefaults));

    a.removeAllSetting();
    QVERIFY(snapshot(a) == kDefaults);
    // Camera B filled the same keys under its own path, so clearing A must leave every one of B's
    // values in place.
    QVERIFY(snapshot(b) == filled);
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
    raw.beginGroup("Device/" + kPathA);
    // Beyond the getters reading defaults, no key of any kind is left under A's group, the
    // auto-framing keys included.
    QCOMPARE(raw.allKeys(), QStringList());
    raw.endGroup();

    // The next write creates the preset group again.
    a.setWebCamParameterValue(VIDEO_FILTER_FILM, DEVICE_SETTING_HUE, 7);
    // HUE was never filled, so 7 can only come from this write under FILM.
    QCOMPARE(a.getWebCamParameterValue(VIDEO_FILTER_FILM, DEVICE_SETTING_HUE), 7);
    a.setZoomValue(120);
    QCOMPARE(a.getZoomValue(), 120);
}

void TestDeviceSettings::sameModelDifferentPathsKeepSeparateGroups() {
    {
        DeviceSettingManager a("cam-a", kPathA, nullptr);
        DeviceSettingManager b("cam-b", kPathB, nullptr);
        a.setZoomValue(150);
        b.setZoomValue(320);
        a.setWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_CONTRAST, 11);
        b.setWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_CONTRAST, 77);
        QCOMPARE(a.getZoomValue(), 150);
        QCOMPARE(b.getZoomValue(), 320);
        QCOMPARE(a.getWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_CONTRAST), 11);
        QCOMPARE(b.getWebCamParameterValue(VIDEO_FILTER_ORIGINAL, DEVICE_SETTING_CONTRAST), 77);
    }
    // The group is the device path as it stands; anything reading Device/<path> finds the values.
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
    QCOMPARE(raw.value("Device/" + kPathA + "/ZoomValue").toInt(), 150);
    QCOMPARE(raw.value("Device/" + kPathB + "/ZoomValue").toInt(), 320);
    // A store opened by id (no record of the camera) does not see the path's values.
    DeviceSettingManager byId("cam-a", "cam-a", nullptr);
    // This store's group is the literal "cam-a", not kPathA, so zoom reads its default 100 while
    // the path's group still holds 150.
    QCOMPARE(byId.getZoomValue(), 100);
}

void TestDeviceSettings::valuesSurviveARestart() {
    // The helper program must sit next to the test executable.
    const QString helper = QCoreApplication::applicationDirPath() + "/devicesettings_helper";
    QVERIFY(QFile::exists(helper));

    QProcess writer;
    // The id and path reach the helper as args[2] and args[3], which it passes to the store's
    // constructor.
    writer.start(helper, {"write", "cam-a", kPathA});
    QVERIFY(writer.waitForFinished(30000));
    QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
    QCOMPARE(writer.exitCode(), 0);

    QProcess reader;
    reader.start(helper, {"read", "cam-a", kPathA});
    QVERIFY(reader.waitForFinished(30000));
    QCOMPARE(reader.exitCode(), 0);
    // Fields in the helper's order: filter 3 (COOL), COOL brightness 201, shared exposure -7, its
    // flag 0, COOL blue gain 165, zoom 250, horizontal move 0.25, HDR 1, noise level 8.
    QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()).trimmed(), QString("3 201 -7 0 165 250 0.25 1 8"));

    // Another camera of the same model learnt nothing from it.
    QProcess other;
    other.start(helper, {"read", "cam-b", kPathB});
    QVERIFY(other.waitForFinished(30000));
    // The same fields at their defaults, as in kDefaults: filter 0, four unset -1s, zoom 100, move
    // 0.5, HDR 0, level 5.
    QCOMPARE(QString::fromUtf8(other.readAllStandardOutput()).trimmed(), QString("0 -1 -1 -1 -1 100 0.5 0 5"));
}

void TestDeviceSettings::settingOutsideRangeLogsAndStoresNothing() {
    const QString logFile = LogManager::currentLogFile();
    QVERIFY(!logFile.isEmpty());
    // Only lines written from here on count: earlier tests ask for bad settings too.
    QTest::qWait(200);
    // The length is taken in decoded characters, and mid(start) below uses the same decoding, so
    // only text written after this point is searched.
    const qsizetype start = readAll(logFile).size();

    // 16 has no name; that empty name is the one that would give the key in the comment below.
    QCOMPARE(DeviceSettingManager::convertKytDeviceSettingToString(KytDeviceSetting(16)), QString());
    QCOMPARE(DeviceSettingManager::convertKytDeviceSettingToString(DEVICE_SETTING_TILT),
             QString("DEVICE_SETTING_TILT"));
    QCOMPARE(DeviceSettingManager::convertKytDeviceSettingToString(DEVICE_SETTING_BRIGHTNESS),
             QString("DEVICE_SETTING_BRIGHTNESS"));

    DeviceSettingManager store("cam", kPathA, nullptr);
    // The int extremes go through the same enum cast as 16 and -1, so neither end of the range
    // yields a key.
    for (int bad : {16, 17, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        store.setWebCamParameterValue(VIDEO_FILTER_ORIGINAL, KytDeviceSetting(bad), 55);
        store.setWebCamParameterAuto(VIDEO_FILTER_ORIGINAL, KytDeviceSetting(bad), 1);
        // A setting without a name reads -1, the same as an unset value, even straight after a
        // write.
        QCOMPARE(store.getWebCamParameterValue(VIDEO_FILTER_ORIGINAL, KytDeviceSetting(bad)), -1);
        QCOMPARE(store.getWebCamParameterAuto(VIDEO_FILTER_ORIGINAL, KytDeviceSetting(bad)), -1);
    }
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
    raw.beginGroup("Device/" + kPathA);
    QCOMPARE(raw.allKeys(), QStringList()); // no "Effect_0/_Value" left behind
    // The macro rechecks for up to 5000 ms, processing events between tries, so the line does not
    // have to be in the file right away.
    QTRY_VERIFY_WITH_TIMEOUT(readAll(logFile).mid(start).contains("value empty!"), 5000);
}

void TestDeviceSettings::garbageInDeviceGroupReadsAsDefaults() {
    // The trailing slash lets each key below be appended straight to the group.
    const QString group = "Device/" + kPathA + "/";
    {
        QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Velmira", "Lumio");
        // Each write puts a type or text where the store expects a number: words, a list, bytes,
        // an empty string, a QSize, text with a numeric start, and a number beyond int range.
        raw.setValue(group + "ZoomValue", "lots");
        raw.setValue(group + "HorizontalMoveValue", QStringList{"1", "2"});
        raw.setValue(group + "VerticalMoveValue", "0.5");
        raw.setValue(group + "HdrMode", QByteArray("\x01\xff\x00", 3));
        raw.setValue(group + "AudioNoiseReductionLevel", "");
        raw.setValue(group + "WebCamParameterFilterType", 99); // no such preset
        // FaceExposureMode becomes a group holding a child, while the store reads it as a plain
        // value.
        raw.setValue(group + "FaceExposureMode/nested", 1);    // a group where a value belongs
        raw.setValue(group + "Effect_3/DEVICE_SETTING_BRIGHTNESS_Value", "12abc");
        raw.setValue(group + "Effect_3/WhiteBalanceGainBlue", QVariant::fromValue(QSize(3, 4)));
        raw.setValue(group + "DEVICE_SETTING_EXPOSURE_Auto", "99999999999999999999");
        raw.sync();
        // The writes must be on disk without error before raw lines are appended behind them.
        QCOMPARE(raw.status(), QSettings::NoError);
    }
    // And lines no settings writer produces.
    {
        QFile file(settingsFile());
        // The file is opened for append only after the QSettings object above is gone.
        QVERIFY(file.open(QIODevice::Append));
        // Adds a second Device section, a line with no '=', a line with an empty key, percent
        // escapes that do not decode, and a section header that is never closed.
        file.write("\n[Device]\n\x01\x02=\xff\xfe\nnot a line at all\n==\n%ZZ\\%=1\n[broken\n");
    }

    DeviceSettingManager store("cam", kPathA, nullptr);
    // No damaged key leaks through; each getter falls back to its default.
    QVERIFY(snapshot(store) == kDefaults);
    // The helper prints COOL as 3, so the damaged Effect_3 keys are COOL's, and both still read
    // -1.
    QCOMPARE(store.getWebCamParameterValue(VIDEO_FILTER_COOL, DEVICE_SETTING_BRIGHTNESS), -1);
    QCOMPARE(store.getWhiteBalanceGainBlue(VIDEO_FILTER_COOL), -1);

    // The store keeps working over the damage.
    store.setZoomValue(130);
    store.setWebCamParameterFilterType(VIDEO_FILTER_WARM);
    QCOMPARE(store.getZoomValue(), 130);
    // The new filter type replaces the invalid 99 written above.
    QCOMPARE(store.getWebCamParameterFilterType(), VIDEO_FILTER_WARM);
}

// Runs the tests under a QCoreApplication, which applicationDirPath() and the event loop behind
// qWait and the QTRY checks need.
QTEST_GUILESS_MAIN(TestDeviceSettings)
#include "tst_devicesettings.moc"
