/*
 * Reads hardware facts for reports from the proc and sys trees under two roots that tests may
 * move. Each Get method reads one file or folder and hands the text to a pure parser that tests
 * can also feed directly. An unreadable file yields empty text, which the parsers turn into an
 * empty name or -1. Adapter names come from the PCI id database when one of its two files is
 * present, otherwise from a small built-in vendor table.
 */
#include "Util/PlatformInfoCollector.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <cmath>

namespace {
QString g_procRoot = QStringLiteral("/proc");
QString g_sysRoot = QStringLiteral("/sys");

// Empty on any open failure, so a missing file looks to every parser the same as an empty one.
QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QString pciIdsName(const QString& vendor, const QString& device) {
    // The PCI id database, where installed, turns numeric ids into names.
    for (const char* path : {"/usr/share/misc/pci.ids", "/usr/share/hwdata/pci.ids"}) {
        QFile file(QString::fromLatin1(path));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QString vendorName;
        bool inVendor = false;
        // Vendor lines start at column zero with four hex digits and then the name. Device lines
        // start with one tab; subsystem lines start with two and are skipped. Once the matching
        // vendor's block has been passed the search stops. A vendor found without its device
        // returns just the vendor name, and the second file is then not tried.
        while (!file.atEnd()) {
            const QByteArray raw = file.readLine();
            if (raw.startsWith('#') || raw.trimmed().isEmpty())
                continue;
            const QString line = QString::fromUtf8(raw).chopped(raw.endsWith('\n') ? 1 : 0);
            if (!line.startsWith(QLatin1Char('\t'))) {
                inVendor = line.startsWith(vendor, Qt::CaseInsensitive);
                if (inVendor)
                    vendorName = line.mid(4).trimmed();
                else if (!vendorName.isEmpty())
                    break;
            } else if (inVendor && !line.startsWith(QStringLiteral("\t\t")) &&
                       line.mid(1).startsWith(device, Qt::CaseInsensitive)) {
                // Column five is past the tab and the four device digits, so a device line for
                // 1b80 yields the vendor name, a space, then the device name.
                return vendorName + QLatin1Char(' ') + line.mid(5).trimmed();
            }
        }
        if (!vendorName.isEmpty())
            return vendorName;
    }
    return QString();
}
} // namespace

void PlatformInfoCollector::setRootsForTest(const QString& procRoot, const QString& sysRoot) {
    g_procRoot = procRoot;
    g_sysRoot = sysRoot;
}

QString PlatformInfoCollector::cpuNameFromCpuInfo(const QString& cpuinfo) {
    static const QRegularExpression re(QStringLiteral("^(model name|Model|Hardware)\\s*:\\s*(.+)$"),
                                       QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = re.match(cpuinfo);
    return match.hasMatch() ? match.captured(2).trimmed() : QString();
}

double PlatformInfoCollector::memorySizeFromMemInfo(const QString& meminfo) {
    static const QRegularExpression re(QStringLiteral("^MemTotal:\\s*(\\d+)\\s*kB"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = re.match(meminfo);
    if (!match.hasMatch())
        return -1;
    bool ok = false;
    const double kib = match.captured(1).toDouble(&ok);
    if (!ok)
        return -1;
    // Kibibytes to bytes to GiB, rounded half up: MemTotal 16318480 kB is about 15.56 GiB, which
    // plus 0.5 floors to 16.
    return std::floor(kib * 1024.0 / (1024.0 * 1024.0 * 1024.0) + 0.5);
}

QString PlatformInfoCollector::pickVgaName(const QStringList& names) {
    QString first;
    for (const QString& name : names) {
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty())
            continue;
        // A discrete adapter wins over any earlier one: Intel UHD followed by NVIDIA GeForce gives
        // the NVIDIA name. With no match, the first non-empty name is kept.
        if (trimmed.contains(QLatin1String("NVIDIA"), Qt::CaseInsensitive) ||
            trimmed.contains(QLatin1String("AMD"), Qt::CaseInsensitive) ||
            trimmed.contains(QLatin1String("Radeon"), Qt::CaseInsensitive))
            return trimmed;
        if (first.isEmpty())
            first = trimmed;
    }
    return first;
}

QString PlatformInfoCollector::GetCpuName() { return cpuNameFromCpuInfo(readText(g_procRoot + "/cpuinfo")); }

double PlatformInfoCollector::GetMemorySize() { return memorySizeFromMemInfo(readText(g_procRoot + "/meminfo")); }

QString PlatformInfoCollector::GetMotherBoard() {
    const QString vendor = readText(g_sysRoot + "/class/dmi/id/board_vendor").trimmed();
    const QString product = readText(g_sysRoot + "/class/dmi/id/board_name").trimmed();
    // Missing files give empty parts, so the result is at least "[][]".
    return QLatin1Char('[') + vendor + QStringLiteral("][") + product + QLatin1Char(']');
}

QStringList PlatformInfoCollector::vgaNames(const QString& sysRoot) {
    QStringList names;
    // Display adapters are PCI class 0x03xxxx.
    const QDir pci(sysRoot + "/bus/pci/devices");
    for (const QString& entry : pci.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name)) {
        const QString dev = pci.absoluteFilePath(entry);
        if (!readText(dev + "/class").trimmed().startsWith(QLatin1String("0x03")))
            continue;
        // The sysfs files hold "0x" followed by hex digits; dropping the first two characters
        // leaves the bare id that the database lists.
        const QString vendor = readText(dev + "/vendor").trimmed().mid(2);
        const QString device = readText(dev + "/device").trimmed().mid(2);
        QString name = pciIdsName(vendor, device);
        if (name.isEmpty()) {
            // Without the id database, still name the vendors that the choice depends on.
            static const QHash<QString, QString> vendors{{"10de", "NVIDIA"}, {"1002", "AMD"}, {"8086", "Intel"}};
            // Vendor 10de with device 1b80 gives "NVIDIA PCI 10de:1b80", so pickVgaName still
            // recognises the vendor; ids outside the table give "Unknown PCI ...".
            name = QStringLiteral("%1 PCI %2:%3").arg(vendors.value(vendor.toLower(), QStringLiteral("Unknown")), vendor, device);
        }
        names << name;
    }
    return names;
}

QString PlatformInfoCollector::GetVgaName() { return pickVgaName(vgaNames(g_sysRoot)); }
