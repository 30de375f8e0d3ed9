#pragma once
// The hint bubble of the video settings page: a short dark, rounded message shown over the bottom of
// the live preview ("To use the zoom function, turn off HDR below."). It hides itself after 10 s.
// The page owns it, chooses the text and places it.

#include <QDialog>
#include <QString>
#include <QTimer>

namespace Ui {
class dialogmsgforpreview;
}

class dialogmsgforpreview : public QDialog {
    Q_OBJECT
public:
    static constexpr int kAutoHideMs = 10000;
    static constexpr int kWidth = 293;

    explicit dialogmsgforpreview(QWidget* parent = nullptr);
    ~dialogmsgforpreview() override;

    // Shows `text` (already translated) and fits the bubble's height to it.
    void setText(const QString& text);
    QString text() const;
    // 293 wide; the text's height when wrapped inside 301 x 178, plus 32.
    void updateSize();
    bool isAutoHideRunning() const { return m_autoHideTimer.isActive(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Ui::dialogmsgforpreview* m_pUi = nullptr;
    QTimer m_autoHideTimer;
};
