#include "FunctionWidget/PreviewScreen.h"

PreviewScreen::PreviewScreen(QWidget* parent) : QWidget(parent) {
    // A window of its own whose id the graph renders into, and which Qt neither clears nor paints.
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QPaintEngine* PreviewScreen::paintEngine() const {
    return nullptr;
}

void PreviewScreen::paintEvent(QPaintEvent* /*event*/) {
    // The camera picture is drawn by the SDK straight into the native window.
}
