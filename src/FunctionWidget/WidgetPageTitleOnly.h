#pragma once
// A page that so far shows only its translated title. The pages whose content has not joined the
// application yet derive from it, so each is created with its final class name and keeps its place
// in the navigation.

#include "UiController/ControllerTitleStyle.h"

#include <QWidget>

class QLabel;

class WidgetPageTitleOnly : public QWidget {
    Q_OBJECT
public:
    // `titleKey` is the LAB_ key of the page's title (a string literal: it is kept, not copied).
    WidgetPageTitleOnly(const char* objectName, const char* titleKey, QWidget* parent);

signals:
    // Asks the navigation controller for a header layout and its title.
    void titleStyleChange(CONTROLLER_TITLE_STYLE style, QString strName);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    const char* m_titleKey;
    QLabel* m_pLabelTitle = nullptr;
};
