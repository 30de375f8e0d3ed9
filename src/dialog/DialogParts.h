#pragma once
// Building blocks shared by the application's dialogs, so that their labels and buttons look and
// behave alike.

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QWidget>

namespace dialogparts {

inline constexpr int kButtonMinWidth = 110;

// A centred plain-text label; `cssClass` may be null.
inline QLabel* makeLabel(QWidget* parent, const char* name, const char* cssClass = nullptr, bool bWrap = true) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    if (cssClass)
        label->setProperty("cssClass", QLatin1String(cssClass));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(bWrap);
    label->setTextFormat(Qt::PlainText);
    return label;
}

inline QPushButton* makeButton(QWidget* parent, const char* name, const char* cssClass) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setProperty("cssClass", QLatin1String(cssClass));
    button->setMinimumWidth(kButtonMinWidth);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Layouts keep the sizes they measured until the next pass of the event loop: a text, font or
// visibility that has just changed inside `root` is measured afresh by the next size query.
inline void remeasure(QWidget* root) {
    for (QWidget* child : root->findChildren<QWidget*>()) {
        if (child->layout())
            child->layout()->invalidate();
        child->updateGeometry();
    }
    if (root->layout())
        root->layout()->invalidate();
}

// The height `window`'s layout needs at `width`: wrapped texts as tall as their lines, measured
// afresh (see remeasure).
inline int contentHeight(QWidget* window, int width) {
    remeasure(window);
    QLayout* content = window->layout();
    const int height = content->hasHeightForWidth() ? content->totalHeightForWidth(width) : content->totalSizeHint().height();
    return qMax(height, content->totalMinimumSize().height());
}

// Gives `window` the fixed `width` and the height its content needs there; nothing while its
// layout is still being set up.
inline void fitToContent(QWidget* window, int width) {
    if (!window->layout())
        return;
    window->ensurePolished(); // the sheet's fonts decide the lines
    const int height = contentHeight(window, width);
    if (height != window->height() || window->width() != width)
        window->setFixedSize(width, height);
}

} // namespace dialogparts
