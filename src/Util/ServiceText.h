#pragma once
// Text that comes from outside (the vendor service, a downloaded manifest) is checked before any of
// it becomes part of a path or a command line: a version is digits and dots, a name is a plain file
// name, and the path built from it must lie directly in the folder meant for it.

#include <QString>

namespace ServiceText {

// "1", "1.2", "1.2.3" or "1.2.3.4": one to four groups of one to nine digits, nothing else (no sign,
// no white space, no letters).
bool isVersion(const QString& text);

// A single path component that names a file of its own: not empty, at most 255 bytes in UTF-8, no
// "/" or "\", no control character, and not starting with "." (no ".", "..", hidden files or an
// empty base name) or "-" (never read as an option).
bool isPlainFileName(const QString& text);

// `folder`/`name` when `name` is a plain file name and the result lies directly in `folder`;
// empty otherwise. `folder` is taken as given (it is the caller's own), the result is absolute.
QString childPath(const QString& folder, const QString& name);

} // namespace ServiceText
