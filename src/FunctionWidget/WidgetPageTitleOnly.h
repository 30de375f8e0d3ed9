#pragma once
// A page that so far shows only its translated title. The pages whose content has not joined the
// application yet derive from it, so each is created with its final class name and keeps its place
// in the navigation.

#include "FunctionWidget/NavigationPage.h"

class QLabel;

class WidgetPageTitleOnly : public NavigationPage {
    Q_OBJECT
public:
    // `titleKey` is the LAB_ key of the page's title (a string literal: it is kept, not copied).
    WidgetPageTitleOnly(const char* objectName, const char* titleKey, QWidget* parent);

protected:
    void retranslate() override;

private:
    const char* m_titleKey;
    QLabel* m_pLabelTitle = nullptr;
};
