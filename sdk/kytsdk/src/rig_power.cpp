// Registry of the rig's sleep and resume listeners (kytsdk_rig.h).
#include "kytsdk/kytsdk_rig.h"

#include "core.h"
#include "rig_power.h"

#include <map>
#include <mutex>

namespace KYTSDK {
namespace Internal {

namespace {

struct Registration {
    Rig::KytRigPowerCallback callback;
    void* userData;
};

// Held while the callbacks run, so that a deregistration returns only once its callback is done.
std::mutex gPowerMutex;
std::map<int, Registration> gPowerCallbacks;
int gNextPowerHandle = 0;

} // namespace

void deliverRigPower(bool sleeping)
{
    std::lock_guard lock(gPowerMutex);
    for (const auto& [handle, reg] : gPowerCallbacks)
        reg.callback(sleeping, reg.userData);
}

void clearRigPowerCallbacks()
{
    std::lock_guard lock(gPowerMutex);
    gPowerCallbacks.clear();
}

} // namespace Internal

namespace Rig {

KytResult KytRigPower::registerCallback(KytRigPowerCallback callback, void* userData, int& handle)
{
    handle = -1;
    if (!callback)
        return KYT_ERR_INVALID_ARGUMENT;
    const std::shared_ptr<Internal::Backend> backend = Internal::currentBackend();
    if (!backend)
        return KYT_ERR_NOT_INITIALIZED;
    if (!backend->playsSleep())
        return KYT_ERR_NOT_SUPPORTED;
    std::lock_guard lock(Internal::gPowerMutex);
    handle = Internal::gNextPowerHandle++;
    Internal::gPowerCallbacks[handle] = {callback, userData};
    return KYT_SUCCESS;
}

KytResult KytRigPower::deregisterCallback(int handle)
{
    std::lock_guard lock(Internal::gPowerMutex);
    return Internal::gPowerCallbacks.erase(handle) == 0 ? KYT_ERR_INVALID_ARGUMENT : KYT_SUCCESS;
}

} // namespace Rig
} // namespace KYTSDK
