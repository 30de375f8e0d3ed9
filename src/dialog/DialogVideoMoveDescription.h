#pragma once
// The first-use explanation over the live preview: a zoomed picture can be moved with the mouse.
// The page shows it once, over the preview and with the preview's size, and hides it after 10 s,
// on a press on the preview, when it is left, or when the device list is shown. It never takes the
// pointer, so the press that dismisses it reaches the preview.

#include <QDialog>

namespace Ui {
class DialogVideoMoveDescription;
}

class DialogVideoMoveDescription : public QDialog {
    Q_OBJECT
public:
    explicit DialogVideoMoveDescription(QWidget* parent = nullptr);
    ~DialogVideoMoveDescription() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    Ui::DialogVideoMoveDescription* m_pUi = nullptr;
};
