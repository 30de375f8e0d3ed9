#pragma once
// The device management page: the attached cameras with their firmware state and details. For
// now it shows its title only; its content joins with the firmware update.

#include "UiController/ControllerTitleStyle.h"

#include <QWidget>

class QLabel;

class WidgetPageDeviceManager : public QWidget {
    Q_OBJECT
public:
    explicit WidgetPageDeviceManager(QWidget* parent = nullptr);

signals:
    // Asks the navigation controller for a header layout and its title.
    void titleStyleChange(CONTROLLER_TITLE_STYLE style, QString strName);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* m_pLabelTitle = nullptr;
};
