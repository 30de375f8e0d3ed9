// Prints every preference of the group "Global" as "Key=value", read by a fresh settings manager in
// a process of its own, as the program sees them after a restart.

#include "Manager/GlobalSettingManager.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    GlobalSettingManager* settings = GlobalSettingManager::singleton();
    for (const GlobalSettingManager::KeyInfo& info : GlobalSettingManager::keys())
        out << info.name << '=' << settings->value(info.key).toString() << '\n';
    return 0;
}
