// The video page's preview supervision and navigation: showing and hiding the page, the device
// list of several cameras, starting and stopping the preview graph and the no-preview message.

#include "FunctionWidget/WidgetPageVideoSetting.h"

#include "FunctionWidget/PropertyCellTypeA.h"
#include "FunctionWidget/WidgetSelectControlBtn.h"
#include "FunctionWidget/WidgetVideoControlFilterItem.h"
#include "Manager/SleepWatcher.h"
#include "Manager/CameraWorker.h"
#include "Manager/DeviceController.h"
#include "Manager/DeviceManager.h"
#include "Manager/DeviceSettingManager.h"
#include "Manager/MessageManager.h"
#include "Manager/VideoFilterPresets.h"
#include "Util/CommonEventProcessor.h"
#include "Util/Ga4Library.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "dialog/DialogParts.h"
#include "dialog/DialogAutoFramingDes.h"
#include "dialog/DialogAutoFramingIcon.h"
#include "dialog/DialogAutoFramingRealTimePreview.h"
#include "dialog/DialogExposureDes.h"
#include "dialog/DialogVideoMoveDescription.h"
#include "dialog/dialogmsgforpreview.h"
#include "mainwindow.h"
#include "network/VelmiraServerController.h"
#include "ui_WidgetPageVideoSetting.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCursor>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardItemModel>
#include <QToolTip>

#include <algorithm>
#include <tuple>
#include <cmath>
#include <cstdlib>

using namespace KYTSDK;
using namespace KYTSDK::Device;

namespace {

// QString::remove drops every occurrence of the fixed prefix from a copy of the name. The result
// labels the device-list buttons and the header.
QString productNameOf(const DeviceInfo& record) {
    return QString(record.name).remove(QStringLiteral("Velmira "));
}

} // namespace

// The window counts as shown while it is visible and not minimised. A window hidden to the tray
// fails the first test.
bool WidgetPageVideoSetting::isMainWindowShown() const {
    const QWidget* top = window();
    return top && top->isVisible() && !(top->windowState() & Qt::WindowMinimized);
}

// Used to gate overlays and gesture announcements: the page must be visible inside a window the
// user can see.
bool WidgetPageVideoSetting::isShownToUser() const { return isVisible() && isMainWindowShown(); }

void WidgetPageVideoSetting::hideMoveDescription() {
    // The timer is stopped as well, so a pending timeout cannot act on the hint after it is
    // hidden.
    m_moveHintTimer.stop();
    if (m_pMoveDescription)
        m_pMoveDescription->hide();
}

// Each reset button gets a fixed width: the largest of 110, the wrapped text width (within 240)
// plus 20, and its size hint. Text 150 wide with a hint of 130 gives 170.
void WidgetPageVideoSetting::fitResetButtonWidths() {
    for (QPushButton* button : {m_pUi->pushButtonDefaultProperty, m_pUi->restoreDefaultPushButton}) {
        // The style sheet's font and padding apply once the button is polished; a width below the
        // button's own size hint would cut the text.
        button->ensurePolished();
        const QFontMetrics metrics(button->font());
        const int textWidth = metrics.boundingRect(QRect(0, 0, 240, 1000), Qt::TextWordWrap, button->text()).width();
        // Limits left by an earlier fixed width are cleared before the new width is set.
        button->setMinimumWidth(0);
        button->setMaximumWidth(QWIDGETSIZE_MAX);
        button->setFixedWidth(std::max({110, textWidth + 20, button->sizeHint().width()}));
    }
}

// Only the interactive page reacts beyond the base class, and only when cameras exist. m_showing
// is true just while this runs.
void WidgetPageVideoSetting::showEvent(QShowEvent* event) {
    NavigationPage::showEvent(event);
    if (!m_interactive)
        return;
    AutoLogger trace(QStringLiteral("WidgetPageVideoSetting::showEvent"));
    const QList<DeviceInfo> devices = DeviceManager::singleton()->getDeviceList();
    if (devices.isEmpty())
        return;
    m_showing = true;
    fitResetButtonWidths();
    onTitleStyleChange(CONTROLLER_TITLE_STYLE_TITLE, QString());
    // The last previewed camera counts only if it is still in the list. An empty id matches no
    // device.
    bool bFound = false;
    for (const DeviceInfo& device : devices)
        bFound = bFound || device.id == m_lastPreviewDeviceId;
    // With several cameras, a remembered camera resumes on its current sub-page (buildGraph with
    // false). Otherwise the list is shown.
    if (devices.size() > 1) {
        if (!bFound) {
            updateVideoControlPage(PAGE_DEVICE_LIST);
            refreshDeviceList();
        } else {
            if (m_pUi->stackedWidgetVideoProperty->currentIndex() == PAGE_IMAGE_ADJUSTMENT)
                emit titleStyleChange(CONTROLLER_TITLE_STYLE_SUB_PAGE, tr("LAB_COLOR_ADJUSTMENT"));
            buildGraph(m_lastPreviewDeviceId, false);
        }
    } else {
        // One camera: straight to its controls; the list is never shown.
        onDeviceSelected(devices.first().id);
    }
    updatePropertyPageHeight();
    // The zoom label is resynced to the slider, which may have moved while the page was hidden.
    m_pUi->labelZoomSize->setText(QString::number(m_pUi->zoomSlider->value()));
    m_showing = false;
}

// Tears down everything that outlives the page: hints, overlays, tip timers, the header, the
// no-preview check, the window-move link and the zoom repeat timers. The preview graph is stopped
// after a delay.
void WidgetPageVideoSetting::hideEvent(QHideEvent* event) {
    NavigationPage::hideEvent(event);
    if (!m_interactive)
        return;
    AutoLogger trace(QStringLiteral("WidgetPageVideoSetting::hideEvent"));
    if (m_pHintBubble)
        m_pHintBubble->hide();
    hideMoveDescription();
    // Windows of their own: they do not go away with the page by themselves.
    for (QWidget* overlay : std::initializer_list<QWidget*>{m_pAutoFramingIcon, m_pGestureOffIcon, m_pRealTimePreview,
                                                            m_pAutoFramingDes, m_pExposureDes})
        if (overlay)
            overlay->hide();
    m_autoFramingTipTimer.stop();
    m_exposureTipTimer.stop();
    emit titleStyleChange(CONTROLLER_TITLE_STYLE_TITLE, QString());
    showNoPreviewMessage(false);
    disconnect(m_positionMoveConnection);
    m_zoomInTimer.stop();
    m_zoomOutTimer.stop();
    stopPreviewLater();
    // The page itself hidden means the user went to another page: next time starts afresh. When
    // only the window went away (hidden to the tray, minimised) the same camera is resumed.
    if (isHidden())
        m_lastPreviewDeviceId.clear();
}

// Stops the graph after kPreviewStopDelayMs unless the page became visible again, so a brief hide
// does not restart the camera.
void WidgetPageVideoSetting::stopPreviewLater() {
    QTimer::singleShot(kPreviewStopDelayMs, this, [this] {
        // Shown again in the meantime: the preview stays.
        if (!isVisible())
            GraphManager::singleton()->stopGraph();
    });
}

void WidgetPageVideoSetting::updateVideoControlPage(int index) {
    m_pUi->verticalStackedWidget->setCurrentIndex(index);
}

// Picking a camera from the list always starts at the basic controls, scrolled to the top.
void WidgetPageVideoSetting::onDeviceSelected(QString strDevcieId) {
    AutoLogger trace(QStringLiteral("WidgetPageVideoSetting::onDeviceSelected"));
    LOG(INFO) << "id = " << strDevcieId;
    buildGraph(strDevcieId, true);
}

// Makes deviceId the controlled camera, refreshes the controls and header, and starts its preview
// after kPreviewStartDelayMs. startPreview re-checks that the camera is still wanted.
void WidgetPageVideoSetting::buildGraph(const QString& deviceId, bool showBasicControls) {
    AutoLogger trace(QStringLiteral("WidgetPageVideoSetting::buildGraph"));
    LOG(INFO) << "deviceId = " << deviceId;
    // The move description is shown once per page object on the interactive page, sized over the
    // preview, and hidden by m_moveHintTimer after kMoveHintMs.
    if (m_interactive && !m_moveHintShown) {
        // Once in the page's life: a zoomed picture can be dragged.
        if (!m_pMoveDescription)
            m_pMoveDescription = new DialogVideoMoveDescription(this);
        m_pMoveDescription->resize(m_pUi->stackedWidgetPreviewScreen->size());
        m_pMoveDescription->move(0, 0);
        m_pMoveDescription->raise();
        m_pMoveDescription->show();
        m_moveHintShown = true;
        m_moveHintTimer.start(kMoveHintMs);
    }
    updateVideoControlPage(PAGE_VIDEO_CONTROL);
    if (showBasicControls) {
        m_pUi->stackedWidgetVideoProperty->setCurrentIndex(PAGE_PROPERTY_CONTROL);
        // Another camera's controls start at the top.
        m_pUi->scrollAreaVideoProperty->verticalScrollBar()->setValue(0);
    }
    GraphManager::singleton()->setControlDeviceId(deviceId);
    refreshVideoControlPage(QString());
    // The header names the camera now, also when its preview cannot start.
    on_stackedWidgetVideoProperty_currentChanged(m_pUi->stackedWidgetVideoProperty->currentIndex());
    QTimer::singleShot(kPreviewStartDelayMs, this, [this, deviceId] { startPreview(deviceId); });
    if (MainWindow* main = MainWindow::instance()) {
        // The old connection is dropped first, so repeated builds leave one positionMove link.
        disconnect(m_positionMoveConnection);
        m_positionMoveConnection =
            connect(main, &MainWindow::positionMove, this, &WidgetPageVideoSetting::onPositionMove);
    }
}

// Without a sleep watcher the computer counts as awake.
bool WidgetPageVideoSetting::computerSleeping() {
    const SleepWatcher* watcher = SleepWatcher::instance();
    return watcher && watcher->isSleeping();
}

// A successful start remembers the camera for the next showEvent and marks the preview live. A
// failure shows the preview stack's first page as busy.
void WidgetPageVideoSetting::startPreview(const QString& deviceId) {
    // Left (or switched camera) within the delay: nothing to start. Nor while the computer goes to
    // sleep: the preview was stopped for it and the wake-up brings it back.
    if (!isVisible() || controlDeviceId() != deviceId ||
        m_pUi->verticalStackedWidget->currentIndex() != PAGE_VIDEO_CONTROL || computerSleeping())
        return;
    AutoLogger trace(QStringLiteral("WidgetPageVideoSetting::startPreview"));
    if (GraphManager::singleton()->startGraph(deviceId, m_pUi->widgetPreviewScreen, true, true)) {
        m_lastPreviewDeviceId = deviceId;
        m_previewState = PreviewLive;
    } else {
        m_previewState = PreviewBusy;
        m_pUi->stackedWidgetPreviewScreen->setCurrentIndex(0);
    }
    // Called on both outcomes: this sets the message text and starts the periodic preview check.
    showNoPreviewMessage(true);
}

// Showing also starts the periodic check of the preview state; hiding stops it. The label text
// comes from m_previewState, and a live preview shows it empty.
void WidgetPageVideoSetting::showNoPreviewMessage(bool bShow) {
    if (bShow) {
        updateNoPreviewMessage();
        m_pUi->widgetIcon->show();
        m_pUi->labelNoPreview->show();
        m_pUi->labelNoPreviewContent->show();
        m_previewCheckTimer.start(kPreviewCheckIntervalMs);
    } else {
        m_previewCheckTimer.stop();
        m_pUi->widgetIcon->hide();
        m_pUi->labelNoPreview->hide();
        m_pUi->labelNoPreviewContent->hide();
    }
}

void WidgetPageVideoSetting::updateNoPreviewMessage() {
    switch (m_previewState) {
    case PreviewLive:
        m_pUi->labelNoPreview->clear();
        m_pUi->labelNoPreviewContent->clear();
        break;
    case PreviewIdle:
        m_pUi->labelNoPreview->setText(tr("LAB_NO_PREVIEW_AVAILABLE"));
        m_pUi->labelNoPreviewContent->setText(tr("LAB_CLICK_VIDEO_PREVIEW_TAB"));
        break;
    case PreviewBusy:
        m_pUi->labelNoPreview->setText(tr("LAB_NO_PREVIEW_AVAILABLE"));
        m_pUi->labelNoPreviewContent->setText(tr("LAB_WEBCAM_USED_BY_OTHER"));
        break;
    }
}

// Returns the device manager's known answer when it has one. Otherwise it returns the last answer
// cached here (true if none) and asks the camera's worker in the background, never waiting on the
// camera.
bool WidgetPageVideoSetting::videoDeviceAvailable(const QString& id) {
    DeviceManager* devices = DeviceManager::singleton();
    if (const std::optional<bool> known = devices->videoDeviceAvailabilityKnown(id))
        return *known;
    CameraWorker* worker = devices->cameraWorker(id);
    // At most one question is open at a time; a new worker (another camera) may start its own.
    if (worker && m_pAvailabilityCheck != worker) {
        m_pAvailabilityCheck = worker;
        worker->call(
            [id](DeviceController&) { return QVariant(DeviceManager::singleton()->isVideoDeviceAvailable(id, false)); },
            this, [this, id](const QVariant& answer) {
                m_pAvailabilityCheck = nullptr;
                const bool available = answer.toBool();
                const bool changed = m_cameraAvailable.value(id, true) != available;
                m_cameraAvailable.insert(id, available);
                // A changed answer re-runs the preview check at once, but only while checking is
                // active and for the camera still controlled.
                if (changed && m_previewCheckTimer.isActive() && controlDeviceId() == id)
                    onCheckVideoPreviewState();
            });
    }
    return m_cameraAvailable.value(id, true);
}

// Decides the preview state in order. A running graph is live; an unavailable camera is busy; an
// inactive app, no camera or a sleeping computer is idle. Otherwise one start is tried: live on
// success, busy on failure. m_checkingPreview blocks re-entry while a check is in progress.
void WidgetPageVideoSetting::onCheckVideoPreviewState() {
    if (m_checkingPreview)
        return;
    m_checkingPreview = true;
    GraphManager* graph = GraphManager::singleton();
    const QString id = graph->getControlDeviceId();
    PreviewState state = PreviewLive;
    const bool bRunning = graph->isRunning();
    if (bRunning) {
        state = PreviewLive;
    } else if (!videoDeviceAvailable(id)) {
        state = PreviewBusy;
    } else if (QGuiApplication::applicationState() != Qt::ApplicationActive || id.isEmpty() || computerSleeping()) {
        state = PreviewIdle;
    } else if (graph->startGraph(id, m_pUi->widgetPreviewScreen, true, false)) {
        // Availability was just answered above without waiting for the camera (the worker's last
        // answer); asking the camera again here, on this thread, froze the window for as long as
        // a stalled camera took. A camera taken meanwhile fails the start as busy.
        m_lastPreviewDeviceId = id;
        state = PreviewLive;
    } else {
        state = PreviewBusy;
    }
    m_previewState = state;
    updateNoPreviewMessage();
    // Our own preview streams the camera; otherwise ask whether another program does.
    const bool bStreamed =
        graph->isRunning() || (!id.isEmpty() && !videoDeviceAvailable(id));
    updateFramingOverlays(bStreamed);
    m_checkingPreview = false;
}

// Reacts only while the controlled camera is still connected. The status refresh runs on the
// camera's worker and its answer is not used here.
void WidgetPageVideoSetting::onGraphStateChanged(GRAPH_STATE state) {
    DeviceManager* devices = DeviceManager::singleton();
    const QString id = controlDeviceId();
    if (!devices->checkIsInCurrentDeviceList(id))
        return;
    // A fresh status block (the poller's may be 500 ms old), read on the camera's worker.
    if (CameraWorker* worker = devices->cameraWorker(id))
        worker->call([](DeviceController& c) { return QVariant(c.updateHx402DStatus()); });
    if (state == GRAPH_STATE_RUNNING) {
        refreshVideoControlStatus();
        on_stackedWidgetVideoProperty_currentChanged(m_pUi->stackedWidgetVideoProperty->currentIndex());
        // Preview stack page 1 shows the picture; page 0 holds the no-preview message.
        m_pUi->stackedWidgetPreviewScreen->setCurrentIndex(1);
    } else {
        if (m_pAutoFramingIcon)
            m_pAutoFramingIcon->hide();
        m_pUi->widgetPreviewScreen->update();
        m_pUi->stackedWidgetPreviewScreen->setCurrentIndex(0);
    }
    if (state == GRAPH_STATE_RUNNING)
        m_previewState = PreviewLive;
    else
        m_previewState = videoDeviceAvailable(id) ? PreviewIdle : PreviewBusy;
    updateNoPreviewMessage();
}

// The follow is deferred on every plug change. The rest only runs while the page is visible and a
// camera exists.
void WidgetPageVideoSetting::onDeviceChanged(bool bInsert, KytDeviceType type, QString deviceId) {
    Q_UNUSED(type);
    // A returning camera has a new controller: listen to that one, once the device manager (whose
    // queued slot runs after this one) has made it.
    QTimer::singleShot(0, this, [this] { followControlDevice(); });
    const QList<DeviceInfo> devices = DeviceManager::singleton()->getDeviceList();
    if (!isVisible() || devices.isEmpty())
        return;
    AutoLogger trace(QStringLiteral("WidgetPageVideoSetting::onDeviceChanged"));
    LOG(INFO) << "bInsert = " << bInsert << ", id = " << deviceId;
    // With one camera the page always shows its controls. The graph is rebuilt only if it previews
    // a different device.
    if (devices.size() == 1) {
        updateVideoControlPage(PAGE_VIDEO_CONTROL);
        if (GraphManager::singleton()->getGraphDeviceId() != devices.first().id)
            buildGraph(devices.first().id, true);
        return;
    }
    if (!bInsert && m_pUi->verticalStackedWidget->currentIndex() == PAGE_VIDEO_CONTROL) {
        const QString controlId = controlDeviceId();
        // The controlled camera survives only if it is not the one removed, has an id, and is
        // still listed. Otherwise the list replaces the controls at once.
        const bool bStillThere = controlId != deviceId && !controlId.isEmpty() &&
                                 DeviceManager::singleton()->checkIsInCurrentDeviceList(controlId);
        if (!bStillThere) {
            // The list comes into view now: it shows the cameras as they are.
            updateVideoControlPage(PAGE_DEVICE_LIST);
            refreshDeviceList();
            return;
        }
    }
    scheduleDeviceListRefresh();
}

// At most one rebuild is queued, however many plug events arrive before it runs.
void WidgetPageVideoSetting::scheduleDeviceListRefresh() {
    // Each rebuild leaves the old buttons to deferred deletion; a hot-plug storm handled in one go
    // piled up thousands of them, and the process kept the memory they took.
    if (m_bDeviceListRefreshPending)
        return;
    m_bDeviceListRefreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_bDeviceListRefreshPending = false;
        refreshDeviceList();
    });
}

void WidgetPageVideoSetting::refreshDeviceList() {
    const QList<DeviceInfo> devices = DeviceManager::singleton()->getDeviceList();
    if (devices.isEmpty())
        return;
    QListWidget* list = m_pUi->listWidget;
    // clear() deletes every item before one button per camera is added back.
    list->clear();
    for (const DeviceInfo& device : devices) {
        auto* item = new QListWidgetItem(list);
        item->setSizeHint(QSize(277, 76));
        auto* button = new WidgetSelectControlBtn(device.id, productNameOf(device), WidgetSelectControlBtn::BTN_TYPE_DEVICE, list);
        list->setItemWidget(item, button);
        // Queued, so the selection is handled after the button's signal has returned.
        connect(button, &WidgetSelectControlBtn::itemSelect, this, &WidgetPageVideoSetting::onDeviceSelected,
                Qt::QueuedConnection);
    }
}

// Two steps back: the colour page returns to the basic controls. With several cameras the list is
// shown again, the remembered camera is forgotten, and the preview stops after the delay if the
// list is still showing. With one camera the click does nothing.
void WidgetPageVideoSetting::onBackButtonClicked() {
    if (!isVisible())
        return;
    AutoLogger trace(QStringLiteral("WidgetPageVideoSetting::onBackButtonClicked"));
    if (m_pUi->stackedWidgetVideoProperty->currentIndex() == PAGE_IMAGE_ADJUSTMENT) {
        m_pUi->stackedWidgetVideoProperty->setCurrentIndex(PAGE_PROPERTY_CONTROL);
        return;
    }
    if (DeviceManager::singleton()->getDeviceList().size() > 1) {
        m_lastPreviewDeviceId.clear();
        refreshDeviceList();
        updateVideoControlPage(PAGE_DEVICE_LIST);
        QTimer::singleShot(kPreviewStopDelayMs, this, [this] {
            if (m_pUi->verticalStackedWidget->currentIndex() == PAGE_DEVICE_LIST)
                GraphManager::singleton()->stopGraph();
        });
    }
}

void WidgetPageVideoSetting::on_verticalStackedWidget_currentChanged(int arg1) {
    if (arg1 == PAGE_DEVICE_LIST) {
        emit titleStyleChange(CONTROLLER_TITLE_STYLE_TITLE, QString());
        showNoPreviewMessage(false);
        if (m_pHintBubble)
            m_pHintBubble->hide();
        hideMoveDescription();
    }
    // Deferred, so the height is refitted after the page switch has finished.
    QTimer::singleShot(1, this, [this] { updatePropertyPageHeight(); });
}

// The colour page shows its sub-page title. Otherwise the header names the previewed camera, or
// the controlled one when nothing is previewed, but only with two or more cameras. The name is
// looked up first, even while the page is hidden.
void WidgetPageVideoSetting::on_stackedWidgetVideoProperty_currentChanged(int arg1) {
    if (arg1 == PAGE_IMAGE_ADJUSTMENT) {
        if (isVisible())
            emit titleStyleChange(CONTROLLER_TITLE_STYLE_SUB_PAGE, tr("LAB_COLOR_ADJUSTMENT"));
        return;
    }
    GraphManager* graph = GraphManager::instance();
    const QString previewId = graph ? graph->getGraphDeviceId() : QString();
    const QString controlId = graph ? graph->getControlDeviceId() : QString();
    const QList<DeviceInfo> devices = DeviceManager::singleton()->getDeviceList();
    QString name;
    for (const DeviceInfo& device : devices)
        if (device.id == (previewId.isEmpty() ? controlId : previewId))
            name = productNameOf(device);
    if (!isVisible())
        return;
    if (devices.size() < 2)
        emit titleStyleChange(CONTROLLER_TITLE_STYLE_TITLE, QString());
    else
        emit titleStyleChange(CONTROLLER_TITLE_STYLE_DEVICE, name);
}
