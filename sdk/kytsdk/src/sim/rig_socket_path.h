// Where the simulated rig's control socket lives; shared by the SDK and lumio-rigctl so both always
// agree.
#pragma once

#include <QStandardPaths>

#include <cstdlib>
#include <string>

namespace KYTSDK::Internal::Sim {

/// $KYTSDK_RIG_SOCKET, else $XDG_RUNTIME_DIR/lumio-rig.sock (the user's runtime folder); empty when
/// there is none.
inline std::string defaultRigSocketPath() {
    if (const char* p = std::getenv("KYTSDK_RIG_SOCKET"); p && *p)
        return p;
    std::string dir;
    if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r && *r)
        dir = r;
    else
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString();
    return dir.empty() ? std::string() : dir + "/lumio-rig.sock";
}

} // namespace KYTSDK::Internal::Sim
