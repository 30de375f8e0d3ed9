#pragma once
// The support page: customer service link and the error report. For now it shows its title only;
// its content joins with the debug report.

#include "FunctionWidget/WidgetPageTitleOnly.h"

class WidgetPageSupport : public WidgetPageTitleOnly {
    Q_OBJECT
public:
    explicit WidgetPageSupport(QWidget* parent = nullptr);
};
