#pragma once
// The home page: the attached cameras, one card at a time, and links to the supported devices and
// the maker's product page. For now it shows its title only; its content joins with the home page.

#include "UiController/ControllerTitleStyle.h"

#include <QWidget>

class QLabel;

class WidgetPageHome : public QWidget {
    Q_OBJECT
public:
    explicit WidgetPageHome(QWidget* parent = nullptr);

signals:
    // Asks the navigation controller for a header layout and its title.
    void titleStyleChange(CONTROLLER_TITLE_STYLE style, QString strName);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* m_pLabelTitle = nullptr;
};
