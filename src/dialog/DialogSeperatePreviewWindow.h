#pragma once
// The resizable "Open in New Window" preview: a top-level window that stays on top and shows the
// running camera in a 16:9 surface, as large as fits and centred. Showing it asks the graph manager
// to render into the surface; closing or hiding it stops that.

#include <QDialog>
#include <QRect>
#include <QSize>

class PreviewScreen;

class DialogSeperatePreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit DialogSeperatePreviewWindow(QWidget* parent = nullptr);
    ~DialogSeperatePreviewWindow() override;

    QWidget* previewScreen() const;

    // Where the surface goes in a window of this size: the largest 16:9 rectangle, centred.
    static QRect previewGeometry(const QSize& windowSize);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PreviewScreen* m_pPreviewScreen = nullptr;
    bool m_bShown = false;
};
