// kytsdk — the simulated rig's part of the SDK that a program can listen to.
//
// The rig can play a system sleep and resume ("lumio-rigctl sleep" / "resume") without suspending
// the machine: its cameras stop answering and lose their settings, as real cameras on a suspended
// USB bus may. A program that follows the system's sleep registers here as well, so that it sees
// the rig's sleep the way it sees the system's. Backends without a rig answer
// KYT_ERR_NOT_SUPPORTED, and the program relies on the system's own notification alone.
#pragma once

#include "kytsdk/kytsdk.h"

namespace KYTSDK::Rig {

/// `sleeping` true: the rig is about to put its cameras to sleep. false: the rig woke up; its
/// cameras answer again at once or a little later (every call fails with KYT_ERR_DEVICE_NOT_FOUND
/// until they do). Called on a thread of the SDK; keep it short and do not call the SDK from it.
using KytRigPowerCallback = void (*)(bool sleeping, void* userData);

class KYTSDK_API KytRigPower {
public:
    /// Registers a callback; `handle` receives its handle. KYT_ERR_NOT_INITIALIZED before
    /// KytCore::init, KYT_ERR_NOT_SUPPORTED when the backend has no rig, KYT_ERR_INVALID_ARGUMENT
    /// for a null callback.
    static KytResult registerCallback(KytRigPowerCallback callback, void* userData, int& handle);
    /// Removes a callback, waiting for a call of it that is running (so not from inside it).
    /// KytCore::uninit drops every registration.
    static KytResult deregisterCallback(int handle);
};

} // namespace KYTSDK::Rig
