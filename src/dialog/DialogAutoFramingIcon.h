#pragma once
// A 40 x 40 icon over the top right corner of the live preview: AI framing running, AI framing
// paused, or gesture detection off (HDR). Its look is entirely the style sheet the page gives it;
// it never takes the pointer or the focus.

#include <QDialog>
#include <QString>

namespace Ui {
class DialogAutoFramingIcon;
}

class DialogAutoFramingIcon : public QDialog {
    Q_OBJECT
public:
    static const QString kRunningStyle;
    static const QString kPausedStyle;
    static const QString kGestureOffStyle;

    explicit DialogAutoFramingIcon(QWidget* parent = nullptr);
    ~DialogAutoFramingIcon() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Ui::DialogAutoFramingIcon* m_pUi = nullptr;
};
