// Launches a program and reports, on the steady clock (CLOCK_MONOTONIC), when it was launched and
// when the X server mapped its top-level window of a given name. Listening for the map event on the
// root window costs nothing while waiting, so the timing is not blurred by polling.
//
//   bench_launch_watch [--trigger-after MS SOCKET TEXT] NAME TIMEOUT_MS LINGER_MS -- PROGRAM [ARGS...]
//
// Prints "launch <ns>", optionally "trigger <ns>", then "mapped <ns>" (or "mapped timeout"). With
// --trigger-after, TEXT is written to the local socket SOCKET that many milliseconds after the
// launch (how the tray's "open" reaches a running instance from outside) and the map is awaited
// after that. LINGER_MS after the map the program is asked to end (SIGTERM, SIGKILL after 3 s).

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

long long nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

bool sendToSocket(const char* path, const char* text) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path, sizeof(addr.sun_path) - 1);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
              write(fd, text, std::strlen(text)) == static_cast<ssize_t>(std::strlen(text));
    close(fd);
    return ok;
}

// Waits for a MapNotify of a window called `name`; returns its time or -1 at the deadline.
long long awaitMap(Display* display, const std::string& name, long long deadline) {
    const int fd = ConnectionNumber(display);
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify)
                continue;
            const long long when = nowNs();
            char* title = nullptr;
            if (XFetchName(display, event.xmap.window, &title) && title) {
                const bool match = name == title;
                XFree(title);
                if (match)
                    return when;
            }
        }
        const long long left = deadline - nowNs();
        if (left <= 0)
            return -1;
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, static_cast<int>(left / 1000000 + 1));
    }
}

void endChild(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace

int main(int argc, char** argv) {
    int arg = 1;
    long triggerAfterMs = -1;
    const char* socketPath = nullptr;
    const char* triggerText = nullptr;
    if (arg + 3 < argc && std::strcmp(argv[arg], "--trigger-after") == 0) {
        triggerAfterMs = std::atol(argv[arg + 1]);
        socketPath = argv[arg + 2];
        triggerText = argv[arg + 3];
        arg += 4;
    }
    if (argc - arg < 5 || std::strcmp(argv[arg + 3], "--") != 0) {
        std::fprintf(stderr, "usage: %s [--trigger-after MS SOCKET TEXT] NAME TIMEOUT_MS LINGER_MS -- PROGRAM [ARGS...]\n",
                     argv[0]);
        return 2;
    }
    const std::string name = argv[arg];
    const long timeoutMs = std::atol(argv[arg + 1]);
    const long lingerMs = std::atol(argv[arg + 2]);
    char** program = argv + arg + 4;

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const long long launch = nowNs();
    const pid_t pid = fork();
    if (pid == 0) {
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, 1);
        dup2(devNull, 2);
        execvp(program[0], program);
        _exit(127);
    }
    if (pid < 0) {
        std::perror("fork");
        return 2;
    }
    std::printf("launch %lld\n", launch);

    long long mapped = -1;
    if (triggerAfterMs >= 0) {
        // Nothing may map before the trigger: a map seen early means the program showed by itself.
        const long long early = awaitMap(display, name, launch + triggerAfterMs * 1000000LL);
        if (early < 0) {
            const long long trigger = nowNs();
            const bool sent = sendToSocket(socketPath, triggerText);
            std::printf("trigger %lld%s\n", trigger, sent ? "" : " failed");
            if (sent)
                mapped = awaitMap(display, name, trigger + timeoutMs * 1000000LL);
        } else {
            std::printf("trigger early\n");
        }
    } else {
        mapped = awaitMap(display, name, launch + timeoutMs * 1000000LL);
    }
    if (mapped >= 0)
        std::printf("mapped %lld\n", mapped);
    else
        std::printf("mapped timeout\n");
    std::fflush(stdout);

    if (mapped >= 0 && lingerMs > 0)
        usleep(static_cast<useconds_t>(lingerMs) * 1000);
    endChild(pid);
    XCloseDisplay(display);
    return mapped >= 0 ? 0 : 1;
}
