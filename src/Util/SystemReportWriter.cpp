/*
 * Builds a plain-text system report and a USB device tree from sysfs and procfs files under the
 * given roots, so a test can point it at a fixture tree instead of the live system. usbDevices
 * lists the device entries of bus/usb/devices, reads each device's attributes and interface
 * entries, derives each device's parent and port from its entry name, and sorts the result by bus
 * and port chain. systemDescription writes titled sections of aligned "label: value" lines about
 * the OS, kernel, processor, memory, display and libraries, ending with one line per USB device.
 * usbTreeXml and usbTreeText each call usbDevices afresh and walk the list from its roots, nesting
 * every device under the entry its parent names. A file that cannot be read yields an empty value,
 * which the report shows as "unknown" wherever orUnknown wraps it.
 */
#include "Util/SystemReportWriter.h"

#include "Util/PlatformInfoCollector.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSysInfo>
#include <QXmlStreamWriter>

#include <kytsdk/kytsdk.h>

#include <algorithm>

namespace SystemReportWriter {
namespace {

// sysfs and procfs files are small; a fixture or a broken file must not make the report huge.
constexpr qint64 kMaxAttribute = 64 * 1024;

// Reads at most `limit` bytes and decodes them as UTF-8; a file that cannot be opened gives an
// empty string rather than an error, so one missing file only blanks its own value.
QString readText(const QString& path, qint64 limit = kMaxAttribute) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.read(limit));
}

// One sysfs attribute is a single short value ending in a newline; the trim drops that newline,
// and the 4 KiB cap is tighter than kMaxAttribute for the same reason.
QString attribute(const QString& dir, const char* name) {
    return readText(dir + QLatin1Char('/') + QLatin1String(name), 4096).trimmed();
}

// Only a line that starts with the key and "=" counts, so asking for "ID" never matches
// "ID_LIKE=..."; the first such line wins, and a key that is absent gives an empty string.
QString osReleaseValue(const QString& text, const QString& key) {
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!line.startsWith(key + QLatin1Char('=')))
            continue;
        QString value = line.mid(key.size() + 1).trimmed();
        // Quotes are removed only when both ends carry the same quote character and at least two
        // characters exist: VERSION_ID="22.04" gives 22.04, while a lone quote or "x' is kept as
        // it stands.
        if (value.size() >= 2 && (value.startsWith(QLatin1Char('"')) || value.startsWith(QLatin1Char('\''))) &&
            value.endsWith(value.front()))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return QString();
}

QString orUnknown(const QString& text) { return text.isEmpty() ? QStringLiteral("unknown") : text; }

// Asked of the SDK, whose preview library carries the media engine: Lumio itself links none of it.
QString gstreamerVersion() {
    return QString::fromStdString(KYTSDK::Graph::KytModuleInfo::getMediaEngineVersion());
}

// Sort key of a device name: bus first, then the port chain ("usb1" before "1-1" before "1-1.2").
QList<int> sortKey(const QString& name) {
    // The key lists are compared element by element: "usb1" gives [1, -1], "1-1" gives [1, 1] and
    // "1-1.2" gives [1, 1, 2], so a root hub sorts before its ports and a hub before the devices
    // behind it. Any part that is not a number becomes 0.
    QList<int> key;
    if (name.startsWith(QLatin1String("usb"))) {
        key << name.mid(3).toInt() << -1;
        return key;
    }
    const QStringList busAndPorts = name.split(QLatin1Char('-'));
    key << busAndPorts.value(0).toInt();
    for (const QString& port : busAndPorts.value(1).split(QLatin1Char('.')))
        key << port.toInt();
    return key;
}

QString classText(const QString& code) {
    static const QHash<QString, QString> names{
        {"00", "(defined per interface)"}, {"01", "Audio"}, {"02", "Communications"}, {"03", "HID"},
        {"05", "Physical"}, {"06", "Image"}, {"07", "Printer"}, {"08", "Mass Storage"}, {"09", "Hub"},
        {"0a", "CDC Data"}, {"0b", "Smart Card"}, {"0e", "Video"}, {"0f", "Personal Healthcare"},
        {"10", "Audio/Video"}, {"dc", "Diagnostic"}, {"e0", "Wireless"}, {"ef", "Miscellaneous"},
        {"fe", "Application Specific"}, {"ff", "Vendor Specific"}};
    // Lowercasing lets "0E" and "0e" find the same entry; a code not in the table is shown as
    // "class <code>".
    return names.value(code.toLower(), QStringLiteral("class %1").arg(code));
}

} // namespace

QList<UsbDevice> usbDevices(const Roots& roots) {
    const QString base = roots.sys + QStringLiteral("/bus/usb/devices");
    const QDir dir(base);
    // Device entries are "usbN" and "B-P[.P...]"; interface entries carry a ":".
    static const QRegularExpression deviceName(QStringLiteral("^(usb\\d+|\\d+-\\d+(\\.\\d+)*)$"));
    static const QRegularExpression interfaceName(QStringLiteral("^(usb\\d+|\\d+-\\d+(\\.\\d+)*|\\d+-0):\\d+\\.\\d+$"));
    // The entry list is read once and used twice: to pick the devices and, below, to find each
    // device's interfaces.
    const QStringList entries = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);

    QList<UsbDevice> devices;
    for (const QString& entry : entries) {
        if (!deviceName.match(entry).hasMatch())
            continue;
        const QString path = dir.absoluteFilePath(entry);
        UsbDevice d;
        d.name = entry;
        // Root hubs keep an empty parent and port, which the tree writers take as the mark of a
        // top-level device. Traces: "1-1.2" gives parent "1-1" and port "2"; "1-3" has no dot and
        // gives parent "usb1" and port "3".
        if (!entry.startsWith(QLatin1String("usb"))) {
            const qsizetype dot = entry.lastIndexOf(QLatin1Char('.'));
            const qsizetype dash = entry.indexOf(QLatin1Char('-'));
            if (dot > 0) {
                d.parent = entry.left(dot);
                d.port = entry.mid(dot + 1);
            } else {
                d.parent = QStringLiteral("usb") + entry.left(dash);
                d.port = entry.mid(dash + 1);
            }
        }
        // A missing busnum or devnum reads as an empty string and so becomes 0.
        d.bus = attribute(path, "busnum").toInt();
        d.address = attribute(path, "devnum").toInt();
        d.vendorId = attribute(path, "idVendor");
        d.productId = attribute(path, "idProduct");
        d.bcdDevice = attribute(path, "bcdDevice");
        d.usbVersion = attribute(path, "version");
        d.speed = attribute(path, "speed");
        d.classCode = attribute(path, "bDeviceClass");
        d.manufacturer = attribute(path, "manufacturer");
        d.product = attribute(path, "product");
        d.serial = attribute(path, "serial");
        d.maxPower = attribute(path, "bMaxPower");
        for (const QString& sub : entries) {
            // The prefix includes the colon, so for device "1-1" the interface "1-1:1.0" matches
            // but "1-1.2:1.0", which belongs to the device behind port 2, does not.
            if (!sub.startsWith(entry + QLatin1Char(':')) || !interfaceName.match(sub).hasMatch())
                continue;
            const QString ipath = dir.absoluteFilePath(sub);
            UsbInterface i;
            i.name = sub;
            i.number = attribute(ipath, "bInterfaceNumber");
            i.classCode = attribute(ipath, "bInterfaceClass");
            i.subClass = attribute(ipath, "bInterfaceSubClass");
            i.protocol = attribute(ipath, "bInterfaceProtocol");
            i.label = attribute(ipath, "interface");
            // The bound driver is a link named "driver"; only its name is read.
            const QFileInfo driver(ipath + QStringLiteral("/driver"));
            // Only the last path component of the link target is kept; an interface with no bound
            // driver has no link and leaves the driver empty.
            if (driver.isSymLink())
                i.driver = QFileInfo(driver.symLinkTarget()).fileName();
            d.interfaces << i;
        }
        devices << d;
    }
    // The directory listing orders names as text, which would put "1-10" before "1-2"; sorting by
    // the numeric key restores port order.
    std::sort(devices.begin(), devices.end(),
              [](const UsbDevice& a, const UsbDevice& b) { return sortKey(a.name) < sortKey(b.name); });
    return devices;
}

QString systemDescription(const Roots& roots) {
    QStringList lines;
    // Every section but the first is preceded by a blank line, so the text never starts with one.
    const auto section = [&lines](const QString& title) {
        if (!lines.isEmpty())
            lines << QString();
        lines << QStringLiteral("------------------") << title << QStringLiteral("------------------");
    };
    const auto field = [&lines](const QString& label, const QString& value) {
        // Labels are right-aligned to 22 characters so the colons line up: "Kernel" is preceded by
        // sixteen spaces.
        lines << QStringLiteral("%1: %2").arg(label.rightJustified(22), value);
    };

    section(QStringLiteral("System Information"));
    field(QStringLiteral("Time of this report"), QDateTime::currentDateTime().toString(Qt::ISODate));
    const QString osRelease = readText(roots.osRelease);
    field(QStringLiteral("Operating System"), orUnknown(osReleaseValue(osRelease, QStringLiteral("PRETTY_NAME"))));
    field(QStringLiteral("Distribution id"), orUnknown(osReleaseValue(osRelease, QStringLiteral("ID")) +
                                                        QLatin1Char(' ') +
                                                        osReleaseValue(osRelease, QStringLiteral("VERSION_ID"))).trimmed());
    // The two parts are trimmed before orUnknown, so when both files are missing the field reads
    // "unknown" rather than a lone space.
    field(QStringLiteral("Kernel"), orUnknown((readText(roots.proc + "/sys/kernel/ostype").trimmed() + QLatin1Char(' ') +
                                               readText(roots.proc + "/sys/kernel/osrelease").trimmed()).trimmed()));
    field(QStringLiteral("Kernel build"), orUnknown(readText(roots.proc + "/sys/kernel/version").trimmed()));
    field(QStringLiteral("Architecture"), QSysInfo::currentCpuArchitecture());

    // /proc/cpuinfo repeats a block for each logical processor and grows large on many-core
    // machines, hence the 4 MiB limit instead of kMaxAttribute.
    const QString cpuinfo = readText(roots.proc + "/cpuinfo", 4 * 1024 * 1024);
    field(QStringLiteral("Processor"), orUnknown(PlatformInfoCollector::cpuNameFromCpuInfo(cpuinfo)));
    // MultilineOption makes ^ match at every line start, so each "processor :" line is counted
    // once, giving the logical processor count.
    static const QRegularExpression processorLine(QStringLiteral("^processor\\s*:"), QRegularExpression::MultilineOption);
    field(QStringLiteral("Logical processors"), QString::number(cpuinfo.count(processorLine)));
    const QString meminfo = readText(roots.proc + "/meminfo");
    const double gib = PlatformInfoCollector::memorySizeFromMemInfo(meminfo);
    static const QRegularExpression memTotal(QStringLiteral("^MemTotal:\\s*(\\d+)\\s*kB"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch mem = memTotal.match(meminfo);
    // A negative size from the collector stands for unknown. The kB figure is taken from the
    // MemTotal line itself; when that line does not match, the parentheses hold an empty capture.
    field(QStringLiteral("Memory"), gib < 0 ? QStringLiteral("unknown")
                                            : QStringLiteral("%1 GiB (%2 kB)").arg(gib).arg(mem.captured(1)));
    // The brackets keep an empty vendor or board name visible as "[]" instead of hiding it.
    field(QStringLiteral("Board"), QStringLiteral("[%1][%2]").arg(readText(roots.sys + "/class/dmi/id/board_vendor").trimmed(),
                                                               readText(roots.sys + "/class/dmi/id/board_name").trimmed()));

    section(QStringLiteral("Display Devices"));
    const QStringList adapters = PlatformInfoCollector::vgaNames(roots.sys);
    // The adapter list gives one "Card name" line each, and a single "none found" line when it is
    // empty.
    if (adapters.isEmpty())
        field(QStringLiteral("Card name"), QStringLiteral("none found"));
    for (const QString& adapter : adapters)
        field(QStringLiteral("Card name"), adapter);
    // These values come from the environment of this process; an unset or empty variable shows as
    // "unknown".
    field(QStringLiteral("Display server"), orUnknown(qEnvironmentVariable("XDG_SESSION_TYPE")));
    field(QStringLiteral("Qt platform"), orUnknown(QGuiApplication::platformName()));
    field(QStringLiteral("X11 display"), orUnknown(qEnvironmentVariable("DISPLAY")));
    field(QStringLiteral("Wayland display"), orUnknown(qEnvironmentVariable("WAYLAND_DISPLAY")));
    field(QStringLiteral("Desktop"), orUnknown(qEnvironmentVariable("XDG_CURRENT_DESKTOP")));

    section(QStringLiteral("Libraries"));
    field(QStringLiteral("Application"), orUnknown(QCoreApplication::applicationName() + QLatin1Char(' ') +
                                                   QCoreApplication::applicationVersion()));
    // qVersion() is the Qt library loaded at run time and QT_VERSION_STR the headers the program
    // was built against, so a mismatch between the two shows here.
    field(QStringLiteral("Qt"), QStringLiteral("%1 (built with %2)").arg(QString::fromLatin1(qVersion()),
                                                                        QStringLiteral(QT_VERSION_STR)));
    field(QStringLiteral("GStreamer"), gstreamerVersion());

    section(QStringLiteral("USB Devices"));
    for (const UsbDevice& d : usbDevices(roots))
        lines << QStringLiteral("  %1 %2:%3 %4").arg(d.name.leftJustified(10), d.vendorId, d.productId,
                                                      QStringList{d.manufacturer, d.product}.join(QLatin1Char(' ')).trimmed());
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QByteArray usbTreeXml(const Roots& roots) {
    const QList<UsbDevice> devices = usbDevices(roots);
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("UsbTree"));
    xml.writeAttribute(QStringLiteral("source"), QStringLiteral("/sys/bus/usb/devices"));
    xml.writeAttribute(QStringLiteral("created"), QDateTime::currentDateTime().toString(Qt::ISODate));

    // Children are written inside their hub, so the XML nests as the ports do.
    const std::function<void(const UsbDevice&)> writeDevice = [&](const UsbDevice& d) {
        // A device with an empty parent, that is a root hub, becomes a RootHub element; the port
        // attribute is likewise omitted for root hubs.
        xml.writeStartElement(d.parent.isEmpty() ? QStringLiteral("RootHub") : QStringLiteral("Device"));
        xml.writeAttribute(QStringLiteral("name"), d.name);
        if (!d.port.isEmpty())
            xml.writeAttribute(QStringLiteral("port"), d.port);
        xml.writeAttribute(QStringLiteral("bus"), QString::number(d.bus));
        xml.writeAttribute(QStringLiteral("address"), QString::number(d.address));
        xml.writeTextElement(QStringLiteral("VendorId"), d.vendorId);
        xml.writeTextElement(QStringLiteral("ProductId"), d.productId);
        xml.writeTextElement(QStringLiteral("Revision"), d.bcdDevice);
        xml.writeTextElement(QStringLiteral("UsbVersion"), d.usbVersion);
        xml.writeTextElement(QStringLiteral("SpeedMbps"), d.speed);
        xml.writeTextElement(QStringLiteral("Class"), d.classCode);
        xml.writeTextElement(QStringLiteral("Manufacturer"), d.manufacturer);
        xml.writeTextElement(QStringLiteral("Product"), d.product);
        xml.writeTextElement(QStringLiteral("SerialNumber"), d.serial);
        xml.writeTextElement(QStringLiteral("MaxPower"), d.maxPower);
        for (const UsbInterface& i : d.interfaces) {
            xml.writeStartElement(QStringLiteral("Interface"));
            xml.writeAttribute(QStringLiteral("name"), i.name);
            xml.writeAttribute(QStringLiteral("number"), i.number);
            xml.writeAttribute(QStringLiteral("class"), i.classCode);
            xml.writeAttribute(QStringLiteral("subClass"), i.subClass);
            xml.writeAttribute(QStringLiteral("protocol"), i.protocol);
            xml.writeAttribute(QStringLiteral("driver"), i.driver);
            if (!i.label.isEmpty())
                xml.writeAttribute(QStringLiteral("label"), i.label);
            xml.writeEndElement();
        }
        // Children are found by scanning the whole list; since the list is already sorted, they
        // are written in port order.
        for (const UsbDevice& child : devices)
            if (child.parent == d.name)
                writeDevice(child);
        xml.writeEndElement();
    };
    for (const UsbDevice& d : devices)
        if (d.parent.isEmpty() || !std::any_of(devices.begin(), devices.end(), [&](const UsbDevice& p) { return p.name == d.parent; }))
            writeDevice(d);
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

QString usbTreeText(const Roots& roots) {
    const QList<UsbDevice> devices = usbDevices(roots);
    QStringList lines{QStringLiteral("USB device tree (from /sys/bus/usb/devices)"), QString()};
    const std::function<void(const UsbDevice&, int)> writeDevice = [&](const UsbDevice& d, int depth) {
        // Each level of nesting adds four spaces; the detail lines below add four more under their
        // device.
        const QString indent(depth * 4, QLatin1Char(' '));
        const QString where = d.port.isEmpty() ? QStringLiteral("Root hub") : QStringLiteral("Port %1").arg(d.port);
        // Filtering on a non-space character drops blank names, so a missing manufacturer leaves
        // no leading space before the product.
        const QString names = QStringList{d.manufacturer, d.product}.filter(QRegularExpression(QStringLiteral("\\S"))).join(QLatin1Char(' '));
        // Bus and address are zero-padded to three digits: bus 1, address 5 reads "Bus 001 Device
        // 005".
        lines << QStringLiteral("%1%2: Bus %3 Device %4: ID %5:%6 %7")
                     .arg(indent, where)
                     .arg(d.bus, 3, 10, QLatin1Char('0'))
                     .arg(d.address, 3, 10, QLatin1Char('0'))
                     .arg(d.vendorId, d.productId, names);
        lines << QStringLiteral("%1    [%2] USB %3, %4 Mbit/s, class %5 (%6)%7")
                     .arg(indent, d.name, d.usbVersion, d.speed, d.classCode, classText(d.classCode),
                          d.serial.isEmpty() ? QString() : QStringLiteral(", serial ") + d.serial);
        for (const UsbInterface& i : d.interfaces)
            lines << QStringLiteral("%1    Interface %2: %3 (%4), driver %5")
                         .arg(indent, i.number, i.classCode, classText(i.classCode),
                              i.driver.isEmpty() ? QStringLiteral("none") : i.driver);
        for (const UsbDevice& child : devices)
            if (child.parent == d.name)
                writeDevice(child, depth + 1);
    };
    for (const UsbDevice& d : devices)
        if (d.parent.isEmpty() || !std::any_of(devices.begin(), devices.end(), [&](const UsbDevice& p) { return p.name == d.parent; }))
            writeDevice(d, 0);
    // With no devices only the heading, its blank line and this notice are written.
    if (devices.isEmpty())
        lines << QStringLiteral("No USB devices found.");
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace SystemReportWriter
