#pragma once
// Owns the camera SDK for the process and the one live preview graph: brings the SDK and the device
// manager up when started (at creation, unless start-up asked for a deferred start) and takes them
// down when destroyed; starts, pauses, resumes and stops the graph that renders one camera into a
// widget's native window; shows that camera in a second window; and stops the graph when its
// camera leaves. Also carries the id of the camera the control pages address.
//
// Every call arrives on the GUI thread (device events through a queued connection). One re-entrant
// lock serialises start, pause and stop: a start that fails half-way stops the graph while it
// still holds the lock.

#include <kytsdk/kytsdk.h>

#include <QMetaType>
#include <QObject>
#include <QPointer>

#include <memory>
#include <QRecursiveMutex>
#include <QString>
#include <QWidget>

#include <vector>

enum GRAPH_STATE { GRAPH_STATE_STOPPED = 0, GRAPH_STATE_PAUSED = 1, GRAPH_STATE_RUNNING = 2 };
Q_DECLARE_METATYPE(GRAPH_STATE)

class PreviewFrames;

class GraphManager : public QObject {
    Q_OBJECT
public:
    // The video mode a start asks the camera for.
    struct VideoMode {
        KYTSDK::Device::KytVideoFormat format = KYTSDK::Device::KYT_VIDEO_FORMAT_UNKNOWN;
        KYTSDK::KytResolution resolution;
        KYTSDK::KytFrameRate frameRate;
        bool operator==(const VideoMode& o) const {
            return format == o.format && resolution.mWidth == o.resolution.mWidth &&
                   resolution.mHeight == o.resolution.mHeight && frameRate.mNumerator == o.frameRate.mNumerator &&
                   frameRate.mDenominator == o.frameRate.mDenominator;
        }
    };

    // Created on first call under a process-wide lock, and started unless a deferred start was asked
    // for; main creates it at start-up.
    static GraphManager* singleton();
    // When the window opens at start, its pages make the manager (they connect to it) and main
    // starts it once the first frame is out; a start into the tray starts it at creation. Affects
    // only a manager not yet created. GUI thread.
    static void setStartDeferred(bool bDeferred);
    // Brings the camera SDK and the device manager up (listing the cameras); once, later calls do
    // nothing. GUI thread.
    void start();
    bool isStarted() const { return m_bStarted; }
    // Deletes the singleton, if it exists: stops the graph and takes the SDK down. main calls it at exit.
    static void destroy();
    // destroy() left the SDK up because a thread was still inside a camera call (see
    // DeviceManager::shutdown): the process should end without running static destructors.
    static bool sdkLeftRunning();
    // The singleton if it exists, else null; never creates it (for windows that may outlive it).
    static GraphManager* instance();

    // Builds and runs a graph for the camera, rendering into previewWidget's native window (a null
    // widget keeps the one stored by an earlier start). A graph already running for the same camera
    // is left alone (true); one for another camera is stopped first. With bCheckAvailable a camera
    // that another program holds is refused.
    bool startGraph(QString deviceId, QWidget* previewWidget, bool bStartPreview, bool bCheckAvailable);
    // Tears the graph down and announces GRAPH_STATE_STOPPED (also when there was no graph). Always true.
    bool stopGraph();
    // true: tears the graph down but keeps its camera, to resume later (GRAPH_STATE_PAUSED).
    // false: restarts a paused graph into the stored widget.
    void pauseGraph(bool bPause);
    // Shows the running camera in another widget's native window too (bShow), or stops doing so.
    bool showPreview(QWidget* widget, bool bShow);

    void setControlDeviceId(QString id);
    QString getControlDeviceId() const;
    QString getGraphDeviceId() const;
    bool isRunning() const;
    // The widget the graph renders into (kept between starts); null before the first start.
    QWidget* previewWidget() const { return m_pPreviewWidget.data(); }
    // Whether the running camera is also shown in the widget of the last showPreview(widget, true).
    bool isPreviewShown() const { return m_nShowPreview != -1; }

    // The capture mode for a camera with these capabilities: the first format of the preference
    // order with a 16:9 mode at least 1920 wide and at least 30 frames per second (the narrowest such
    // width, the later entry among equals); without any, the last format of the order with its first
    // listed mode (0 x 0 when the camera has none in that format).
    static VideoMode chooseVideoMode(const std::vector<KYTSDK::Device::KytVideoCapability>& capabilities);
    // The graphics interface a graph renders through: Direct3D 11 when offered, else Vulkan, else none.
    static KYTSDK::Graph::KytGraphicsAPI chooseGraphicsApi(bool bSupportD3D11, bool bSupportVulkan);

    // Whether the SDK came up when this manager was started.
    bool isSdkInitialized() const { return m_bSdkInitialized; }

signals:
    void graphStateChange(GRAPH_STATE state);

public slots:
    void onDeviceChanged(bool bInsert, KYTSDK::Device::KytDeviceType type, QString id);

private:
    GraphManager();
    ~GraphManager() override;
    // Stops what the graph shows and destroys it; leaves the device id and state flags to the caller.
    void releaseGraph();

    QString m_strControlDeviceId;
    bool m_bRunning = false;
    QString m_strGraphDeviceId;
    KYTSDK::Graph::KytGraph* m_pGraph = nullptr;
    KYTSDK::KytResolution m_resolution;
    bool m_bSupportVulkan = false;
    bool m_bSupportD3D11 = false;
    int m_nSourceId = -1;
    int m_nShowPreview = -1;
    QPointer<QWidget> m_pPreviewWidget;
    bool m_bPaused = false;
    QRecursiveMutex m_graphMutex;
    QPointer<QWidget> m_pShowWidget;
    // The frame sinks the SDK renders into, held for as long as the graph may call them (their
    // surfaces may go first).
    std::shared_ptr<PreviewFrames> m_pPreviewFrames;
    std::shared_ptr<PreviewFrames> m_pShowFrames;
    QString m_strGraphicCardName;
    bool m_bSdkInitialized = false;
    bool m_bStarted = false;
};
