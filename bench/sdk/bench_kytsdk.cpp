// Times the camera SDK on the simulated rig: init/uninit, a control write, a status read, and
// the delay from a rig command to the hot-plug callback on the SDK's thread.
//
//   KYTSDK_RIG_SOCKET=/tmp/bench-rig.sock bench_kytsdk [runs]
//
// Figures are wall-clock medians and 95th percentiles in microseconds.
#include <kytsdk/kytsdk.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace KYTSDK;
using namespace KYTSDK::Device;
using Clock = std::chrono::steady_clock;

namespace {

// Written by the callback on the SDK's thread and polled by main, hence atomic; 0 means no arrival
// since the last reset.
std::atomic<long long> gArrivalNs{0};

// Only arrivals are timed, stamped in steady_clock ticks so they compare directly with t0 in main.
void onHotplug(KytDeviceType, KytDeviceEvent event, const char*, void*)
{
    if (event == KYT_DEVICE_EVENT_ARRIVAL)
        gArrivalNs = Clock::now().time_since_epoch().count();
}

// Uses one connection per command and a single recv of the reply. It returns true only if more
// than two bytes arrive and they start with "ok".
bool rigCommand(const std::string& path, const std::string& cmd)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The path is cut to fit sun_path, leaving the zeroed last byte as terminator.
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return false;
    }
    const std::string line = cmd + "\n";
    // The send result is ignored; a failed send shows up as a missing "ok" reply.
    [[maybe_unused]] ssize_t w = ::send(fd, line.data(), line.size(), MSG_NOSIGNAL);
    char buf[512];
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    ::close(fd);
    return n > 2 && std::strncmp(buf, "ok", 2) == 0;
}

void report(const char* name, std::vector<double> us)
{
    std::sort(us.begin(), us.end());
    // Nearest rank on sorted values: with n=200 the median is index 100 and p95 is index 190. The
    // vector must not be empty.
    std::printf("%-34s median %9.1f us   p95 %9.1f us   (n=%zu)\n", name, us[us.size() / 2],
                us[std::min(us.size() - 1, us.size() * 95 / 100)], us.size());
}

double since(Clock::time_point t0)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

} // namespace

int main(int argc, char** argv)
{
    // At least one run; non-numeric text gives 0, which is raised to 1.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const char* sock = std::getenv("KYTSDK_RIG_SOCKET");
    if (!sock || !*sock) {
        std::fprintf(stderr, "set KYTSDK_RIG_SOCKET to a private socket path\n");
        return 2;
    }

    std::vector<double> initUs, uninitUs;
    // At most 20 init/uninit pairs, whatever runs says.
    for (int i = 0; i < std::min(runs, 20); ++i) {
        auto t0 = Clock::now();
        if (KytCore::init(5, 0, nullptr) != KYT_SUCCESS)
            return 1;
        initUs.push_back(since(t0));
        t0 = Clock::now();
        KytCore::uninit();
        uninitUs.push_back(since(t0));
    }
    report("KytCore::init", initUs);
    report("KytCore::uninit", uninitUs);

    // Initialized again and kept up for the control, status and hot-plug timings.
    if (KytCore::init(5, 0, nullptr) != KYT_SUCCESS)
        return 1;
    KytVideoSourceDevice dev;
    KytDeviceManager::getVideoSourceDevice("demo-hx402", dev);
    KytDeviceController ctl(dev);
    KytKYTDeviceController ext(dev);
    if (ctl.open() != KYT_SUCCESS || ext.open() != KYT_SUCCESS)
        return 1;

    std::vector<double> setUs, statusUs, hotplugUs;
    for (int i = 0; i < runs; ++i) {
        auto t0 = Clock::now();
        // The value cycles through 100..149 (i % 50).
        ctl.setValue(DEVICE_SETTING_BRIGHTNESS, 100 + i % 50);
        setUs.push_back(since(t0));
        KytHX402Status st;
        t0 = Clock::now();
        ext.getHX402Status(st);
        statusUs.push_back(since(t0));
    }
    report("setValue(brightness)", setUs);
    report("getHX402Status", statusUs);

    const int handle = KytDeviceManager::registerHotplugCallback(&onHotplug, nullptr);
    // At most 50 hot-plug rounds.
    for (int i = 0; i < std::min(runs, 50); ++i) {
        rigCommand(sock, "unplug demo-standard");
        // Reset after the unplug and just before t0, so only the arrival from this round's plug is
        // timed.
        gArrivalNs = 0;
        const auto t0 = Clock::now();
        rigCommand(sock, "plug demo-standard");
        // Polls every 50 µs with no time limit; the loop only ends once an arrival is recorded.
        while (gArrivalNs == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        // Both stamps come from the steady clock in nanoseconds; dividing by 1000 gives
        // microseconds.
        hotplugUs.push_back((gArrivalNs - t0.time_since_epoch().count()) / 1000.0);
    }
    report("rig plug -> arrival callback", hotplugUs);
    // The callback is deregistered before the SDK is shut down.
    KytDeviceManager::deregisterHotplugCallback(handle);
    KytCore::uninit();
    return 0;
}
