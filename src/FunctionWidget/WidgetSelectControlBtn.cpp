/*
 * Builds a clickable card: an icon, a wrapping name and a chevron in a horizontal row, inside an
 * outer layout whose margins leave room for the card's drop shadow. The widget filters its own
 * events into a state string ("normal", "hover", "pressed", "disabled"). updateStyle writes that
 * string as the LinkBtnState property on the card, the name and the chevron and re-polishes them
 * through Tool::updateStylesheetState. The icon family comes from the button type and name and is
 * stored as LinkBtnStyle. A left-button release inside the widget emits itemSelect with the id,
 * and a language change re-applies the name.
 */
#include "FunctionWidget/WidgetSelectControlBtn.h"

#include "FunctionWidget/StyleIcon.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "Util/Tool.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

const char* const kStateNormal = "normal";
const char* const kStateHover = "hover";
const char* const kStatePressed = "pressed";
const char* const kStateDisabled = "disabled";

} // namespace

WidgetSelectControlBtn::WidgetSelectControlBtn(const QString& strId, const QString& strName, int type,
                                               QWidget* parent)
    : QWidget(parent), m_id(strId), m_name(strName) {
    bool bOk = false;
    // The id doubles as a numeric index when it parses: "7" gives 7, and "abc" gives -1.
    const int index = strId.toInt(&bOk);
    m_index = bOk ? index : -1;
    setObjectName(QStringLiteral("WidgetSelectControlBtn"));
    // Without WA_Hover the filter would get no HoverEnter or HoverLeave events for the card.
    setAttribute(Qt::WA_Hover, true);
    setCursor(Qt::PointingHandCursor);

    container = new QWidget(this);
    container->setObjectName(QStringLiteral("container"));
    container->setAttribute(Qt::WA_StyledBackground, true);
    container->setProperty("cssClass", QStringLiteral("linkBtn"));

    widgetIcon = new StyleIconLabel(container);
    widgetIcon->setObjectName(QStringLiteral("widgetIcon"));
    widgetIcon->setFixedSize(32, 32);

    labelName = new QLabel(container);
    labelName->setObjectName(QStringLiteral("labelName"));
    labelName->setProperty("cssClass", QStringLiteral("linkBtnName"));
    labelName->setWordWrap(true);

    pushButtonSelect = new StyleIconButton(container);
    pushButtonSelect->setObjectName(QStringLiteral("pushButtonSelect"));
    pushButtonSelect->setProperty("cssClass", QStringLiteral("linkBtnChevron"));
    // The chevron must not swallow presses, so clicks on it reach the widget and its filter like
    // clicks anywhere else on the card.
    pushButtonSelect->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    pushButtonSelect->setFocusPolicy(Qt::NoFocus);
    pushButtonSelect->setFixedSize(16, 16);

    auto* inner = new QHBoxLayout(container);
    inner->setContentsMargins(14, 0, 12, 0);
    inner->setSpacing(12);
    inner->addWidget(widgetIcon, 0, Qt::AlignVCenter);
    inner->addWidget(labelName, 1, Qt::AlignVCenter);
    inner->addWidget(pushButtonSelect, 0, Qt::AlignVCenter);

    // Room below the card for its shadow.
    auto* outer = new QHBoxLayout(this);
    // The shadow's 3 px offset plus its 3 px blur reach about 6 px below the card, which fits
    // inside this 8 px bottom margin.
    outer->setContentsMargins(0, 2, 0, 8);
    outer->setSpacing(0);
    outer->addWidget(container);

    auto* shadow = new QGraphicsDropShadowEffect(container);
    shadow->setBlurRadius(3);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(0, 0, 0, 41));
    container->setGraphicsEffect(shadow);

    // These calls need m_name, which the initializer list sets. The first updateStyle call gets
    // past its equality check because m_state starts empty.
    setIconImage(type);
    updateName();
    updateStyle(QString::fromLatin1(kStateNormal));
    installEventFilter(this);
}

// Static, so callers can learn a type's family without building a card. For the device type, the
// name picks one of two families. An unknown type gives an empty string, and setIconImage then
// hides the icon.
QString WidgetSelectControlBtn::linkBtnStyleFor(int type, const QString& name) {
    switch (type) {
    case BTN_TYPE_SUPPORTED_DEVICES:
        return QStringLiteral("list");
    case BTN_TYPE_REPORT:
        return QStringLiteral("report");
    case BTN_TYPE_ABOUT_APP:
        return QStringLiteral("app");
    case BTN_TYPE_PRODUCT:
        return QStringLiteral("product");
    case BTN_TYPE_SERVICE:
        return QStringLiteral("service");
    case BTN_TYPE_DEVICE:
        // Every camera row carries a picture, so the names line up whatever the model.
        return name.contains(QLatin1String("HX402")) ? QStringLiteral("HX402D") : QStringLiteral("webcam");
    default:
        return QString();
    }
}

QString WidgetSelectControlBtn::linkBtnStyle() const { return container->property("LinkBtnStyle").toString(); }

void WidgetSelectControlBtn::setIconImage(int type) {
    const QString style = linkBtnStyleFor(type, m_name);
    // The icon reads the family too, so that its own rule applies without an ancestor selector.
    Tool::setStyleProperty(container, "LinkBtnStyle", style);
    Tool::setStyleProperty(widgetIcon, "LinkBtnStyle", style);
    // A hidden icon leaves its row space to the name.
    widgetIcon->setVisible(!style.isEmpty());
}

void WidgetSelectControlBtn::updateStyle(QString state) {
    // Hover and mouse events repeat often, so an unchanged state skips the costly re-polish of
    // three widgets.
    if (state == m_state)
        return;
    m_state = state;
    // The casts give the initializer list one element type (QWidget*).
    for (QWidget* w : {container, static_cast<QWidget*>(labelName), static_cast<QWidget*>(pushButtonSelect)}) {
        w->setProperty("LinkBtnState", state);
        Tool::updateStylesheetState(w);
    }
}

void WidgetSelectControlBtn::updateName() {
    // Only names starting with LAB_ are translation keys. Any other name, such as a camera name,
    // is shown verbatim.
    if (m_name.startsWith(QLatin1String("LAB_")))
        labelName->setText(QCoreApplication::translate("Lumio", m_name.toUtf8().constData()));
    else
        labelName->setText(m_name);
}

bool WidgetSelectControlBtn::eventFilter(QObject* watched, QEvent* event) {
    if (watched != this)
        return QWidget::eventFilter(watched, event);

    const QEvent::Type type = event->type();
    // These frequent events never touch the state, even while the card is disabled.
    if (type == QEvent::Paint || type == QEvent::LayoutRequest || type == QEvent::ToolTip)
        return false;

    // Being disabled overrides everything else: any other event seen while disabled sets
    // "disabled".
    if (!isEnabled() || !container->isEnabled()) {
        updateStyle(QString::fromLatin1(kStateDisabled));
        return false;
    }

    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            updateStyle(QString::fromLatin1(kStatePressed));
        break;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        // A press dragged off the card and released elsewhere is no click.
        const bool bInside = rect().contains(mouse->position().toPoint());
        // rect() is the whole widget, so a release in the shadow margins still counts as inside
        // the card.
        updateStyle(QString::fromLatin1(bInside ? kStateHover : kStateNormal));
        if (bInside) {
            LOG(INFO) << "link button select, id = " << m_id;
            emit itemSelect(m_id);
        }
        break;
    }
    case QEvent::Enter:
    case QEvent::HoverEnter:
        // A drag that leaves the card and comes back keeps "pressed" until the release.
        if (m_state != QLatin1String(kStatePressed))
            updateStyle(QString::fromLatin1(kStateHover));
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
    case QEvent::Hide:
    case QEvent::EnabledChange:
    case QEvent::WindowDeactivate:
        // A disabled widget was already caught above, so EnabledChange here means it was
        // re-enabled. Under the pointer that gives "hover"; every other case gives "normal".
        updateStyle(QString::fromLatin1(underMouse() && type == QEvent::EnabledChange ? kStateHover : kStateNormal));
        break;
    default:
        // Moves, polish and property events leave the state as it is: resetting on them would
        // undo the hover state on every pointer move and on each re-polish of the card.
        break;
    }
    // Events are never consumed, so QWidget still handles all of them normally.
    return false;
}

void WidgetSelectControlBtn::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        updateName();
    QWidget::changeEvent(event);
}
