/*
 * Builds one camera card from its designed form and keeps it in step with three pieces of state:
 * device id, firmware version and firmware state. setFirmwareState() picks the card and frame
 * sizes, the status picture and whether the Update button shows, then retranslate() rewrites the
 * texts; a language change runs retranslate() again. Clicks leave as updateClick and detailClick
 * carrying the stored id, so setDeviceInfo() must have run for them to name a camera.
 */
#include "FunctionWidget/WidgetDeviceStatusBtn.h"
#include "ui_WidgetDeviceStatusBtn.h"

#include "Util/LogManager.h"
#include "Util/Tool.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>

WidgetDeviceStatusBtn::WidgetDeviceStatusBtn(QWidget* parent) : QWidget(parent), m_pUi(new Ui::WidgetDeviceStatusBtn) {
    m_pUi->setupUi(this);
    // Lets a style sheet background be drawn for the status button.
    m_pUi->statusBtn->setAttribute(Qt::WA_StyledBackground, true);

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(6);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(0, 0, 0, 41));
    m_pUi->statusBtn->setGraphicsEffect(shadow);

    // The link is a label; a press on it is heard here and passed on untouched.
    m_pUi->labelDetail->installEventFilter(this);
    // Gives the card its size and "could not check" text before any real state arrives.
    setFirmwareState(FirmwareState::Unknown);
}

WidgetDeviceStatusBtn::~WidgetDeviceStatusBtn() { delete m_pUi; }

void WidgetDeviceStatusBtn::setDeviceInfo(QString id, QString name, FirmwareState state) {
    m_strDeviceId = id;
    m_pUi->labelDeviceName->setText(name);
    setIconImage(name);
    setFirmwareState(state);
}

void WidgetDeviceStatusBtn::setIconImage(const QString& name) {
    // Case-sensitive match; other names leave the widget's style sheet as it was.
    if (name.contains(QLatin1String("HX402"), Qt::CaseSensitive))
        m_pUi->widget->setStyleSheet(QStringLiteral("image: url(:/commonImage/HX402D.png)"));
}

void WidgetDeviceStatusBtn::setFirmwareVersion(const QString& version) {
    m_strFirmwareVersion = version;
    retranslate();
}

void WidgetDeviceStatusBtn::setFirmwareState(FirmwareState state) {
    m_state = state;
    const bool hasNew = state == FirmwareState::NewVersion;
    if (hasNew) {
        // With an offer the card is 290 by 157 and its frame 277 by 147; without one 290 by 109
        // and 277 by 99, 48 pixels less each.
        setFixedSize(kCardWidth, kCardHeightWithUpdate);
        m_pUi->widgetFwStatus->setStyleSheet(QStringLiteral("image: url(:/Skin01/UIKit/ic_fw_unupdate.svg)"));
        m_pUi->statusBtn->setFixedSize(kFrameWidth, kFrameHeightWithUpdate);
    } else {
        setFixedSize(kCardWidth, kCardHeightUpToDate);
        // Unknown gets the info picture, never the up-to-date one.
        m_pUi->widgetFwStatus->setStyleSheet(state == FirmwareState::UpToDate
                                                 ? QStringLiteral("image: url(:/Skin01/UIKit/ic_fw_newest.svg)")
                                                 : QStringLiteral("image: url(:/Skin01/UIKit/ic_info.svg)"));
        m_pUi->statusBtn->setFixedSize(kFrameWidth, kFrameHeightUpToDate);
    }
    m_pUi->pushButtonUpdate->setVisible(hasNew);
    // Texts come last because retranslate() reads the m_state set above.
    retranslate();
}

void WidgetDeviceStatusBtn::on_pushButtonUpdate_clicked() {
    AutoLogger trace(QStringLiteral("WidgetDeviceStatusBtn::on_pushButtonUpdate_clicked"));
    emit updateClick(m_strDeviceId);
}

bool WidgetDeviceStatusBtn::eventFilter(QObject* watched, QEvent* event) {
    // Only a left press counts, and the event is not consumed, so the label still handles it.
    if (watched == m_pUi->labelDetail && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        emit detailClick(m_strDeviceId);
    return QWidget::eventFilter(watched, event);
}

void WidgetDeviceStatusBtn::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void WidgetDeviceStatusBtn::retranslate() {
    // retranslateUi() resets the form's texts, so the status and version labels are rewritten
    // after it.
    m_pUi->retranslateUi(this);
    switch (m_state) {
    case FirmwareState::NewVersion:
        m_pUi->labelFwStatus->setText(tr("LAB_FW_NEW_VERSION"));
        break;
    case FirmwareState::UpToDate:
        m_pUi->labelFwStatus->setText(tr("LAB_FW_UP_TO_DATE"));
        break;
    case FirmwareState::Unknown:
        m_pUi->labelFwStatus->setText(tr("LAB_FW_COULD_NOT_CHECK"));
        break;
    }
    m_pUi->labelFwVersion->setText(m_strFirmwareVersion.isEmpty()
                                       ? QString()
                                       : tr("LAB_HARDWARE_MANAGEMENT_FW") + QStringLiteral(" : ") + m_strFirmwareVersion);
    // An empty version hides the label rather than showing the prefix alone; version "1.2" shows
    // the translated prefix, " : " and "1.2".
    m_pUi->labelFwVersion->setVisible(!m_strFirmwareVersion.isEmpty());
}
