#include "FunctionWidget/WidgetPageDeviceManager.h"

WidgetPageDeviceManager::WidgetPageDeviceManager(QWidget* parent) : WidgetPageTitleOnly("WidgetPageDeviceManager", "LAB_TAB_DEVICE_MANAGEMENT", parent) {}
