// State of the simulated camera rig and its rig file.
#pragma once

#include "../backend.h"

#include <QByteArray>

#include <array>
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace KYTSDK::Internal::Sim {

using Clock = std::chrono::steady_clock;

struct SimControl {
    bool supported = false;
    int min = 0;
    int max = 0;
    int step = 1;
    int dflt = 0;
    int value = 0;
    bool autoCapable = false;
    bool manualCapable = true;
    ControlFlag mode = CONTROL_FLAG_MANUAL;
    ControlFlag dfltMode = CONTROL_FLAG_MANUAL;
};

struct SimExtended {
    bool hdr = false;
    bool horizontalMirror = false;
    bool verticalMirror = false;
    bool faceAutoFocus = false;
    bool activeNoiseReduction = true;
    bool beamforming = false;
    int ainrLevel = 5;
    int awbRed = 128;
    int awbBlue = 128;
    bool framingMode = true;
    bool framingOsd = false;
    int framingSensitivity = 4;
    bool framingRunning = true;
    KytRect rect;
    KytRect lastPausedRect;
};

struct SimCamera {
    std::string id;
    std::string name;
    std::string path;
    std::string serial;
    uint32_t vendorId = 0;
    uint32_t productId = 0;
    uint32_t usbSpeed = 3;
    std::string firmware;
    std::vector<KytVideoCapability> capabilities;
    int frameWidth = 1920;
    int frameHeight = 1080;
    std::array<SimControl, DEVICE_SETTING_COUNT> controls;
    bool hasExtended = false;
    // A standard model's extended controller: firmware version, flips and factory reset only; the
    // HX402's framing, HDR, face exposure, audio, white-balance gains and status block fail.
    bool standardExtended = false;
    SimExtended ext;

    // factory state, for factoryReset
    std::array<SimControl, DEVICE_SETTING_COUNT> factoryControls;
    SimExtended factoryExt;

    bool plugged = true;
    bool busy = false;
    bool flashing = false;
    int flashes = 0;         // firmware flashes started through the rig
    uint64_t generation = 1; // bumped on every removal
    int captures = 0;        // graphs of this process capturing it

    // AI framing motion: the tracked crop drifts from motionFrom, starting at motionStart
    Clock::time_point motionStart{};
    KytRect motionFrom;

    std::map<std::string, uint64_t> writes; // control writes received from the SDK, per control
};

struct RigConfig {
    std::vector<SimCamera> cameras;
    std::vector<KytGraphicsAPI> graphicsApis;
    std::vector<std::string> modules;
};

/// Loads and checks a rig file. On failure returns a one-line description of the problem and
/// sets `code` to KYT_ERR_CONFIG_NOT_FOUND or KYT_ERR_CONFIG_INVALID.
std::string loadRig(const std::string& path, RigConfig& out, KytResult& code);
/// The checks of loadRig on a rig file's bytes (at most 4 MB; loadRig refuses larger files):
/// KYT_SUCCESS and `out` filled, or the problem and KYT_ERR_CONFIG_INVALID with `out` untouched.
std::string parseRig(const QByteArray& data, RigConfig& out, KytResult& code);

/// Control names as used in rig files and rig commands ("brightness", "white_balance", ...).
const char* controlName(int setting);
/// A setting from its name, its DEVICE_SETTING_ name or its number; -1 when unknown.
int controlFromName(const std::string& name);

const char* formatName(KytVideoFormat f);

/// A started sim backend's answer to one rig-control command line: exactly what the rig socket
/// sends back for that line, without the socket (the fuzz target drives the handler this way).
/// `simBackend` must come from createSimBackend().
std::string simRigCommand(Backend& simBackend, const std::string& line);
std::unique_ptr<Backend> createSimBackend();

} // namespace KYTSDK::Internal::Sim
