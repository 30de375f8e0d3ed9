#pragma once
// Folders of our own below the user's state folder, opened so that nobody can redirect them: each
// of our folders is opened without following a symbolic link, must belong to the user and is made
// user-only (0700). Work inside them goes through the returned descriptors (openat, unlinkat), so a
// link planted later cannot send it elsewhere either.

#include <QByteArray>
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

// The application's data folder (~/.local/share/Velmira/Lumio) and `components` below it, each
// made or opened as openPrivateDir does; the path, or "" with a one-line reason in *error.
QString privateAppDataPath(const QStringList& components = {}, QString* error = nullptr);

// Writes `data` as the file `name` (a plain name) in the open folder `dirFd`: under a fresh
// temporary name, user-only (0600), then renamed over `name`, so a link or file planted there is
// replaced, never written through. False with a one-line reason in *error.
bool writePrivateFileAt(int dirFd, const QString& name, const QByteArray& data, QString* error);

// Opens an existing folder that must not be a symbolic link and must belong to the user; -1 otherwise.
int openOwnDirNoFollow(const QString& path);

// The names in an open folder ("." and ".." left out).
QByteArrayList entryNames(int dirFd);

} // namespace platform
