#pragma once
// The support page: customer service link and the error report. For now it shows its title only;
// its content joins with the debug report.

#include "UiController/ControllerTitleStyle.h"

#include <QWidget>

class QLabel;

class WidgetPageSupport : public QWidget {
    Q_OBJECT
public:
    explicit WidgetPageSupport(QWidget* parent = nullptr);

signals:
    // Asks the navigation controller for a header layout and its title.
    void titleStyleChange(CONTROLLER_TITLE_STYLE style, QString strName);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* m_pLabelTitle = nullptr;
};
