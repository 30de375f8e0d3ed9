#pragma once
// The application's own preferences and the bookkeeping of reminder pop-ups ("balloon entries"),
// over the per-user native settings store. Every getter has a fixed default; the setters write
// through (and, but for the pop-up allow time, sync at once). Safe to call from any thread: every
// call holds the store's lock (platform::NativeSettings) for its whole read or write.

#include "Manager/MessageInfo.h"

#include <QList>
#include <QString>
#include <QVariant>

class QSettings;

class GlobalSettingManager {
public:
    // The preferences of the group "Global", each with its key and its default (keys()). The named
    // getters and setters below read and write through this table.
    enum class Key {
        AgreeGa,
        AppLanguage,
        AutoUpdate,
        EnableAutoLogger,
        FilePath,
        MessageByAP,
        MessageByPopup,
        MessageState,
        ResourceMsgAllowTime,
        StyleName,
    };
    struct KeyInfo {
        Key key;
        const char* name;   // the key in the store
        QVariant fallback;  // the default when absent or unreadable; its type is the value's type
    };
    static const QList<KeyInfo>& keys();
    static const KeyInfo& keyInfo(Key key);

    static GlobalSettingManager* singleton();

    // The value of `key` as its default's type (bool, QString or qint64); the default when the key
    // is absent or holds something of another kind.
    QVariant value(Key key);
    // Writes `key` and, for every key but ResourceMsgAllowTime, syncs at once so a crash right after
    // keeps the change; ResourceMsgAllowTime reaches the file on the store's own schedule.
    void setValue(Key key, const QVariant& value);

    bool getAgreeGa();
    void setAgreeGa(bool value);
    QString getAppLanguage();
    void setAppLanguage(const QString& value);
    bool getAutoUpdate();
    void setAutoUpdate(bool value);
    // Reads the switch and, when it is on, writes it back (see writeBackEnableAutoLogger).
    bool getEnableAutoLogger();
    // Writes the tracing switch into the file when it is on and not there yet, so that it can be
    // found (and turned off by hand) after the first start. The start reads the switch with value()
    // and calls this after the window's first frame: on a first start it adds the switch to the
    // file with a synced write (lock file, temporary file, flush to disk), which is not worth its
    // cost before the window shows. Later starts find the switch there and write nothing.
    void writeBackEnableAutoLogger();
    QString getFilePath();
    void setFilePath(const QString& value);
    bool getMessageByAP();
    void setMessageByAP(bool value);
    bool getMessageByPopup();
    void setMessageByPopup(bool value);
    bool getMessageState();
    void setMessageState(bool value);
    qint64 getResourceMsgAllowTime();
    void setResourceMsgAllowTime(qint64 value);
    QString getStyleName();
    QString getUserId();

    void addMessageForBalloon(const MESSAGE_INFO& message, bool showToday);
    QList<MESSAGE_INFO> getMessageForBalloon();
    void removeMessageForBalloon(const MESSAGE_INFO& message);

    // Writes every key of Software\Velmira\Lumio (all groups) into a new INI file at `path`.
    bool exportSettingToFile(const QString& path);

    // Balloon groups are named by their number, zero-padded to five digits ("00001"; 100000 stays).
    static QString balloonGroupName(int number);

private:
    GlobalSettingManager() = default;
    // `global` is the store opened on the group "Global".
    static QString findBalloonGroup(QSettings& global, const MESSAGE_INFO& message);
};
