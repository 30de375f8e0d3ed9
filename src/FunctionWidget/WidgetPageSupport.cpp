#include "FunctionWidget/WidgetPageSupport.h"

WidgetPageSupport::WidgetPageSupport(QWidget* parent) : WidgetPageTitleOnly("WidgetPageSupport", "LAB_SUPPORT", parent) {}
