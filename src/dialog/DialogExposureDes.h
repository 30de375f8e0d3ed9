#pragma once
// The exposure description shown while the pointer rests on the info button of the Exposure row: the
// four exposure choices (auto, manual, face exposure, HDR) with before/after pictures. Never takes
// the pointer.

#include <QDialog>

namespace Ui {
class DialogExposureDes;
}

class DialogExposureDes : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 277;

    explicit DialogExposureDes(QWidget* parent = nullptr);
    ~DialogExposureDes() override;

    // The height its four sections need at the fixed width, from their layout in the current
    // language and font.
    int contentHeight();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitToContent();

    Ui::DialogExposureDes* m_pUi = nullptr;
};
