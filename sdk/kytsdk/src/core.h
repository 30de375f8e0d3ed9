// Internal access to the running backend for the public classes.
#pragma once

#include "backend.h"

namespace KYTSDK::Internal {

/// The backend between KytCore::init and uninit; null otherwise.
std::shared_ptr<Backend> currentBackend();

} // namespace KYTSDK::Internal
