#pragma once
// The settings page: language, save folder, notifications, updates and analytics consent. For now
// it shows its title only; its content joins with the settings page.

#include "FunctionWidget/WidgetPageTitleOnly.h"

class WidgetPageSetting : public WidgetPageTitleOnly {
    Q_OBJECT
public:
    explicit WidgetPageSetting(QWidget* parent = nullptr);
};
