#pragma once
// The camera video settings page: live preview and the camera's image and audio controls. For now
// it shows its title only; the preview and controls join with the video settings page.

#include "UiController/ControllerTitleStyle.h"

#include <QWidget>

class QLabel;

class WidgetPageVideoSetting : public QWidget {
    Q_OBJECT
public:
    explicit WidgetPageVideoSetting(QWidget* parent = nullptr);

signals:
    // Asks the navigation controller for a header layout and its title.
    void titleStyleChange(CONTROLLER_TITLE_STYLE style, QString strName);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* m_pLabelTitle = nullptr;
};
