#include "platform/NativeSettings.h"

#include "Util/Log.h"
#include "platform/BoundedFile.h"
#include "platform/PrivateDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <mutex>

namespace platform {
namespace {

// QSettings writes its pending changes from an event it posts to itself; taking the store's lock
// there keeps that write from racing a guard on another thread.
class LockedSettings : public QSettings {
public:
    LockedSettings(SettingsStore store, QRecursiveMutex& mutex)
        : QSettings(QSettings::NativeFormat, QSettings::UserScope, settingsOrganization(), settingsApplication(store)),
          m_mutex(mutex) {}

protected:
    bool event(QEvent* event) override {
        QMutexLocker lock(&m_mutex);
        return QSettings::event(event);
    }

private:
    QRecursiveMutex& m_mutex;
};

struct Store {
    QRecursiveMutex mutex;
    std::unique_ptr<LockedSettings> settings;
};

constexpr int kStoreCount = 3;

// Made on first use and destroyed at exit (which writes what is still pending).
Store& store(SettingsStore which) {
    static std::array<Store, kStoreCount> stores;
    static std::array<std::once_flag, kStoreCount> made;
    Store& s = stores[size_t(which)];
    std::call_once(made[size_t(which)], [&s, which] {
        setAsideUnusableSettingsFile(settingsFilePath(which));
        makeSettingsFilePrivate(settingsFilePath(which));
        s.settings = std::make_unique<LockedSettings>(which, s.mutex);
        if (QCoreApplication* app = QCoreApplication::instance()) {
            // Its write-back event is delivered on the GUI thread even when a short-lived worker
            // opened the store first.
            if (s.settings->thread() != app->thread())
                s.settings->moveToThread(app->thread());
            LockedSettings* settings = s.settings.get();
            QRecursiveMutex* mutex = &s.mutex;
            QObject::connect(
                app, &QCoreApplication::aboutToQuit, settings,
                [settings, mutex] {
                    QMutexLocker lock(mutex);
                    settings->sync();
                },
                Qt::DirectConnection);
        }
    });
    return s;
}

} // namespace

void makeSettingsFilePrivate(const QString& path) {
    // QSettings writes a new file with the old one's permissions (QSaveFile), so a file that is
    // user-only once stays so; a missing one is made empty and user-only before the first write.
    const QFileInfo info(path);
    const QString configHome = info.absoluteDir().absolutePath().section(QLatin1Char('/'), 0, -2);
    QString error;
    const int dir = openPrivateDir(configHome, {info.dir().dirName()}, &error);
    if (dir < 0) {
        LOG(WARNING) << "settings folder not made private: " << error;
        return;
    }
    const QByteArray name = QFile::encodeName(info.fileName());
    int fd = ::openat(dir, name.constData(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST)
        fd = ::openat(dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
        ::fchmod(fd, 0600);
    if (fd >= 0)
        ::close(fd);
    ::close(dir);
}

QString settingsOrganization() { return QStringLiteral("Velmira"); }

QString settingsApplication(SettingsStore store) {
    switch (store) {
    case SettingsStore::Lumio:
        return QStringLiteral("Lumio");
    case SettingsStore::GA:
        return QStringLiteral("GA");
    case SettingsStore::ServerInfo:
        return QStringLiteral("ServerInfo");
    }
    return QStringLiteral("Lumio");
}

QString settingsFilePath(SettingsStore which) {
    // Where QSettings keeps a user-scope native file on this platform.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QLatin1Char('/') + settingsOrganization() + QLatin1Char('/') + settingsApplication(which) +
           QStringLiteral(".conf");
}

bool setAsideUnusableSettingsFile(const QString& path) {
    QString why;
    const FileCheck check = checkRegularFile(path, kMaxSettingsFileBytes, &why);
    if (check != FileCheck::NotRegular && check != FileCheck::TooLarge)
        return true;
    const QString aside = path + QStringLiteral(".refused");
    // rename() moves a FIFO or a device node without opening it.
    const bool moved = std::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0;
    LOG(WARNING) << "settings file refused (" << why << "), defaults used, path = " << path
                 << (moved ? QStringLiteral(", set aside as ") + aside : QStringLiteral(", could not be set aside"));
    return false;
}

NativeSettings::NativeSettings(SettingsStore which, const QString& group)
    : m_lock(&store(which).mutex), m_pSettings(store(which).settings.get()) {
    // Keys are relative to the store's root (or `group`) whatever an enclosing guard opened.
    m_strOuterGroup = m_pSettings->group();
    while (!m_pSettings->group().isEmpty())
        m_pSettings->endGroup();
    if (!group.isEmpty())
        m_pSettings->beginGroup(group);
}

NativeSettings::~NativeSettings() {
    while (!m_pSettings->group().isEmpty())
        m_pSettings->endGroup();
    if (!m_strOuterGroup.isEmpty())
        m_pSettings->beginGroup(m_strOuterGroup);
}

bool NativeSettings::setIfChanged(const QString& key, const QVariant& value) {
    const QVariant stored = m_pSettings->value(key);
    // The native file keeps text, so 3 read back is "3": compare as text. An absent key, or a list
    // (which has no single text), is always written.
    const bool isList = stored.typeId() == QMetaType::QStringList || stored.typeId() == QMetaType::QVariantList;
    if (stored.isValid() && !isList && value.canConvert<QString>() && stored.toString() == value.toString())
        return false;
    m_pSettings->setValue(key, value);
    return true;
}

} // namespace platform
