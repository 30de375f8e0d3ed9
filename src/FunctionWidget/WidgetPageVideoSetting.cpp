#include "FunctionWidget/WidgetPageVideoSetting.h"

WidgetPageVideoSetting::WidgetPageVideoSetting(QWidget* parent) : WidgetPageTitleOnly("WidgetPageVideoSetting", "LAB_TAB_VIDEO BAR", parent) {}
