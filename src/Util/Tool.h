#pragma once
// Small shared helpers: the application style sheet and the data folders of effect resources.

#include <QString>
#include <QVariant>

class QWidget;

class Tool {
public:
    // Created on first use (and then makes sure the effect-resource folders exist).
    static Tool* singleton();

    // The base font sizes followed by the style file (read as Latin-1): <current dir>/allStyle.qss,
    // else <current dir>/release/allStyle.qss, else the built-in ":/" + styleName + "/allStyle.qss".
    // Empty when none can be opened.
    static QString getStyleSheet(const QString& styleName);
    // Gives `widget` (a window) getStyleSheet(styleName) unless it carries that sheet already:
    // setting the same sheet again would make Qt parse it anew and re-polish every child.
    static void applyStyleSheet(QWidget* widget, const QString& styleName);
    // Re-polishes and repaints `widget` after a dynamic property the style sheet reads has changed.
    static void updateStylesheetState(QWidget* widget);
    // Sets a dynamic property (cssClass, LinkBtnState, LinkBtnStyle, FontSize, ...) and re-polishes
    // the widget when the value changed.
    static void setStyleProperty(QWidget* widget, const char* name, const QVariant& value);
    // ":/" + the style name + "/UIKit/" + fileName, for pictures of the current style.
    static QString styleImagePath(const QString& fileName);

    // Under the application's writable data folder: EffectResource, EffectResource/params,
    // EffectResource/params/models, EffectResource/OFFICIAL and EffectResource/CUSTOM.
    // Returns true when all of them exist afterwards.
    static bool checkAndCreateFace2DFolder();

private:
    Tool();
};
