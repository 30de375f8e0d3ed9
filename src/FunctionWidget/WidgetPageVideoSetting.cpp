#include "FunctionWidget/WidgetPageVideoSetting.h"

#include "Util/LogManager.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

WidgetPageVideoSetting::WidgetPageVideoSetting(QWidget* parent) : QWidget(parent) {
    AutoLogger trace(QStringLiteral("WidgetPageVideoSetting::WidgetPageVideoSetting"));
    setObjectName(QStringLiteral("WidgetPageVideoSetting"));
    setProperty("cssClass", QStringLiteral("functionPage"));
    setAttribute(Qt::WA_StyledBackground, true);

    m_pLabelTitle = new QLabel(this);
    m_pLabelTitle->setObjectName(QStringLiteral("labelTitle"));
    m_pLabelTitle->setProperty("cssClass", QStringLiteral("pageTitle"));
    m_pLabelTitle->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(0);
    layout->addWidget(m_pLabelTitle);
    layout->addStretch(1);

    retranslate();
}

void WidgetPageVideoSetting::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void WidgetPageVideoSetting::retranslate() { m_pLabelTitle->setText(tr("LAB_TAB_VIDEO BAR")); }
