#pragma once
// The camera video settings page: live preview and the camera's image and audio controls. For now
// it shows its title only; the preview and controls join with the video settings page.

#include "FunctionWidget/WidgetPageTitleOnly.h"

class WidgetPageVideoSetting : public WidgetPageTitleOnly {
    Q_OBJECT
public:
    explicit WidgetPageVideoSetting(QWidget* parent = nullptr);
};
