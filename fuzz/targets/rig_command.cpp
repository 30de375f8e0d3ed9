// The rig-control command line ("set cam1 zoom 150"), answered by a running sim backend exactly as
// its control socket answers each line. The backend lives for the whole run, so inputs also meet
// the states earlier inputs left (unplugged, asleep, flashing, stalled).
#include "FuzzSupport.h"

#include "sim/sim_model.h"

#include <QByteArray>

#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>

using namespace KYTSDK;
using namespace KYTSDK::Internal;
using namespace KYTSDK::Internal::Sim;

namespace {

std::unique_ptr<Backend> g_backend;

// The line framing of the control socket: lines end in "\n" (an "\r" before it is dropped), and a
// line longer than this is refused unread.
constexpr size_t kMaxLine = 4096;

const std::set<std::string> kVerbs = {"help", "list",    "show", "plug", "unplug", "busy",  "gesture",
                                      "crop", "flash",   "set",  "stall", "sleep", "resume"};

std::string firstWord(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    return word;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    lumiofuzz::initQt(argc, argv);
    // The demo rig, and a control socket in the run's own folder (the handler is called directly;
    // the socket only has to be somewhere harmless).
    setenv("KYTSDK_RIG", LUMIO_FUZZ_DEMO_RIG, 1);
    setenv("KYTSDK_RIG_SOCKET", (lumiofuzz::workFolder() + QStringLiteral("/rig.sock")).toLocal8Bit().constData(), 1);
    g_backend = createSimBackend();
    if (g_backend->start([](KytDeviceEvent, const std::string&) {}) != KYT_SUCCESS) {
        std::fprintf(stderr, "rig_command: the demo rig did not start\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start < input.size()) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        std::string line = input.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > kMaxLine)
            continue;
        const std::string reply = simRigCommand(*g_backend, line);
        // One answer line per command: a line break inside it would read as the next answer.
        FUZZ_CHECK(reply.find('\n') == std::string::npos);
        FUZZ_CHECK(reply.rfind("ok ", 0) == 0 || reply.rfind("error ", 0) == 0);
        // Only a known verb is ever carried out.
        if (reply.rfind("ok ", 0) == 0)
            FUZZ_CHECK(kVerbs.count(firstWord(line)) == 1);
    }
    return 0;
}
