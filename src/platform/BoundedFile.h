#pragma once
// Local files that someone other than Lumio may have put in place (the catalogue, the settings
// files) are read only when they are regular files of a bounded size: a FIFO would hang the open or
// the read for ever, a device such as /dev/zero would be read without end, and a huge file would
// keep the GUI thread busy for minutes.

#include <QByteArray>
#include <QString>

namespace platform {

enum class FileCheck {
    Fine,       // a regular file of at most the bound
    Missing,    // nothing there
    NotRegular, // a FIFO, a device, a socket or a folder
    TooLarge,   // larger than the bound
    Unreadable, // cannot be opened or read
};

// What `path` is, following links as an ordinary open would, checked without opening it (so a FIFO
// cannot block). `why`, when given, receives a one-line reason for anything but Fine and Missing.
FileCheck checkRegularFile(const QString& path, qint64 maxBytes, QString* why = nullptr);

// Reads `path` whole when it is a regular file of at most `maxBytes` bytes. The file is opened
// without blocking and checked on the open descriptor, and at most one byte past the bound is read,
// so a file swapped or growing meanwhile is refused too.
FileCheck readRegularFile(const QString& path, qint64 maxBytes, QByteArray* data, QString* why = nullptr);

// The same for the file `name` in the open folder `dirFd`, never through a link: a link there is
// NotRegular.
FileCheck readRegularFileAt(int dirFd, const QString& name, qint64 maxBytes, QByteArray* data, QString* why = nullptr);

} // namespace platform
