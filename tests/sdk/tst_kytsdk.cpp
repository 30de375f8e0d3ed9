// The camera SDK contract on the simulated demo rig, and the rig's control socket and client.
#include <kytsdk/kytsdk.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <fcntl.h>
#include <linux/securebits.h>
#include <mutex>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace KYTSDK;
using namespace KYTSDK::Device;
using namespace KYTSDK::Graph;

namespace {

// One hot-plug notification as the callback received it, together with the thread it arrived on,
// so tests can check that delivery happens off the test thread.
struct HotplugEvent {
    KytDeviceType type;
    KytDeviceEvent event;
    std::string id;
    std::thread::id thread;
};

// Collects hot-plug notifications. The SDK calls callback() on its own thread while the test
// thread polls count() or snapshot(), so every access to events goes through mutex.
struct Recorder {
    std::mutex mutex;
    std::vector<HotplugEvent> events;

    // Matches the SDK's callback signature, and user must be the Recorder given at registration.
    // The id is copied into a std::string, so the pointer need not outlive the call.
    static void callback(KytDeviceType type, KytDeviceEvent event, const char* id, void* user)
    {
        auto* self = static_cast<Recorder*>(user);
        std::lock_guard lock(self->mutex);
        self->events.push_back({type, event, id, std::this_thread::get_id()});
    }
    // Returns a copy taken under the lock, so the caller can look through it while more events
    // arrive.
    std::vector<HotplugEvent> snapshot()
    {
        std::lock_guard lock(mutex);
        return events;
    }
    // Counts the events for one camera id and one event kind. The QTRY macros call it over and
    // over until the expected number turns up or the wait runs out.
    int count(const std::string& id, KytDeviceEvent ev)
    {
        std::lock_guard lock(mutex);
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [&](const HotplugEvent& e) { return e.id == id && e.event == ev; }));
    }
};

// Looks a camera up by id for tests that need a device object. On failure it only warns and
// returns a default-constructed device, so the test goes on and the failure shows in the next
// open() or addSource() comparison.
KytVideoSourceDevice device(const std::string& id)
{
    KytVideoSourceDevice d;
    const KytResult r = KytDeviceManager::getVideoSourceDevice(id, d);
    if (r != KYT_SUCCESS)
        qWarning("getVideoSourceDevice(%s) = %d", id.c_str(), r);
    return d;
}

// Redirects standard error into a file while alive, to read what the SDK printed.
class StderrCapture {
public:
    // The order matters here. Standard error is flushed first so that output already buffered
    // still goes to the old target. Then fd 2 is saved with dup before dup2 points it at the file.
    // O_TRUNC makes each capture start empty, and the one-line count in expectRigRefused depends
    // on that.
    explicit StderrCapture(const QString& path) : m_path(path)
    {
        std::fflush(stderr);
        m_saved = ::dup(2);
        const int fd = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    // Puts the old standard error back if text() was never called, for example when a test returns
    // early.
    ~StderrCapture() { restore(); }
    // Ends the capture before reading, so all output written during it is flushed into the file
    // and later test output goes to the real standard error again.
    QString text()
    {
        restore();
        QFile f(m_path);
        f.open(QIODevice::ReadOnly);
        return QString::fromLocal8Bit(f.readAll());
    }

private:
    // Can be called more than once: m_saved is set to -1 after the first restore, so the
    // destructor does nothing after text().
    void restore()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, 2);
            ::close(m_saved);
            m_saved = -1;
        }
    }
    QString m_path;
    // Saved copy of the original fd 2; -1 means there is nothing to restore.
    int m_saved = -1;
};

} // namespace

// Qt Test runs the private slots in declaration order, each between init() and cleanup(). So every
// test starts with the SDK running on the simulated rig, and it reaches that same rig both through
// the SDK and through the control socket at m_socket.
class TstKytSdk : public QObject {
    Q_OBJECT

private:
    // Folder that holds the rig control tool and the demo rig file. It comes from LUMIO_BIN_DIR,
    // or else from the folder of the test executable.
    QString m_binDir;
    QString m_rig;
    QString m_socket;
    // Holds the per-run socket, the captured standard error and the generated rig files. All of it
    // goes away with the object.
    QTemporaryDir m_tmp;

    // One command over the rig socket, as lumio-rigctl sends it.
    QString rig(const QString& command)
    {
        // Each call opens a fresh connection and sends the command with a newline. It then reads
        // until a newline arrives, because recv may hand the reply over in pieces. The loop also
        // stops on EOF or error, so a server that closes without answering gives a partial or
        // empty string. The result is trimmed, so "ok ..." comes back without its line break.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray path = m_socket.toLocal8Bit();
        // Copies the terminating NUL too, hence path.size() + 1. The socket path plus that byte
        // must fit in sun_path.
        std::memcpy(addr.sun_path, path.constData(), path.size() + 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd);
            return QStringLiteral("connect failed");
        }
        const QByteArray line = command.toUtf8() + '\n';
        // MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE, which would end
        // the whole test process.
        [[maybe_unused]] ssize_t w = ::send(fd, line.constData(), line.size(), MSG_NOSIGNAL);
        QByteArray reply;
        char buf[4096];
        while (!reply.contains('\n')) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            reply.append(buf, n);
        }
        ::close(fd);
        return QString::fromUtf8(reply).trimmed();
    }

    // Fetches one camera's state as JSON. A good reply is "ok " followed by the JSON, so mid(3)
    // drops the prefix. Any other reply is printed as a warning and fails to parse into an object,
    // so the caller gets an empty object and its comparisons fail on missing keys.
    QJsonObject show(const QString& id)
    {
        const QString reply = rig("show " + id);
        if (!reply.startsWith("ok "))
            qWarning("show %s: %s", qPrintable(id), qPrintable(reply));
        return QJsonDocument::fromJson(reply.mid(3).toUtf8()).object();
    }

    // Everything the rig reports, minus the framing rectangle, which moves by itself.
    QByteArray rigState()
    {
        // Shows the four demo cameras in a fixed order and joins them into one compact JSON array,
        // so two snapshots can be compared byte for byte. The rect is removed only from cameras
        // that report an extended object.
        QJsonArray all;
        for (const char* id : {"demo-hx402", "demo-standard", "demo-unlisted", "demo-foreign"}) {
            QJsonObject o = show(id);
            if (o.contains("extended") && o["extended"].isObject()) {
                QJsonObject ext = o["extended"].toObject();
                QJsonObject framing = ext["framing"].toObject();
                framing.remove("rect");
                ext["framing"] = framing;
                o["extended"] = ext;
            }
            all.append(o);
        }
        return QJsonDocument(all).toJson(QJsonDocument::Compact);
    }

    // Outcome of one run of the control tool. exitCode is -1 when the process did not exit
    // normally, so a crash or kill never matches an expected 0, 1, 2 or 3.
    struct RigctlResult {
        int exitCode;
        QString out;
        QString err;
    };
    // Runs the control tool as its own process with args and waits up to 15 seconds. It then
    // collects both output streams.
    RigctlResult rigctl(const QStringList& args)
    {
        QProcess p;
        p.start(m_binDir + "/lumio-rigctl", args);
        p.waitForFinished(15000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // Starting the SDK on `path` fails with `result` and one line on standard error naming the file
    // and `problem`; nothing is left running.
    void expectRigRefused(const QString& path, int result, const QString& problem)
    {
        // The init() slot has already started the SDK, so it is stopped here first; otherwise init
        // would only report that it is already initialised.
        QCOMPARE(KytCore::uninit(), KYT_SUCCESS);
        qputenv("KYTSDK_RIG", path.toLocal8Bit());
        StderrCapture capture(m_tmp.filePath("stderr.txt"));
        // The start under test runs inside the capture, so whatever the SDK prints while refusing
        // lands in the file.
        const KytResult r = KytCore::init(-1, 1, nullptr);
        // Ends the capture before any QCOMPARE, so a failure message goes to the real standard
        // error and not into the file being checked.
        const QString err = capture.text();
        // The good rig path is put back before the checks. A failing QCOMPARE returns at once and
        // would otherwise leave every later test starting from the broken file.
        qputenv("KYTSDK_RIG", m_rig.toLocal8Bit());
        QCOMPARE(r, result);
        QVERIFY(!KytCore::isInitialized());
        QCOMPARE(err.count('\n'), 1);  // one line, naming the file and the problem
        QVERIFY2(err.contains(path) && err.contains(problem), qPrintable(err));
        // A refused start must also leave no socket file behind.
        QVERIFY(!QFile::exists(m_socket));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_binDir = qEnvironmentVariable("LUMIO_BIN_DIR", QCoreApplication::applicationDirPath());
        m_rig = m_binDir + "/demo-rig.json";
        // Without the demo rig file no test can run, so the whole case fails here and the message
        // gives the path.
        QVERIFY2(QFile::exists(m_rig), qPrintable(m_rig));
        QVERIFY(m_tmp.isValid());
        // A private socket per test process, so a running Lumio (or another suite) is not touched.
        m_socket = QStringLiteral("%1/kytsdk-test-%2.sock").arg(m_tmp.path()).arg(QCoreApplication::applicationPid());
        // The SDK reads these variables on each init. The socket path holds the process id and
        // lies inside the temporary folder.
        qputenv("KYTSDK_RIG", m_rig.toLocal8Bit());
        qputenv("KYTSDK_RIG_SOCKET", m_socket.toLocal8Bit());
        // Named, not left to the default: on a machine with a webcam the default is the camera.
        qputenv("KYTSDK_BACKEND", "sim");
    }

    // Each test gets a fresh start. Changes a test makes, such as write counts or unplugged
    // cameras, do not reach the next one. writeCounts expects no brightness write at all even
    // though an earlier test wrote brightness, and controlWrites uses demo-unlisted after
    // listingAndUsbInfo unplugged it.
    void init() { QCOMPARE(KytCore::init(-1, 1, nullptr), KYT_SUCCESS); }

    // Some tests stop the SDK themselves, such as socketIsPrivate and rigctlWithoutRig. So uninit
    // is called and checked only when the SDK is still running.
    void cleanup()
    {
        if (KytCore::isInitialized())
            QCOMPARE(KytCore::uninit(), KYT_SUCCESS);
    }

    // Checks the order of calls. A second init is refused. After uninit each entry point reports
    // that it is not initialised in its own way: an error code, -1 as a callback handle, an empty
    // module list, or a KytInitException from the KytGraph constructor. A second uninit is refused
    // too, and init works again afterwards.
    void lifecycle()
    {
        QCOMPARE(KytCore::init(-1, 1, nullptr), KYT_ERR_ALREADY_INITIALIZED);
        QCOMPARE(KytCore::uninit(), KYT_SUCCESS);
        std::vector<KytVideoSourceDevice> list;
        QCOMPARE(KytDeviceManager::getVideoSourceDeviceList(list), KYT_ERR_NOT_INITIALIZED);
        QCOMPARE(KytDeviceManager::registerHotplugCallback(&Recorder::callback, nullptr), -1);
        QVERIFY(KytModuleInfo::getSupportedModules().empty());
        QVERIFY_THROWS_EXCEPTION(KytInitException, KytGraph(KytGraphFeature{}));
        QCOMPARE(KytCore::uninit(), KYT_ERR_NOT_INITIALIZED);
        QCOMPARE(KytCore::init(-1, 1, nullptr), KYT_SUCCESS);
        QVERIFY(!KytModuleInfo::getSupportedModules().empty());
        const auto apis = KytGraphicsAPIInfo::getSupportedGraphicsAPI();
        // The whole vector is compared, so both the set and the order of the reported graphics
        // APIs count.
        QCOMPARE(apis, (std::vector<KytGraphicsAPI>{GRAPHICS_API_VULKAN, GRAPHICS_API_D3D11}));
    }

    // The media engine (the SDK's preview library and GStreamer with it) is loaded by the first
    // preview, not by listing, hot-plug or controls. Runs before any other test previews.
    void mediaEngineLoadedByTheFirstPreview()
    {
        // Scans this process's memory map for a library name. The substring match means "libgst"
        // catches any GStreamer library that is mapped.
        const auto mapped = [](const char* name) {
            QFile maps(QStringLiteral("/proc/self/maps"));
            return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
        };
        Recorder recorder;
        // Registering hot-plug, reading and writing a control, and an unplug/plug cycle cover
        // every non-preview path before the map is checked.
        const int handle = KytDeviceManager::registerHotplugCallback(&Recorder::callback, &recorder);
        QVERIFY(handle >= 0);
        std::vector<KytVideoSourceDevice> list;
        QCOMPARE(KytDeviceManager::getVideoSourceDeviceList(list), KYT_SUCCESS);
        QVERIFY(!list.empty());
        KytDeviceController control(list.front());
        QCOMPARE(control.open(), KYT_SUCCESS);
        int brightness = 0;
        QCOMPARE(control.getValue(DEVICE_SETTING_BRIGHTNESS, brightness), KYT_SUCCESS);
        QCOMPARE(control.setValue(DEVICE_SETTING_BRIGHTNESS, brightness), KYT_SUCCESS);
        QCOMPARE(rig("unplug demo-hx402"), QString("ok demo-hx402 unplugged"));
        QCOMPARE(rig("plug demo-hx402"), QString("ok demo-hx402 plugged"));
        // Waits until the arrival has been delivered, so the hot-plug path has fully run before
        // the maps are read.
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count("demo-hx402", KYT_DEVICE_EVENT_ARRIVAL), 1, 3000);
        QVERIFY(mapped("libkytsdk.so"));
        QVERIFY2(!mapped("libgst"), "GStreamer was loaded without a preview");
        QVERIFY(!mapped("kytsdk-preview.so"));

        // A minimal previewing graph: one MJPG 1920x1080 source at 30/1, created, run and
        // previewed. After startPreview the preview library and GStreamer must be mapped.
        KytGraphFeature feature;
        feature.mStartPreview = true;
        feature.mGraphicsAPI = GRAPHICS_API_VULKAN;
        KytVideoSourceProperty prop;
        prop.mDevice = device("demo-hx402");
        prop.mFormat = KYT_VIDEO_FORMAT_MJPG;
        prop.mResolution = {1920, 1080};
        prop.mFrameRate = {30, 1};
        KytGraph graph(feature);
        int sourceId = -1;
        QCOMPARE(graph.createGraph(), KYT_SUCCESS);
        QCOMPARE(graph.addSource(prop, sourceId), KYT_SUCCESS);
        QCOMPARE(graph.runGraph(), KYT_SUCCESS);
        QCOMPARE(graph.startPreview(), KYT_SUCCESS);
        QVERIFY(mapped("kytsdk-preview.so"));
        QVERIFY(mapped("libgstreamer-1.0.so"));
        QCOMPARE(graph.destroyGraph(), KYT_SUCCESS);
        // The media engine version is read after a preview, once the engine has been loaded.
        QVERIFY(QString::fromStdString(KytModuleInfo::getMediaEngineVersion()).startsWith("GStreamer 1."));
        QCOMPARE(KytDeviceManager::deregisterHotplugCallback(handle), KYT_SUCCESS);
    }

    // The list is compared in exact order, and list[0] is then used as the HX402, so both checks
    // rely on that order.
    void listingAndUsbInfo()
    {
        std::vector<KytVideoSourceDevice> list;
        QCOMPARE(KytDeviceManager::getVideoSourceDeviceList(list), KYT_SUCCESS);
        QStringList ids;
        for (const auto& d : list)
            ids << QString::fromStdString(d.mId);
        QCOMPARE(ids, (QStringList{"demo-hx402", "demo-standard", "demo-unlisted", "demo-foreign"}));

        const KytVideoSourceDevice hx = list[0];
        QCOMPARE(hx.mName, std::string("Velmira Video Bar HX402"));
        QVERIFY(QString::fromStdString(hx.mPath).contains("vid_5e1a&pid_0402"));
        // Looks for a capability that is MJPG 1920x1080 with exactly one frame rate, whose
        // numerator is 30. The preview tests use this same mode.
        const bool has1080p30 = std::any_of(hx.mCapabilities.begin(), hx.mCapabilities.end(), [](const auto& c) {
            return c.mFormat == KYT_VIDEO_FORMAT_MJPG && c.mWidth == 1920 && c.mHeight == 1080
                   && c.mFrameRates.size() == 1 && c.mFrameRates[0].mNumerator == 30;
        });
        QVERIFY(has1080p30);

        // info is reused for several lookups. For the failed lookups only the result code is
        // checked.
        KytUSBDeviceInfo info;
        QCOMPARE(KytDeviceManager::getUSBDeviceInfo("demo-hx402", KYT_DEVICE_TYPE_VIDEO, info), KYT_SUCCESS);
        QCOMPARE(info.mVendorId, 0x5e1au);
        QCOMPARE(info.mProductId, 0x0402u);
        QCOMPARE(info.mUsbSpeed, 5u);
        QVERIFY(!info.mSerialNumber.empty());
        QCOMPARE(KytDeviceManager::getUSBDeviceInfo("demo-foreign", KYT_DEVICE_TYPE_VIDEO, info), KYT_SUCCESS);
        QCOMPARE(info.mVendorId, 0x2e7fu);
        QCOMPARE(info.mProductId, 0x0101u);
        // An unknown id gives not found, while a known id asked for with the wrong device type
        // gives invalid argument.
        QCOMPARE(KytDeviceManager::getUSBDeviceInfo("nope", KYT_DEVICE_TYPE_VIDEO, info), KYT_ERR_DEVICE_NOT_FOUND);
        QCOMPARE(KytDeviceManager::getUSBDeviceInfo("demo-hx402", KYT_DEVICE_TYPE_AUDIO, info), KYT_ERR_INVALID_ARGUMENT);

        // An unplugged camera is not listed and cannot be looked up.
        QCOMPARE(rig("unplug demo-unlisted"), QString("ok demo-unlisted unplugged"));
        // The same vector is filled again, and a size of 3 after the earlier 4 shows it is
        // replaced, not appended to.
        QCOMPARE(KytDeviceManager::getVideoSourceDeviceList(list), KYT_SUCCESS);
        QCOMPARE(list.size(), size_t(3));
        KytVideoSourceDevice d;
        QCOMPARE(KytDeviceManager::getVideoSourceDevice("demo-unlisted", d), KYT_ERR_DEVICE_NOT_FOUND);
    }

    // Each row names a camera, a setting number, the value to write and the result setValue must
    // return. The limits used are brightness 0..255 and zoom 100..400. Exposure accepts -11 and
    // refuses -1. White balance accepts 5000 but refuses 5005, which lies inside its 2800..6500
    // range, so values must also fall on its step.
    void controlWrites_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("result");
        QTest::newRow("brightness max") << "demo-hx402" << int(DEVICE_SETTING_BRIGHTNESS) << 255 << int(KYT_SUCCESS);
        QTest::newRow("brightness above max") << "demo-hx402" << int(DEVICE_SETTING_BRIGHTNESS) << 256 << int(KYT_ERR_OUT_OF_RANGE);
        QTest::newRow("brightness below min") << "demo-hx402" << int(DEVICE_SETTING_BRIGHTNESS) << -1 << int(KYT_ERR_OUT_OF_RANGE);
        QTest::newRow("zoom min") << "demo-hx402" << int(DEVICE_SETTING_ZOOM) << 100 << int(KYT_SUCCESS);
        QTest::newRow("zoom below min") << "demo-hx402" << int(DEVICE_SETTING_ZOOM) << 99 << int(KYT_ERR_OUT_OF_RANGE);
        QTest::newRow("zoom max") << "demo-hx402" << int(DEVICE_SETTING_ZOOM) << 400 << int(KYT_SUCCESS);
        QTest::newRow("exposure min") << "demo-hx402" << int(DEVICE_SETTING_EXPOSURE) << -11 << int(KYT_SUCCESS);
        QTest::newRow("exposure above max") << "demo-hx402" << int(DEVICE_SETTING_EXPOSURE) << -1 << int(KYT_ERR_OUT_OF_RANGE);
        QTest::newRow("white balance on grid") << "demo-hx402" << int(DEVICE_SETTING_WHITEBALANCE) << 5000 << int(KYT_SUCCESS);
        QTest::newRow("white balance off grid") << "demo-hx402" << int(DEVICE_SETTING_WHITEBALANCE) << 5005 << int(KYT_ERR_OUT_OF_RANGE);
        QTest::newRow("anti-flicker 50 Hz") << "demo-hx402" << int(DEVICE_SETTING_POWER_LINE_FREQ) << 1 << int(KYT_SUCCESS);
        QTest::newRow("anti-flicker unsupported") << "demo-standard" << int(DEVICE_SETTING_POWER_LINE_FREQ) << 1 << int(KYT_ERR_NOT_SUPPORTED);
        QTest::newRow("pan unsupported") << "demo-unlisted" << int(DEVICE_SETTING_PAN) << 0 << int(KYT_ERR_NOT_SUPPORTED);
        // 16 is passed as a raw number outside the settings table, and it must be refused as an
        // invalid argument rather than as not supported.
        QTest::newRow("setting number out of table") << "demo-hx402" << 16 << 0 << int(KYT_ERR_INVALID_ARGUMENT);
    }

    // The value is read first so a refused write can be checked against it. There are three
    // outcomes. An accepted write reads back as written. A refused write on a readable setting
    // leaves the old value. Where the setting cannot be read at all, the read fails with the same
    // class of error as the write: invalid argument stays invalid argument, and everything else is
    // not supported.
    void controlWrites()
    {
        QFETCH(QString, id);
        QFETCH(int, setting);
        QFETCH(int, value);
        QFETCH(int, result);
        KytDeviceController ctl(device(id.toStdString()));
        QCOMPARE(ctl.open(), KYT_SUCCESS);
        // Settings travel through the data table as int and are cast back here, including 16,
        // which names no setting.
        const auto s = static_cast<KytDeviceSetting>(setting);
        int before = 0;
        const KytResult readBefore = ctl.getValue(s, before);
        QCOMPARE(ctl.setValue(s, value), result);
        int after = 0;
        if (result == KYT_SUCCESS) {
            QCOMPARE(ctl.getValue(s, after), KYT_SUCCESS);
            QCOMPARE(after, value);
        } else if (readBefore == KYT_SUCCESS) {
            QCOMPARE(ctl.getValue(s, after), KYT_SUCCESS);
            QCOMPARE(after, before);  // a refused write changes nothing
        } else {
            QCOMPARE(ctl.getValue(s, after), result == KYT_ERR_INVALID_ARGUMENT ? KYT_ERR_INVALID_ARGUMENT
                                                                                  : KYT_ERR_NOT_SUPPORTED);
        }
    }

    // Reading before open() gives not open, so open is a precondition for every control call.
    void rangesAndSupport()
    {
        KytDeviceController hx(device("demo-hx402"));
        int unused = 0;
        QCOMPARE(hx.getValue(DEVICE_SETTING_BRIGHTNESS, unused), KYT_ERR_NOT_OPEN);
        QCOMPARE(hx.open(), KYT_SUCCESS);
        KytDeviceControlRange r;
        // Brightness is 0..255 with step 1 and default 128, and it is manual only. White balance
        // offers both auto and manual, so its flags are combined bitwise.
        QCOMPARE(hx.getRange(DEVICE_SETTING_BRIGHTNESS, r), KYT_SUCCESS);
        QCOMPARE(r.mMin, 0);
        QCOMPARE(r.mMax, 255);
        QCOMPARE(r.mStep, 1);
        QCOMPARE(r.mDflt, 128);
        QCOMPARE(r.mControlFlag, int(CONTROL_FLAG_MANUAL));
        QCOMPARE(hx.getRange(DEVICE_SETTING_WHITEBALANCE, r), KYT_SUCCESS);
        QCOMPARE(r.mMin, 2800);
        QCOMPARE(r.mMax, 6500);
        QCOMPARE(r.mControlFlag, int(CONTROL_FLAG_AUTO | CONTROL_FLAG_MANUAL));
        QCOMPARE(hx.getRange(DEVICE_SETTING_POWER_LINE_FREQ, r), KYT_SUCCESS);
        QCOMPARE(r.mDflt, 2);
        // Every setting below DEVICE_SETTING_COUNT must be supported on the HX402. The failure
        // message names the setting number that failed.
        for (int s = 0; s < DEVICE_SETTING_COUNT; ++s) {
            bool supported = false;
            QCOMPARE(hx.isSupported(static_cast<KytDeviceSetting>(s), supported), KYT_SUCCESS);
            QVERIFY2(supported, qPrintable(QString::number(s)));
        }

        KytDeviceController s300(device("demo-standard"));
        QCOMPARE(s300.open(), KYT_SUCCESS);
        // supported starts as true, so the check proves that isSupported really wrote false.
        bool supported = true;
        QCOMPARE(s300.isSupported(DEVICE_SETTING_POWER_LINE_FREQ, supported), KYT_SUCCESS);
        QVERIFY(!supported);
        QCOMPARE(s300.getRange(DEVICE_SETTING_POWER_LINE_FREQ, r), KYT_ERR_NOT_SUPPORTED);
    }

    // Exposure starts in auto. The test switches it to manual and back, and it ends in auto, which
    // the rig's show must report at the end. flag is preset to manual, so the first read has to
    // overwrite it.
    void controlModes()
    {
        KytDeviceController ctl(device("demo-hx402"));
        QCOMPARE(ctl.open(), KYT_SUCCESS);
        ControlFlag flag = CONTROL_FLAG_MANUAL;
        QCOMPARE(ctl.getControlMode(DEVICE_SETTING_EXPOSURE, flag), KYT_SUCCESS);
        QCOMPARE(flag, CONTROL_FLAG_AUTO);
        QCOMPARE(ctl.setControlMode(DEVICE_SETTING_EXPOSURE, CONTROL_FLAG_MANUAL), KYT_SUCCESS);
        QCOMPARE(ctl.getControlMode(DEVICE_SETTING_EXPOSURE, flag), KYT_SUCCESS);
        QCOMPARE(flag, CONTROL_FLAG_MANUAL);
        QCOMPARE(ctl.setControlMode(DEVICE_SETTING_EXPOSURE, CONTROL_FLAG_AUTO), KYT_SUCCESS);
        QCOMPARE(ctl.getControlMode(DEVICE_SETTING_EXPOSURE, flag), KYT_SUCCESS);
        QCOMPARE(flag, CONTROL_FLAG_AUTO);
        // Brightness has no automatic mode; a flag that is neither 1 nor 2 is refused outright.
        QCOMPARE(ctl.setControlMode(DEVICE_SETTING_BRIGHTNESS, CONTROL_FLAG_AUTO), KYT_ERR_NOT_SUPPORTED);
        // Reading the mode of a manual-only setting still works and yields manual.
        QCOMPARE(ctl.getControlMode(DEVICE_SETTING_BRIGHTNESS, flag), KYT_SUCCESS);
        QCOMPARE(flag, CONTROL_FLAG_MANUAL);
        // 7 is neither flag value. So even on exposure, which supports both modes, it is an
        // invalid argument.
        QCOMPARE(ctl.setControlMode(DEVICE_SETTING_EXPOSURE, static_cast<ControlFlag>(7)), KYT_ERR_INVALID_ARGUMENT);
        QCOMPARE(show("demo-hx402")["controls"].toObject()["exposure"].toObject()["mode"].toString(), QString("auto"));
    }

    // The rig counts every write the SDK sends, per control name. The expected tally is brightness
    // 3 (two writes at 128 and the refused 999), exposure.mode 1, and hdr 1 from the extended
    // controller. There is no contrast entry, because that change came through the rig socket.
    void writeCounts()
    {
        KytDeviceController ctl(device("demo-hx402"));
        QCOMPARE(ctl.open(), KYT_SUCCESS);
        int v = -1;
        QCOMPARE(ctl.getValue(DEVICE_SETTING_BRIGHTNESS, v), KYT_SUCCESS);
        QCOMPARE(v, 128);
        QVERIFY(!show("demo-hx402")["writes"].toObject().contains("brightness"));
        // Writes at the current value still reach the camera and are counted, as are refused ones.
        QCOMPARE(ctl.setValue(DEVICE_SETTING_BRIGHTNESS, 128), KYT_SUCCESS);
        QCOMPARE(ctl.setValue(DEVICE_SETTING_BRIGHTNESS, 128), KYT_SUCCESS);
        QCOMPARE(ctl.setValue(DEVICE_SETTING_BRIGHTNESS, 999), KYT_ERR_OUT_OF_RANGE);
        QCOMPARE(ctl.setControlMode(DEVICE_SETTING_EXPOSURE, CONTROL_FLAG_AUTO), KYT_SUCCESS);
        // A second controller on the same camera. Its writes add to the same camera's tallies.
        KytKYTDeviceController ext(device("demo-hx402"));
        QCOMPARE(ext.open(), KYT_SUCCESS);
        QCOMPARE(ext.setHDRMode(false), KYT_SUCCESS);
        // A change by another program is not an SDK write.
        QVERIFY(rig("set demo-hx402 contrast 70").startsWith("ok"));
        // An SDK read sees the change made outside it straight away.
        QCOMPARE(ctl.getValue(DEVICE_SETTING_CONTRAST, v), KYT_SUCCESS);
        QCOMPARE(v, 70);

        const QJsonObject writes = show("demo-hx402")["writes"].toObject();
        QCOMPARE(writes["brightness"].toInt(), 3);
        QCOMPARE(writes["exposure.mode"].toInt(), 1);
        QCOMPARE(writes["hdr"].toInt(), 1);
        QVERIFY(!writes.contains("contrast"));
        // The other camera shows no writes, so the tallies are kept per camera.
        QVERIFY(show("demo-standard")["writes"].toObject().isEmpty());
    }

    // Cameras without the extended interface refuse open with not supported. Calls on such an
    // unopened controller then report not open rather than not supported.
    void extendedController()
    {
        KytKYTDeviceController none(device("demo-unlisted"));
        QCOMPARE(none.open(), KYT_ERR_NOT_SUPPORTED);
        std::string version;
        QCOMPARE(none.getAPVersion(version), KYT_ERR_NOT_OPEN);
        KytKYTDeviceController foreign(device("demo-foreign"));
        QCOMPARE(foreign.open(), KYT_ERR_NOT_SUPPORTED);

        KytKYTDeviceController ext(device("demo-hx402"));
        QCOMPARE(ext.open(), KYT_SUCCESS);
        QCOMPARE(ext.getAPVersion(version), KYT_SUCCESS);
        QCOMPARE(version, std::string("1.44.0"));

        using Get = KytResult (KytKYTDeviceController::*)(bool&);
        using Set = KytResult (KytKYTDeviceController::*)(bool);
        // Get/set pairs as member-function pointers. The loop reads each flag, writes its opposite
        // and reads it again, so it works whatever the starting value is.
        const std::pair<Get, Set> bools[] = {
            {&KytKYTDeviceController::getHDRMode, &KytKYTDeviceController::setHDRMode},
            {&KytKYTDeviceController::getHorizontalMirrorMode, &KytKYTDeviceController::setHorizontalMirrorMode},
            {&KytKYTDeviceController::getVerticalMirrorMode, &KytKYTDeviceController::setVerticalMirrorMode},
            {&KytKYTDeviceController::getFaceAutoFocusMode, &KytKYTDeviceController::setFaceAutoFocusMode},
            {&KytKYTDeviceController::getActiveNoiseReductionMode, &KytKYTDeviceController::setActiveNoiseReductionMode},
            {&KytKYTDeviceController::getBeamformingMode, &KytKYTDeviceController::setBeamformingMode},
        };
        for (const auto& [get, set] : bools) {
            bool v = false;
            QCOMPARE((ext.*get)(v), KYT_SUCCESS);
            const bool flipped = !v;
            QCOMPARE((ext.*set)(flipped), KYT_SUCCESS);
            QCOMPARE((ext.*get)(v), KYT_SUCCESS);
            QCOMPARE(v, flipped);
        }
        // The AINR level starts at 5. 8 is accepted and 11 is refused, and the refused write does
        // not replace the 8.
        int level = -1;
        QCOMPARE(ext.getAINRLevel(level), KYT_SUCCESS);
        QCOMPARE(level, 5);
        QCOMPARE(ext.setAINRLevel(8), KYT_SUCCESS);
        QCOMPARE(ext.setAINRLevel(11), KYT_ERR_OUT_OF_RANGE);
        QCOMPARE(ext.getAINRLevel(level), KYT_SUCCESS);
        QCOMPARE(level, 8);
        // The AWB pair is red then blue. Blue 256 is refused, so the read returns the last
        // accepted pair, 100 and 165.
        int red = 0, blue = 0;
        QCOMPARE(ext.setAWBParameters(100, 165), KYT_SUCCESS);
        QCOMPARE(ext.setAWBParameters(100, 256), KYT_ERR_OUT_OF_RANGE);
        QCOMPARE(ext.getAWBParameters(red, blue), KYT_SUCCESS);
        QCOMPARE(red, 100);
        QCOMPARE(blue, 165);
        // Sensitivity 0 is refused and 4 is accepted.
        QCOMPARE(ext.setAutoFramingSensitivity(0), KYT_ERR_OUT_OF_RANGE);
        QCOMPARE(ext.setAutoFramingSensitivity(4), KYT_SUCCESS);
        QCOMPARE(ext.setAutoFramingOSDMode(false), KYT_SUCCESS);

        // The mirrors reach the state that the preview renders.
        const QJsonObject e = show("demo-hx402")["extended"].toObject();
        // Expecting true relies on the horizontal mirror starting off, because the loop above
        // flipped it once.
        QCOMPARE(e["horizontalMirror"].toBool(), true);
        QCOMPARE(e["awb"].toArray(), (QJsonArray{100, 165}));

        // The factory reset brings back the defaults, HDR off and AINR level 5, undoing the writes
        // above.
        QCOMPARE(ext.factoryReset(), KYT_SUCCESS);
        bool hdr = true;
        QCOMPARE(ext.getHDRMode(hdr), KYT_SUCCESS);
        QVERIFY(!hdr);
        QCOMPARE(ext.getAINRLevel(level), KYT_SUCCESS);
        QCOMPARE(level, 5);
    }

    // A standard model's extended controller: firmware version and flips; the HX402's features fail.
    void standardModelExtendedController()
    {
        // The standard model reports firmware 1.43.9 and starts with the vertical mirror off. Its
        // mirror change also reaches the rig's state.
        KytKYTDeviceController s300(device("demo-standard"));
        QCOMPARE(s300.open(), KYT_SUCCESS);
        std::string version;
        QCOMPARE(s300.getAPVersion(version), KYT_SUCCESS);
        QCOMPARE(version, std::string("1.43.9"));
        bool on = true;
        QCOMPARE(s300.getVerticalMirrorMode(on), KYT_SUCCESS);
        QVERIFY(!on);
        QCOMPARE(s300.setHorizontalMirrorMode(true), KYT_SUCCESS);
        QCOMPARE(s300.getHorizontalMirrorMode(on), KYT_SUCCESS);
        QVERIFY(on);
        QCOMPARE(show("demo-standard")["extended"].toObject()["horizontalMirror"].toBool(), true);

        // Each HX402-only feature is refused with not supported on this model, for reads and
        // writes alike. The rig also refuses a framing gesture for it.
        QCOMPARE(s300.getHDRMode(on), KYT_ERR_NOT_SUPPORTED);
        QCOMPARE(s300.setHDRMode(true), KYT_ERR_NOT_SUPPORTED);
        QCOMPARE(s300.getActiveNoiseReductionMode(on), KYT_ERR_NOT_SUPPORTED);
        int level = 0, red = 0, blue = 0;
        QCOMPARE(s300.getAINRLevel(level), KYT_ERR_NOT_SUPPORTED);
        QCOMPARE(s300.getAWBParameters(red, blue), KYT_ERR_NOT_SUPPORTED);
        QCOMPARE(s300.setAutoFramingMode(true), KYT_ERR_NOT_SUPPORTED);
        QCOMPARE(s300.getAutoFramingStatus(level), KYT_ERR_NOT_SUPPORTED);
        QCOMPARE(s300.setAutoFramingPosition(KytRect{0, 0, 640, 360}), KYT_ERR_NOT_SUPPORTED);
        KytHX402Status st;
        QCOMPARE(s300.getHX402Status(st), KYT_ERR_NOT_SUPPORTED);
        QVERIFY(rig("gesture demo-standard run").startsWith("error"));

        // The factory reset turns the horizontal mirror set above off again.
        QCOMPARE(s300.factoryReset(), KYT_SUCCESS);
        QCOMPARE(s300.getHorizontalMirrorMode(on), KYT_SUCCESS);
        QVERIFY(!on);
    }

    // At the start, framing is on and running (status 1) on a 1920x1080 frame, and no preview is
    // active.
    void autoFraming()
    {
        KytKYTDeviceController ext(device("demo-hx402"));
        QCOMPARE(ext.open(), KYT_SUCCESS);
        KytHX402Status st;
        QCOMPARE(ext.getHX402Status(st), KYT_SUCCESS);
        QVERIFY(st.mAutoFramingOn);
        QCOMPARE(st.mAutoFramingStatus, 1);
        QCOMPARE(st.mFrameWidth, 1920);
        QCOMPARE(st.mFrameHeight, 1080);
        QVERIFY(!st.mPreviewActive);

        // While framing runs, the crop follows the (simulated) people by itself.
        const KytRect first = st.mCurrentRect;
        QTRY_VERIFY_WITH_TIMEOUT(ext.getHX402Status(st) == KYT_SUCCESS
                                     && (st.mCurrentRect.x != first.x || st.mCurrentRect.width != first.width),
                                 3000);
        // The moving crop stays inside the frame width: x >= 0 and x + width <= 1920.
        QVERIFY(st.mCurrentRect.x >= 0 && st.mCurrentRect.x + st.mCurrentRect.width <= 1920);

        // A gesture pauses it: the crop stays where it was and becomes the last paused rectangle.
        QCOMPARE(rig("gesture demo-hx402 pause"), QString("ok demo-hx402 AI framing paused"));
        QCOMPARE(ext.getHX402Status(st), KYT_SUCCESS);
        QCOMPARE(st.mAutoFramingStatus, 0);
        // Right after the pause, the current and last paused rectangles agree. 300 ms later the
        // current one has not moved.
        const KytRect paused = st.mCurrentRect;
        QCOMPARE(st.mLastPausedRect.x, paused.x);
        QCOMPARE(st.mLastPausedRect.width, paused.width);
        QTest::qWait(300);
        QCOMPARE(ext.getHX402Status(st), KYT_SUCCESS);
        QCOMPARE(st.mCurrentRect.x, paused.x);
        QCOMPARE(st.mCurrentRect.y, paused.y);
        int status = -1;
        QCOMPARE(ext.getAutoFramingStatus(status), KYT_SUCCESS);
        QCOMPARE(status, 0);

        // Paused, the position can be set; outside the frame it is refused.
        QCOMPARE(ext.setAutoFramingPosition(KytRect{480, 270, 960, 540}), KYT_SUCCESS);
        // x = -10 puts the left edge outside the frame.
        QCOMPARE(ext.setAutoFramingPosition(KytRect{-10, 0, 1920, 1080}), KYT_ERR_OUT_OF_RANGE);
        // 1000 + 960 = 1960, which is past the 1920 width, so the right edge would lie outside.
        QCOMPARE(ext.setAutoFramingPosition(KytRect{1000, 0, 960, 540}), KYT_ERR_OUT_OF_RANGE);
        QCOMPARE(ext.getHX402Status(st), KYT_SUCCESS);
        QCOMPARE(st.mCurrentRect.x, 480);
        QCOMPARE(st.mCurrentRect.width, 960);
        // A crop set through the rig socket is seen by the SDK at once.
        QVERIFY(rig("crop demo-hx402 0 0 1280 720").startsWith("ok"));
        QCOMPARE(ext.getHX402Status(st), KYT_SUCCESS);
        QCOMPARE(st.mCurrentRect.width, 1280);

        // A run gesture resumes framing, and setAutoFramingStatus(0) pauses it again from the SDK
        // side.
        QCOMPARE(rig("gesture demo-hx402 run"), QString("ok demo-hx402 AI framing running"));
        QCOMPARE(ext.getAutoFramingStatus(status), KYT_SUCCESS);
        QCOMPARE(status, 1);
        QCOMPARE(ext.setAutoFramingStatus(0), KYT_SUCCESS);
        QCOMPARE(ext.getAutoFramingStatus(status), KYT_SUCCESS);
        QCOMPARE(status, 0);

        // With the feature off or HDR on, the camera does not react to gestures.
        QCOMPARE(ext.setHDRMode(true), KYT_SUCCESS);
        // HDR is turned off again before the feature-off case, so each refused gesture has only
        // one cause.
        QVERIFY(rig("gesture demo-hx402 run").startsWith("error"));
        QCOMPARE(ext.setHDRMode(false), KYT_SUCCESS);
        QCOMPARE(ext.setAutoFramingMode(false), KYT_SUCCESS);
        QVERIFY(rig("gesture demo-hx402 run").startsWith("error"));
        // With the feature off, the status reports both framing off and not running.
        QCOMPARE(ext.getHX402Status(st), KYT_SUCCESS);
        QVERIFY(!st.mAutoFramingOn);
        QCOMPARE(st.mAutoFramingStatus, 0);
    }

    // Registers a Recorder and drives unplug and plug through the rig. Each wait polls up to 3
    // seconds for its event before the next rig command, so the events arrive in test order.
    void hotplugOnSdkThread()
    {
        Recorder rec;
        const int handle = KytDeviceManager::registerHotplugCallback(&Recorder::callback, &rec);
        QVERIFY(handle >= 0);
        QCOMPARE(rig("unplug demo-standard"), QString("ok demo-standard unplugged"));
        QTRY_COMPARE_WITH_TIMEOUT(rec.count("demo-standard", KYT_DEVICE_EVENT_REMOVAL), 1, 3000);
        QCOMPARE(rig("plug demo-standard"), QString("ok demo-standard plugged"));
        QTRY_COMPARE_WITH_TIMEOUT(rec.count("demo-standard", KYT_DEVICE_EVENT_ARRIVAL), 1, 3000);
        // Plugging a plugged camera changes nothing and announces nothing.
        QCOMPARE(rig("plug demo-standard"), QString("ok demo-standard was already plugged"));

        // Exactly two events: the repeated plug added none. Each one is a video event delivered on
        // a thread other than the test's.
        const auto events = rec.snapshot();
        QCOMPARE(events.size(), size_t(2));
        QCOMPARE(events[0].event, KYT_DEVICE_EVENT_REMOVAL);
        QCOMPARE(events[1].event, KYT_DEVICE_EVENT_ARRIVAL);
        for (const auto& e : events) {
            QCOMPARE(e.type, KYT_DEVICE_TYPE_VIDEO);
            QVERIFY(e.thread != std::this_thread::get_id());
        }

        // A controller opened before the removal is stale; a new open works.
        QCOMPARE(rig("unplug demo-hx402").left(2), QString("ok"));
        // gone is built by hand with just the id, because the camera is unplugged and cannot be
        // looked up.
        KytVideoSourceDevice gone;
        gone.mId = "demo-hx402";
        KytDeviceController early(gone);
        // Open fails while the camera is unplugged, and the same controller opens once the camera
        // is plugged in again.
        QCOMPARE(early.open(), KYT_ERR_DEVICE_NOT_FOUND);
        QCOMPARE(rig("plug demo-hx402").left(2), QString("ok"));
        QCOMPARE(early.open(), KYT_SUCCESS);
        int v;
        QCOMPARE(early.getValue(DEVICE_SETTING_BRIGHTNESS, v), KYT_SUCCESS);
        QCOMPARE(rig("unplug demo-hx402").left(2), QString("ok"));
        // After an unplug the open controller reports removed, and it still does so after the
        // camera returns. Plugging back in does not revive it.
        QCOMPARE(early.getValue(DEVICE_SETTING_BRIGHTNESS, v), KYT_ERR_DEVICE_REMOVED);
        QCOMPARE(rig("plug demo-hx402").left(2), QString("ok"));
        QCOMPARE(early.getValue(DEVICE_SETTING_BRIGHTNESS, v), KYT_ERR_DEVICE_REMOVED);

        QCOMPARE(KytDeviceManager::deregisterHotplugCallback(handle), KYT_SUCCESS);
        // A handle works once: deregistering it a second time is an invalid argument.
        QCOMPARE(KytDeviceManager::deregisterHotplugCallback(handle), KYT_ERR_INVALID_ARGUMENT);
    }

    // Callbacks may call back into the SDK, and deregistering from inside one is allowed.
    void hotplugCallbackReentry()
    {
        // Shared between the test thread and the callback thread, and guarded by m. The results
        // start at -1, so a field that was never set cannot pass the checks.
        struct Ctx {
            std::mutex m;
            int handle = -1;
            KytResult lookup = -1;
            KytResult dereg = -1;
            int calls = 0;
        } ctx;
        // The lookup runs before the lock is taken. The deregistration runs while holding it, from
        // inside the callback.
        auto cb = [](KytDeviceType, KytDeviceEvent, const char* id, void* user) {
            auto* c = static_cast<Ctx*>(user);
            KytVideoSourceDevice d;
            const KytResult lookup = KytDeviceManager::getVideoSourceDevice(id, d);
            std::lock_guard lock(c->m);
            ++c->calls;
            c->lookup = lookup;
            c->dereg = KytDeviceManager::deregisterHotplugCallback(c->handle);
        };
        {
            // The handle is stored under the lock. A callback that arrives before
            // registerHotplugCallback returns waits on m and then reads the real handle, not -1.
            std::lock_guard lock(ctx.m);
            ctx.handle = KytDeviceManager::registerHotplugCallback(cb, &ctx);
        }
        QVERIFY(rig("unplug demo-foreign").startsWith("ok"));
        // Waits up to 3 seconds for the first call. The lambda takes the lock, so reading calls
        // does not race with the callback.
        QTRY_VERIFY_WITH_TIMEOUT([&] { std::lock_guard l(ctx.m); return ctx.calls >= 1; }(), 3000);
        QVERIFY(rig("plug demo-foreign").startsWith("ok"));
        // Gives an arrival time to be delivered, in case deregistering had not worked.
        QTest::qWait(200);
        std::lock_guard lock(ctx.m);
        QCOMPARE(ctx.calls, 1);  // deregistered inside the first call: the arrival is not delivered
        // At the removal, the camera is already gone when the callback looks it up.
        QCOMPARE(ctx.lookup, KYT_ERR_DEVICE_NOT_FOUND);
        QCOMPARE(ctx.dereg, KYT_SUCCESS);
    }

    // A busy camera is reported as unavailable. A graph can still be created and run on it, but
    // preview fails with device busy, both from the graph and from its source controller.
    void busyCameraAndPreview()
    {
        bool available = false;
        QCOMPARE(KytDeviceManager::isDeviceAvailable("demo-hx402", KYT_DEVICE_TYPE_VIDEO, available), KYT_SUCCESS);
        QVERIFY(available);
        QCOMPARE(rig("busy demo-hx402 on"), QString("ok demo-hx402 busy on"));
        QCOMPARE(KytDeviceManager::isDeviceAvailable("demo-hx402", KYT_DEVICE_TYPE_VIDEO, available), KYT_SUCCESS);
        QVERIFY(!available);

        KytGraphFeature feature;
        feature.mStartPreview = true;
        feature.mGraphicsAPI = GRAPHICS_API_VULKAN;
        KytVideoSourceProperty prop;
        prop.mDevice = device("demo-hx402");
        prop.mFormat = KYT_VIDEO_FORMAT_MJPG;
        prop.mResolution = {1920, 1080};
        prop.mFrameRate = {30, 1};
        prop.mHardwareDecode = true;

        {
            // Each graph lives in its own block, so its destructor has run before the next step.
            KytGraph graph(feature);
            int sourceId = -1;
            // runGraph before createGraph is an invalid state.
            QCOMPARE(graph.runGraph(), KYT_ERR_INVALID_STATE);
            QCOMPARE(graph.createGraph(), KYT_SUCCESS);
            KytVideoSourceProperty wrong = prop;
            // A frame rate the camera does not offer for this mode is refused as not supported.
            // The first accepted source then gets id 0.
            wrong.mFrameRate = {25, 1};
            QCOMPARE(graph.addSource(wrong, sourceId), KYT_ERR_NOT_SUPPORTED);
            QCOMPARE(graph.addSource(prop, sourceId), KYT_SUCCESS);
            QCOMPARE(sourceId, 0);
            QCOMPARE(graph.runGraph(), KYT_SUCCESS);
            QCOMPARE(graph.startPreview(), KYT_ERR_DEVICE_BUSY);
            QVERIFY(graph.getSourceController(sourceId));
            QCOMPARE(graph.getSourceController(sourceId)->showPreview(0, KYT_FLIP_NONE), KYT_ERR_DEVICE_BUSY);
            QCOMPARE(graph.destroyGraph(), KYT_SUCCESS);
        }

        QCOMPARE(rig("busy demo-hx402 off"), QString("ok demo-hx402 busy off"));
        // The extended controller is opened before the preview, so getHX402Status can report the
        // preview state during it and after it.
        KytKYTDeviceController ext(prop.mDevice);
        QCOMPARE(ext.open(), KYT_SUCCESS);
        KytHX402Status st;
        {
            // Offscreen there is no X11 window: the preview renders into a fake sink and succeeds.
            KytGraph graph(feature);
            int sourceId = -1;
            QCOMPARE(graph.createGraph(), KYT_SUCCESS);
            QCOMPARE(graph.addSource(prop, sourceId), KYT_SUCCESS);
            QCOMPARE(graph.runGraph(), KYT_SUCCESS);
            QCOMPARE(graph.startPreview(), KYT_SUCCESS);
            QCOMPARE(ext.getHX402Status(st), KYT_SUCCESS);
            QVERIFY(st.mPreviewActive);
            QVERIFY(show("demo-hx402")["streaming"].toBool());
            KytSourceController* src = graph.getSourceController(sourceId);
            QVERIFY(src);
            // Only one source was added, so id 1 has no controller.
            QVERIFY(!graph.getSourceController(1));
            // The flip and the vertical mirror are changed while the preview runs, then shown for
            // a while before the preview stops.
            QCOMPARE(src->showPreview(0, KYT_FLIP_HORIZONTAL), KYT_SUCCESS);
            QCOMPARE(ext.setVerticalMirrorMode(true), KYT_SUCCESS);
            QTest::qWait(250);  // a few refresh ticks with the new look
            QCOMPARE(src->stopPreview(), KYT_SUCCESS);
            QCOMPARE(graph.destroyGraph(), KYT_SUCCESS);
            // Destroying a second time is an invalid state.
            QCOMPARE(graph.destroyGraph(), KYT_ERR_INVALID_STATE);
        }
        // After the graph's block has ended, the camera reports the preview as inactive.
        QCOMPARE(ext.getHX402Status(st), KYT_SUCCESS);
        QVERIFY(!st.mPreviewActive);

        // A graph without a graphics API cannot be constructed at all.
        feature.mGraphicsAPI = GRAPHICS_API_NONE;
        QVERIFY_THROWS_EXCEPTION(KytInitException, KytGraph{feature});
    }

    // The flash command takes an id, a version and a time in seconds. The camera leaves at once
    // and comes back after that time with the new firmware. The waits allow 3 seconds for the
    // removal and 5 for the arrival.
    void flashReturnsWithNewVersion()
    {
        Recorder rec;
        const int handle = KytDeviceManager::registerHotplugCallback(&Recorder::callback, &rec);
        KytKYTDeviceController ext(device("demo-hx402"));
        QCOMPARE(ext.open(), KYT_SUCCESS);

        QVERIFY(rig("flash demo-hx402 1.45.0 0.5").startsWith("ok demo-hx402 flashing 1.45.0"));
        QTRY_COMPARE_WITH_TIMEOUT(rec.count("demo-hx402", KYT_DEVICE_EVENT_REMOVAL), 1, 3000);
        std::string version;
        QCOMPARE(ext.getAPVersion(version), KYT_ERR_DEVICE_REMOVED);
        // During the update the camera cannot be plugged by hand or flashed again.
        QVERIFY(rig("plug demo-hx402").startsWith("error"));
        QVERIFY(rig("flash demo-hx402 1.46.0 1").startsWith("error"));
        QVERIFY(show("demo-hx402")["flashing"].toBool());

        QTRY_COMPARE_WITH_TIMEOUT(rec.count("demo-hx402", KYT_DEVICE_EVENT_ARRIVAL), 1, 5000);
        // The controller opened before the update still reports removed after the arrival. Closing
        // it and opening it again gives the new version.
        QCOMPARE(ext.getAPVersion(version), KYT_ERR_DEVICE_REMOVED);
        QCOMPARE(ext.close(), KYT_SUCCESS);
        QCOMPARE(ext.open(), KYT_SUCCESS);
        QCOMPARE(ext.getAPVersion(version), KYT_SUCCESS);
        QCOMPARE(version, std::string("1.45.0"));
        QCOMPARE(show("demo-hx402")["firmware"].toString(), QString("1.45.0"));
        QCOMPARE(KytDeviceManager::deregisterHotplugCallback(handle), KYT_SUCCESS);
    }

    // list prints one line per camera: id, name and plug state, separated by tabs.
    void rigctlCommands()
    {
        RigctlResult r = rigctl({"list"});
        QCOMPARE(r.exitCode, 0);
        const QStringList lines = r.out.trimmed().split('\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QString("demo-hx402\tVelmira Video Bar HX402\tplugged"));

        r = rigctl({"unplug", "demo-unlisted"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(rigctl({"list"}).out.contains("demo-unlisted\tVelmira Webcam Prototype\tunplugged"));

        r = rigctl({"show", "demo-standard"});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(o["firmware"].toString(), QString("1.43.9"));
        QCOMPARE(o["controls"].toObject()["power_line_frequency"].toObject()["supported"].toBool(), false);
        QVERIFY(o["writes"].isObject());

        // A control can be given by number as well as by name. Here 13 reaches zoom, as the show
        // right after it checks.
        QCOMPARE(rigctl({"set", "demo-hx402", "13", "200"}).exitCode, 0);
        QCOMPARE(show("demo-hx402")["controls"].toObject()["zoom"].toObject()["value"].toInt(), 200);
        // Brightness is set by name through the tool and then read back through the SDK.
        QCOMPARE(rigctl({"set", "demo-hx402", "brightness", "40"}).exitCode, 0);
        KytDeviceController ctl(device("demo-hx402"));
        QCOMPARE(ctl.open(), KYT_SUCCESS);
        int v = 0;
        QCOMPARE(ctl.getValue(DEVICE_SETTING_BRIGHTNESS, v), KYT_SUCCESS);
        QCOMPARE(v, 40);
    }

    // Exit code 2 marks a usage error: no command at all, or an argument the tool will not send,
    // such as one with a space. Exit code 1 marks a command the rig refuses.
    void rigctlErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("no command") << QStringList{} << 2;
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 1;
        QTest::newRow("unknown camera") << QStringList{"plug", "nope"} << 1;
        QTest::newRow("list with argument") << QStringList{"list", "all"} << 1;
        QTest::newRow("show without id") << QStringList{"show"} << 1;
        QTest::newRow("busy maybe") << QStringList{"busy", "demo-hx402", "maybe"} << 1;
        QTest::newRow("gesture sideways") << QStringList{"gesture", "demo-hx402", "wave"} << 1;
        QTest::newRow("gesture without framing") << QStringList{"gesture", "demo-standard", "run"} << 1;
        QTest::newRow("crop missing height") << QStringList{"crop", "demo-hx402", "1", "2", "3"} << 1;
        QTest::newRow("crop not numbers") << QStringList{"crop", "demo-hx402", "a", "b", "c", "d"} << 1;
        QTest::newRow("crop outside frame") << QStringList{"crop", "demo-hx402", "0", "0", "1921", "1080"} << 1;
        QTest::newRow("set out of range") << QStringList{"set", "demo-hx402", "brightness", "256"} << 1;
        QTest::newRow("set unsupported") << QStringList{"set", "demo-standard", "power_line_frequency", "1"} << 1;
        QTest::newRow("set unknown control") << QStringList{"set", "demo-hx402", "warp", "1"} << 1;
        QTest::newRow("set not a number") << QStringList{"set", "demo-hx402", "zoom", "12x"} << 1;
        QTest::newRow("set extended on standard") << QStringList{"set", "demo-standard", "hdr", "on"} << 1;
        QTest::newRow("flash bad seconds") << QStringList{"flash", "demo-hx402", "1.45.0", "soon"} << 1;
        QTest::newRow("flash bad version") << QStringList{"flash", "demo-hx402", "1.45;reboot", "1"} << 1;
        QTest::newRow("flash too many") << QStringList{"flash", "demo-hx402", "1.45.0", "1", "2"} << 1;
        // 2147483000 + 2000 = 2147485000, which is past the int maximum 2147483647, so the right
        // edge must not wrap round to a small number.
        QTest::newRow("crop wrapping round") << QStringList{"crop", "demo-hx402", "2147483000", "0", "2000", "100"} << 1;
        // 99999999999 does not fit in an int at all.
        QTest::newRow("crop beyond int") << QStringList{"crop", "demo-hx402", "99999999999", "0", "10", "10"} << 1;
        QTest::newRow("crop far outside") << QStringList{"crop", "demo-hx402", "5000", "5000", "100", "100"} << 1;
        QTest::newRow("stall negative") << QStringList{"stall", "demo-hx402", "-5"} << 1;
        QTest::newRow("stall not a number") << QStringList{"stall", "demo-hx402", "long"} << 1;
        // 3600001 ms is one millisecond over an hour.
        QTest::newRow("stall beyond an hour") << QStringList{"stall", "demo-hx402", "3600001"} << 1;
        QTest::newRow("stall without time") << QStringList{"stall", "demo-hx402"} << 1;
        QTest::newRow("argument with space") << QStringList{"plug", "demo hx402"} << 2;
    }

    // Each failure must leave the rig exactly as it was, as compared through rigState. It must
    // also print a message that starts with the tool's name, or for exit code 2 a usage text.
    void rigctlErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        const QByteArray before = rigState();
        const RigctlResult r = rigctl(args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.startsWith("lumio-rigctl: ") || (exitCode == 2 && r.err.startsWith("usage")), qPrintable(r.err));
        QCOMPARE(rigState(), before);
    }

    // A stalled camera answers late, and only that camera: listing, other cameras and the rig
    // socket go on meanwhile, and "stall ID 0" releases a waiting call.
    void stallDelaysOnlyThatCamera()
    {
        KytKYTDeviceController hx(device("demo-hx402"));
        QCOMPARE(hx.open(), KYT_SUCCESS);
        KytDeviceController standard(device("demo-standard"));
        QCOMPARE(standard.open(), KYT_SUCCESS);

        // The stall is given in milliseconds, so 60000 is a minute, and the rig reports it back as
        // stallMs.
        const RigctlResult r = rigctl({"stall", "demo-hx402", "60000"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(show("demo-hx402")["stallMs"].toInt(), 60000);

        std::atomic<bool> returned{false};
        KytResult stalledResult = KYT_ERR_INTERNAL;
        // The stalled call runs on its own thread. returned is atomic because the test thread
        // polls it. stalledResult is read only after join, which orders the write before the read.
        std::thread caller([&] {
            std::string version;
            stalledResult = hx.getAPVersion(version);
            returned = true;
        });
        // After 200 ms the call must still be waiting, while the other camera and the listing
        // answer at once.
        QTest::qWait(200);
        QVERIFY(!returned);  // waiting on the camera
        int value = 0;
        QCOMPARE(standard.getValue(DEVICE_SETTING_BRIGHTNESS, value), KYT_SUCCESS);
        std::vector<KytVideoSourceDevice> list;
        QCOMPARE(KytDeviceManager::getVideoSourceDeviceList(list), KYT_SUCCESS);
        QCOMPARE(list.size(), size_t(4));
        QVERIFY(!returned);

        QVERIFY(rig("stall demo-hx402 0").startsWith("ok"));
        // The 5-second wait is far shorter than the 60-second stall, so only the release can end
        // it in time.
        QTRY_VERIFY_WITH_TIMEOUT(returned.load(), 5000);  // well before the minute is up
        caller.join();
        QCOMPARE(stalledResult, KYT_SUCCESS);
        QCOMPARE(show("demo-hx402")["stallMs"].toInt(), 0);
    }

    // With the SDK stopped there is no socket. The tool exits with 3 and names the socket path it
    // tried.
    void rigctlWithoutRig()
    {
        QCOMPARE(KytCore::uninit(), KYT_SUCCESS);
        const RigctlResult r = rigctl({"list"});
        QCOMPARE(r.exitCode, 3);
        QVERIFY(r.err.contains(m_socket));
    }

    // The socket must be a socket file with mode exactly 0600, and it must be gone after uninit.
    void socketIsPrivate()
    {
        struct stat st{};
        QCOMPARE(::lstat(m_socket.toLocal8Bit().constData(), &st), 0);
        QVERIFY(S_ISSOCK(st.st_mode));
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        QCOMPARE(KytCore::uninit(), KYT_SUCCESS);
        QVERIFY(!QFile::exists(m_socket));  // removed on the way down
    }

    // bind creates the socket file, and closing the descriptor leaves it with no listener. init
    // must still succeed, take over the path and answer commands.
    void staleSocketIsReplaced()
    {
        QCOMPARE(KytCore::uninit(), KYT_SUCCESS);
        // What a killed process leaves behind: a socket file nobody listens on.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray path = m_socket.toLocal8Bit();
        std::memcpy(addr.sun_path, path.constData(), path.size() + 1);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
        QVERIFY(QFile::exists(m_socket));
        QCOMPARE(KytCore::init(-1, 1, nullptr), KYT_SUCCESS);
        QVERIFY(rig("list").startsWith("ok ["));
    }

    // SO_PEERCRED is checked, not only the file mode: a process of another uid that can reach
    // the socket (here: keeping its capabilities across setuid) is turned away.
    void peerOfAnotherUserIsRejected()
    {
        // Acting as another uid needs root. Otherwise the test is skipped.
        if (::geteuid() != 0)
            QSKIP("needs root to act as another user");
        const QByteArray path = m_socket.toLocal8Bit();
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The child's exit code carries the outcome. 2 means it could not switch uid, which
            // becomes a skip. 3 means it could not connect. 1 means it got a different reply. 0
            // means it was rejected as expected.
            if (::prctl(PR_SET_SECUREBITS, SECBIT_NO_SETUID_FIXUP) != 0 || ::setresuid(65534, 65534, 65534) != 0)
                ::_exit(2);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            std::memcpy(addr.sun_path, path.constData(), path.size() + 1);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
                ::_exit(3);
            const char cmd[] = "unplug demo-hx402\n";
            [[maybe_unused]] ssize_t w = ::send(fd, cmd, sizeof cmd - 1, MSG_NOSIGNAL);
            char buf[256] = {};
            const ssize_t n = ::recv(fd, buf, sizeof buf - 1, 0);
            ::_exit(n > 0 && std::strncmp(buf, "error permission denied", 23) == 0 ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        QVERIFY(WIFEXITED(status));
        if (WEXITSTATUS(status) == 2)
            QSKIP("cannot switch to another uid here");
        QCOMPARE(WEXITSTATUS(status), 0);
        // The camera is still plugged in, so the refused command had no effect.
        QVERIFY(show("demo-hx402")["plugged"].toBool());
    }

    void rigFileErrors_data()
    {
        // Each row gives the file's content, the result init must return, and text the one-line
        // error message must contain.
        QTest::addColumn<QByteArray>("content");  // empty: no file at all
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("problem");
        QTest::newRow("missing") << QByteArray() << int(KYT_ERR_CONFIG_NOT_FOUND) << "file not found";
        QTest::newRow("not json") << QByteArray("{ \"cameras\": [ ") << int(KYT_ERR_CONFIG_INVALID) << "not valid JSON";
        QTest::newRow("no cameras") << QByteArray("{}") << int(KYT_ERR_CONFIG_INVALID) << "cameras";
        // Template camera. rigWith puts a controls body in place of CONTROLS and can append more
        // cameras after it.
        const QByteArray cam = R"({"id":"c1","name":"C","vendorId":"0x5e1a","productId":2,
            "capabilities":[{"format":"MJPG","width":1920,"height":1080,"fps":[30]}],"controls":{CONTROLS}})";
        auto rigWith = [&](const QByteArray& controls, const QByteArray& extra = {}) {
            QByteArray c = cam;
            c.replace("CONTROLS", controls);
            return "{\"cameras\":[" + c + extra + "]}";
        };
        QTest::newRow("default outside range")
            << rigWith(R"("zoom":{"min":100,"max":400,"default":500})") << int(KYT_ERR_CONFIG_INVALID) << "default 500";
        QTest::newRow("unknown control") << rigWith(R"("brightnes":{"min":0,"max":1,"default":0})")
                                         << int(KYT_ERR_CONFIG_INVALID) << "unknown control \"brightnes\"";
        QTest::newRow("auto mode not offered")
            << rigWith(R"("gain":{"min":0,"max":1,"default":0,"mode":"auto"})") << int(KYT_ERR_CONFIG_INVALID) << "mode";
        // A second camera with the same id c1 and no controls, so the only fault is the repeated
        // id.
        QByteArray dup = cam;
        dup.replace("CONTROLS", "");
        QTest::newRow("duplicate id") << rigWith("", "," + dup) << int(KYT_ERR_CONFIG_INVALID) << "used twice";
        // Numbers beyond an int are refused, not wrapped (4294967040 would become -256).
        QTest::newRow("range beyond int") << rigWith(R"("brightness":{"min":4294967040,"max":4294967295,"default":4294967040})")
                                          << int(KYT_ERR_CONFIG_INVALID) << "4294967040 is outside";
        QTest::newRow("text number beyond int") << rigWith(R"("brightness":{"min":0,"max":"99999999999","default":0})")
                                                << int(KYT_ERR_CONFIG_INVALID) << "99999999999 is outside";
        QTest::newRow("huge number") << rigWith(R"("gain":{"min":0,"max":1e300,"default":0})")
                                     << int(KYT_ERR_CONFIG_INVALID) << "whole number";
        QTest::newRow("vendor id beyond 16 bits")
            << QByteArray(R"({"cameras":[{"id":"c1","name":"C","vendorId":"0x15e1a","productId":2,
                 "capabilities":[{"format":"MJPG","width":1920,"height":1080,"fps":[30]}]}]})")
            << int(KYT_ERR_CONFIG_INVALID) << "vendorId";
        // Framing template. RECT is replaced with a rectangle checked against the camera's
        // 1920x1080 capability.
        const QByteArray framing = R"({"cameras":[{"id":"c1","name":"C","vendorId":"0x5e1a","productId":2,
            "capabilities":[{"format":"MJPG","width":1920,"height":1080,"fps":[30]}],
            "extended":{"framing":{"rect":RECT}}}]})";
        // 2147483000 + 2000 would run past the int maximum, so the right edge must not wrap.
        QTest::newRow("crop wrapping round") << QByteArray(framing).replace("RECT", "[2147483000, 0, 2000, 100]")
                                             << int(KYT_ERR_CONFIG_INVALID) << "must lie inside";
        // A line break inside a key (Qt's reader accepts it) is written as an escape: still one line.
        QTest::newRow("line break in a key") << QByteArray("{\"cameras\": [], \"came\nras\": 1}")
                                             << int(KYT_ERR_CONFIG_INVALID) << "unknown key \"came\\nras\"";
        // 4000,3000 lies wholly beyond a 1920x1080 frame.
        QTest::newRow("crop far outside") << QByteArray(framing).replace("RECT", "[4000, 3000, 640, 360]")
                                          << int(KYT_ERR_CONFIG_INVALID) << "must lie inside";
    }

    void rigFileErrors()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, result);
        QFETCH(QString, problem);
        // The file name comes from the data tag, with spaces turned into dashes. Removing it first
        // means "missing" has no file, and every other row writes a fresh one.
        const QString path = m_tmp.filePath(QString("rig-%1.json").arg(QTest::currentDataTag()).replace(' ', '-'));
        QFile::remove(path);
        // Empty content means no file is written, which is how the "missing" row works.
        if (!content.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        expectRigRefused(path, result, problem);
    }

    // A rig file that is no regular file is refused at once, without being read: a FIFO would hang
    // the start (and every later one), a device would be read without end.
    void rigFileNotRegular_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("endless device") << "device";
        QTest::newRow("folder") << "folder";
    }

    // For "device" the path is cleared and then set to the first candidate that exists as a
    // character device. If none is found, the row is skipped.
    void rigFileNotRegular()
    {
        QFETCH(QString, kind);
        QString path = kind;
        if (kind == "fifo") {
            path = m_tmp.filePath("rig.fifo");
            QFile::remove(path);
            QCOMPARE(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
        } else if (kind == "device") {
            // A character device that never ends: /dev/zero, or where a container lacks it, another.
            path.clear();
            for (const char* candidate : {"/dev/zero", "/dev/urandom", "/dev/full"}) {
                struct stat st{};
                if (::stat(candidate, &st) == 0 && S_ISCHR(st.st_mode)) {
                    path = QString::fromLatin1(candidate);
                    break;
                }
            }
            if (path.isEmpty())
                QSKIP("no endless character device here");
        } else if (kind == "folder") {
            path = m_tmp.filePath("rig-folder");
            QVERIFY(QDir().mkpath(path));
        }
        expectRigRefused(path, KYT_ERR_CONFIG_INVALID, "not a regular file");
        // The FIFO is removed so no named pipe is left in the temporary folder.
        if (kind == "fifo")
            QFile::remove(path);
    }

    // An unknown backend name must refuse the start with backend unavailable and a message naming
    // it. The backend is set back to sim before any check.
    void unknownBackend()
    {
        QCOMPARE(KytCore::uninit(), KYT_SUCCESS);
        qputenv("KYTSDK_BACKEND", "v4l3");
        StderrCapture capture(m_tmp.filePath("stderr.txt"));
        const KytResult r = KytCore::init(-1, 1, nullptr);
        const QString err = capture.text();
        qputenv("KYTSDK_BACKEND", "sim");
        QCOMPARE(r, KYT_ERR_BACKEND_UNAVAILABLE);
        QVERIFY(err.contains("v4l3"));
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TstKytSdk)
#include "tst_kytsdk.moc"
