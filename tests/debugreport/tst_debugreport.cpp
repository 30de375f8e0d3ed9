// The diagnostic report without a window: the zip's entries and what each holds when /proc and /sys
// are fixture trees, a log file that grows while the report reads it, no secret anywhere in the
// zip (the redaction also across chunk boundaries), and a save folder that is missing, not
// writable or runs full: the right outcome and nothing left behind.

#include "Manager/GlobalSettingManager.h"
#include "Util/CatalogueCipher.h"
#include "Util/DebugReportGenerator.h"
#include "Util/Ga4Library.h"
#include "Util/SecretRedactor.h"
#include "Util/SystemReportWriter.h"
#include "platform/NativeSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>

#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <QXmlStreamReader>
#include <sys/stat.h>
#include <unistd.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <atomic>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

Q_DECLARE_METATYPE(DebugReportGenerator::Result)

namespace {

const QByteArray kStoredApiSecret = "Zq8StoredSecretValue77";
const QByteArray kStoredCatalogueKey = "Kat%Key/2025+x";

bool writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A small machine: Debian 12, one CPU model on two threads, 16 GiB, an Intel and an NVIDIA adapter,
// and on USB bus 1 a hub on port 1 with an HX402 on its port 4 (video and audio interfaces).
SystemReportWriter::Roots makeFixture(const QString& base) {
    SystemReportWriter::Roots roots{base + "/proc", base + "/sys", base + "/etc/os-release"};
    writeFile(roots.osRelease, "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\nVERSION_ID=\"12\"\n");
    writeFile(roots.proc + "/sys/kernel/ostype", "Linux\n");
    writeFile(roots.proc + "/sys/kernel/osrelease", "6.1.0-fixture-amd64\n");
    writeFile(roots.proc + "/sys/kernel/version", "#1 SMP PREEMPT_DYNAMIC Debian 6.1.99-1\n");
    writeFile(roots.proc + "/cpuinfo", "processor\t: 0\nmodel name\t: Fixture CPU 9000 @ 3.00GHz\n\n"
                                       "processor\t: 1\nmodel name\t: Fixture CPU 9000 @ 3.00GHz\n");
    writeFile(roots.proc + "/meminfo", "MemTotal:       16777216 kB\nMemFree:         1000 kB\n");
    writeFile(roots.sys + "/class/dmi/id/board_vendor", "Fixture Boards\n");
    writeFile(roots.sys + "/class/dmi/id/board_name", "FB-1\n");
    const auto pci = [&](const QString& slot, const char* cls, const char* vendor, const char* device) {
        const QString dir = roots.sys + "/bus/pci/devices/" + slot;
        writeFile(dir + "/class", cls);
        writeFile(dir + "/vendor", vendor);
        writeFile(dir + "/device", device);
    };
    pci("0000:00:02.0", "0x030000\n", "0x8086\n", "0x46a6\n");
    pci("0000:01:00.0", "0x030200\n", "0x10de\n", "0x25a2\n");
    pci("0000:00:14.0", "0x0c0330\n", "0x8086\n", "0x51ed\n"); // a USB controller, not an adapter

    const QString usb = roots.sys + "/bus/usb/devices/";
    const auto device = [&](const QString& name, const QMap<QString, QByteArray>& attrs) {
        for (auto it = attrs.begin(); it != attrs.end(); ++it)
            writeFile(usb + name + '/' + it.key(), it.value() + '\n');
    };
    device("usb1", {{"busnum", "1"}, {"devnum", "1"}, {"idVendor", "1d6b"}, {"idProduct", "0002"},
                    {"manufacturer", "Linux 6.1.0 xhci-hcd"}, {"product", "xHCI Host Controller"},
                    {"speed", "480"}, {"version", " 2.00"}, {"bDeviceClass", "09"}});
    device("1-1", {{"busnum", "1"}, {"devnum", "2"}, {"idVendor", "05e3"}, {"idProduct", "0610"},
                   {"product", "USB2.1 Hub"}, {"speed", "480"}, {"version", " 2.10"}, {"bDeviceClass", "09"}});
    device("1-1.4", {{"busnum", "1"}, {"devnum", "5"}, {"idVendor", "5e1a"}, {"idProduct", "0402"},
                     {"manufacturer", "Velmira"}, {"product", "HX402"}, {"serial", "HX-0001"}, {"speed", "480"},
                     {"version", " 2.00"}, {"bDeviceClass", "ef"}, {"bcdDevice", "0144"}});
    device("1-1.4:1.0", {{"bInterfaceNumber", "00"}, {"bInterfaceClass", "0e"}, {"bInterfaceSubClass", "01"},
                         {"bInterfaceProtocol", "00"}});
    device("1-1.4:1.3", {{"bInterfaceNumber", "03"}, {"bInterfaceClass", "01"}, {"bInterfaceSubClass", "01"},
                         {"bInterfaceProtocol", "00"}});
    QDir().mkpath(base + "/drivers/uvcvideo");
    QFile::link(base + "/drivers/uvcvideo", usb + "1-1.4:1.0/driver");
    return roots;
}

// Every entry of a zip with its content; the read checks each entry's CRC.
QMap<QString, QByteArray> readZip(const QString& path, QString* error = nullptr) {
    QMap<QString, QByteArray> entries;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(path).arg(zip.getZipError());
        return entries;
    }
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("cannot open entry %1").arg(zip.getCurrentFileName());
            return {};
        }
        entries.insert(zip.getCurrentFileName(), file.readAll());
        file.close();
        if (file.getZipError() != UNZ_OK && error)
            *error = QStringLiteral("bad entry %1: %2").arg(zip.getCurrentFileName()).arg(file.getZipError());
    }
    return entries;
}

DebugReportGenerator::Result runReport(const QString& logFolder, const QString& zipPath, const QString& issue,
                                       const SystemReportWriter::Roots& roots, QString* written = nullptr) {
    DebugReportGenerator generator;
    // The end reaches this thread queued, as it reaches the page.
    QEventLoop loop;
    QObject::connect(&generator, &DebugReportGenerator::generateReportFinish, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer::singleShot(120000, &loop, [&loop] {
        qWarning() << "the report did not finish";
        loop.quit();
    });
    generator.setPath(logFolder, zipPath);
    generator.setIssueContent(issue);
    generator.setSystemRoots(roots);
    generator.start();
    loop.exec();
    generator.wait();
    if (written)
        *written = generator.writtenZipPath();
    return generator.result();
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

QByteArray randomBytes(int size) {
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator generator(42);
    generator.fillRange(reinterpret_cast<quint32*>(data.data()), size / 4);
    return data;
}

} // namespace

class TestDebugReport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void reportFolderAndName_data();
    void reportFolderAndName();
    void zipHoldsEveryPart();
    void logBeingWrittenMeanwhile();
    void noSecretInReport();
    void redactionAcrossChunks_data();
    void redactionAcrossChunks();
    void badSaveFolder_data();
    void badSaveFolder();
    void fullDiskLeavesNothing();
    void reportFolderMustBeTheUsers_data();
    void reportFolderMustBeTheUsers();
    void earlierLeftoversGoReportIsUserOnly();
    void cancelStopsAtTheNextChunk();

private:
    QTemporaryDir m_dir;
    SystemReportWriter::Roots m_roots;
};

void TestDebugReport::initTestCase() {
    QVERIFY(m_dir.isValid());
    QCoreApplication::setApplicationName(QStringLiteral("VelmiraLumio.1.0"));
    QCoreApplication::setApplicationVersion(QStringLiteral("v1.2.3.4"));
    m_roots = makeFixture(m_dir.filePath("machine"));
}

void TestDebugReport::reportFolderAndName_data() {
    QTest::addColumn<QString>("filePath");
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain folder") << "/data/Reports" << "/data/Reports/Velmira Lumio";
    QTest::newRow("trailing slash") << "/data/Reports/" << "/data/Reports/Velmira Lumio";
    QTest::newRow("already the report folder") << "/data/Velmira Lumio" << "/data/Velmira Lumio";
}

void TestDebugReport::reportFolderAndName() {
    QFETCH(QString, filePath);
    QFETCH(QString, folder);
    QCOMPARE(DebugReportGenerator::reportFolder(filePath), folder);
    QCOMPARE(DebugReportGenerator::reportFileName(QDateTime(QDate(2025, 3, 7), QTime(9, 5, 4))),
             QStringLiteral("20250307_090504.zip"));
}

void TestDebugReport::zipHoldsEveryPart() {
    const QString logs = m_dir.filePath("logs-parts/20250307");
    QVERIFY(writeFile(logs + "/LumioLog_1.log", "first log line\n"));
    QVERIFY(writeFile(logs + "/old/LumioLog_0.log", "rotated log\n"));
    QVERIFY(QFile::link(m_dir.filePath("machine/etc/os-release"), logs + "/link.log")); // never followed
    GlobalSettingManager::singleton()->setFilePath(QStringLiteral("/reports/here"));
    const QString out = m_dir.filePath("out-parts");
    QVERIFY(QDir().mkpath(out));
    const QString issue = QStringLiteral("The preview stays black.\nZweite Zeile: Größe ✓");

    QString written;
    QCOMPARE(runReport(logs, out + "/20250307_090504.zip", issue, m_roots, &written), DebugReportGenerator::Result::Success);
    QCOMPARE(written, out + "/20250307_090504.zip");
    QString error;
    const QMap<QString, QByteArray> zip = readZip(written, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(zip.keys(), QStringList({"Description.txt", "LumioLog_1.log", "UsbTree.txt", "UsbTree.xml",
                                      "dxdiag.txt", "old/LumioLog_0.log", "setting.ini"}));
    QCOMPARE(zip.value("LumioLog_1.log"), QByteArray("first log line\n"));
    QCOMPARE(QString::fromUtf8(zip.value("Description.txt")), issue);

    const QString dxdiag = QString::fromUtf8(zip.value("dxdiag.txt"));
    for (const char* expected : {"Debian GNU/Linux 12 (bookworm)", "Linux 6.1.0-fixture-amd64", "Fixture CPU 9000 @ 3.00GHz",
                                 "Logical processors: 2", "16 GiB (16777216 kB)", "[Fixture Boards][FB-1]", "Intel",
                                 "NVIDIA", "GStreamer 1.", "Display server", "v1.2.3.4"})
        QVERIFY2(dxdiag.contains(QLatin1String(expected)), expected);
    QVERIFY2(dxdiag.contains(QStringLiteral("Qt: %1").arg(qVersion())), qPrintable(dxdiag));
    QVERIFY(!dxdiag.contains("51ed")); // the USB controller is no display adapter

    // The XML nests as the ports do: root hub, hub on port 1, camera on its port 4.
    QXmlStreamReader xml(zip.value("UsbTree.xml"));
    QStringList path;
    QString cameraPath, cameraDriver, cameraSerial;
    while (!xml.atEnd()) {
        xml.readNext();
        const bool hubOrDevice = xml.name() == QLatin1String("RootHub") || xml.name() == QLatin1String("Device");
        if (xml.isStartElement() && hubOrDevice)
            path << xml.attributes().value("name").toString();
        else if (xml.isEndElement() && hubOrDevice)
            path.removeLast();
        else if (xml.isStartElement() && xml.name() == QLatin1String("ProductId") && xml.readElementText() == QLatin1String("0402"))
            cameraPath = path.join('/');
        else if (xml.isStartElement() && xml.name() == QLatin1String("SerialNumber") && path.last() == QLatin1String("1-1.4"))
            cameraSerial = xml.readElementText();
        else if (xml.isStartElement() && xml.name() == QLatin1String("Interface") &&
                 xml.attributes().value("class") == QLatin1String("0e"))
            cameraDriver = xml.attributes().value("driver").toString();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(cameraPath, QStringLiteral("usb1/1-1/1-1.4"));
    QCOMPARE(cameraDriver, QStringLiteral("uvcvideo"));
    QCOMPARE(cameraSerial, QStringLiteral("HX-0001"));

    const QString tree = QString::fromUtf8(zip.value("UsbTree.txt"));
    QVERIFY2(tree.contains("Root hub: Bus 001 Device 001: ID 1d6b:0002"), qPrintable(tree));
    QVERIFY2(tree.contains("        Port 4: Bus 001 Device 005: ID 5e1a:0402 Velmira HX402"), qPrintable(tree));
    QVERIFY2(tree.contains("Interface 00: 0e (Video), driver uvcvideo"), qPrintable(tree));
    QVERIFY2(tree.contains("Interface 03: 01 (Audio), driver none"), qPrintable(tree));

    QVERIFY2(zip.value("setting.ini").contains("FilePath=/reports/here"), zip.value("setting.ini").constData());
    // Nothing but the zip is left in the folder, and the log folder is as it was.
    QCOMPARE(entriesOf(out), QStringList{"20250307_090504.zip"});
    QCOMPARE(entriesOf(logs), QStringList({"LumioLog_1.log", "link.log", "old"}));

    // A second report in the same second gets a name of its own.
    QCOMPARE(runReport(logs, out + "/20250307_090504.zip", issue, m_roots, &written), DebugReportGenerator::Result::Success);
    QCOMPARE(written, out + "/20250307_090504_1.zip");
}

// A log file that keeps growing while the report reads it: the zip is whole and holds the file as
// it was when it was opened (a prefix of what it became), cut at no odd place inside a line.
void TestDebugReport::logBeingWrittenMeanwhile() {
    const QString logs = m_dir.filePath("logs-live/20250307");
    const QString logPath = logs + "/LumioLog_live.log";
    QByteArray start;
    for (int i = 0; i < 200000; ++i)
        start += "line " + QByteArray::number(i) + " of the log before the report\n";
    QVERIFY(writeFile(logPath, start));
    std::atomic<bool> stop{false};
    QThread* writer = QThread::create([&] {
        QFile log(logPath);
        if (!log.open(QIODevice::Append))
            return;
        for (int i = 0; !stop; ++i) {
            log.write("written during the report " + QByteArray::number(i) + '\n');
            log.flush();
        }
    });
    writer->start();
    QThread::msleep(50);
    const QString out = m_dir.filePath("out-live");
    QVERIFY(QDir().mkpath(out));
    QString written;
    const DebugReportGenerator::Result result = runReport(logs, out + "/live.zip", "live", m_roots, &written);
    stop = true;
    writer->wait();
    delete writer;
    QCOMPARE(result, DebugReportGenerator::Result::Success);

    QString error;
    const QMap<QString, QByteArray> zip = readZip(written, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QFile final(logPath);
    QVERIFY(final.open(QIODevice::ReadOnly));
    const QByteArray now = final.readAll();
    const QByteArray inZip = zip.value("LumioLog_live.log");
    QVERIFY(inZip.size() >= start.size());
    QVERIFY(now.size() > inZip.size()); // the log went on growing
    QVERIFY(now.startsWith(inZip));
}

void TestDebugReport::noSecretInReport() {
    // A stored analytics secret and catalogue key besides the built-in ones.
    {
        platform::NativeSettings ga(platform::SettingsStore::GA);
        ga->setValue(QStringLiteral("ApiSecret"), QString::fromLatin1(kStoredApiSecret));
        platform::NativeSettings lumio(platform::SettingsStore::Lumio, QString::fromLatin1(CatalogueCipher::kSettingsGroup));
        lumio->setValue(QString::fromLatin1(CatalogueCipher::kSettingsKey), QString::fromLatin1(kStoredCatalogueKey));
    }
    const QByteArray builtIn = Ga4Library::builtInApiSecret().toUtf8();
    const QList<QByteArray> secrets = {kStoredApiSecret, kStoredCatalogueKey, builtIn, QByteArray(CatalogueCipher::kDefaultKeyText),
                                       QUrl::toPercentEncoding(QString::fromLatin1(kStoredCatalogueKey))};
    // Logs that carry them: plainly, in URLs (also one with another, older secret), and one where
    // a secret straddles the reader's 256 KiB chunk boundary.
    const QString logs = m_dir.filePath("logs-secret/20250307");
    QByteArray log = "POST https://www.google-analytics.com/mp/collect?measurement_id=G-XQ7TLM2KVB&api_secret=" +
                     kStoredApiSecret + " done\n";
    log += "url = https://www.google-analytics.com/debug/mp/collect?api_secret=OldSecretNoLongerKnown1&x=1\n";
    log += "key " + kStoredCatalogueKey + " and " + QUrl::toPercentEncoding(QString::fromLatin1(kStoredCatalogueKey)) + "\n";
    log += "built in " + builtIn + " and " + CatalogueCipher::kDefaultKeyText + "\n";
    log += QByteArray(256 * 1024 - log.size() - 7, 'x') + builtIn + "\nend\n";
    QVERIFY(writeFile(logs + "/LumioLog_s.log", log));
    const QString out = m_dir.filePath("out-secret");
    QVERIFY(QDir().mkpath(out));
    QString written;
    QCOMPARE(runReport(logs, out + "/secret.zip", "my key is " + kStoredApiSecret, m_roots, &written),
             DebugReportGenerator::Result::Success);

    QString error;
    const QMap<QString, QByteArray> zip = readZip(written, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(zip.contains("setting.ini"));
    for (auto it = zip.begin(); it != zip.end(); ++it) {
        for (const QByteArray& secret : secrets)
            QVERIFY2(!it.value().contains(secret), qPrintable(it.key() + " holds " + secret));
        QVERIFY2(!it.value().contains("OldSecretNoLongerKnown1"), qPrintable(it.key()));
        for (qsizetype at = it.value().indexOf("api_secret="); at >= 0; at = it.value().indexOf("api_secret=", at + 1))
            QVERIFY2(it.value().mid(at + 11).startsWith(SecretRedactor::kMarker), qPrintable(it.key()));
    }
    // What is left is still the log, with the secrets marked.
    QVERIFY(zip.value("LumioLog_s.log").contains("measurement_id=G-XQ7TLM2KVB&api_secret=[removed] done\n"));
    QVERIFY(zip.value("LumioLog_s.log").endsWith("[removed]\nend\n"));
    QVERIFY(zip.value("setting.ini").contains("CipherKey=[removed]"));
    QCOMPARE(zip.value("Description.txt"), QByteArray("my key is [removed]"));

    platform::NativeSettings(platform::SettingsStore::GA)->remove(QStringLiteral("ApiSecret"));
    platform::NativeSettings(platform::SettingsStore::Lumio, QString::fromLatin1(CatalogueCipher::kSettingsGroup))->remove(
        QString::fromLatin1(CatalogueCipher::kSettingsKey));
}

void TestDebugReport::redactionAcrossChunks_data() {
    QTest::addColumn<int>("chunk");
    QTest::newRow("1 byte") << 1;
    QTest::newRow("3 bytes") << 3;
    QTest::newRow("7 bytes") << 7;
    QTest::newRow("22 bytes, the secret's length") << 22;
    QTest::newRow("whole text") << 100000;
}

// However the text is cut into chunks, the filter's output equals redacting the whole text.
void TestDebugReport::redactionAcrossChunks() {
    QFETCH(int, chunk);
    const SecretRedactor redactor({"kd93Jfa0LmQwZpXeRtYbNc", "short", "Kat%Key/2025+x"});
    const QByteArray text = "a kd93Jfa0LmQwZpXeRtYbNc b ?api_secret=abc&y api_secret=kd93Jfa0LmQwZpXeRtYbNc\n"
                            "Kat%25Key%2F2025%2Bx short api_secret=" + QByteArray(5000, 'v') + " tail api_secret=end";
    const QByteArray expected = "a [removed] b ?api_secret=[removed]&y api_secret=[removed]\n"
                                "[removed] short api_secret=[removed]" + QByteArray(5000 - 4096, 'v') +
                                " tail api_secret=[removed]";
    QCOMPARE(redactor.redact(text), expected);
    auto filter = redactor.makeStreamFilter();
    QByteArray out;
    for (qsizetype at = 0; at < text.size(); at += chunk)
        out += filter->feed(text.mid(at, chunk));
    out += filter->finish();
    QCOMPARE(out, expected);
}

void TestDebugReport::badSaveFolder_data() {
    QTest::addColumn<QString>("zipFolder");
    QTest::addColumn<DebugReportGenerator::Result>("result");
    QTest::newRow("missing") << m_dir.filePath("no-such-folder") << DebugReportGenerator::Result::FolderMissing;
    // /proc takes no files, not even from root.
    QTest::newRow("not writable") << "/proc" << DebugReportGenerator::Result::NotWritable;
}

void TestDebugReport::badSaveFolder() {
    QFETCH(QString, zipFolder);
    QFETCH(DebugReportGenerator::Result, result);
    const QString logs = m_dir.filePath("logs-bad");
    QVERIFY(writeFile(logs + "/LumioLog.log", "log\n"));
    // Neither the zip, its temporary file nor the settings export's folder is left (the folder may
    // hold other things that come and go, as /proc does).
    const auto ours = [&] {
        return entriesOf(zipFolder).filter(QRegularExpression(QStringLiteral("report|lumio")));
    };
    const QStringList before = ours();
    QCOMPARE(runReport(logs, zipFolder + "/report.zip", "x", m_roots), result);
    QCOMPARE(ours(), before);
}

// A disk that runs full part-way (a file-size limit fails the writes the same way): the report
// fails as DiskFull and leaves neither a partial zip nor its temporary files.
void TestDebugReport::fullDiskLeavesNothing() {
    const QString logs = m_dir.filePath("logs-full");
    QVERIFY(writeFile(logs + "/LumioLog_big.log", randomBytes(2 * 1024 * 1024)));
    const QString out = m_dir.filePath("out-full");
    QVERIFY(QDir().mkpath(out));

    struct rlimit old {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    struct rlimit small = old;
    small.rlim_cur = 256 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const DebugReportGenerator::Result result = runReport(logs, out + "/full.zip", "x", m_roots);
    setrlimit(RLIMIT_FSIZE, &old);
    sigaction(SIGXFSZ, &previous, nullptr);

    QCOMPARE(result, DebugReportGenerator::Result::DiskFull);
    QCOMPARE(entriesOf(out), QStringList());
}

int modeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

void TestDebugReport::reportFolderMustBeTheUsers_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<DebugReportGenerator::Result>("result");
    QTest::newRow("missing: made user-only") << "missing" << DebugReportGenerator::Result::Success;
    QTest::newRow("the user's, others may write: made user-only") << "open" << DebugReportGenerator::Result::Success;
    QTest::newRow("a link to another folder") << "link" << DebugReportGenerator::Result::NotPrivate;
    QTest::newRow("another user's folder") << "foreign" << DebugReportGenerator::Result::NotPrivate;
    QTest::newRow("a file in its place") << "file" << DebugReportGenerator::Result::NotPrivate;
}

// A report folder someone else made (or redirected) in a shared save folder would let them read
// every report: it is refused, by the page's check and again by the generator right before writing.
void TestDebugReport::reportFolderMustBeTheUsers() {
    QFETCH(QString, kind);
    QFETCH(DebugReportGenerator::Result, result);
    const QString shared = m_dir.filePath("shared-" + kind);
    QVERIFY(QDir().mkpath(shared));
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
    const QString folder = shared + "/Velmira Lumio";
    const QString elsewhere = m_dir.filePath("elsewhere-" + kind);
    QVERIFY(QDir().mkpath(elsewhere));
    if (kind == QLatin1String("open")) {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
    } else if (kind == QLatin1String("link")) {
        QVERIFY(QFile::link(elsewhere, folder));
    } else if (kind == QLatin1String("foreign")) {
        if (::geteuid() != 0)
            QSKIP("making another user's folder needs root");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
    } else if (kind == QLatin1String("file")) {
        QVERIFY(writeFile(folder, "not a folder"));
    }
    QCOMPARE(DebugReportGenerator::prepareReportFolder(folder, true), result);
    if (result == DebugReportGenerator::Result::Success) {
        QCOMPARE(modeOf(folder), 0700);
        return;
    }
    // The generator refuses it too, and nothing is written into it or where it leads.
    const QString logs = m_dir.filePath("logs-private");
    QVERIFY(writeFile(logs + "/LumioLog.log", "log\n"));
    QCOMPARE(runReport(logs, folder + "/report.zip", "x", m_roots), result);
    QCOMPARE(entriesOf(elsewhere), QStringList());
    if (QFileInfo(folder).isDir())
        QCOMPARE(entriesOf(folder), QStringList());
}

// A report ended part-way (kill -9) leaves its hidden scratch folder or unfinished archive: the
// next report removes those (by their names, links among them not followed) and nothing else.
void TestDebugReport::earlierLeftoversGoReportIsUserOnly() {
    const QString logs = m_dir.filePath("logs-leftovers");
    QVERIFY(writeFile(logs + "/LumioLog.log", "log\n"));
    const QString out = m_dir.filePath("out-leftovers");
    QVERIFY(writeFile(out + "/.lumio-report-Ab12Cd/setting.ini", "[General]\n"));
    QVERIFY(writeFile(out + "/.20250101_120000.zip.Xy34Zw.part", "partial"));
    QVERIFY(writeFile(out + "/.lumio-write-test-Qr56St", ""));
    QVERIFY(writeFile(m_dir.filePath("kept/keep.txt"), "keep"));
    QVERIFY(QFile::link(m_dir.filePath("kept"), out + "/.lumio-report-Li9kEd"));
    QVERIFY(writeFile(out + "/.lumio-report-notes", "the user's own"));
    QVERIFY(writeFile(out + "/20250101_120000.zip", "an earlier, finished report"));
    QVERIFY(::chmod(QFile::encodeName(out).constData(), 0700) == 0);

    QString written;
    QCOMPARE(runReport(logs, out + "/20250307_090504.zip", "x", m_roots, &written),
             DebugReportGenerator::Result::Success);
    QCOMPARE(entriesOf(out), (QStringList{".lumio-report-notes", "20250101_120000.zip", "20250307_090504.zip"}));
    QCOMPARE(entriesOf(m_dir.filePath("kept")), QStringList{"keep.txt"});
    // The report carries the user-only logs: it is user-only too, whatever the umask.
    QCOMPARE(modeOf(written), 0600);
}

// Quitting stops a report part-way: it ends as Cancelled long before it would have finished, and
// leaves neither the archive, its temporary file nor its scratch folder.
void TestDebugReport::cancelStopsAtTheNextChunk() {
    const QString logs = m_dir.filePath("logs-cancel");
    QVERIFY(writeFile(logs + "/LumioLog_big.log", randomBytes(64 * 1024 * 1024)));
    const QString out = m_dir.filePath("out-cancel");
    QVERIFY(QDir().mkpath(out));
    DebugReportGenerator generator;
    QSignalSpy finished(&generator, &DebugReportGenerator::generateReportFinish);
    generator.setPath(logs, out + "/r.zip");
    generator.setSystemRoots(m_roots);
    connect(
        &generator, &DebugReportGenerator::progressChanged, &generator,
        [&generator](int percent) {
            if (percent > 6) // the archive is being written
                generator.requestCancel();
        },
        Qt::DirectConnection);
    generator.start();
    QVERIFY(generator.wait(QDeadlineTimer(20000)));
    QCOMPARE(generator.result(), DebugReportGenerator::Result::Cancelled);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().at(0).toBool(), false);
    QCOMPARE(entriesOf(out), QStringList());
}

QTEST_GUILESS_MAIN(TestDebugReport)
#include "tst_debugreport.moc"
