#pragma once
// Folders of our own below the user's state folder, opened so that nobody can redirect them: each
// of our folders is opened without following a symbolic link, must belong to the user and is made
// user-only (0700). Work inside them goes through the returned descriptors (openat, unlinkat), so a
// link planted later cannot send it elsewhere either.

#include <QByteArrayList>
#include <QString>
#include <QStringList>

namespace platform {

// $XDG_STATE_HOME when it is an absolute path, otherwise ~/.local/state.
QString userStateHome();

// Opens `base` (the user's own setting: it may pass through links the user made, but it must end in
// a folder of the user's that no one else can write to; missing folders are created 0700), then
// each of `components` below it as described above. Returns a directory descriptor (the caller
// closes it) or -1 with a one-line reason in *error.
int openPrivateDir(const QString& base, const QStringList& components, QString* error);

// The same for `components` below an already opened folder. `parentPath` only names it in errors.
int openPrivateDirAt(int parentFd, const QString& parentPath, const QStringList& components, QString* error);

// Opens an existing folder that must not be a symbolic link and must belong to the user; -1 otherwise.
int openOwnDirNoFollow(const QString& path);

// The names in an open folder ("." and ".." left out).
QByteArrayList entryNames(int dirFd);

} // namespace platform
