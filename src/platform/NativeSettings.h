#pragma once
// The per-user native settings stores of the application (the registry on Windows, Qt's native
// per-user settings file elsewhere), opened in one place. Each store is one QSettings object for the
// whole process, made on first use: a fresh object per call would re-read and re-check the file each
// time, and objects that each keep their own pending changes would write the whole file once per
// object.
//
// Access goes through a NativeSettings guard, which holds the store's lock while it lives, so the
// store may be used from any thread:
//
//     platform::NativeSettings settings(platform::SettingsStore::Lumio, QStringLiteral("Global"));
//     settings->setValue(QStringLiteral("AgreeGa"), true);
//
// Keep a guard short-lived; never hold one across a call that may block (a camera, the network).

#include <QMutex>
#include <QSettings>
#include <QString>

namespace platform {

// Organisation "Velmira"; the application names are the stores' names.
enum class SettingsStore {
    Lumio,      // preferences, balloon entries, per-camera values, messages, catalogue key
    GA,         // analytics identity and endpoints
    ServerInfo, // the test-server override of the vendor service
};

class NativeSettings {
public:
    // Locks `store` and opens `group` (relative to the store's root) for the guard's life. Groups the
    // thread had open through an enclosing guard are set aside meanwhile and restored afterwards.
    explicit NativeSettings(SettingsStore store, const QString& group = QString());
    ~NativeSettings();
    NativeSettings(const NativeSettings&) = delete;
    NativeSettings& operator=(const NativeSettings&) = delete;

    QSettings* operator->() const { return m_pSettings; }
    QSettings& operator*() const { return *m_pSettings; }

    // Writes `value` under `key` only when the store does not already hold that same value, so an
    // unchanged value never rewrites the file. True when something was written.
    bool setIfChanged(const QString& key, const QVariant& value);

private:
    QMutexLocker<QRecursiveMutex> m_lock;
    QSettings* m_pSettings;
    QString m_strOuterGroup;
};

// The organisation and application names of a store ("Velmira", "Lumio").
QString settingsOrganization();
QString settingsApplication(SettingsStore store);

// The file a store lives in ($XDG_CONFIG_HOME/Velmira/Lumio.conf).
QString settingsFilePath(SettingsStore store);

// The largest settings file read. Preferences, a few hundred messages and the values of many cameras
// take a few tens of kilobytes.
constexpr qint64 kMaxSettingsFileBytes = 1024 * 1024;

// Checks the settings file at `path` before it is read: when it is not a regular file (a FIFO would
// hang the start, a device would be read without end) or is larger than kMaxSettingsFileBytes, it
// is renamed to `path` + ".refused" (replacing an older one), one line is logged and the store
// starts from its defaults. False when the file had to be set aside.
bool setAsideUnusableSettingsFile(const QString& path);

// Makes the settings file at `path` and its folder user-only (0600 and 0700) before the store first
// writes it: preferences, the analytics identity and the catalogue key are nobody else's to read.
// A link at either is left alone and logged.
void makeSettingsFilePrivate(const QString& path);

} // namespace platform
