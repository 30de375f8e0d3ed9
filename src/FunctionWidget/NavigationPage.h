#pragma once
// What every page behind a navigation button offers the navigation controller: it asks for a header
// layout through titleStyleChange, hears the header's back button while it is shown, and re-applies
// its texts when the language changes. The controller connects to these members directly, so a page
// that forgets one fails to compile instead of silently missing a signal.

#include "UiController/ControllerTitleStyle.h"

#include <QEvent>
#include <QString>
#include <QWidget>

class NavigationPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

signals:
    // Asks the navigation controller for a header layout and its title.
    void titleStyleChange(CONTROLLER_TITLE_STYLE style, QString strName);

public slots:
    // The header's back button was clicked while this page is shown. Pages without a sub-page
    // ignore it.
    virtual void onBackButtonClicked() {}

protected:
    // Re-applies every user-visible text of the page (called on each language change).
    virtual void retranslate() = 0;

    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::LanguageChange)
            retranslate();
        QWidget::changeEvent(event);
    }
};
