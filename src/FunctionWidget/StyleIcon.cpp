#include "FunctionWidget/StyleIcon.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QStyleOptionButton>
#include <QThread>

namespace {

// As the style sheet paints `image`: centred, normal mode, and smoothly scaled (a picture whose
// proportions differ from the box's is drawn one pixel wider or higher than it renders).
void paintIcon(QWidget* widget, const QIcon& icon, const QRect& rect) {
    if (icon.isNull())
        return;
    QPainter painter(widget);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    icon.paint(&painter, rect, Qt::AlignCenter);
}

} // namespace

QIcon StyleIcon::shared(const QString& path) {
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    if (path.isEmpty())
        return {};
    static QHash<QString, QIcon> icons;
    auto it = icons.constFind(path);
    if (it == icons.constEnd())
        it = icons.insert(path, QIcon(path));
    return *it;
}

StyleIconLabel::StyleIconLabel(QWidget* parent) : QLabel(parent) {}

void StyleIconLabel::setIconPath(const QString& path) {
    if (path == m_path)
        return;
    m_path = path;
    m_icon = StyleIcon::shared(path);
    update();
}

void StyleIconLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    paintIcon(this, m_icon, contentsRect());
}

StyleIconButton::StyleIconButton(QWidget* parent) : QPushButton(parent) {
    // The hover picture needs hover events, whether or not a rule with :hover is in the sheet.
    setAttribute(Qt::WA_Hover, true);
}

void StyleIconButton::setPath(State state, const QString& path) {
    if (path == m_path[state])
        return;
    m_path[state] = path;
    m_icon[state] = StyleIcon::shared(path);
    update();
}

StyleIconButton::State StyleIconButton::currentState() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    // The sheet's order: a :pressed rule comes after (and so wins over) a :hover one.
    if ((option.state & QStyle::State_Sunken) && !m_path[Pressed].isEmpty())
        return Pressed;
    if ((option.state & QStyle::State_MouseOver) && !m_path[Hover].isEmpty())
        return Hover;
    return Normal;
}

QString StyleIconButton::currentIconPath() const { return m_path[currentState()]; }

void StyleIconButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    QStyleOptionButton option;
    initStyleOption(&option);
    paintIcon(this, m_icon[currentState()], style()->subElementRect(QStyle::SE_PushButtonContents, &option, this));
}
