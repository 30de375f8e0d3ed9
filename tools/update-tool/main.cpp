// lumio-update-tool: installs a newer Lumio for the user and reports through the result segment.
//
//     lumio-update-tool 41 160 VERSION LANGUAGE Lumio Silvane APPNAME
//
// Lumio starts it so (its update-tool bridge); the segment key comes from LUMIO_UPDATE_RESULT_KEY.

#include "UpdateTool.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Velmira"));
    QCoreApplication::setApplicationName(QStringLiteral("lumio-update-tool"));
    UpdateTool::installCancelHandlers();
    UpdateTool tool;
    return tool.run(QCoreApplication::arguments().mid(1));
}
