#pragma once
// The system description and the USB device tree of the diagnostic report, written from /proc,
// /sys and /etc/os-release (the Linux counterparts of the DirectX diagnostic text and the USB tree
// tool's XML and text reports). The roots are parameters so tests can use fixture trees.

#include <QByteArray>
#include <QList>
#include <QString>

namespace SystemReportWriter {

struct Roots {
    QString proc = QStringLiteral("/proc");
    QString sys = QStringLiteral("/sys");
    QString osRelease = QStringLiteral("/etc/os-release");
};

struct UsbInterface {
    QString name;      // "1-2:1.0"
    QString number;    // bInterfaceNumber
    QString classCode; // bInterfaceClass, two hex digits
    QString subClass;
    QString protocol;
    QString driver;    // the bound driver's name, empty when none
    QString label;     // the interface string
};

struct UsbDevice {
    QString name;      // the sysfs name: "usb1", "1-2", "1-2.4"
    QString parent;    // the hub it hangs on ("" for a root hub)
    QString port;      // the port on that hub ("" for a root hub)
    int bus = 0;
    int address = 0;
    QString vendorId;  // four hex digits
    QString productId;
    QString bcdDevice;
    QString usbVersion; // "2.00"
    QString speed;      // Mbit/s as the kernel reports it
    QString classCode;
    QString manufacturer;
    QString product;
    QString serial;
    QString maxPower;
    QList<UsbInterface> interfaces;
};

// Every USB device under <sys>/bus/usb/devices, in bus and port order.
QList<UsbDevice> usbDevices(const Roots& roots);

// dxdiag.txt: kernel, distribution, CPU, memory, graphics adapters, display server, Qt and
// GStreamer versions and the program's own version.
QString systemDescription(const Roots& roots);
// UsbTree.xml and UsbTree.txt: the devices as a tree of hubs and ports.
QByteArray usbTreeXml(const Roots& roots);
QString usbTreeText(const Roots& roots);

} // namespace SystemReportWriter
