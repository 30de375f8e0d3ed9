// The video page's zoom row: the slider, the step buttons with their auto-repeat, and where a zoom
// goes (the AI-framing crop of a framing camera, or the standard zoom control of any other).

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

// Turns the zoom row's slider value, a percentage where 100 is the whole frame, into a change on
// the camera. Every way of changing zoom (drag, step button, hold-to-repeat, reset, refresh) ends
// in a slider value; on_zoomSlider_valueChanged passes it to updateZoomSize unless
// m_refreshingControls is set. updateZoomSize then either stores it, writes the standard zoom
// control, or writes an AI-framing crop built by zoomRect. showStandardZoom sets m_zoomMinimum,
// m_zoomMaximum and m_zoomDefault from the camera's range, and stepZoom and the reset button rely
// on those bounds. The press and release handlers start and stop the repeat timers, whose ticks go
// through zoomRepeatTick.
KytRect WidgetPageVideoSetting::zoomRect(int width, int height, int zoom, float cx, float cy) {
    KytRect rect;
    if (width <= 0 || height <= 0 || zoom <= 0)
        return rect;
    // The crop shrinks in inverse proportion to zoom: at 1920x1080, zoom 200 gives 960x540 and
    // zoom 100 gives the whole frame.
    rect.width = int(double(width) / zoom * 100);
    rect.height = int(double(height) / zoom * 100);
    // cx and cy are fractions of the frame that give the crop's centre. The crop is clamped at the
    // left and top here, then pulled back at the right and bottom: with cx 0.9 and a 960-wide
    // crop, x is first 1248, and since 1248+960 overflows 1920 it becomes 960.
    rect.x = qMax(0, int(cx * width - rect.width * 0.5));
    rect.y = qMax(0, int(cy * height - rect.height * 0.5));
    if (rect.x + rect.width > width)
        rect.x = width - rect.width;
    if (rect.y + rect.height > height)
        rect.y = height - rect.height;
    return rect;
}

void WidgetPageVideoSetting::updateZoomSize(int zoom) {
    DeviceController* controller = controlController();
    DeviceSettingManager* settings = controlSettings();
    if (!controller || !settings)
        return;
    // In this mode the value is only stored, and nothing is written to the camera.
    if (m_zoomFollowsAutoFraming) {
        settings->setZoomValue(zoom);
        return;
    }
    if (!controller->hasFeature(DeviceController::Feature::AutoFraming)) {
        // A camera without AI framing zooms through its standard zoom control.
        bool supported = false;
        // The value is stored only if the camera reports zoom support and accepts the write.
        if (controller->isSupported(DEVICE_SETTING_ZOOM, supported) && supported &&
            controller->setValue(DEVICE_SETTING_ZOOM, zoom))
            settings->setZoomValue(zoom);
        return;
    }
    KytResolution resolution;
    controller->getVideoResolution(resolution);
    const int width = resolution.mWidth;
    const int height = resolution.mHeight;
    // The stored move values give the crop's centre, so a zoom keeps the view where it was panned.
    KytRect rect = zoomRect(width, height, zoom, settings->getHorizontalMoveValue(), settings->getVerticalMoveValue());
    if (rect.width <= 0 || rect.height <= 0)
        return;
    KytRect current;
    controller->getAutoFramingPosition(current);
    // The tolerance is 1% of each dimension, for example 19 px across and 10 px down at 1920x1080.
    const int dx = width / 100;
    const int dy = height / 100;
    const bool bSame = std::abs(current.x - rect.x) <= dx && std::abs(current.width - rect.width) <= dx &&
                       std::abs(current.y - rect.y) <= dy && std::abs(current.height - rect.height) <= dy;
    // If the zoom is already stored and the camera's crop is within tolerance, nothing is written;
    // the preview just shows the camera's crop.
    if (settings->getZoomValue() == zoom && bSame) {
        emit m_pUi->widgetPreviewScreen->zoomCurrentPreview(current);
        return;
    }
    // The centre is taken again from the clamped rectangle, so it matches where the crop actually
    // sits rather than the stored move values.
    const float cx = float((rect.width * 0.5 + rect.x) / width);
    const float cy = float((rect.height * 0.5 + rect.y) / height);
    noteFramingWrite();
    controller->setAutoFramingPosition(rect, zoom, cx, cy);
    emit m_pUi->widgetPreviewScreen->zoomCurrentPreview(rect);
}

void WidgetPageVideoSetting::on_zoomSlider_valueChanged(int value) {
    m_pUi->labelZoomSize->setText(QString::number(value));
    // The label follows every change, but during a refresh nothing reaches the camera.
    if (m_refreshingControls)
        return;
    DeviceSettingManager* settings = controlSettings();
    // Setting 100 here runs this handler again with 100, which then goes on to updateZoomSize.
    if (settings && settings->getHdrMode() == 1 && value != 100) {
        // With HDR on the view is never zoomed.
        m_pUi->zoomSlider->setValue(100);
        return;
    }
    updateZoomSize(value);
}

void WidgetPageVideoSetting::on_zoomSlider_sliderReleased() {
    // The analytics event is sent once on release, not once per value change while dragging.
    sendEvent(QStringLiteral("Zoom"), QStringLiteral("Change"), m_pUi->zoomSlider->value());
}

void WidgetPageVideoSetting::stepZoom(int delta) {
    // The step is clamped, so pressing past either end leaves the value at that end.
    const int value = qBound(m_zoomMinimum, m_pUi->zoomSlider->value() + delta, m_zoomMaximum);
    m_pUi->zoomSlider->setValue(value);
}

// repeats counts the ticks of one hold; at the two thresholds the interval shortens, which speeds
// up the repeat.
void WidgetPageVideoSetting::zoomRepeatTick(QTimer& timer, int& repeats, int delta) {
    if (m_refreshingControls)
        return;
    stepZoom(delta);
    ++repeats;
    if (repeats == kZoomRepeatFasterAt)
        timer.setInterval(kZoomRepeatFasterMs);
    else if (repeats == kZoomRepeatFastestAt)
        timer.setInterval(kZoomRepeatFastestMs);
}

void WidgetPageVideoSetting::on_zoomMinusPushButton_clicked() {
    if (!m_refreshingControls)
        stepZoom(-1);
}

void WidgetPageVideoSetting::on_zoomMinusPushButton_pressed() {
    m_zoomOutRepeats = 0;
    // The click steps once by itself; the timer only adds steps while the button is held past the
    // first delay.
    m_zoomOutTimer.start(kZoomRepeatFirstMs);
}

void WidgetPageVideoSetting::on_zoomMinusPushButton_released() {
    m_zoomOutTimer.stop();
    m_zoomOutRepeats = 0;
    // The counter is cleared so the next hold starts at the slow rate again.
    sendEvent(QStringLiteral("Zoom"), QStringLiteral("Change"), m_pUi->zoomSlider->value());
}

void WidgetPageVideoSetting::on_zoomAddPushButton_clicked() {
    if (!m_refreshingControls)
        stepZoom(+1);
}

void WidgetPageVideoSetting::on_zoomAddPushButton_pressed() {
    m_zoomInRepeats = 0;
    m_zoomInTimer.start(kZoomRepeatFirstMs);
}

void WidgetPageVideoSetting::on_zoomAddPushButton_released() {
    m_zoomInTimer.stop();
    m_zoomInRepeats = 0;
    sendEvent(QStringLiteral("Zoom"), QStringLiteral("Change"), m_pUi->zoomSlider->value());
}

void WidgetPageVideoSetting::onZoomAdd() { zoomRepeatTick(m_zoomInTimer, m_zoomInRepeats, +1); }

void WidgetPageVideoSetting::onZoomMinus() { zoomRepeatTick(m_zoomOutTimer, m_zoomOutRepeats, -1); }

// Setting the slider sends the default through the normal handler, so it reaches the camera.
void WidgetPageVideoSetting::on_zoomResetPushButton_clicked() { m_pUi->zoomSlider->setValue(m_zoomDefault); }

void WidgetPageVideoSetting::showStandardZoom(DeviceController* controller, DeviceSettingManager* settings) {
    bool supported = false;
    KytDeviceControlRange range;
    // Zoom is offered only when it is supported and its range has more than one value.
    const bool hasZoom = controller->isSupported(DEVICE_SETTING_ZOOM, supported) && supported &&
                         controller->getRange(DEVICE_SETTING_ZOOM, range) && range.mMax > range.mMin;
    m_pUi->zoomHorizontalWidget->setVisible(hasZoom);
    // No crop of another camera's framing stays on the preview.
    emit m_pUi->widgetPreviewScreen->zoomCurrentPreview(KytRect{});
    if (!hasZoom)
        return;
    m_zoomMinimum = range.mMin;
    m_zoomMaximum = range.mMax;
    m_zoomDefault = qBound(range.mMin, range.mDflt, range.mMax);
    int current = m_zoomDefault;
    // If the read fails, current keeps the default.
    controller->getValue(DEVICE_SETTING_ZOOM, current);
    {
        // The camera's own value first, as a refresh.
        const bool previous = m_refreshingControls;
        // The caller's flag is saved and restored instead of cleared, so a refresh in progress
        // stays one.
        m_refreshingControls = true;
        m_pUi->zoomSlider->setRange(m_zoomMinimum, m_zoomMaximum);
        m_pUi->zoomSlider->setValue(qBound(m_zoomMinimum, current, m_zoomMaximum));
        m_pUi->labelZoomSize->setText(QString::number(m_pUi->zoomSlider->value()));
        m_refreshingControls = previous;
    }
    // Then the stored one, through the handler: written only where the camera differs. A stored
    // value outside this camera's range is not forced on it.
    const int stored = settings->getZoomValue();
    // A stored value equal to the slider's current value emits no valueChanged, so the camera is
    // not written.
    if (stored >= m_zoomMinimum && stored <= m_zoomMaximum)
        m_pUi->zoomSlider->setValue(stored);
}
