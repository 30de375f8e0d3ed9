#pragma once
// The AI-framing description shown while the pointer rests on the info button of the AI Framing row:
// what AI framing does and the hand gesture that starts or pauses it. Never takes the pointer.

#include <QDialog>

namespace Ui {
class DialogAutoFramingDes;
}

class DialogAutoFramingDes : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 277;

    explicit DialogAutoFramingDes(QWidget* parent = nullptr);
    ~DialogAutoFramingDes() override;

    // The height its texts and picture need at the fixed width, from their layout in the current
    // language and font.
    int contentHeight();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitToContent();

    Ui::DialogAutoFramingDes* m_pUi = nullptr;
};
