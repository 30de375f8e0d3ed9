/*
 * A push button that draws its own text with word wrap. Its height follows its width:
 * heightForWidth measures the wrapped text with the font metrics. paintEvent draws the style's
 * panel with an empty text and then paints the wrapped text over it. Font, style and language
 * changes call updateGeometry, so layouts ask for the height again.
 */
#include "FunctionWidget/WrapTextButton.h"

#include <QEvent>
#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QStylePainter>

WrapTextButton::WrapTextButton(QWidget* parent) : WrapTextButton(QString(), parent) {}

WrapTextButton::WrapTextButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrapTextButton::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    // The very tall rectangle keeps the measured height from being clipped. The width never drops
    // below 1, even when the margins exceed the given width.
    const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, std::max(1, width - m.left() - m.right()), 100000),
                                                    kTextFlags, text());
    // The extra 4 px match the 2 px top and bottom inset that paintEvent draws the text within.
    return bounds.height() + m.top() + m.bottom() + 4;
}

QSize WrapTextButton::sizeHint() const {
    const int width = std::max(40, fontMetrics().horizontalAdvance(text()) + 8);
    return {width, heightForWidth(width)};
}

// One line high and 40 px wide, so layouts may squeeze the button narrower and let it wrap.
QSize WrapTextButton::minimumSizeHint() const { return {40, fontMetrics().height() + 4}; }

void WrapTextButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear(); // the panel only; the text is drawn wrapped below
    painter.drawControl(QStyle::CE_PushButton, option);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(contentsRect().adjusted(0, 2, 0, -2), kTextFlags, text());
}

void WrapTextButton::changeEvent(QEvent* event) {
    // A new text, font or style sheet changes the lines the text needs.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::LanguageChange)
        updateGeometry();
    QPushButton::changeEvent(event);
}
