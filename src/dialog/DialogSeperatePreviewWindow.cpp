/*
 * Top-level window that shows the camera preview on a PreviewScreen child, kept at the largest
 * centred 16:9 rectangle. The show and hide events turn rendering into that screen on and off
 * through GraphManager. m_bShown records a show, so the off call follows it once, either in
 * hideEvent or in the destructor if the window is destroyed while shown.
 */
#include "dialog/DialogSeperatePreviewWindow.h"

#include "FunctionWidget/PreviewScreen.h"
#include "Manager/GraphManager.h"
#include "Util/Log.h"
#include "Util/LogManager.h"

#include <QResizeEvent>

namespace {
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 180;
} // namespace

DialogSeperatePreviewWindow::DialogSeperatePreviewWindow(QWidget* parent) : QDialog(parent) {
    AutoLogger trace(QStringLiteral("DialogSeperatePreviewWindow::DialogSeperatePreviewWindow"));
    setObjectName(QStringLiteral("DialogSeperatePreviewWindow"));
    // The product name is the title in every language.
    setWindowTitle(QStringLiteral("Lumio"));
    // With CustomizeWindowHint, only the listed title, maximize and close hints apply, so there is
    // no minimize button; the window stays above others.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    // 320x180 is exactly 16:9, so the smallest window is filled with no bars.
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(kMinimumWidth, kMinimumHeight);
    // This grey fills the bars beside or above the 16:9 surface.
    setStyleSheet(QStringLiteral("background-color:#DBDBDB"));

    m_pPreviewScreen = new PreviewScreen(this);
    m_pPreviewScreen->setObjectName(QStringLiteral("previewScreen"));
    // Initial size only; showEvent and resizeEvent set the real geometry.
    m_pPreviewScreen->resize(kMinimumWidth, kMinimumHeight);
}

DialogSeperatePreviewWindow::~DialogSeperatePreviewWindow() {
    // A window that goes away while it shows the camera must not stay the render target.
    if (m_bShown) {
        // A null GraphManager skips the call.
        if (GraphManager* graph = GraphManager::instance())
            graph->showPreview(m_pPreviewScreen, false);
    }
}

QWidget* DialogSeperatePreviewWindow::previewScreen() const {
    return m_pPreviewScreen;
}

QRect DialogSeperatePreviewWindow::previewGeometry(const QSize& windowSize) {
    const int windowWidth = windowSize.width();
    const int windowHeight = windowSize.height();
    int width = 0;
    int height = 0;
    // Wider than 16:9: the height decides; otherwise the width does.
    if (windowHeight > 0 && static_cast<double>(windowWidth) / windowHeight > 1.7777777777777777) {
        height = windowHeight;
        width = windowHeight * 16 / 9;
    } else {
        width = windowWidth;
        height = windowWidth * 9 / 16;
    }
    return QRect((windowWidth - width) / 2, (windowHeight - height) / 2, width, height);
}

void DialogSeperatePreviewWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The geometry is set before rendering is requested, so the surface already has its final
    // size.
    m_pPreviewScreen->setGeometry(previewGeometry(size()));
    // Set even if showPreview fails, so that hideEvent and the destructor still send the off call.
    m_bShown = true;
    GraphManager* graph = GraphManager::instance();
    const bool bShow = graph && graph->showPreview(m_pPreviewScreen, true);
    LOG(INFO) << "showPreview = " << bShow;
}

void DialogSeperatePreviewWindow::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Without a matching show there is nothing to stop.
    if (!m_bShown)
        return;
    m_bShown = false;
    if (GraphManager* graph = GraphManager::instance())
        graph->showPreview(m_pPreviewScreen, false);
}

void DialogSeperatePreviewWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Re-centres the surface on every resize, maximizing included.
    m_pPreviewScreen->setGeometry(previewGeometry(event->size()));
}
