// The simulated rig's file: JSON checked strictly by the SDK before any camera appears.
#include "FuzzSupport.h"

#include "sim/sim_model.h"

#include <set>

using namespace KYTSDK;
using namespace KYTSDK::Internal;
using namespace KYTSDK::Internal::Sim;

namespace {

// Checks that x lies in [min, max] on the step grid; with min -10 and step 5, x 5 gives 15 % 5 = 0
// (on grid), x 7 gives 17 % 5 = 2 (off). The subtraction is done in long long so that it cannot
// overflow int.
bool onGrid(const SimControl& c, int x) {
    return x >= c.min && x <= c.max && (static_cast<long long>(x) - c.min) % c.step == 0;
}

// Sums are done in long long so that a large x plus width cannot overflow; with a 640-wide frame,
// x 600 and width 40 fit, width 41 does not.
bool insideFrame(const KytRect& r, const SimCamera& c) {
    return r.width >= 1 && r.height >= 1 && r.x >= 0 && r.y >= 0 &&
           static_cast<long long>(r.x) + r.width <= c.frameWidth && static_cast<long long>(r.y) + r.height <= c.frameHeight;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    lumiofuzz::initQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    RigConfig rig;
    // Seeds a sentinel module so that a refused file can be shown to leave the configuration
    // untouched.
    rig.modules = {"untouched"};
    // Starts as a code that parseRig must overwrite, so the checks below prove it sets one.
    KytResult code = KYT_ERR_INTERNAL;
    const std::string problem = parseRig(bytes, rig, code);
    if (!problem.empty()) {
        // A refused file says why and leaves the caller's configuration as it was.
        FUZZ_CHECK(code == KYT_ERR_CONFIG_INVALID);
        FUZZ_CHECK(problem.find('\n') == std::string::npos);
        FUZZ_CHECK(rig.cameras.empty() && rig.modules.size() == 1 && rig.modules[0] == "untouched");
        return 0;
    }
    // What the backend takes from an accepted file: everything the file checks promised.
    FUZZ_CHECK(code == KYT_SUCCESS);
    std::set<std::string> ids;
    for (const SimCamera& c : rig.cameras) {
        // insert(...).second is false for a repeated id.
        FUZZ_CHECK(!c.id.empty() && ids.insert(c.id).second);
        FUZZ_CHECK(c.vendorId <= 0xffff && c.productId <= 0xffff);
        FUZZ_CHECK(!c.capabilities.empty());
        FUZZ_CHECK(c.frameWidth >= 16 && c.frameWidth <= 8192 && c.frameHeight >= 16 && c.frameHeight <= 8192);
        for (const KytVideoCapability& cap : c.capabilities)
            FUZZ_CHECK(!cap.mFrameRates.empty() && cap.mFormat != KYT_VIDEO_FORMAT_UNKNOWN);
        for (const SimControl& ctl : c.controls) {
            if (!ctl.supported)
                continue;
            // step >= 1 is tested before onGrid, so the modulo never divides by zero.
            FUZZ_CHECK(ctl.min <= ctl.max && ctl.step >= 1 && onGrid(ctl, ctl.dflt) && onGrid(ctl, ctl.value));
            // Automatic mode requires autoCapable; any other mode requires manualCapable.
            FUZZ_CHECK(ctl.mode == CONTROL_FLAG_AUTO ? ctl.autoCapable : ctl.manualCapable);
        }
        if (c.hasExtended) {
            FUZZ_CHECK(insideFrame(c.ext.rect, c) && insideFrame(c.ext.lastPausedRect, c));
            FUZZ_CHECK(c.ext.ainrLevel >= 0 && c.ext.ainrLevel <= 10);
        }
    }
    return 0;
}
