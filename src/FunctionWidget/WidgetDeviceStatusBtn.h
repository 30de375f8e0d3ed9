#pragma once
// One camera on the device management page: its picture and name, whether newer firmware exists,
// an "Update" button (only while an update is offered) and a "Details" link.

#include <QString>
#include <QWidget>

namespace Ui {
class WidgetDeviceStatusBtn;
}

class WidgetDeviceStatusBtn : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCardWidth = 290;
    static constexpr int kCardHeightWithUpdate = 157;
    static constexpr int kCardHeightUpToDate = 109;
    static constexpr int kFrameWidth = 277;
    static constexpr int kFrameHeightWithUpdate = 147;
    static constexpr int kFrameHeightUpToDate = 99;

    // What is known of the camera's firmware. Unknown (the service gave no usable answer yet) is
    // never shown as up to date.
    enum class FirmwareState { Unknown, UpToDate, NewVersion };

    explicit WidgetDeviceStatusBtn(QWidget* parent = nullptr);
    ~WidgetDeviceStatusBtn() override;

    // Shows the camera `name` (its picture follows the model) and its firmware state.
    void setDeviceInfo(QString id, QString name, FirmwareState state);
    // Switches between "Update Available" with the Update button, "Firmware up to date" and
    // "Could not check firmware".
    void setFirmwareState(FirmwareState state);
    void setHasNewVersion(bool hasNew) {
        setFirmwareState(hasNew ? FirmwareState::NewVersion : FirmwareState::UpToDate);
    }
    // The firmware version the camera reports, under its name (nothing shown when empty).
    void setFirmwareVersion(const QString& version);
    // The HX402 picture for names containing "HX402"; other cameras keep the designed picture.
    void setIconImage(const QString& name);

    QString deviceId() const { return m_strDeviceId; }
    bool hasNewVersion() const { return m_state == FirmwareState::NewVersion; }
    FirmwareState firmwareState() const { return m_state; }
    Ui::WidgetDeviceStatusBtn* ui() const { return m_pUi; }

signals:
    void updateClick(QString strId);
    void detailClick(QString strId);

public slots:
    void on_pushButtonUpdate_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    Ui::WidgetDeviceStatusBtn* m_pUi = nullptr;
    QString m_strDeviceId;
    QString m_strFirmwareVersion;
    FirmwareState m_state = FirmwareState::Unknown;
};
