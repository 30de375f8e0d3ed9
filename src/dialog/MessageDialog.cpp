/*
 * Frameless dialog built in code, with a draggable title bar, an icon, up to three text lines and
 * two buttons; by default it asks the user to enable a privacy setting. Texts are given as keys,
 * and the raw keys are translated again on a language change. In mode 3 the left button emits
 * leftButtonClicked and leaves the dialog open, and every other way out emits rightButtonClicked
 * before rejecting. In other modes the left button accepts, and modes other than 0 and 3 disable
 * it.
 */
#include "dialog/MessageDialog.h"

#include "FunctionWidget/StyleIcon.h"
#include "Manager/GlobalSettingManager.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "Util/Tool.h"
#include "dialog/DialogMsgInfo.h"
#include "dialog/DialogParts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kDialogWidth = 340;
using dialogparts::makeButton;

} // namespace

MessageDialog::MessageDialog(QWidget* parent) : QDialog(parent) {
    AutoLogger trace(QStringLiteral("MessageDialog::MessageDialog"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Without a styled parent window (the privacy prompt has none) the dialog brings the style itself.
    if (!parent && qApp->styleSheet().isEmpty())
        setStyleSheet(Tool::getStyleSheet(GlobalSettingManager::singleton()->getStyleName()));
    // Applies a style only when there is no parent and the application has no sheet of its own.
    buildUi();
    // Must follow buildUi because it wires the on_<objectName>_clicked slots to the buttons named
    // btnRed, btnCancel and btnQuit, which must exist by then.
    QMetaObject::connectSlotsByName(this);

    setTitle(QString());
    setText(QStringLiteral("LAB_SETTING_SECURITY_PRIVACY"), QStringLiteral("LAB_SETTING_ENABLED_SECURITY_PRIVACY_TO_USE_SW"),
            QString());
    setButtonInfo(true, QStringLiteral("LAB_BTN_SETTING"), true, QStringLiteral("LAB_BTN_CANCEL"));
    // The top bar's mouse events reach eventFilter, which drags the window.
    diaglogTopWidget->installEventFilter(this);
}

void MessageDialog::buildUi() {
    auto* rootLayout = new QVBoxLayout(this);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    containerWidget = new QWidget(this);
    containerWidget->setObjectName(QStringLiteral("containerWidget"));
    containerWidget->setProperty("cssClass", QStringLiteral("privacyCheckMsg"));
    containerWidget->setAttribute(Qt::WA_StyledBackground);
    // The width is fixed and the labels wrap, so a longer translation makes the dialog taller, not
    // wider.
    containerWidget->setFixedWidth(kDialogWidth);
    rootLayout->addWidget(containerWidget);

    auto* containerLayout = new QVBoxLayout(containerWidget);
    containerLayout->setContentsMargins(1, 1, 1, 1);
    containerLayout->setSpacing(0);

    diaglogTopWidget = new QWidget(containerWidget);
    diaglogTopWidget->setObjectName(QStringLiteral("diaglogTopWidget"));
    diaglogTopWidget->setAttribute(Qt::WA_StyledBackground);
    diaglogTopWidget->setFixedHeight(36);
    auto* topLayout = new QHBoxLayout(diaglogTopWidget);
    topLayout->setContentsMargins(14, 0, 8, 0);
    title = new QLabel(diaglogTopWidget);
    title->setObjectName(QStringLiteral("title"));
    title->setTextFormat(Qt::PlainText);
    btnQuit = new StyleIconButton(diaglogTopWidget);
    btnQuit->setObjectName(QStringLiteral("btnQuit"));
    btnQuit->setProperty("cssClass", QStringLiteral("Xbtn00"));
    btnQuit->setCursor(Qt::PointingHandCursor);
    btnQuit->setFocusPolicy(Qt::NoFocus);
    // Stretch 1 on the title pushes the close button to the right edge.
    topLayout->addWidget(title, 1);
    topLayout->addWidget(btnQuit);
    containerLayout->addWidget(diaglogTopWidget);

    topBackgroundWidget = new QWidget(containerWidget);
    topBackgroundWidget->setObjectName(QStringLiteral("topBackgroundWidget"));
    auto* bodyLayout = new QVBoxLayout(topBackgroundWidget);
    bodyLayout->setContentsMargins(24, 20, 24, 8);
    bodyLayout->setSpacing(8);
    widgetIcon = new QLabel(topBackgroundWidget);
    widgetIcon->setObjectName(QStringLiteral("widgetIcon"));
    widgetIcon->setFixedSize(56, 56);
    widgetIcon->setStyleSheet(QStringLiteral("image: url(:/commonImage/img_lumio.png)"));
    auto* iconRow = new QHBoxLayout;
    iconRow->addStretch();
    iconRow->addWidget(widgetIcon);
    // Stretches on both sides centre the 56x56 icon.
    iconRow->addStretch();
    bodyLayout->addLayout(iconRow);
    bodyLayout->addSpacing(4);
    // Each label is centred, word-wrapped and plain text.
    text00 = dialogparts::makeLabel(topBackgroundWidget, "text00");
    text01 = dialogparts::makeLabel(topBackgroundWidget, "text01");
    text02 = dialogparts::makeLabel(topBackgroundWidget, "text02");
    bodyLayout->addWidget(text00);
    bodyLayout->addWidget(text01);
    bodyLayout->addWidget(text02);
    containerLayout->addWidget(topBackgroundWidget);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(24, 12, 24, 22);
    buttonRow->setSpacing(12);
    // btnRed is the left button and btnCancel the right; the stretches on both sides centre the
    // pair.
    btnRed = makeButton(containerWidget, "btnRed", "presetBtn");
    btnCancel = makeButton(containerWidget, "btnCancel", "normalBtn");
    buttonRow->addStretch();
    buttonRow->addWidget(btnRed);
    buttonRow->addWidget(btnCancel);
    buttonRow->addStretch();
    containerLayout->addLayout(buttonRow);
}

void MessageDialog::setTitle(const QString& text) {
    DialogMsgInfo::setTranslatableText(title, text);
    // An empty title hides the label, so it takes no space.
    title->setVisible(!text.isEmpty());
}

void MessageDialog::setText(const QString& line0, const QString& line1, const QString& line2) {
    // Example: setText("A", "", "B") shows text00 and text02 and hides text01. adjustSize then
    // fits the dialog to the visible lines.
    const std::pair<QLabel*, const QString*> lines[] = {{text00, &line0}, {text01, &line1}, {text02, &line2}};
    for (const auto& [label, text] : lines) {
        DialogMsgInfo::setTranslatableText(label, *text);
        label->setVisible(!text->isEmpty());
    }
    adjustSize();
}

void MessageDialog::setButtonInfo(bool bShowLeft, const QString& leftText, bool bShowRight, const QString& rightText) {
    // The text is set even on a hidden button, so it is ready when the button is shown.
    DialogMsgInfo::setTranslatableText(btnRed, leftText);
    DialogMsgInfo::setTranslatableText(btnCancel, rightText);
    btnRed->setVisible(bShowLeft);
    btnCancel->setVisible(bShowRight);
}

void MessageDialog::setMode(int mode) {
    m_mode = mode;
    // Modes 1 and 2 disable the left button; only 0 and 3 leave it clickable.
    btnRed->setEnabled(mode == 0 || mode == 3);
}

void MessageDialog::on_btnRed_clicked() {
    AutoLogger trace(QStringLiteral("MessageDialog::on_btnRed_clicked"));
    // In mode 3 the click only emits a signal; the dialog stays open for its owner to close.
    if (m_mode == 3)
        emit leftButtonClicked();
    else
        accept();
}

void MessageDialog::on_btnCancel_clicked() { reject(); }
// The close button, Cancel and onCloseDialog all end in reject.
void MessageDialog::on_btnQuit_clicked() { reject(); }
void MessageDialog::onCloseDialog() { reject(); }

// Every way out but the left button (Escape and window close included) goes through here.
void MessageDialog::reject() {
    AutoLogger trace(QStringLiteral("MessageDialog::reject"));
    // In mode 3 every way out emits rightButtonClicked before the dialog closes.
    if (m_mode == 3)
        emit rightButtonClicked();
    QDialog::reject();
}

bool MessageDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == diaglogTopWidget) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                // Stores the offset between the pointer and the window's top-left. Example: a
                // window at (100, 100) pressed at global (130, 110) gives (30, 10); moving the
                // pointer to (200, 300) then moves the window to (170, 290).
                m_pressPos = mouse->globalPosition().toPoint() - pos();
                m_dragging = true;
                // Returning true consumes the press on the top bar itself.
                return true;
            }
            // Presses with other buttons go on to the base class.
            break;
        }
        case QEvent::MouseMove:
            if (m_dragging) {
                move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_pressPos);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (m_dragging) {
                m_dragging = false;
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void MessageDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

// Each widget's lumioRawText property holds the untranslated key, which is translated afresh for
// the current language, hidden labels included.
void MessageDialog::retranslate() {
    for (QLabel* label : {title, text00, text01, text02})
        label->setText(DialogMsgInfo::translateText(label->property("lumioRawText").toString()));
    for (QPushButton* button : {btnRed, btnCancel})
        button->setText(DialogMsgInfo::translateText(button->property("lumioRawText").toString()));
    // Fits the dialog again because the new texts may differ in length.
    adjustSize();
}
