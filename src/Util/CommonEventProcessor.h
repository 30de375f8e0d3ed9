#pragma once
// Keeps mouse-wheel events away from combo boxes and sliders that do not have the keyboard focus,
// so that scrolling a page never changes such a control by accident. The ignored event travels on
// to the parent, which scrolls the page.

#include <QObject>

class CommonEventProcessor : public QObject {
    Q_OBJECT
public:
    static CommonEventProcessor* singleton();

    // Installs the processor as event filter on `object` (and only on it, not on its children). A
    // widget that takes the focus from the wheel is switched to click-and-tab focus.
    static void installEventProcessor(QObject* object);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CommonEventProcessor() = default;
};
