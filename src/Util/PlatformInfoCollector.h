#pragma once
// Hardware facts for analytics and the diagnostic report, read from /proc and /sys on Linux.

#include <QString>
#include <QStringList>

class PlatformInfoCollector {
public:
    static QString GetCpuName();
    // Installed memory in GiB, rounded to the nearest whole number; -1 when it cannot be read.
    static double GetMemorySize();
    // "[" + board vendor + "][" + board product + "]"
    static QString GetMotherBoard();
    // The first adapter whose name contains NVIDIA, AMD or Radeon, else the first adapter; "" if none.
    static QString GetVgaName();

    // The pure parts, reachable from tests with fixture text.
    static QString cpuNameFromCpuInfo(const QString& cpuinfo);
    static double memorySizeFromMemInfo(const QString& meminfo);
    static QString pickVgaName(const QStringList& names);
    // The names of every display adapter (PCI class 0x03) under <sysRoot>/bus/pci/devices.
    static QStringList vgaNames(const QString& sysRoot);
    // Roots for the files read, so tests can point them at fixtures.
    static void setRootsForTest(const QString& procRoot, const QString& sysRoot);
};
