#pragma once
// The video settings page: the live preview of one camera and its image and audio controls (zoom,
// colour adjustment with filters, AI framing, exposure, anti-flicker, flips, AI noise reduction,
// beamforming, "Reset to Default"). With several supported cameras attached it first shows a device
// list. The page works on the graph manager's control device through that camera's DeviceController
// and reads its stored values from its DeviceSettingManager; it never calls the camera SDK itself.
//
// Three kinds of change run through the same control handlers: a user change (camera written,
// usage event sent), a silent change (m_silentUpdate: camera written, no event) and a refresh
// (m_refreshingControls: only the form changes). refreshVideoControlPage() uses this to bring a
// camera back to its stored values: it first shows what the camera reports as a refresh, then
// selects the stored values, so each one that differs reaches the camera through its handler.
//
// The class is also made without being shown (`interactive` false) for one call: the arrival road
// (VideoSettingRestorer) runs refreshVideoControlPage() on it, and the device-management page runs
// refreshDeviceProperty() after a factory reset. Both work on a page that was never shown.
//
// The implementation is split by concern over WidgetPageVideoSetting*.cpp (see the first file).

#include "FunctionWidget/NavigationPage.h"
#include "Manager/AutoFramingStatusPoller.h"
#include "Manager/GraphManager.h"

#include <kytsdk/kytsdk.h>

#include <QHash>
#include <QPointer>
#include <initializer_list>
#include <QString>
#include <QTimer>

class CameraWorker;
class DeviceController;
class DeviceSettingManager;
class QButtonGroup;
class QComboBox;
class DialogAutoFramingDes;
class DialogAutoFramingIcon;
class DialogAutoFramingRealTimePreview;
class DialogExposureDes;
class DialogVideoMoveDescription;
class dialogmsgforpreview;

namespace Ui {
class WidgetPageVideoSetting;
}

class WidgetPageVideoSetting : public NavigationPage {
    Q_OBJECT
public:
    enum PreviewState { PreviewLive = 0, PreviewIdle = 1, PreviewBusy = 2 };
    enum { PAGE_DEVICE_LIST = 0, PAGE_VIDEO_CONTROL = 1 };
    enum { PAGE_PROPERTY_CONTROL = 0, PAGE_IMAGE_ADJUSTMENT = 1 };

    static constexpr int kPreviewStartDelayMs = 250;
    static constexpr int kPreviewStopDelayMs = 50;
    static constexpr int kPreviewCheckIntervalMs = 500;
    static constexpr int kZoomRepeatFirstMs = 100;
    static constexpr int kZoomRepeatFasterMs = 50;
    static constexpr int kZoomRepeatFastestMs = 20;
    static constexpr int kZoomRepeatFasterAt = 10;
    static constexpr int kZoomRepeatFastestAt = 30;
    static constexpr int kAutoFramingPollMs = 500;
    static constexpr int kAutoFramingIconMs = 300;
    static constexpr int kDescriptionDelayMs = 500;
    static constexpr int kMoveHintMs = 10000;
    // Beamforming needs this camera firmware or newer.
    static constexpr const char* kBeamformingFirmware = "1.44.0";

    explicit WidgetPageVideoSetting(QWidget* parent = nullptr, bool interactive = true);
    ~WidgetPageVideoSetting() override;

    // Brings the controls and the camera (`deviceId`, or the control device when empty) into line
    // with the camera's stored values.
    void refreshVideoControlPage(QString deviceId);
    // Puts the camera's application-level controls to their defaults (page reset, factory reset).
    void refreshDeviceProperty(QString deviceId);
    // 0 shows the device list, 1 the control page.
    void updateVideoControlPage(int index);
    void refreshDeviceList();
    // The same once the events queued now are handled: a burst of device changes rebuilds once.
    void scheduleDeviceListRefresh();
    // The zoom row is usable only without AI framing and HDR; the AI-framing icon shows why.
    void refreshVideoControlStatus();
    // The AI-framing status icon over the preview, when the page is in view.
    void showAutoFramingIcon();
    // Sizes the controls' scroll content for the rows now visible.
    void updatePropertyPageHeight();
    void refreshDialogsPosition();

    // Silent setters: the widget's handler runs (and writes the camera unless refreshing) but sends
    // no usage event.
    void setAutoFramingCheckBoxChecked(bool checked);
    void setAudioNoiseReductionCheckBoxChecked(bool checked);
    void setBeamformingCheckBoxChecked(bool checked);
    void setComboBoxExposureIndex(int index);
    void setComboBoxAntiFlickerIndex(int index);
    void setAudioNoiseReductionLevel(int level);

    // Noise-reduction level <-> combo index: 5 Medium (0), 8 Low (1), 0 High (2); any other level
    // shows as Medium.
    static int anrLevelToIndex(int level);
    static int anrIndexToLevel(int index);
    // Crop of a `zoom` percent view of a W x H frame centred at (cx, cy) (0..1), kept inside the frame.
    static KYTSDK::KytRect zoomRect(int width, int height, int zoom, float cx, float cy);

    bool isInteractive() const { return m_interactive; }
    PreviewState previewState() const { return m_previewState; }
    QString lastPreviewDeviceId() const { return m_lastPreviewDeviceId; }
    bool isRefreshingControls() const { return m_refreshingControls; }
    dialogmsgforpreview* hintBubble() const { return m_pHintBubble; }
    AutoFramingStatusPoller* autoFramingPoller() const { return m_pFramingPoller; }
    DialogAutoFramingIcon* autoFramingIcon() const { return m_pAutoFramingIcon; }
    DialogAutoFramingIcon* gestureOffIcon() const { return m_pGestureOffIcon; }
    DialogAutoFramingRealTimePreview* realTimePreview() const { return m_pRealTimePreview; }
    DialogAutoFramingDes* autoFramingDescription() const { return m_pAutoFramingDes; }
    DialogExposureDes* exposureDescription() const { return m_pExposureDes; }
    DialogVideoMoveDescription* moveDescription() const { return m_pMoveDescription; }
    QTimer* zoomInTimer() { return &m_zoomInTimer; }
    QTimer* zoomOutTimer() { return &m_zoomOutTimer; }
    Ui::WidgetPageVideoSetting* ui() const { return m_pUi; }

signals:
    // Every property cell re-reads its value from the camera and the store.
    void refreshPropertyUi();
    // The control device's `setting` changed elsewhere: the cells show the camera's value.
    void cameraControlChanged(KYTSDK::Device::KytDeviceSetting setting);
    // Every property cell restores its default (the current filter's preset).
    void restoreProperty();
    // A hand gesture switched a camera's AI framing on (true) or off (false) while the page was not
    // in view. Connected to MessageManager::autoframingMessageAdd, which the pop-up stack turns into
    // a gesture card.
    void autoFramingGestureDetected(bool bIsRunning);

public slots:
    void onBackButtonClicked() override;
    void onDeviceSelected(QString strDevcieId);
    void onDeviceChanged(bool bInsert, KYTSDK::Device::KytDeviceType type, QString deviceId);
    void onGraphStateChanged(GRAPH_STATE state);

private slots:
    void on_zoomSlider_valueChanged(int value);
    void on_zoomSlider_sliderReleased();
    void on_zoomMinusPushButton_clicked();
    void on_zoomMinusPushButton_pressed();
    void on_zoomMinusPushButton_released();
    void on_zoomAddPushButton_clicked();
    void on_zoomAddPushButton_pressed();
    void on_zoomAddPushButton_released();
    void on_zoomResetPushButton_clicked();
    void on_autoFramingCheckBox_toggled(bool checked);
    void on_comboBoxExposure_currentIndexChanged(int index);
    void on_comboBoxAntiFlicker_currentIndexChanged(int index);
    void on_audioNoiseReductionCheckBox_toggled(bool checked);
    void on_comboBoxAudioNoiseReduction_currentIndexChanged(int index);
    void on_checkBoxBeanforming_toggled(bool checked);
    void on_pushButtonHorizontalFlip_clicked();
    void on_pushButtonVerticalFlip_clicked();
    void on_pushButtonResetExposureGain_clicked();
    void on_pushButtonDefaultProperty_clicked();
    void on_cbAdjustment_clicked();
    void on_listWidgetFilters_itemSelectionChanged();
    void on_restoreDefaultPushButton_clicked();
    void on_verticalStackedWidget_currentChanged(int arg1);
    void on_stackedWidgetVideoProperty_currentChanged(int arg1);

    void onZoomAdd();
    void onZoomMinus();
    // The AI-framing status poll: asks for a pass every 500 ms; the answers arrive queued.
    void onQueryAutoFramingStatus();
    void onAutoFramingSampled(quint64 tag, AutoFramingSamples samples);
    void onRefreshAutoFramingStatus();
    void onShowAutoFramingTooltip();
    void onShowExposureTooltip();
    void onCheckVideoPreviewState();
    void onPositionMove();
    void onTitleStyleChange(CONTROLLER_TITLE_STYLE style, QString strName);
    void onEnableAutoSwitch(KYTSDK::Device::KytDeviceSetting type, bool bEnable);
    void onCameraControlChanged(KYTSDK::Device::KytDeviceSetting setting);
    void onLogicalDotsPerInchChanged(qreal dpi);
    void OnGeometryChanged(QRect geometry);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void retranslate() override;

private:
    void buildGraph(const QString& deviceId, bool showBasicControls);
    void startPreview(const QString& deviceId);
    // While the computer goes to sleep nothing starts a preview (the wake-up restarts it).
    static bool computerSleeping();
    void stopPreviewLater();
    // Whether no other program holds camera `id`. Where that takes a camera call, the question
    // goes to the camera's worker (one at a time) and the last answer stands meanwhile (free at
    // first); a changed answer runs the preview check again.
    bool videoDeviceAvailable(const QString& id);
    void updateZoomSize(int zoom);
    void updateNoPreviewMessage();
    void showNoPreviewMessage(bool bShow);
    void showHint(const char* key);
    // Hides the hint bubble when it shows one of these texts (which have stopped being true).
    void dropHint(std::initializer_list<const char*> keys);
    void fitResetButtonWidths();
    void fillExposureCombo();
    // Hides an exposure choice the camera does not have (the indices stay: 2 face, 3 HDR).
    void offerExposureChoice(int index, bool offered);
    // The zoom row of a camera without AI framing: its own zoom control, range and value (hidden
    // when it has none).
    void showStandardZoom(DeviceController* controller, DeviceSettingManager* settings);
    void fillNoiseReductionCombo();
    void buildFilterList();
    void sendEvent(const QString& name, const QString& description, double value = 0);
    // After a write the camera refused: show what the camera holds (or `fallback` when it cannot
    // say), as a refresh, so the form never claims a value the camera does not have.
    void showCameraExposure(DeviceController* controller);
    void showFlipState(DeviceController* controller);
    // Listens to the control device's controller for changes made elsewhere (another program).
    void followControlDevice();
    void stepZoom(int delta);
    void zoomRepeatTick(QTimer& timer, int& repeats, int delta);
    bool isMainWindowShown() const;
    // The page is in view: visible, in a visible main window that is not minimised.
    bool isShownToUser() const;
    void sendEventFor(const QString& deviceId, const QString& name, const QString& description, double value = 0);
    // The page changed the camera's framing itself: a poll pass asked for before that reads an
    // outdated state and is not acted on.
    void noteFramingWrite() { ++m_framingEpoch; }
    void refreshRealTimePreviewPosition();
    void updateFramingOverlays(bool bStreamed);
    void placeDescription(QWidget* description, QWidget* label, bool keepOnScreen);
    void hideMoveDescription();
    DeviceController* controlController() const;
    DeviceSettingManager* controlSettings() const;
    QString controlDeviceId() const;

    Ui::WidgetPageVideoSetting* m_pUi = nullptr;
    const bool m_interactive;

    QTimer m_zoomInTimer;
    QTimer m_zoomOutTimer;
    int m_zoomInRepeats = 0;
    int m_zoomOutRepeats = 0;
    static constexpr int kFramingZoomMinimum = 100;
    static constexpr int kFramingZoomMaximum = 400;
    int m_zoomMaximum = kFramingZoomMaximum;
    int m_zoomMinimum = kFramingZoomMinimum;
    int m_zoomDefault = kFramingZoomMinimum;
    // The control camera offers AI framing (and so the crop map and the framing zoom).
    bool m_cameraHasFraming = true;
    bool m_refreshingControls = false;
    bool m_silentUpdate = false;
    dialogmsgforpreview* m_pHintBubble = nullptr;
    const char* m_hintKey = nullptr; // the translation key the bubble shows
    QTimer m_previewCheckTimer;
    PreviewState m_previewState = PreviewLive;
    bool m_checkingPreview = false;
    bool m_bDeviceListRefreshPending = false;
    QString m_lastPreviewDeviceId;
    QHash<QString, bool> m_cameraAvailable;
    QPointer<CameraWorker> m_pAvailabilityCheck;
    bool m_autoFramingOn = false;
    bool m_showing = false;
    bool m_zoomFollowsAutoFraming = false;
    QButtonGroup* m_pFilterGroup = nullptr;
    QMetaObject::Connection m_positionMoveConnection;
    QPointer<DeviceController> m_pFollowedController;
    QMetaObject::Connection m_controlChangeConnection;
    // Ranges of the anti-flicker combo: its first item's value.
    int m_antiFlickerMin = 0;

    // AI framing and HDR
    QTimer m_autoFramingPollTimer;
    QTimer m_autoFramingIconTimer;
    QTimer m_autoFramingTipTimer;
    QTimer m_exposureTipTimer;
    AutoFramingStatusPoller* m_pFramingPoller = nullptr;
    quint64 m_framingEpoch = 0;
    DialogAutoFramingIcon* m_pAutoFramingIcon = nullptr;
    DialogAutoFramingIcon* m_pGestureOffIcon = nullptr;
    DialogAutoFramingRealTimePreview* m_pRealTimePreview = nullptr;
    DialogAutoFramingDes* m_pAutoFramingDes = nullptr;
    DialogExposureDes* m_pExposureDes = nullptr;
    // The first-use explanation of dragging the zoomed picture.
    DialogVideoMoveDescription* m_pMoveDescription = nullptr;
    QTimer m_moveHintTimer;
    bool m_moveHintShown = false;
};
