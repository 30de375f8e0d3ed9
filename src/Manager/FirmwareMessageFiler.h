#pragma once
// Turns the firmware check's "newer firmware for this camera" into a notification message. It lives
// apart from the device-management page so that the message is filed whether or not that page has
// been built; the page only shows the cameras. While a firmware update runs no message is filed
// for the announcement it causes. A camera that reports at least the version a message offers it
// (after an update, wherever it was made) takes that message away.
//
// Start-up installs it before the cameras are listed, so no announcement of the first check is lost.

#include <QObject>
#include <QString>

class FirmwareMessageFiler : public QObject {
    Q_OBJECT
public:
    // Creates the filer on first call (GUI thread) and connects it to the device manager; later
    // calls return the same one.
    static FirmwareMessageFiler* install();
    static FirmwareMessageFiler* instance();

    // Set by the firmware update while it runs.
    static void setUpdateRunning(bool bRunning);
    static bool isUpdateRunning();

public slots:
    // Files a type-1 message when the camera is attached and flagged with newer firmware.
    void onFirmwareVersionChanged(QString deviceId);
    // Removes the camera's firmware messages whose version it runs now (or a later one).
    void onFirmwareRecorded(QString deviceId);

private:
    FirmwareMessageFiler() = default;
};
