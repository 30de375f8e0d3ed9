#pragma once
// The device management page: the attached cameras with their firmware state and details. For
// now it shows its title only; its content joins with the firmware update.

#include "FunctionWidget/WidgetPageTitleOnly.h"

class WidgetPageDeviceManager : public WidgetPageTitleOnly {
    Q_OBJECT
public:
    explicit WidgetPageDeviceManager(QWidget* parent = nullptr);
};
