#include "FunctionWidget/WidgetVideoControlFilterItem.h"

#include "Manager/VideoFilterPresets.h"
#include "Util/Tool.h"

#include "ui_WidgetVideoControlFilterItem.h"

#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QStyleOption>

WidgetVideoControlFilterItem::WidgetVideoControlFilterItem(int index, const QString& imageName, QWidget* parent)
    : QRadioButton(parent), ui(new Ui::WidgetVideoControlFilterItem), m_index(index) {
    ui->setupUi(this);
    // The tile is one button: its parts let the pointer through to it.
    ui->container->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui->labelName->setAttribute(Qt::WA_TransparentForMouseEvents);

    if (imageName.isEmpty())
        m_strImagePath = VideoFilterPresets::picturePath(index);
    else if (imageName.startsWith(QLatin1String(":/")))
        m_strImagePath = imageName;
    else
        m_strImagePath = QStringLiteral(":/commonImage/") + imageName;
    if (!QFile::exists(m_strImagePath)) // an unknown name still shows the filter's own picture
        m_strImagePath = VideoFilterPresets::picturePath(index);

    showPicture();
    updateName();
    on_WidgetVideoControlFilterItem_toggled(isChecked());
}

WidgetVideoControlFilterItem::~WidgetVideoControlFilterItem() {
    delete ui;
}

void WidgetVideoControlFilterItem::updateName() {
    ui->labelName->setText(tr(VideoFilterPresets::filterInfo(m_index).nameKey));
}

void WidgetVideoControlFilterItem::showPicture() {
    // Rendered for the label's size and the screen's pixel ratio, so it stays sharp when scaled.
    const QSize size = ui->image->contentsRect().size().expandedTo(QSize(1, 1));
    ui->image->setPixmap(QIcon(m_strImagePath).pixmap(size, devicePixelRatioF()));
}

void WidgetVideoControlFilterItem::on_WidgetVideoControlFilterItem_toggled(bool checked) {
    ui->image->setStyleSheet(checked ? QStringLiteral("border:1px solid #2E3092;") : QStringLiteral("border:none;"));
    ui->labelName->setProperty("LinkBtnState", checked ? QStringLiteral("pressed_WIN") : QStringLiteral("normal_WIN"));
    Tool::updateStylesheetState(ui->labelName);
    ui->labelName->repaint();
    showPicture(); // the frame takes a pixel off each side
}

void WidgetVideoControlFilterItem::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        updateName();
    QRadioButton::changeEvent(event);
}

void WidgetVideoControlFilterItem::resizeEvent(QResizeEvent* event) {
    QRadioButton::resizeEvent(event);
    showPicture();
}

bool WidgetVideoControlFilterItem::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

void WidgetVideoControlFilterItem::paintEvent(QPaintEvent*) {
    // No radio indicator: the picture's frame shows the choice. The style sheet may still give the
    // tile a background.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
