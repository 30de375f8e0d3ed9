// Delivery of the simulated rig's sleep and resume to the callbacks registered through
// KytRigPower (kytsdk_rig.h).
#pragma once

namespace KYTSDK::Internal {

/// Calls every registered callback with `sleeping`, on the calling thread, holding no lock of the
/// backend. A deregistration waits until this returns.
void deliverRigPower(bool sleeping);
/// Drops every registration (KytCore::uninit).
void clearRigPowerCallbacks();

} // namespace KYTSDK::Internal
