#pragma once
// One slider cell of the video settings page: a camera image control (brightness, contrast, ...,
// white balance, exposure, gain) with its name, an automatic switch where the control offers one,
// a 0..100 slider and the value label; or, with a gain channel, the white-balance gain cell, whose
// slider drives the camera's blue gain.
//
// The cell always addresses the graph manager's control device, looked up afresh on every call.
// A user's change goes straight to the camera through its DeviceController (which also stores it
// under the current filter); a refresh reads the camera and then brings it into line with the
// stored value, writing only what differs. A value the camera refuses leaves the cell showing what
// the camera holds.

#include "Manager/VideoFilterType.h"

#include <kytsdk/kytsdk.h>

#include <QMetaType>
#include <QString>
#include <QWidget>

class DeviceController;

// Carried by enableAutoSwitch, also across queued connections and in signal spies.
Q_DECLARE_METATYPE(KYTSDK::Device::KytDeviceSetting)

namespace Ui {
class PropertyCellTypeA;
}

class PropertyCellTypeA : public QWidget {
    Q_OBJECT
public:
    explicit PropertyCellTypeA(QWidget* parent = nullptr);
    ~PropertyCellTypeA() override;

    // Makes this an ordinary cell for `type`: writes the label; white balance also gets its colour
    // track and the wider spacing.
    void setPropertyType(KYTSDK::Device::KytDeviceSetting type);
    // Makes this the white-balance gain cell (channel 1 = blue; 2 only gets the label).
    void setPropertyType(int gainChannel);

    KYTSDK::Device::KytDeviceSetting propertyType() const { return m_type; }
    int gainChannel() const { return m_gainChannel; }
    // The analytics event sent when the user lets go of the slider ("Bright_Value", ...).
    QString analyticsName() const;
    // Whether the cell shows its automatic switch for the control device (known after refreshUi).
    bool hasAutoSwitch() const { return m_bHasAutoSwitch; }

    // Re-reads the camera and the store: the form shows the camera, then the stored value (or, when
    // none is stored for the current filter, the filter's preset) is brought to the camera.
    void refreshUi();
    // Puts the control to its range default, lifted by the current filter's preset, then refreshes.
    void restoreToDefault();
    // The per-filter parts of restoreToDefault: each writes this cell's property only when the
    // filter names it.
    void restoreToBright();
    void restoreToBlossom();
    void restoreToFilm();
    void restoreToGlaze();
    // Re-applies the translated label.
    void updateName();

signals:
    // Every toggle of the automatic switch, also during a refresh.
    void enableAutoSwitch(KYTSDK::Device::KytDeviceSetting type, bool bEnable);

public slots:
    void onRefreshUi();
    void onRestoreDefault();
    // The camera's `setting` changed elsewhere: show what it holds now, writing nothing.
    void onCameraControlChanged(KYTSDK::Device::KytDeviceSetting setting);

private slots:
    void on_horizontalSlider_valueChanged(int value);
    void on_horizontalSlider_sliderReleased();
    void on_checkBoxPropertyFlag_toggled(bool checked);

protected:
    void changeEvent(QEvent* event) override;

private:
    bool isGainCell() const { return m_gainChannel != 0; }
    bool isWhiteBalance() const { return m_type == KYTSDK::Device::DEVICE_SETTING_WHITEBALANCE; }
    DeviceController* controller() const;
    // Moves the slider without writing to the camera.
    void showPosition(int position);
    // Shows what the camera holds now (after a refused write), without writing.
    void showDeviceState();
    // Slider row shown (manual) or hidden (automatic), with the cell's height for that state.
    void showSliderRow(bool bShow);
    void restorePreset(VIDEO_FILTER_TYPE filter);
    void writeValueLabel(int position);
    void setCellEnabled(bool bEnabled);

    Ui::PropertyCellTypeA* ui;
    KYTSDK::Device::KytDeviceSetting m_type = KYTSDK::Device::DEVICE_SETTING_BRIGHTNESS;
    int m_gainChannel = 0;
    // While set, the slider and switch handlers change the form only.
    bool m_refreshing = false;
    bool m_bHasAutoSwitch = false;
    // The slider position of the camera's value as last read or accepted; shown again when a write
    // fails and the camera cannot be read either.
    int m_nConfirmedPosition = 0;
    // restoreToDefault ends with a refresh; a refresh that still finds nothing stored (the camera
    // refused the default) must not restore again.
    bool m_bRestoring = false;
};
