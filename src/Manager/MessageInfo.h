#pragma once
// A notification message: a new application version (type 0) or new firmware for one camera
// (type 1). Type 2 is only a command (open the notification settings) and is never stored.

#include <QDateTime>
#include <QMetaType>
#include <QString>

struct MESSAGE_INFO {
    qint32 type = 0;
    QDateTime time;
    QString content;           // a translation key, translated when shown
    QString version;
    QString deviceId;          // type 1 only
    QString deviceProductName; // type 1 only
    bool showPopupsMessageToday = true;
    QDateTime showPopupsMessageTime;
};

// A message as the store keeps it: its id is unique while the process runs and names its settings
// group.
struct MESSAGE_INFO_ID : MESSAGE_INFO {
    qint32 id = 0;

    MESSAGE_INFO_ID() = default;
    MESSAGE_INFO_ID(const MESSAGE_INFO& info, qint32 messageId) : MESSAGE_INFO(info), id(messageId) {}
};

Q_DECLARE_METATYPE(MESSAGE_INFO)
Q_DECLARE_METATYPE(MESSAGE_INFO_ID)
