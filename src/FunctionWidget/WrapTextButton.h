#pragma once
// A flat push button whose text wraps onto further lines instead of being cut, for link-like
// buttons with long texts (translations run much longer than English). Its height follows its
// width, so layouts give it the lines it needs.

#include <QPushButton>

class WrapTextButton : public QPushButton {
    Q_OBJECT
public:
    // A plain push button keeps at least its one-line width; this one may be given less and wraps.
    explicit WrapTextButton(QWidget* parent = nullptr);
    explicit WrapTextButton(const QString& text, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
};
