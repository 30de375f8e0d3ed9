#pragma once
// What the cameras need around the computer's sleep (as SleepWatcher tells it): before sleep the
// preview graph is stopped and its camera remembered; after the wake-up each camera that answers
// again gets its stored values back through the same road as an arrival (VideoSettingRestorer), so
// settings a camera lost while asleep return; and the remembered camera's preview starts again
// when the video settings page still shows that camera (a hidden window resumes it itself when it
// is shown again).

#include <QObject>
#include <QString>

class SleepWatcher;
class WidgetPageVideoSetting;

class SleepResumeRestorer : public QObject {
    Q_OBJECT
public:
    // Creates the process-wide restorer for `watcher` (GUI thread, after VideoSettingRestorer).
    static SleepResumeRestorer* install(SleepWatcher* watcher);
    static SleepResumeRestorer* instance();
    static void uninstall();

    explicit SleepResumeRestorer(SleepWatcher* watcher, QObject* parent = nullptr);

    // The camera whose preview was stopped for the sleep and is still to be restarted; empty when none.
    QString pendingPreviewDeviceId() const { return m_strPreviewDeviceId; }

signals:
    // Camera `id` has its stored values back after a wake-up; `previewRestarted` tells whether its
    // preview started again.
    void restoredAfterSleep(QString id, bool previewRestarted);

private slots:
    void onGoingToSleep();
    void onCameraAnswering(QString id);
    void onCameraSilent(QString id);

private:
    // The visible video settings page that shows camera `id`, or null.
    static WidgetPageVideoSetting* pageShowing(const QString& id);

    QString m_strPreviewDeviceId;
};
