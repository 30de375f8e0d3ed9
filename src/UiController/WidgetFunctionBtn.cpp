/*
 * Builds one navigation button as a checkable QPushButton inside a plain QWidget, with an icon
 * label and a text label laid on top of it. After construction Init must be called to set the
 * type, which picks the icon style and the label text and, for home, builds the page at once.
 * getPage builds the other pages on demand, keeps each in a QPointer and announces it with
 * pageCreated. The check state drives both labels' style through updateVisualState, whether it
 * changes by a click, by forceToCheck or by the signal-free setCheckState.
 */
#include "UiController/WidgetFunctionBtn.h"

#include "FunctionWidget/StyleIcon.h"
#include "FunctionWidget/WidgetPageDeviceManager.h"
#include "FunctionWidget/WidgetPageHome.h"
#include "FunctionWidget/WidgetPageSetting.h"
#include "FunctionWidget/WidgetPageSupport.h"
#include "FunctionWidget/WidgetPageVideoSetting.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "Util/Tool.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Both 44 px, matching the narrow navigation bar, so in the narrow bar a button is a square
// holding only its icon.
constexpr int kButtonHeight = 44;
constexpr int kIconColumnWidth = 44;

} // namespace

WidgetFunctionBtn::WidgetFunctionBtn(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("WidgetFunctionBtn"));
    setFixedHeight(kButtonHeight);

    m_pFunctionBtn = new QPushButton(this);
    m_pFunctionBtn->setObjectName(QStringLiteral("functionBtn"));
    m_pFunctionBtn->setProperty("cssClass", QStringLiteral("functionBtn"));
    m_pFunctionBtn->setCheckable(true);
    m_pFunctionBtn->setFocusPolicy(Qt::NoFocus);
    m_pFunctionBtn->setCursor(Qt::PointingHandCursor);
    m_pFunctionBtn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pFunctionBtn->setFixedHeight(kButtonHeight);

    // The icon and the label lie on the button; clicks pass through them to it.
    m_pLabelIcon = new StyleIconLabel(m_pFunctionBtn);
    m_pLabelIcon->setObjectName(QStringLiteral("labelIcon"));
    m_pLabelIcon->setFixedSize(24, 24);
    m_pLabelIcon->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_pLabelDes = new QLabel(m_pFunctionBtn);
    m_pLabelDes->setObjectName(QStringLiteral("labelDes"));
    m_pLabelDes->setProperty("cssClass", QStringLiteral("functionBtnText"));
    m_pLabelDes->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Squeezed to nothing while the bar is narrow, shown in full once it widens.
    m_pLabelDes->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* inner = new QHBoxLayout(m_pFunctionBtn);
    // (44 - 24) / 2 = 10 px on the left centres the 24 px icon in the 44 px column; the spacing of
    // 10 + 12 = 22 px puts the label 12 px beyond the column's right edge.
    inner->setContentsMargins((kIconColumnWidth - 24) / 2, 0, 8, 0);
    inner->setSpacing((kIconColumnWidth - 24) / 2 + 12); // the label starts 12 px into the drawer
    inner->addWidget(m_pLabelIcon);
    inner->addWidget(m_pLabelDes, 1);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_pFunctionBtn);

    // The style is updated before the signal is re-emitted, so listeners already see the new look.
    connect(m_pFunctionBtn, &QPushButton::toggled, this, [this](bool bChecked) {
        updateVisualState();
        emit on_functionBtn_toggled(bChecked);
    });
}

void WidgetFunctionBtn::Init(FuncBtnType eType) {
    AutoLogger trace(QStringLiteral("WidgetFunctionBtn::Init"));
    m_eType = eType;
    // The default covers the description button, which is also fixed to the icon column's width so
    // it never stretches with the bar.
    const char* iconStyle = "iconDescription";
    switch (eType) {
    case FUNC_BTN_DESCRIPTION:
        setFixedWidth(kIconColumnWidth);
        break;
    case FUNC_BTN_HOME:
        iconStyle = "iconHome";
        break;
    case FUNC_BTN_VIDEO:
        iconStyle = "iconVideo";
        break;
    case FUNC_BTN_DEVICE_MANAGEMENT:
        iconStyle = "iconFwUpdate";
        break;
    case FUNC_BTN_SUPPORT:
        iconStyle = "iconSupport";
        break;
    case FUNC_BTN_SETTING:
        iconStyle = "iconSetting";
        break;
    }
    // Named after the enum value, for example "WidgetFunctionBtn_100" for home.
    setObjectName(QStringLiteral("WidgetFunctionBtn_%1").arg(int(eType)));
    m_pLabelIcon->setProperty("IconStyle", QString::fromLatin1(iconStyle));
    // The property is set on both the label and the button so style rules can select either of
    // them.
    m_pFunctionBtn->setProperty("IconStyle", QString::fromLatin1(iconStyle));
    // The home page is the first thing the window shows: it is there from the start.
    if (eType == FUNC_BTN_HOME)
        getPage();
    retranslate();
    updateVisualState();
}

NavigationPage* WidgetFunctionBtn::getPage() {
    // m_pPage is a QPointer: if the page is destroyed elsewhere it reads null and the next call
    // builds a new one. The description button returns null every time and caches nothing.
    if (m_pPage)
        return m_pPage;
    switch (m_eType) {
    case FUNC_BTN_DESCRIPTION:
        return nullptr;
    case FUNC_BTN_HOME:
        m_pPage = new WidgetPageHome(this);
        break;
    case FUNC_BTN_VIDEO:
        m_pPage = new WidgetPageVideoSetting(this);
        break;
    case FUNC_BTN_DEVICE_MANAGEMENT:
        m_pPage = new WidgetPageDeviceManager(this);
        break;
    case FUNC_BTN_SUPPORT:
        m_pPage = new WidgetPageSupport(this);
        break;
    case FUNC_BTN_SETTING:
        m_pPage = new WidgetPageSetting(this);
        break;
    }
    // A type outside the switch leaves m_pPage null and yields no page.
    if (!m_pPage)
        return nullptr;
    AutoLogger trace(QStringLiteral("WidgetFunctionBtn::getPage"));
    LOG(INFO) << "page built, type = " << int(m_eType);
    // The page starts hidden, parented to the button; pageCreated fires before it is returned, so
    // the controller hooks it up before it is ever shown.
    m_pPage->hide();
    emit pageCreated(m_pPage);
    return m_pPage;
}

QString WidgetFunctionBtn::getDesText() const {
    switch (m_eType) {
    case FUNC_BTN_HOME:
        return tr("LAB_TAB_HOME");
    case FUNC_BTN_VIDEO:
        return tr("LAB_TAB_VIDEO BAR");
    case FUNC_BTN_DEVICE_MANAGEMENT:
        return tr("LAB_TAB_DEVICE_MANAGEMENT");
    case FUNC_BTN_SUPPORT:
        return tr("LAB_TAB_SUPPORT");
    case FUNC_BTN_SETTING:
        return tr("LAB_TAB_SETING");
    case FUNC_BTN_DESCRIPTION:
        break;
    }
    return QString();
}

void WidgetFunctionBtn::forceToCheck(bool bCheck) { m_pFunctionBtn->setChecked(bCheck); }

bool WidgetFunctionBtn::getCheckState() const { return m_pFunctionBtn->isChecked(); }

void WidgetFunctionBtn::setCheckState(bool bCheck) {
    // Returning early on no change also skips the group juggling below.
    if (m_pFunctionBtn->isChecked() == bCheck)
        return;
    // An exclusive group refuses to uncheck its checked button; step out of it for the change.
    QButtonGroup* group = m_pFunctionBtn->group();
    const bool wasExclusive = group && group->exclusive();
    if (wasExclusive)
        group->setExclusive(false);
    {
        // The blocker keeps the toggled handler from running, so no on_functionBtn_toggled is
        // emitted and the style is updated by hand afterwards.
        const QSignalBlocker blocker(m_pFunctionBtn);
        m_pFunctionBtn->setChecked(bCheck);
    }
    if (wasExclusive)
        group->setExclusive(true);
    updateVisualState();
}

void WidgetFunctionBtn::setGroupButton(QButtonGroup* group) {
    // The group id is the type's value, for example 90000 for Settings, so group ids map back to
    // button types.
    if (group)
        group->addButton(m_pFunctionBtn, int(m_eType));
}

void WidgetFunctionBtn::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void WidgetFunctionBtn::retranslate() {
    m_pLabelDes->setText(getDesText());
    // The description button never shows a label, whatever the bar width.
    m_pLabelDes->setVisible(m_eType != FUNC_BTN_DESCRIPTION);
}

void WidgetFunctionBtn::updateVisualState() {
    const QString state = m_pFunctionBtn->isChecked() ? QStringLiteral("checked") : QStringLiteral("normal");
    Tool::setStyleProperty(m_pLabelIcon, "LinkBtnState", state);
    Tool::setStyleProperty(m_pLabelDes, "LinkBtnState", state);
}
