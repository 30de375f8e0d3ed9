/*
 * Builds and runs the shared overlay dialog. buildUi puts a card on a backdrop; the card's stacked
 * widget has four pages, and setMode picks the page for each of the five modes, with busy reusing
 * the hint page. Callers set the mode first and then the image, texts and buttons, because
 * setImage, setText and setButtonInfo act on the widgets of the current mode. Each label and
 * button keeps its raw text, so retranslate can apply it again after a language change. While
 * shown, the dialog follows its host window through an event filter and sits over it below the
 * title bar, with a snapshot of that area painted under the dimming style.
 */
#include "dialog/DialogMsgInfo.h"

#include "Manager/GlobalSettingManager.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "Util/Tool.h"
#include "dialog/DialogParts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// Dynamic property name under which setTranslatableText stores the untranslated text of a label or
// button; retranslate looks for it on every child.
const char* const kRawTextProperty = "lumioRawText";
// Height of the host's title bar that the overlay leaves uncovered; onSizeChanged offsets both the
// position and the snapshot area by it.
constexpr int kTitleBarHeight = 30;
constexpr int kBaseWidth = 361;
constexpr int kBaseHeight = 613;
constexpr int kCardMargin = 24;
using dialogparts::kButtonMinWidth;
using dialogparts::makeButton;
using dialogparts::makeLabel;
// Widest the left hint button's text may run before it wraps; fitLeftButtonWidth measures against
// this width.
constexpr int kLeftButtonWrapWidth = 240;
constexpr int kImageSize = 64;
constexpr int kLoadingSize = 40;

// Every picture slot is a fixed square label with its content centred; setImage fills it through a
// style sheet image rule.
QLabel* makeImage(QWidget* parent, const char* name, int size) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFixedSize(size, size);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Centres `widget` in a row of its own.
QHBoxLayout* centred(QWidget* widget) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(widget);
    row->addStretch();
    return row;
}

// A page of the stack. The stack asks every page for its height, hidden or not; a hidden page
// answers nothing, so the card is as tall as the page it shows.
class StackPage : public QWidget {
public:
    using QWidget::QWidget;
    // Together with the Ignored vertical policy that updatePageSizes gives the hidden pages, this
    // lets the card shrink to the page in view instead of the tallest of the four.
    int heightForWidth(int width) const override { return isHidden() ? 0 : QWidget::heightForWidth(width); }
};

// The dimmed backdrop. It shows a picture of the main window under the style's dimming colour, so
// the overlay looks the same whether or not the desktop composites translucent windows.
class Backdrop : public QWidget {
public:
    using QWidget::QWidget;
    // Calls update() so the new picture is painted at once, without waiting for some other
    // repaint.
    void setSnapshot(const QPixmap& snapshot) {
        m_snapshot = snapshot;
        update();
    }

protected:
    // The snapshot is drawn first and the styled widget primitive over it, so a translucent
    // background colour in the style dims the picture instead of replacing it.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (!m_snapshot.isNull())
            painter.drawPixmap(rect(), m_snapshot);
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }

private:
    QPixmap m_snapshot;
};

// Maps an ImageType number to the tail of a resource path. Each tail ends with ')' because
// setImage opens "url(" itself; any number outside 0 to 4 gives an empty string, which setImage
// treats as "no picture".
QString imageSuffix(int n) {
    switch (n) {
    case 0: return QStringLiteral("/UIKit/ic_warning_large.svg)");
    case 1: return QStringLiteral("/UIKit/ic_gerneratereport_to_popup.svg)");
    case 2: return QStringLiteral("/UIKit/ic_failed_to_popup.svg)");
    case 3: return QStringLiteral("/UIKit/ic_compelet_to_popup.svg)");
    case 4: return QStringLiteral("/UIKit/ic_fw_update_to_popup.svg)");
    default: return QString();
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Texts

QString DialogMsgInfo::translateText(const QString& text) {
    // Text with no key anywhere is returned unchanged, without being split.
    if (!text.contains(QLatin1String("LAB_")))
        return text;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        const QString key = line.trimmed();
        // Only a line that, once trimmed, starts with LAB_ and has no blank is looked up. For
        // "LAB_TITLE\nPlease wait" the first line is translated and the second kept; a line "LAB_A
        // B" stays as written.
        if (key.startsWith(QLatin1String("LAB_")) && !key.contains(QLatin1Char(' ')))
            line = QCoreApplication::translate("Lumio", key.toUtf8().constData());
    }
    return lines.join(QLatin1Char('\n'));
}

// Stores the raw text before showing it, so a later retranslate can translate the same key again
// into the new language.
void DialogMsgInfo::setTranslatableText(QLabel* label, const QString& raw) {
    label->setProperty(kRawTextProperty, raw);
    label->setText(translateText(raw));
}

void DialogMsgInfo::setTranslatableText(QAbstractButton* button, const QString& raw) {
    button->setProperty(kRawTextProperty, raw);
    button->setText(translateText(raw));
}

// ---------------------------------------------------------------------------------------------
// Construction

DialogMsgInfo::DialogMsgInfo(QWidget* parent) : QDialog(parent) {
    AutoLogger trace(QStringLiteral("DialogMsgInfo::DialogMsgInfo"));
    // Tool and frameless with a translucent background: the window has no frame of its own and
    // only the backdrop and card paint.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);
    resize(kBaseWidth, kBaseHeight);

    m_pLoadingRenderer = new QSvgRenderer(QStringLiteral(":/commonImage/loading.svg"), this);
    m_pLoadingAnimation = new QVariantAnimation(this);
    m_pLoadingAnimation->setStartValue(0.0);
    m_pLoadingAnimation->setEndValue(360.0);
    // One full turn of the spinner takes 900 ms; a loop count of -1 repeats it until
    // stopLoadingAnimation or hideEvent stops it.
    m_pLoadingAnimation->setDuration(900);
    m_pLoadingAnimation->setLoopCount(-1);
    connect(m_pLoadingAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { renderLoadingFrame(value.toReal()); });

    // Without a styled parent window (the privacy prompt has none) the dialog brings the style itself.
    if (!parent && qApp->styleSheet().isEmpty())
        setStyleSheet(Tool::getStyleSheet(GlobalSettingManager::singleton()->getStyleName()));
    // Must run before connectSlotsByName, which binds the on_<objectName>_clicked slots to buttons
    // found by the object names buildUi gives them.
    buildUi();
    QMetaObject::connectSlotsByName(this);
    // Starts on the hint page; retranslate then fills the texts the dialog owns, such as the close
    // button and the release note labels.
    setMode(0);
    retranslate();
}

// Removes the event filter and the sizeChange connection from a host that may outlive the dialog.
DialogMsgInfo::~DialogMsgInfo() { detachFromHost(); }

void DialogMsgInfo::buildUi() {
    auto* rootLayout = new QVBoxLayout(this);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    // The overlay takes the main window's size, whatever its contents would like.
    rootLayout->setSizeConstraint(QLayout::SetNoConstraint);
    // Nesting: the dialog holds the container, the container holds the backdrop, the backdrop
    // holds the card between two equal stretches, and the card holds the stacked widget, so the
    // card stays vertically centred over the host.
    container = new QWidget(this);
    container->setObjectName(QStringLiteral("container"));
    rootLayout->addWidget(container);

    auto* containerLayout = new QVBoxLayout(container);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    background434343 = new Backdrop(container);
    background434343->setObjectName(QStringLiteral("background434343"));
    background434343->setAttribute(Qt::WA_StyledBackground);
    containerLayout->addWidget(background434343);

    auto* backdropLayout = new QVBoxLayout(background434343);
    // The 24-pixel margin keeps the card clear of the overlay's edges on all sides.
    backdropLayout->setContentsMargins(kCardMargin, kCardMargin, kCardMargin, kCardMargin);
    backdropLayout->addStretch(1);
    card = new QWidget(background434343);
    card->setObjectName(QStringLiteral("card"));
    card->setProperty("cssClass", QStringLiteral("msgCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The stretches above and below take the spare height; the card keeps the height its page needs.
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    backdropLayout->addWidget(card);
    backdropLayout->addStretch(1);

    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(20, 24, 20, 20);
    stackedWidget = new QStackedWidget(card);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    cardLayout->addWidget(stackedWidget);

    // Page 0: hint (also the busy layout).
    hintPage = new StackPage(stackedWidget);
    hintPage->setObjectName(QStringLiteral("hintPage"));
    auto* hintLayout = new QVBoxLayout(hintPage);
    hintLayout->setContentsMargins(0, 0, 0, 0);
    hintLayout->setSpacing(10);
    hintImage = makeImage(hintPage, "hintImage", kImageSize);
    hintLayout->addLayout(centred(hintImage));
    hintLayout->addSpacing(4);
    label_00 = makeLabel(hintPage, "label_00", "msgTitle");
    hintLayout->addWidget(label_00);
    label_01 = makeLabel(hintPage, "label_01", "msgText");
    hintLayout->addWidget(label_01);
    horizontalWidget_5 = new QWidget(hintPage);
    horizontalWidget_5->setObjectName(QStringLiteral("horizontalWidget_5"));
    auto* loadingLayout = new QHBoxLayout(horizontalWidget_5);
    loadingLayout->setContentsMargins(0, 8, 0, 4);
    loadingImage = makeImage(horizontalWidget_5, "loadingImage", kLoadingSize);
    loadingLayout->addStretch();
    loadingLayout->addWidget(loadingImage);
    loadingLayout->addStretch();
    // The loading row stays hidden until showLoadingImage; setButtonInfo hides it again as soon as
    // any button is shown.
    horizontalWidget_5->hide();
    hintLayout->addWidget(horizontalWidget_5);
    horizontalWidgetBtn = new QWidget(hintPage);
    horizontalWidgetBtn->setObjectName(QStringLiteral("horizontalWidgetBtn"));
    auto* buttonLayout = new QHBoxLayout(horizontalWidgetBtn);
    buttonLayout->setContentsMargins(0, 10, 0, 0);
    buttonLayout->setSpacing(12);
    hintBtnLeft = makeButton(horizontalWidgetBtn, "hintBtnLeft", "presetBtn");
    hintBtnRight = makeButton(horizontalWidgetBtn, "hintBtnRight", "normalBtn");
    buttonLayout->addStretch();
    buttonLayout->addWidget(hintBtnLeft);
    buttonLayout->addWidget(hintBtnRight);
    buttonLayout->addStretch();
    hintLayout->addWidget(horizontalWidgetBtn);
    stackedWidget->addWidget(hintPage);

    // Page 1: text input.
    textInputPage = new StackPage(stackedWidget);
    textInputPage->setObjectName(QStringLiteral("textInputPage"));
    auto* inputLayout = new QVBoxLayout(textInputPage);
    inputLayout->setContentsMargins(0, 0, 0, 0);
    inputLayout->setSpacing(10);
    label = makeImage(textInputPage, "label", kImageSize);
    inputLayout->addLayout(centred(label));
    inputLayout->addSpacing(4);
    textInputText = makeLabel(textInputPage, "textInputText", "msgTitle");
    inputLayout->addWidget(textInputText);
    lineEdit = new QLineEdit(textInputPage);
    lineEdit->setObjectName(QStringLiteral("lineEdit"));
    // Limit on typed input; setInputString raises it when it has to fill in longer text.
    lineEdit->setMaxLength(500);
    inputLayout->addWidget(lineEdit);
    auto* inputButtons = new QHBoxLayout;
    inputButtons->setContentsMargins(0, 10, 0, 0);
    inputButtons->setSpacing(12);
    textInputBtnLeft = makeButton(textInputPage, "textInputBtnLeft", "presetBtn");
    textInputBtnRight = makeButton(textInputPage, "textInputBtnRight", "normalBtn");
    inputButtons->addStretch();
    inputButtons->addWidget(textInputBtnLeft);
    inputButtons->addWidget(textInputBtnRight);
    inputButtons->addStretch();
    inputLayout->addLayout(inputButtons);
    stackedWidget->addWidget(textInputPage);

    // Page 2: download progress.
    downloadPage = new StackPage(stackedWidget);
    downloadPage->setObjectName(QStringLiteral("downloadPage"));
    auto* downloadLayout = new QVBoxLayout(downloadPage);
    downloadLayout->setContentsMargins(0, 0, 0, 0);
    downloadLayout->setSpacing(10);
    downloadImage = makeImage(downloadPage, "downloadImage", kImageSize);
    downloadLayout->addLayout(centred(downloadImage));
    downloadLayout->addSpacing(4);
    labelDownload01 = makeLabel(downloadPage, "labelDownload01", "msgTitle");
    downloadLayout->addWidget(labelDownload01);
    labelDownload02 = makeLabel(downloadPage, "labelDownload02", "msgText");
    downloadLayout->addWidget(labelDownload02);
    downloadLayout->addSpacing(6);
    progressBar = new QProgressBar(downloadPage);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setRange(0, 100);
    progressBar->setTextVisible(false);
    downloadLayout->addWidget(progressBar);
    auto* progressRow = new QHBoxLayout;
    progressRow->setContentsMargins(0, 0, 0, 0);
    labelRemainTime = makeLabel(downloadPage, "labelRemainTime", "msgRemainTime", false);
    labelRemainTime->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    labelProgress = makeLabel(downloadPage, "labelProgress", "msgProgress", false);
    labelProgress->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    progressRow->addWidget(labelRemainTime, 1);
    progressRow->addWidget(labelProgress);
    downloadLayout->addLayout(progressRow);
    // The download page's single button is kept in step with hintBtnRight by setButtonInfo: same
    // text and same visibility.
    hintBtnRight_2 = makeButton(downloadPage, "hintBtnRight_2", "normalBtn");
    auto* downloadButtons = centred(hintBtnRight_2);
    downloadButtons->setContentsMargins(0, 10, 0, 0);
    downloadLayout->addLayout(downloadButtons);
    stackedWidget->addWidget(downloadPage);

    // Page 3: release note.
    releaseNotePage = new StackPage(stackedWidget);
    releaseNotePage->setObjectName(QStringLiteral("releaseNotePage"));
    auto* noteLayout = new QVBoxLayout(releaseNotePage);
    noteLayout->setContentsMargins(0, 0, 0, 0);
    noteLayout->setSpacing(6);
    labelVersion = makeLabel(releaseNotePage, "labelVersion", "msgTitle");
    labelVersion->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    noteLayout->addWidget(labelVersion);
    labelDate = makeLabel(releaseNotePage, "labelDate", "msgCaption");
    labelDate->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    noteLayout->addWidget(labelDate);
    noteLayout->addSpacing(6);
    textEditReleaseNote = new QTextEdit(releaseNotePage);
    textEditReleaseNote->setObjectName(QStringLiteral("textEditReleaseNote"));
    textEditReleaseNote->setReadOnly(true);
    // At least 260 pixels so a long description scrolls inside the editor instead of making the
    // card taller.
    textEditReleaseNote->setMinimumHeight(260);
    textEditReleaseNote->setFocusPolicy(Qt::NoFocus);
    noteLayout->addWidget(textEditReleaseNote);
    pushButtonReleaseNoteClose = makeButton(releaseNotePage, "pushButtonReleaseNoteClose", "presetBtn");
    auto* noteButtons = centred(pushButtonReleaseNoteClose);
    noteButtons->setContentsMargins(0, 10, 0, 0);
    noteLayout->addLayout(noteButtons);
    stackedWidget->addWidget(releaseNotePage);

    // All three picture slots start hidden; setImage shows only the slots of the current mode, and
    // only when it has a picture.
    hintImage->hide();
    label->hide();
    downloadImage->hide();
}

// ---------------------------------------------------------------------------------------------
// Modes and contents

void DialogMsgInfo::setMode(int mode) {
    AutoLogger trace(QStringLiteral("DialogMsgInfo::setMode"));
    LOG(INFO) << "mode = " << mode;
    // Stored before the switch, so the later setText and setButtonInfo calls go by this mode.
    m_mode = mode;
    switch (mode) {
    case Hint:
        stackedWidget->setCurrentWidget(hintPage);
        break;
    case TextInput:
        stackedWidget->setCurrentWidget(textInputPage);
        break;
    case Download:
        stackedWidget->setCurrentWidget(downloadPage);
        // A new download starts with the bar at 0 and with the remaining time shown again.
        m_bDownloadDone = false;
        progressBar->setValue(0);
        labelProgress->setText(QStringLiteral("0%"));
        break;
    case Busy:
        stackedWidget->setCurrentWidget(hintPage);
        // With m_mode already Busy this hides both hint buttons and their row; the loading row
        // stays as it is, so a spinner already shown keeps turning.
        setButtonInfo(false, QString(), false, QString());
        progressBar->setValue(0);
        labelProgress->setText(QStringLiteral("0%"));
        break;
    case ReleaseNote:
        stackedWidget->setCurrentWidget(releaseNotePage);
        break;
    default:
        return;
    }
    // The picture slots differ by mode (download page or hint and input pages), so a picture
    // chosen earlier is put on the slots of the new mode.
    if (m_nImage >= 0)
        setImage(m_nImage);
    // Resizes the card to the page now shown; see updatePageSizes.
    updatePageSizes();
}

void DialogMsgInfo::setImage(int n) {
    const QString suffix = imageSuffix(n);
    // An unknown number resets m_nImage to -1, so later mode changes do not bring a picture back.
    m_nImage = suffix.isEmpty() ? -1 : n;
    const QString style = suffix.isEmpty()
                              ? QString()
                              : QStringLiteral("image: url(:/") + GlobalSettingManager::singleton()->getStyleName() + suffix;
    QList<QLabel*> targets;
    if (m_mode == Download)
        targets << downloadImage;
    else
        targets << hintImage << label; // the text-input page shows the same picture
    for (QLabel* target : targets) {
        target->setStyleSheet(style);
        target->setVisible(!style.isEmpty());
        // A style sheet set on a widget that is already showing does not always repaint; this
        // helper brings the label up to date.
        Tool::updateStylesheetState(target);
    }
}

void DialogMsgInfo::setText(const QString& str0, const QString& str1) {
    switch (m_mode) {
    case Hint:
    case Busy:
        setTranslatableText(label_00, str0);
        setTranslatableText(label_01, str1);
        // An empty title or text hides its label, so the page closes up around it instead of
        // keeping a blank line.
        label_00->setVisible(!str0.isEmpty());
        label_01->setVisible(!str1.isEmpty());
        break;
    case TextInput:
        setTranslatableText(textInputText, str0);
        textInputText->setVisible(!str0.isEmpty());
        break;
    case Download:
        setTranslatableText(labelDownload01, str0);
        setTranslatableText(labelDownload02, str1);
        labelDownload01->setVisible(!str0.isEmpty());
        labelDownload02->setVisible(!str1.isEmpty());
        // A new text on the download page starts a new download run: the remaining-time floor, the
        // done flag and any done texts are reset, which is why setDownloadDoneText must come after
        // this call.
        m_lastRemainTime = 0;
        m_bDownloadDone = false;
        m_strDoneText0.clear();
        m_strDoneText1.clear();
        applyRemainTime(0);
        break;
    default:
        break;
    }
}

void DialogMsgInfo::setButtonInfo(bool bShowLeft, const QString& leftText, bool bShowRight, const QString& rightText) {
    switch (m_mode) {
    case TextInput:
        setTranslatableText(textInputBtnLeft, leftText);
        setTranslatableText(textInputBtnRight, rightText);
        textInputBtnLeft->setVisible(bShowLeft);
        textInputBtnRight->setVisible(bShowRight);
        break;
    case Hint:
    case Download:
    case Busy:
        setTranslatableText(hintBtnLeft, leftText);
        setTranslatableText(hintBtnRight, rightText);
        setTranslatableText(hintBtnRight_2, rightText);
        hintBtnLeft->setVisible(bShowLeft);
        hintBtnRight->setVisible(bShowRight);
        hintBtnRight_2->setVisible(bShowRight);
        // Buttons and the loading row do not show together: showing a button hides the loading
        // row, and a hidden loading row stops the spinner that drives it.
        if (bShowLeft || bShowRight)
            horizontalWidget_5->hide();
        horizontalWidgetBtn->setVisible(bShowLeft || bShowRight);
        if (!horizontalWidget_5->isVisible())
            stopLoadingAnimation();
        // Recomputed on each call, because the left button's text has just changed.
        fitLeftButtonWidth();
        break;
    default:
        break;
    }
}

void DialogMsgInfo::setReleaseNote(const QString& date, const QString& version, const QString& description) {
    m_strReleaseDate = date;
    m_strReleaseVersion = version;
    m_strReleaseDescription = description;
    applyReleaseNote();
}

void DialogMsgInfo::applyReleaseNote() {
    QString dateText = tr("LAB_SETTING_SW_DATE");
    // The translated label carries a placeholder that is removed here; the date is appended after
    // a blank instead of being put in its place.
    dateText.replace(QLatin1String("{0},{1},{2}"), QString());
    labelDate->setText(dateText + QLatin1Char(' ') + m_strReleaseDate);
    QString versionText = tr("LAB_SETTING_SW_VERSION");
    versionText.replace(QLatin1String("{0}"), QString());
    labelVersion->setText(versionText + QLatin1Char(' ') + m_strReleaseVersion);

    textEditReleaseNote->setPlainText(tr("LAB_SETTING_SW_DESCRIPTION") + QLatin1Char('\n') + m_strReleaseDescription);
    QTextCursor cursor(textEditReleaseNote->document()->firstBlock());
    QTextBlockFormat format = cursor.blockFormat();
    // Adds 5 pixels of line distance to the first block, the translated heading, which sets it
    // apart from the description below it.
    format.setLineHeight(5, QTextBlockFormat::LineDistanceHeight);
    cursor.setBlockFormat(format);
}

QString DialogMsgInfo::getInputString() const { return lineEdit->text(); }

void DialogMsgInfo::setInputString(const QString& text, bool readOnly) {
    // Raises the limit to the text's length, so a 800-character text is not cut to the 500
    // characters that typing allows.
    lineEdit->setMaxLength(qMax(lineEdit->maxLength(), int(text.size())));
    lineEdit->setText(text);
    lineEdit->setReadOnly(readOnly);
    // Cursor at the start, so the beginning of a long text is in view; selectAll then marks all of
    // it for copying when read-only.
    lineEdit->setCursorPosition(0);
    if (readOnly)
        lineEdit->selectAll();
}

void DialogMsgInfo::showLoadingImage() {
    horizontalWidget_5->show();
    // Draws the frame at 0 degrees at once, so the image is not empty until the first animation
    // tick.
    renderLoadingFrame(0);
    // Starts only when not running, so a second call does not send the spinner back to 0 degrees.
    if (m_pLoadingAnimation->state() != QAbstractAnimation::Running)
        m_pLoadingAnimation->start();
    updatePageSizes();
}

bool DialogMsgInfo::isLoadingAnimationRunning() const {
    return m_pLoadingAnimation->state() == QAbstractAnimation::Running;
}

void DialogMsgInfo::stopLoadingAnimation() {
    if (m_pLoadingAnimation->state() != QAbstractAnimation::Stopped)
        m_pLoadingAnimation->stop();
}

void DialogMsgInfo::renderLoadingFrame(qreal angle) {
    const QSize size = loadingImage->size();
    const qreal ratio = loadingImage->devicePixelRatioF();
    // The pixmap is made in physical pixels; a 40 by 40 label at a ratio of 2 gets an 80 by 80
    // pixmap, which the ratio set next maps back to 40 by 40 logical pixels for a sharp picture.
    QPixmap frame(size * ratio);
    frame.setDevicePixelRatio(ratio);
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Moves the origin to the centre, rotates and moves it back, so the SVG turns around its own
    // centre and not around the top-left corner.
    painter.translate(size.width() / 2.0, size.height() / 2.0);
    painter.rotate(angle);
    painter.translate(-size.width() / 2.0, -size.height() / 2.0);
    m_pLoadingRenderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    loadingImage->setPixmap(frame);
}

// ---------------------------------------------------------------------------------------------
// Progress and results

void DialogMsgInfo::onInfoChanged(DialogMsgInfo::InfoType type, QString str0, QString str1) {
    AutoLogger trace(QStringLiteral("DialogMsgInfo::onInfoChanged"));
    // The warning picture is set before setMode, whose re-apply then puts it on the hint page's
    // slot even if the dialog was in download mode before.
    if (type == Busy)
        setImage(ImageWarning);
    setMode(type);
    setText(str0, str1);
    showLoadingImage();
}

void DialogMsgInfo::setDownloadDoneText(const QString& str0, const QString& str1) {
    m_strDoneText0 = str0;
    m_strDoneText1 = str1;
}

void DialogMsgInfo::onProgressUpdate(int nProgress, qlonglong nRemainTime) {
    labelProgress->setText(QString::number(nProgress) + QLatin1Char('%'));
    progressBar->setValue(nProgress);
    // After 100 % the bar and percentage keep following, but the texts and remaining time no
    // longer change.
    if (m_bDownloadDone)
        return;
    if (nProgress >= 100) {
        // Downloaded: what runs now is the check (and the install), which no estimate covers.
        m_bDownloadDone = true;
        // Done texts replace the page's texts only if at least one is set; otherwise the download
        // texts stay.
        if (!m_strDoneText0.isEmpty() || !m_strDoneText1.isEmpty()) {
            setTranslatableText(labelDownload01, m_strDoneText0);
            setTranslatableText(labelDownload02, m_strDoneText1);
            labelDownload01->setVisible(!m_strDoneText0.isEmpty());
            labelDownload02->setVisible(!m_strDoneText1.isEmpty());
        }
        applyRemainTime(0);
        return;
    }
    // The remaining time shown never goes up during one download.
    if (m_lastRemainTime == 0 || nRemainTime < m_lastRemainTime) {
        applyRemainTime(nRemainTime);
        // Clamped into the int range of the field, since the estimate comes in as a 64-bit number.
        m_lastRemainTime = int(qBound(qlonglong(INT_MIN), nRemainTime, qlonglong(INT_MAX)));
    }
}

void DialogMsgInfo::applyRemainTime(qlonglong nRemainTime) {
    // No estimate yet, less than a second, or done: "0 seconds remaining" would say nothing true.
    if (nRemainTime <= 0 || m_bDownloadDone) {
        labelRemainTime->clear();
        return;
    }
    QString text = tr("LAB_FW_DOWNLOAD_TIME_LEFT_SECONDS");
    // The number goes in with a blank on each side, and the translation is otherwise kept as it is:
    // its own spacing and line breaks are part of the text.
    text.replace(QLatin1String("{0}"), QLatin1Char(' ') + QString::number(nRemainTime) + QLatin1Char(' '));
    labelRemainTime->setText(text);
}

void DialogMsgInfo::onFinished(bool bSuccess) {
    AutoLogger trace(QStringLiteral("DialogMsgInfo::onFinished"));
    LOG(INFO) << "bSuccess = " << bSuccess;
    // Success accepts (exec() returns 1) and failure rejects (0), the same results as the buttons
    // give.
    if (bSuccess)
        accept();
    else
        reject();
}

// Bound by connectSlotsByName through the buttons' object names: the left buttons and the release
// note's close button accept, and the right buttons and the download page's button reject.
void DialogMsgInfo::on_hintBtnLeft_clicked() { accept(); }
void DialogMsgInfo::on_hintBtnRight_clicked() { reject(); }
void DialogMsgInfo::on_hintBtnRight_2_clicked() { reject(); }
void DialogMsgInfo::on_textInputBtnLeft_clicked() { accept(); }
void DialogMsgInfo::on_textInputBtnRight_clicked() { reject(); }
void DialogMsgInfo::on_pushButtonReleaseNoteClose_clicked() { accept(); }

// ---------------------------------------------------------------------------------------------
// Placement over the main window

QWidget* DialogMsgInfo::hostWindow() const { return parentWidget() ? parentWidget()->window() : nullptr; }

void DialogMsgInfo::onSizeChanged() {
    QWidget* host = hostWindow();
    if (host && host->isVisible()) {
        // The host's point (0, 30) in screen coordinates. For a host 800 by 600 the overlay is 800
        // by 570 and sits right under the title bar, and the snapshot is grabbed from that same
        // area, so the backdrop matches what it covers.
        const QPoint topLeft = host->mapToGlobal(QPoint(0, kTitleBarHeight));
        const QRect area(QPoint(0, kTitleBarHeight), QSize(host->width(), qMax(0, host->height() - kTitleBarHeight)));
        setGeometry(QRect(topLeft, area.size()));
        static_cast<Backdrop*>(background434343)->setSnapshot(area.isEmpty() ? QPixmap() : host->grab(area));
    }
    // Raised and the button refitted even without a visible host, so the dialog stays above other
    // windows.
    raise();
    fitLeftButtonWidth();
}

void DialogMsgInfo::attachToHost() {
    QWidget* host = hostWindow();
    // Calling this again for the same host changes nothing, so the filter is never installed
    // twice.
    if (host == m_pHost)
        return;
    detachFromHost();
    m_pHost = host;
    if (!host)
        return;
    host->installEventFilter(this);
    // The main window announces scaling and screen changes with sizeChange().
    if (host->metaObject()->indexOfSignal("sizeChange()") >= 0)
        m_sizeChangeConnection = connect(host, SIGNAL(sizeChange()), this, SLOT(onSizeChanged()));
}

void DialogMsgInfo::detachFromHost() {
    if (m_sizeChangeConnection)
        disconnect(m_sizeChangeConnection);
    m_sizeChangeConnection = {};
    if (m_pHost)
        m_pHost->removeEventFilter(this);
    m_pHost = nullptr;
}

bool DialogMsgInfo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pHost && isVisible() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show))
        onSizeChanged();
    return QDialog::eventFilter(watched, event);
}

void DialogMsgInfo::showEvent(QShowEvent* event) {
    // Attached and placed before the base show handling, so the dialog is already over the host
    // when it first appears.
    attachToHost();
    onSizeChanged();
    QDialog::showEvent(event);
}

void DialogMsgInfo::hideEvent(QHideEvent* event) {
    // Detached on hide, so a hidden dialog neither follows the host nor keeps the spinner running.
    detachFromHost();
    stopLoadingAnimation();
    QDialog::hideEvent(event);
}

void DialogMsgInfo::closeEvent(QCloseEvent* event) {
    // A close request is ignored while the current page offers no button, so the dialog cannot be
    // closed from outside while such work runs.
    if (!canUserDismiss()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void DialogMsgInfo::keyPressEvent(QKeyEvent* event) {
    // While work runs without a way to cancel it, Escape must not drop the dialog under it.
    if (event->key() == Qt::Key_Escape && !canUserDismiss()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool DialogMsgInfo::canUserDismiss() const {
    switch (m_mode) {
    case Hint:
    case Busy:
        // isVisibleTo asks whether the button is shown within its page, so the answer follows the
        // setVisible calls of setButtonInfo even while the dialog itself is hidden. Busy mode
        // hides both buttons and so cannot be dismissed.
        return hintBtnRight->isVisibleTo(hintPage) || hintBtnLeft->isVisibleTo(hintPage);
    case TextInput:
        return textInputBtnRight->isVisibleTo(textInputPage) || textInputBtnLeft->isVisibleTo(textInputPage);
    case Download:
        return hintBtnRight_2->isVisibleTo(downloadPage);
    default:
        return true;
    }
}

void DialogMsgInfo::fitLeftButtonWidth() {
    const QRect wrapped = hintBtnLeft->fontMetrics().boundingRect(QRect(0, 0, kLeftButtonWrapWidth, 10000),
                                                                  Qt::TextWordWrap, hintBtnLeft->text());
    // The button is as wide as its wrapped text plus 20 pixels of padding, and never narrower than
    // kButtonMinWidth; text 100 pixels wide gives 120 unless the minimum is larger.
    hintBtnLeft->setFixedWidth(qMax(kButtonMinWidth, wrapped.width() + 20));
}

// The stack takes the height of the page shown, not of its tallest page.
void DialogMsgInfo::updatePageSizes() {
    for (int i = 0; i < stackedWidget->count(); ++i) {
        QWidget* page = stackedWidget->widget(i);
        const bool bCurrent = page == stackedWidget->currentWidget();
        // Hidden pages get an Ignored vertical policy, so the stacked widget's size hint comes
        // from the current page alone.
        page->setSizePolicy(QSizePolicy::Preferred, bCurrent ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    stackedWidget->updateGeometry();
    // Invalidating the card's layout makes it take the new size hint on the next layout pass.
    if (QLayout* layout = card->layout())
        layout->invalidate();
}

// ---------------------------------------------------------------------------------------------
// Language

void DialogMsgInfo::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void DialogMsgInfo::retranslate() {
    // Only children carrying the raw-text property are changed; labels filled with setText
    // directly keep their text.
    for (QLabel* child : findChildren<QLabel*>()) {
        const QVariant raw = child->property(kRawTextProperty);
        if (raw.isValid())
            child->setText(translateText(raw.toString()));
    }
    for (QAbstractButton* child : findChildren<QAbstractButton*>()) {
        const QVariant raw = child->property(kRawTextProperty);
        if (raw.isValid())
            child->setText(translateText(raw.toString()));
    }
    pushButtonReleaseNoteClose->setText(tr("LAB_SETTING_BTN_CLOSE"));
    // Builds the remaining-time text again in the new language; after a finished download
    // applyRemainTime clears it instead.
    applyRemainTime(m_lastRemainTime);
    // The release note is built from its stored parts, so its translated headings change with the
    // language too.
    applyReleaseNote();
    applyDownloadTitleFont();
    fitLeftButtonWidth();
}

void DialogMsgInfo::applyDownloadTitleFont() {
    const QString language = GlobalSettingManager::singleton()->getAppLanguage();
    // Chinese titles get a 16-pixel font, every other language 14 pixels.
    const bool bChinese = language == QLatin1String("zh_TW") || language == QLatin1String("zh_CN");
    labelDownload01->setStyleSheet(bChinese ? QStringLiteral("font-size:16px") : QStringLiteral("font-size:14px"));
}
