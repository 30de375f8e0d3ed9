#pragma once
// A small movable frameless dialog: a title bar with a close button, the application picture, up to
// three lines of text and two buttons. In mode 3 the buttons report through signals instead of
// closing the dialog on the left; the right button, the close button and onCloseDialog() always
// close it (after reporting in mode 3). Texts may be LAB_ keys, which follow language changes.

#include <QDialog>
#include <QPoint>

class QLabel;
class QPushButton;
class QWidget;

class MessageDialog : public QDialog {
    Q_OBJECT
public:
    explicit MessageDialog(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setText(const QString& text00, const QString& text01, const QString& text02);
    void setButtonInfo(bool bShowLeft, const QString& leftText, bool bShowRight, const QString& rightText);
    // Modes 0 and 3 enable the left button; mode 3 makes the buttons report (see above).
    void setMode(int mode);
    int mode() const { return m_mode; }

signals:
    void leftButtonClicked();
    void rightButtonClicked();

public slots:
    void onCloseDialog();
    void reject() override;

private slots:
    void on_btnRed_clicked();
    void on_btnCancel_clicked();
    void on_btnQuit_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildUi();
    void retranslate();

    QPoint m_pressPos;
    bool m_dragging = false;
    int m_mode = 0;

    QWidget* containerWidget = nullptr;
    QWidget* diaglogTopWidget = nullptr;
    QLabel* title = nullptr;
    QPushButton* btnQuit = nullptr;
    QWidget* topBackgroundWidget = nullptr;
    QLabel* widgetIcon = nullptr;
    QLabel* text00 = nullptr;
    QLabel* text01 = nullptr;
    QLabel* text02 = nullptr;
    QPushButton* btnRed = nullptr;
    QPushButton* btnCancel = nullptr;
};
