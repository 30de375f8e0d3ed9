#pragma once
// Zip functions over QuaZip: unpacking a download and zipping a folder (the diagnostic report).

#include <QString>

namespace UnzipController {

// Unpacks `zipPath` into `destDir` (into destDir/<archive base name> when `createSubfolder`).
// Fails, and writes nothing outside the destination, when an entry would land outside it: names
// with "..", absolute paths or drive letters, and symbolic links are refused. Any refused entry,
// read error or write error fails the whole extraction (the caller removes what was written).
bool extractArchive(const QString& zipPath, const QString& destDir, bool createSubfolder);

// The folder extractArchive unpacks into for these arguments.
QString extractionFolder(const QString& zipPath, const QString& destDir, bool createSubfolder);

// Zips `dir` recursively into `zipPath`.
bool compressDir(const QString& dir, const QString& zipPath);

} // namespace UnzipController
