#pragma once
// Writes a camera's stored values back into it when it arrives: 1 ms after the device manager has
// created the camera's controller, a video settings page that is never shown runs
// refreshVideoControlPage() for it, so every stored value that differs from what the camera reports
// reaches the camera through the page's ordinary handlers (and equal values cause no write).
//
// It lives here rather than in the device manager because the page is a widget and the device
// manager belongs to the layer that links no widgets; the device manager only announces the new
// controller (DeviceManager::deviceControllerCreated). Start-up installs it right after the graph
// manager, which lists the cameras attached at start before anyone could listen: install() catches
// up with those.

#include <QObject>
#include <QString>

class VideoSettingRestorer : public QObject {
    Q_OBJECT
public:
    static constexpr int kRestoreDelayMs = 1;

    // Creates the process-wide restorer on first call (GUI thread, after the graph manager) and
    // schedules a restore for every camera that already has a controller.
    static VideoSettingRestorer* install();
    // The restorer, or null before install().
    static VideoSettingRestorer* instance();

    // Runs the hidden page for `id` now; false when the camera has no controller (it left).
    bool restore(const QString& id);

signals:
    // The stored values of camera `id` have been brought to it.
    void restored(QString id);

private slots:
    void onDeviceControllerCreated(QString id);

private:
    VideoSettingRestorer() = default;
};
