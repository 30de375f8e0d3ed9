// lumio-rigctl: sends one command to the simulated camera rig of a running SDK and prints the
// answer. Exit status: 0 done, 1 the rig refused the command, 2 bad usage, 3 no rig reachable.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include "rig_socket_path.h"


#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const char* const kUsage =
    "usage: lumio-rigctl COMMAND [ARGS]\n"
    "\n"
    "Drives the simulated cameras of a running Lumio (or any program using the camera SDK).\n"
    "\n"
    "  list                          one camera per line: id, name, plugged|unplugged\n"
    "  show ID                       the camera's whole state as JSON (with control write counts)\n"
    "  plug ID | unplug ID           attach or detach the camera\n"
    "  busy ID on|off                another program holds / releases the camera\n"
    "  gesture ID run|pause          hand gesture: resume or pause AI framing\n"
    "  crop ID X Y W H               move the framing crop (frame pixels)\n"
    "  flash ID VERSION [SECONDS]    firmware update: the camera leaves and returns after\n"
    "                                SECONDS (default 8) reporting VERSION\n"
    "  set ID CONTROL VALUE          another program changes a control (brightness, zoom, 13,\n"
    "                                hdr, horizontal_mirror, ainr_level, ...)\n"
    "  stall ID MS                   every SDK call to the camera takes MS milliseconds (a camera\n"
    "                                stuck in a slow transfer) until \"stall ID 0\"\n"
    "  sleep                         the computer goes to sleep: programs using the SDK hear it\n"
    "                                first, then every camera loses its settings (controls back to\n"
    "                                their defaults) and answers no call\n"
    "  resume [MS]                   the computer wakes up: programs hear it at once, the cameras\n"
    "                                answer again after MS milliseconds (default 0)\n"
    "\n"
    "The rig listens on $KYTSDK_RIG_SOCKET, else $XDG_RUNTIME_DIR/lumio-rig.sock.\n";

int fail(int code, const std::string& message)
{
    std::fprintf(stderr, "lumio-rigctl: %s\n", message.c_str());
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return std::fputs(kUsage, stderr), 2;
    if (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "help") == 0)
        return std::fputs(kUsage, stdout), 0;

    std::string line;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.empty() || arg.find_first_of(" \t\r\n") != std::string::npos)
            return fail(2, "argument " + std::to_string(i) + " is empty or contains white space");
        if (i > 1)
            line += ' ';
        line += arg;
    }
    line += '\n';

    const std::string path = KYTSDK::Internal::Sim::defaultRigSocketPath();
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof addr.sun_path)
        return fail(3, "no usable rig socket path (set KYTSDK_RIG_SOCKET)");
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        return fail(3, "cannot reach the camera rig at " + path + ": " + std::strerror(errno)
                           + " (is Lumio running? KYTSDK_RIG_SOCKET selects another socket)");
    if (::send(fd, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size()))
        return fail(3, std::string("sending to the rig failed: ") + std::strerror(errno));

    std::string reply;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int n = ::poll(&p, 1, 10000);
        if (n == 0)
            return fail(3, "the rig did not answer within 10 s");
        if (n < 0 && errno == EINTR)
            continue;
        char buf[4096];
        const ssize_t got = ::recv(fd, buf, sizeof buf, 0);
        if (got <= 0)
            return fail(3, "the rig closed the connection without an answer");
        reply.append(buf, static_cast<size_t>(got));
        if (const auto nl = reply.find('\n'); nl != std::string::npos) {
            reply.resize(nl);
            break;
        }
    }
    ::close(fd);

    if (reply.rfind("error", 0) == 0)
        return fail(1, reply.size() > 6 ? reply.substr(6) : "the rig refused the command");
    if (reply.rfind("ok", 0) != 0)
        return fail(3, "unexpected answer from the rig: " + reply);
    const std::string payload = reply.size() > 3 ? reply.substr(3) : std::string();

    const std::string cmd = argv[1];
    if (cmd == "list") {
        const QJsonArray cams = QJsonDocument::fromJson(QByteArray::fromStdString(payload)).array();
        for (const QJsonValue& v : cams) {
            const QJsonObject o = v.toObject();
            std::printf("%s\t%s\t%s\n", qPrintable(o.value("id").toString()), qPrintable(o.value("name").toString()),
                        o.value("plugged").toBool() ? "plugged" : "unplugged");
        }
    } else if (cmd == "show") {
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(payload));
        std::fputs(doc.isNull() ? (payload + "\n").c_str() : doc.toJson(QJsonDocument::Indented).constData(), stdout);
    } else if (!payload.empty()) {
        std::printf("%s\n", payload.c_str());
    }
    return 0;
}
