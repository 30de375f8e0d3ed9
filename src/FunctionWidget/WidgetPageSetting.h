#pragma once
// The settings page: language, save folder, notifications, updates and analytics consent. For now
// it shows its title only; its content joins with the settings page.

#include "UiController/ControllerTitleStyle.h"

#include <QWidget>

class QLabel;

class WidgetPageSetting : public QWidget {
    Q_OBJECT
public:
    explicit WidgetPageSetting(QWidget* parent = nullptr);

signals:
    // Asks the navigation controller for a header layout and its title.
    void titleStyleChange(CONTROLLER_TITLE_STYLE style, QString strName);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* m_pLabelTitle = nullptr;
};
