#pragma once
// The application's own preferences and the bookkeeping of reminder pop-ups ("balloon entries"),
// over the per-user native settings store. Every getter has a fixed default; the setters write
// through (and, but for the pop-up allow time, sync at once). Safe to call from any thread.

#include "Manager/MessageInfo.h"

#include <QList>
#include <QMutex>
#include <QSettings>
#include <QString>

#include <memory>

class GlobalSettingManager {
public:
    static GlobalSettingManager* singleton();

    bool getAgreeGa();
    void setAgreeGa(bool value);
    QString getAppLanguage();
    void setAppLanguage(const QString& value);
    bool getAutoUpdate();
    void setAutoUpdate(bool value);
    bool getEnableAutoLogger();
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
    GlobalSettingManager();
    bool readBool(const char* key, bool fallback);
    QString readString(const char* key, const QString& fallback);
    void writeAndSync(const char* key, const QVariant& value);
    QString findBalloonGroup(const MESSAGE_INFO& message); // caller holds m_mutex

    QMutex m_mutex;
    std::unique_ptr<QSettings> m_pGaSettings;     // Velmira/GA
    std::unique_ptr<QSettings> m_pGlobalSettings; // Velmira/Lumio, group "Global" kept open
    std::unique_ptr<QSettings> m_pRootSettings;   // Velmira/Lumio
};
