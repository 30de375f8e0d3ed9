/*
 * Reports that menus do not support sections and leaves every other style hint to the base style.
 */
#include "Util/CustomProxyStyle.h"

int CustomProxyStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                QStyleHintReturn* returnData) const {
    if (hint == QStyle::SH_Menu_SupportsSections)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
