#pragma once
// Background work that must never slow the window down (the diagnostic report) runs at a lower
// scheduling priority, so on a busy machine the GUI thread gets the processor first.

namespace platform {

// Lowers the calling thread's priority (Linux: nice +10 for this thread only). Failure is harmless.
void lowerCurrentThreadPriority();

} // namespace platform
