#pragma once
// The user's notification messages (a new application version, new firmware for a camera): kept in
// arrival order, persisted under the settings group "Message" (one child group per message, named
// by its zero-padded id), duplicates suppressed, additions and removals announced by signals.
//
// Safe to use from the GUI thread and the application-version check's thread at once: the list,
// the id counter and the settings are changed under one lock, and signals are emitted under it so
// receivers learn of additions in id order. Receivers connect with queued connections.

#include "Manager/MessageInfo.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <mutex>

class QSettings;

class MessageManager : public QObject {
    Q_OBJECT
public:
    static MessageManager* singleton();

    // Opens the settings and reloads the stored messages, renumbered from 0 in their stored order.
    // The program uses singleton(); a separate instance reads the same settings (tests).
    explicit MessageManager(QObject* parent = nullptr);
    ~MessageManager() override;

    // Files a message (see the class comment). Dropped while the message function is off; a message
    // that matches one already listed is announced with bShow false and not stored again.
    void addMessage(MESSAGE_INFO info);
    // Removes the message with this id (announced when it was listed) and its settings group.
    void removeMessage(int id);
    // Removes every message and every stored group.
    void clearMessage();
    QList<MESSAGE_INFO_ID> getMessageList() const;
    // Rebuilds the list from the settings, renumbering the stored groups; run by the constructor.
    void reloadMessage();

    // The group name of a message id: five digits, zero-padded (00042); 100000 and more unpadded.
    static QString groupName(int id);
    // Whether two messages announce the same thing: same type and version, and for firmware (type 1)
    // the same device. Other types never match.
    static bool sameMessage(const MESSAGE_INFO& a, const MESSAGE_INFO& b);

signals:
    void messageAdd(MESSAGE_INFO_ID info, bool bShow);
    void messageRemove(int id);
    void messageClear();
    // Emitted by the video settings page when a gesture switched AI framing on (true) or off (false).
    void autoframingMessageAdd(bool bIsRunning);

private:
    // `message` is the store opened on the group "Message".
    static void writeMessage(QSettings& message, const MESSAGE_INFO_ID& info);

    mutable std::recursive_mutex m_mutex;
    QList<MESSAGE_INFO_ID> m_listMessage;
    qint32 m_nNextId = 0;
};
