#pragma once
// Serialises launches of one user's Lumio: taken before the single-instance check and held until
// the server listens, so a second launch either finds the server or waits for it.

#include <QString>

namespace platform {

// An exclusive kernel lock (flock) on a user-only file in the user's private runtime folder, beside
// the single-instance socket. The kernel drops it with the process, so a crashed launch never
// leaves it taken, and nothing is written to a shared folder.
class LaunchLock {
public:
    // Opens (or makes) the lock file and waits for the lock. An empty path takes nothing.
    explicit LaunchLock(const QString& path);
    ~LaunchLock();
    LaunchLock(const LaunchLock&) = delete;
    LaunchLock& operator=(const LaunchLock&) = delete;

    bool isHeld() const { return m_fd >= 0; }
    QString errorString() const { return m_error; }
    void release();

private:
    int m_fd = -1;
    QString m_error;
};

} // namespace platform
