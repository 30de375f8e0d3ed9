#pragma once
// The header layouts a page asks the navigation controller for, through its signal
// titleStyleChange(CONTROLLER_TITLE_STYLE style, QString strName).

#include <QMetaType>

enum CONTROLLER_TITLE_STYLE : int {
    CONTROLLER_TITLE_STYLE_LOGO = 0,     // logo header, navigation bar beside the page
    CONTROLLER_TITLE_STYLE_TITLE = 1,    // logo header as well; pages use it for a plain title
    CONTROLLER_TITLE_STYLE_DEVICE = 2,   // device title with a way back to the device list
    CONTROLLER_TITLE_STYLE_SUB_PAGE = 3, // sub-page title with a back button, full width, no navigation bar
};

Q_DECLARE_METATYPE(CONTROLLER_TITLE_STYLE)
