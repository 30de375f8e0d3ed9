#pragma once
// One colour-filter tile of the image-adjustment page: the filter's picture with its name under it.
// It is a radio button, so that a button group keeps exactly one tile checked; the checked tile
// gets a frame round its picture and the pressed text colour.

#include <QRadioButton>
#include <QString>

namespace Ui {
class WidgetVideoControlFilterItem;
}

class WidgetVideoControlFilterItem : public QRadioButton {
    Q_OBJECT
public:
    // `index` is the filter (VIDEO_FILTER_TYPE, 0..4); `imageName` the picture's file name under
    // ":/commonImage/" (a path starting with ":/" is taken as it is). An empty name takes the
    // filter's own picture.
    WidgetVideoControlFilterItem(int index, const QString& imageName, QWidget* parent = nullptr);
    ~WidgetVideoControlFilterItem() override;

    int index() const { return m_index; }
    // Re-applies the translated filter name.
    void updateName();

private slots:
    void on_WidgetVideoControlFilterItem_toggled(bool checked);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The whole tile is the button, not just an indicator.
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showPicture();

    Ui::WidgetVideoControlFilterItem* ui;
    int m_index = 0;
    QString m_strImagePath;
};
