// The video page's AI framing: its switch, the status poll and what it reports (the framing zoom,
// gestures), the status icon, the crop map and the feature descriptions over the preview.

#include "FunctionWidget/WidgetPageVideoSetting.h"

#include "FunctionWidget/PropertyCellTypeA.h"
#include "FunctionWidget/WidgetSelectControlBtn.h"
#include "FunctionWidget/WidgetVideoControlFilterItem.h"
#include "Manager/SleepWatcher.h"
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

void WidgetPageVideoSetting::refreshVideoControlStatus() {
    const bool bEnabled = m_pUi->comboBoxExposure->currentIndex() != 3 && !m_pUi->autoFramingCheckBox->isChecked();
    m_pUi->zoomHorizontalWidget->setEnabled(bEnabled);
    if (!bEnabled && m_pUi->autoFramingCheckBox->isChecked())
        showAutoFramingIcon();
}

void WidgetPageVideoSetting::showAutoFramingIcon() {
    if (!m_pAutoFramingIcon || !isShownToUser())
        return;
    refreshDialogsPosition();
    if (m_pAutoFramingIcon->isHidden()) {
        m_pAutoFramingIcon->setStyleSheet(DialogAutoFramingIcon::kRunningStyle);
        m_pAutoFramingIcon->show();
    }
}

void WidgetPageVideoSetting::on_autoFramingCheckBox_toggled(bool checked) {
    AutoLogger trace(QStringLiteral("WidgetPageVideoSetting::on_autoFramingCheckBox_toggled"));
    LOG(INFO) << "checked = " << checked;
    if (checked)
        showAutoFramingIcon();
    else if (m_pAutoFramingIcon)
        m_pAutoFramingIcon->hide();
    m_autoFramingOn = checked;
    DeviceController* controller = controlController();
    if (m_refreshingControls || !controller)
        return;
    // The switch runs or pauses AI framing; it never turns the feature itself off.
    bool mode = true;
    if (controller->getAutoFramingMode(mode) && !mode)
        controller->setAutoFramingMode(true);
    if (!checked) {
        // Record the zoom and centre where AI framing leaves the picture.
        KytResolution resolution;
        controller->getVideoResolution(resolution);
        controller->updateHx402DStatus();
        KytRect last;
        if (controller->getAutoFramingLastPausedPosition(last) && last.width > 0 && last.height > 0 &&
            resolution.mWidth > 0 && resolution.mHeight > 0) {
            const float cx = float((last.width * 0.5 + last.x) / resolution.mWidth);
            const float cy = float((last.height * 0.5 + last.y) / resolution.mHeight);
            noteFramingWrite();
            controller->setAutoFramingPosition(last, m_pUi->zoomSlider->value(), cx, cy);
        }
    }
    if (checked && m_pUi->comboBoxExposure->currentIndex() == 3)
        setComboBoxExposureIndex(0);
    bool running = false;
    controller->updateHx402DStatus();
    // A camera that cannot tell (no AI framing, or leaving) is shown without it.
    const bool bKnown = controller->getAutoFramingStatus(running);
    bool bWritten = false;
    if (bKnown && running != checked) {
        noteFramingWrite();
        bWritten = controller->setAutoFramingStatus(checked);
        // The user's own switch is no gesture: the status poll must not announce it.
        if (bWritten)
            DeviceManager::singleton()->noteAutoFramingStatus(controlDeviceId(), checked);
    }
    const bool bRefused = !bKnown || (running != checked && !bWritten);
    if (bRefused) {
        // The camera kept its state: show it.
        m_refreshingControls = true;
        m_pUi->autoFramingCheckBox->setChecked(running);
        m_autoFramingOn = running;
        m_refreshingControls = false;
    }
    refreshVideoControlStatus();
    const bool bOn = bRefused ? running : checked;
    if (!bOn)
        dropHint({"LAB_TURN_ON_AUTO_FRAMING", "LAB_TURN_OFF__AUTO_FRAMING"});
    // Only what the camera took is announced: the user's own switch explains itself and is counted;
    // a refresh stays quiet, and so does a switch that snapped back.
    if (m_silentUpdate || bRefused)
        return;
    if (checked)
        showHint("LAB_TURN_ON_AUTO_FRAMING");
    sendEvent(QStringLiteral("Auto_Framing_Status_Change"), checked ? QStringLiteral("Run") : QStringLiteral("Pause"));
}

void WidgetPageVideoSetting::onQueryAutoFramingStatus() {
    // A pass still waiting on a slow camera is not doubled; the next tick asks again.
    if (m_pFramingPoller)
        m_pFramingPoller->request(m_framingEpoch);
}

void WidgetPageVideoSetting::onAutoFramingSampled(quint64 tag, AutoFramingSamples samples) {
    // Read before the page changed the framing itself: the camera may not have been told yet.
    if (tag != m_framingEpoch)
        return;
    DeviceManager* devices = DeviceManager::singleton();
    const QString controlId = controlDeviceId();
    for (const AutoFramingSample& sample : std::as_const(samples)) {
        DeviceController* controller = devices->getDeviceController(sample.id);
        if (!controller)
            continue; // left meanwhile
        const int width = sample.resolution.mWidth;
        const int height = sample.resolution.mHeight;
        const KytRect& rect = sample.rect;
        // The page's switch, zoom and crop map belong to the controlled camera; another camera's
        // framing (streamed by another program) only updates its own record and store.
        if (sample.id == controlId) {
            if (rect.width > 0) {
                m_zoomFollowsAutoFraming = true;
                const int zoom = int(100.0f / float(rect.width) * float(width));
                if (QString::number(zoom) != m_pUi->labelZoomSize->text())
                    m_pUi->zoomSlider->setValue(zoom); // only recorded, never written to the camera
                m_zoomFollowsAutoFraming = false;
            }
            emit m_pUi->widgetPreviewScreen->zoomCurrentPreview(rect);
        }
        if (width > 0 && height > 0) {
            DeviceSettingManager* settings = devices->getDeviceSetting(sample.id);
            settings->setHorizontalMoveValue(float((rect.width * 0.5 + rect.x) / width));
            settings->setVerticalMoveValue(float((rect.height * 0.5 + rect.y) / height));
        }
        // Not silent: the handler writes the status back and sends its event.
        if (sample.id == controlId && m_pUi->autoFramingCheckBox->isChecked() != sample.running)
            m_pUi->autoFramingCheckBox->setChecked(sample.running);

        const DeviceManager::FramingStatusNote note = devices->noteAutoFramingStatus(sample.id, sample.running);
        if (note != DeviceManager::FramingStatusNote::Changed)
            continue; // the first report after the camera arrived, or nothing new
        LOG(INFO) << "AI framing status changed by the camera, id = " << sample.id << ", running = " << sample.running;
        if (!isShownToUser()) {
            LOG(INFO) << "gesture announced, running = " << sample.running;
            emit autoFramingGestureDetected(sample.running);
        }
        sendEventFor(sample.id, QStringLiteral("Auto_Framing_Status_Change"),
                     sample.running ? QStringLiteral("Run") : QStringLiteral("Pause"));
    }
}

void WidgetPageVideoSetting::onRefreshAutoFramingStatus() {
    DeviceController* controller = controlController();
    if (!controller || !m_pAutoFramingIcon)
        return;
    // The status block only: this runs every 300 ms on the GUI thread.
    KytHX402Status status;
    if (!controller->getHx402Status(status))
        return;
    const bool running = status.mAutoFramingStatus != 0;
    // In view no gesture card is due, so the poll need not report this change again.
    if (isShownToUser())
        DeviceManager::singleton()->noteAutoFramingStatus(controlDeviceId(), running);
    const QString& style = running ? DialogAutoFramingIcon::kRunningStyle : DialogAutoFramingIcon::kPausedStyle;
    if (m_pAutoFramingIcon->styleSheet() != style)
        m_pAutoFramingIcon->setStyleSheet(style);
}

void WidgetPageVideoSetting::placeDescription(QWidget* description, QWidget* label, bool keepOnScreen) {
    description->adjustSize();
    const int x = label->mapToGlobal(QPoint(0, 0)).x() + 20;
    int y = QCursor::pos().y() + 10;
    if (keepOnScreen) {
        QScreen* screen = window()->screen();
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect();
        if (available.isValid() && y + description->height() > available.y() + available.height())
            y = available.y() + available.height() - description->height();
    }
    description->move(x, y);
    description->show();
}

void WidgetPageVideoSetting::onShowAutoFramingTooltip() {
    if (m_pAutoFramingDes && m_pAutoFramingDes->isHidden() && isVisible())
        placeDescription(m_pAutoFramingDes, m_pUi->autoFramingLabel, true);
}

void WidgetPageVideoSetting::onShowExposureTooltip() {
    // Kept inside the screen like the AI-framing one: it is the taller of the two.
    if (m_pExposureDes && m_pExposureDes->isHidden() && isVisible())
        placeDescription(m_pExposureDes, m_pUi->exposureLabel, true);
}

void WidgetPageVideoSetting::updateFramingOverlays(bool bStreamed) {
    if (!m_pRealTimePreview)
        return;
    if (!bStreamed) {
        m_pAutoFramingIcon->hide();
        m_pGestureOffIcon->hide();
        m_pRealTimePreview->hide();
        return;
    }
    if (m_pUi->autoFramingCheckBox->isChecked())
        showAutoFramingIcon();
    else
        m_pAutoFramingIcon->hide();
    const bool bShown = isShownToUser();
    // With HDR the camera looks for no gesture: say so where the AI-framing icon would be.
    if (bShown && !m_pUi->autoFramingCheckBox->isChecked() && m_pUi->comboBoxExposure->currentIndex() == 3) {
        if (m_pGestureOffIcon->styleSheet() != DialogAutoFramingIcon::kGestureOffStyle)
            m_pGestureOffIcon->setStyleSheet(DialogAutoFramingIcon::kGestureOffStyle);
        refreshDialogsPosition();
        if (m_pGestureOffIcon->isHidden())
            m_pGestureOffIcon->show();
    } else {
        m_pGestureOffIcon->hide();
    }
    // The crop map belongs to AI framing.
    if (bShown && m_cameraHasFraming) {
        if (m_pRealTimePreview->isHidden()) {
            refreshRealTimePreviewPosition();
            m_pRealTimePreview->show();
            // The move description stays above the crop map.
            if (m_pMoveDescription && m_pMoveDescription->isVisible()) {
                m_pMoveDescription->hide();
                m_pMoveDescription->show();
            }
        }
    } else {
        m_pRealTimePreview->hide();
    }
}
