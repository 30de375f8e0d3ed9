#pragma once
// One button of the navigation bar: an icon, a label that shows while the bar is widened, and the
// page the button opens. The type decides the icon, the label and the page. Only the home page is
// built with its button; every other page is built the first time it is asked for, so the window's
// first frame does not wait for pages the user may never open.

#include "FunctionWidget/NavigationPage.h"

#include <QPointer>
#include <QWidget>

class QButtonGroup;
class QLabel;
class QPushButton;

class WidgetFunctionBtn : public QWidget {
    Q_OBJECT
public:
    enum FuncBtnType : int {
        FUNC_BTN_DESCRIPTION = 0,            // widens the bar to show the labels; no page
        FUNC_BTN_HOME = 100,
        FUNC_BTN_VIDEO = 10000,
        FUNC_BTN_SETTING = 90000,
        FUNC_BTN_DEVICE_MANAGEMENT = 90100,
        FUNC_BTN_SUPPORT = 90200,
    };
    Q_ENUM(FuncBtnType)

    explicit WidgetFunctionBtn(QWidget* parent = nullptr);

    // Sets the type and builds the icon and the label (and the home page, which shows first).
    void Init(FuncBtnType eType);

    FuncBtnType getType() const { return m_eType; }
    // The page this button opens, built on the first call; null for the description button.
    NavigationPage* getPage();
    // The page if it has been built, else null; never builds it.
    NavigationPage* builtPage() const { return m_pPage; }
    // The label text (translated); empty for the description button.
    QString getDesText() const;

    // Checks or unchecks the button the way a click does (the toggled signal fires).
    void forceToCheck(bool bCheck);
    bool getCheckState() const;
    // Shows the button checked or not without any signal.
    void setCheckState(bool bCheck);
    void setGroupButton(QButtonGroup* group);

    QPushButton* button() const { return m_pFunctionBtn; }

signals:
    // The inner button's check state changed.
    void on_functionBtn_toggled(bool bChecked);
    // The page has just been built (hidden, still parented to the button).
    void pageCreated(NavigationPage* page);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void updateVisualState();

    FuncBtnType m_eType = FUNC_BTN_DESCRIPTION;
    QPushButton* m_pFunctionBtn = nullptr;
    QLabel* m_pLabelIcon = nullptr;
    QLabel* m_pLabelDes = nullptr;
    QPointer<NavigationPage> m_pPage;
};
