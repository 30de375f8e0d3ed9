/*
 * A page made of one word-wrapped title label at the top of a vertical layout, with a stretch
 * below it. The label shows the translation of the kept key, set in the constructor and again on
 * every retranslate.
 */
#include "FunctionWidget/WidgetPageTitleOnly.h"

#include "Util/LogManager.h"

#include <QLabel>
#include <QVBoxLayout>

WidgetPageTitleOnly::WidgetPageTitleOnly(const char* objectName, const char* titleKey, QWidget* parent)
    : NavigationPage(parent), m_titleKey(titleKey) {
    AutoLogger trace(QString::fromLatin1(objectName) + QStringLiteral("::") + QString::fromLatin1(objectName));
    setObjectName(QString::fromLatin1(objectName));
    // The cssClass properties let the style sheet select the page and its title.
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

void WidgetPageTitleOnly::retranslate() { m_pLabelTitle->setText(tr(m_titleKey)); }
