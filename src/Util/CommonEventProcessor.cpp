#include "Util/CommonEventProcessor.h"

#include <QAbstractSlider>
#include <QComboBox>
#include <QEvent>
#include <QSlider>

#include <mutex>

CommonEventProcessor* CommonEventProcessor::singleton() {
    static std::once_flag once;
    static CommonEventProcessor* instance = nullptr;
    std::call_once(once, [] { instance = new CommonEventProcessor(); });
    return instance;
}

void CommonEventProcessor::installEventProcessor(QObject* object) {
    if (!object)
        return;
    object->installEventFilter(singleton());
    // A control that takes the focus from the wheel (combo boxes do by default) would have it before
    // the filter looks, and the guard would never hold: such controls take focus by click and tab only.
    if (auto* widget = qobject_cast<QWidget*>(object); widget && (widget->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
}

bool CommonEventProcessor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && (qobject_cast<QComboBox*>(widget) || qobject_cast<QSlider*>(widget)) && !widget->hasFocus()) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
