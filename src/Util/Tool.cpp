/*
 * Sets up shared UI helpers. The first call to singleton() makes sure the effect-resource folders
 * exist. Style sheets are read from the working folder or the built-in resources, with base
 * font-size rules put in front of the file's text. A change to a dynamic property leads to a
 * re-polish, so the style sheet's property selectors match again.
 */
#include "Util/Tool.h"

#include "Manager/GlobalSettingManager.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "platform/PrivateDir.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStyle>
#include <QWidget>

#include <mutex>

Tool* Tool::singleton() {
    static std::once_flag once;
    static Tool* instance = nullptr;
    // call_once lets only one thread construct the instance, even when several threads call this
    // at the same time; the instance is never deleted.
    std::call_once(once, [] { instance = new Tool(); });
    return instance;
}

Tool::Tool() { checkAndCreateFace2DFolder(); }

QString Tool::getStyleSheet(const QString& styleName) {
    AutoLogger trace(QStringLiteral("Tool::getStyleSheet"));
    const QString current = QDir::currentPath();
    // The working folder is tried first, then its release subfolder, and only then the built-in
    // resource for styleName.
    QString path = current + QStringLiteral("/allStyle.qss");
    if (!QFile::exists(path))
        path = current + QStringLiteral("/release/allStyle.qss");
    if (!QFile::exists(path))
        path = QStringLiteral(":/") + styleName + QStringLiteral("/allStyle.qss");

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        LOG(WARNING) << "style sheet cannot be opened: " << path;
        return QString();
    }
    LOG(INFO) << "style sheet = " << path;
    // The font rules come first, so a rule of the same specificity in the file overrides them.
    return QStringLiteral("QWidget { font-size:16px; }") + QStringLiteral("QWidget[FontSize=\"medium\"] { font-size:12px; }") +
           QStringLiteral("QWidget[FontSize=\"small\"] { font-size:10px; }") + QString::fromLatin1(file.readAll());
}

void Tool::applyStyleSheet(QWidget* widget, const QString& styleName) {
    // The file is read again on every call, and the whole text is compared before it is set.
    const QString sheet = getStyleSheet(styleName);
    if (widget && widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

void Tool::updateStylesheetState(QWidget* widget) {
    if (!widget)
        return;
    // A widget not yet polished reads its properties when it is first polished (before it shows):
    // matching the style sheet now would be done again then, for nothing.
    if (!widget->testAttribute(Qt::WA_WState_Polished)) {
        widget->update();
        return;
    }
    // Unpolishing and then polishing again makes Qt re-evaluate the selectors that depend on the
    // changed property.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

void Tool::setStyleProperty(QWidget* widget, const char* name, const QVariant& value) {
    if (!widget || widget->property(name) == value)
        return;
    widget->setProperty(name, value);
    updateStylesheetState(widget);
}

QString Tool::styleImagePath(const QString& fileName) {
    return QStringLiteral(":/") + GlobalSettingManager::singleton()->getStyleName() + QStringLiteral("/UIKit/") + fileName;
}

bool Tool::checkAndCreateFace2DFolder() {
    // User-only from the application's data folder down, and never through a link.
    bool bAll = true;
    for (const QStringList& sub :
         {QStringList{"EffectResource", "params", "models"}, QStringList{"EffectResource", "OFFICIAL"},
          QStringList{"EffectResource", "CUSTOM"}}) {
        QString error;
        if (platform::privateAppDataPath(sub, &error).isEmpty()) {
            LOG(ERR) << "cannot create folder: " << error;
            // The loop goes on, so a failure on one folder still lets the other folders be tried.
            bAll = false;
        }
    }
    return bAll;
}
