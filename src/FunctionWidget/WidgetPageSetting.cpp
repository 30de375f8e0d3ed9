#include "FunctionWidget/WidgetPageSetting.h"

WidgetPageSetting::WidgetPageSetting(QWidget* parent) : WidgetPageTitleOnly("WidgetPageSetting", "LAB_LUMIO_SETTING_TITLE", parent) {}
