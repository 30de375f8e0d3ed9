#include "FunctionWidget/WidgetPageHome.h"

#include "Util/LogManager.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

WidgetPageHome::WidgetPageHome(QWidget* parent) : QWidget(parent) {
    AutoLogger trace(QStringLiteral("WidgetPageHome::WidgetPageHome"));
    setObjectName(QStringLiteral("WidgetPageHome"));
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

void WidgetPageHome::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void WidgetPageHome::retranslate() { m_pLabelTitle->setText(tr("LAB_HOME")); }
