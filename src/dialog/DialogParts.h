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

} // namespace dialogparts
