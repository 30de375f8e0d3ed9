/*
 * Runs one background thread that serves a Unix-domain control socket, one-shot timed tasks and a
 * periodic tick, all multiplexed through poll(). start() binds the socket through listenOn() and
 * launches run(). Other threads only append tasks or toggle ticking under m_mutex, then write to
 * an eventfd so that the blocked poll() returns and recomputes its timeout. Each
 * newline-terminated line a client sends goes to the command handler, and the reply plus a newline
 * is queued in that client's output buffer until the socket accepts it. stop() sets m_stopping,
 * wakes and joins the thread, then closes the descriptors and removes the socket file.
 */
#include "rig_loop.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace KYTSDK::Internal::Sim {

namespace {

// Longest accepted line in bytes. A longer complete line, or a longer unterminated fragment, gets
// an error reply instead of reaching the handler.
constexpr size_t kMaxLine = 4096;
// While this many clients are connected, the listening socket is left out of poll(), so further
// connections wait in the listen backlog.
constexpr size_t kMaxClients = 16;
constexpr auto kTick = std::chrono::milliseconds(100);

// Returns false for an empty path or one that cannot fit with its terminating NUL: a path exactly
// sizeof sun_path bytes long is rejected because the NUL needs one more byte.
bool fillAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

} // namespace

RigLoop::RigLoop(CommandHandler handler, std::function<bool()> tick)
    : m_handler(std::move(handler)), m_tick(std::move(tick)) {}

RigLoop::~RigLoop() { stop(); }

// Every failure prints a warning and returns false, leaving m_listenFd at -1 so the loop runs
// without a socket. An existing non-socket file is left untouched; an existing socket is removed
// only when a probe connect() gets no answer.
bool RigLoop::listenOn(const std::string& path) {
    sockaddr_un addr;
    if (!fillAddress(path, addr)) {
        std::fprintf(stderr, "kytsdk: rig control disabled: socket path \"%s\" is empty or too long\n", path.c_str());
        return false;
    }
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            std::fprintf(stderr, "kytsdk: rig control disabled: %s exists and is not a socket\n", path.c_str());
            return false;
        }
        // A socket file: either a live SDK answers there, or a killed one left it behind.
        const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // A successful connect means some process is accepting there; a refused connect means the
        // file is stale.
        const bool live = probe >= 0 && ::connect(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        if (probe >= 0)
            ::close(probe);
        if (live) {
            std::fprintf(stderr,
                         "kytsdk: rig control disabled: %s is served by another running process "
                         "(set KYTSDK_RIG_SOCKET to use another path)\n",
                         path.c_str());
            return false;
        }
        ::unlink(path.c_str());
    }
    // Nonblocking, so accept4 in acceptClient returns at once when a wake-up finds no pending
    // connection.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        std::fprintf(stderr, "kytsdk: rig control disabled: socket: %s\n", std::strerror(errno));
        return false;
    }
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        std::fprintf(stderr, "kytsdk: rig control disabled: cannot bind %s: %s\n", path.c_str(), std::strerror(errno));
        ::close(fd);
        return false;
    }
    // Owner only. Nobody can connect before listen(), so there is no window with a wider mode.
    if (::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 8) != 0) {
        // bind created the file, so it is removed again on this failure path.
        std::fprintf(stderr, "kytsdk: rig control disabled: %s: %s\n", path.c_str(), std::strerror(errno));
        ::close(fd);
        ::unlink(path.c_str());
        return false;
    }
    m_listenFd = fd;
    return true;
}

// The wake eventfd exists before the thread starts. The thread starts even without a socket, so
// scheduled tasks and the tick still run. m_path is set only after listenOn succeeds, so
// servedPath() stays empty otherwise; listenOn already printed why.
void RigLoop::start(const std::string& socketPath) {
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (!socketPath.empty() && listenOn(socketPath)) {
        std::lock_guard lock(m_mutex);
        m_path = socketPath;
    } else if (socketPath.empty()) {
        std::fprintf(stderr, "kytsdk: rig control disabled: no runtime directory for the socket\n");
    }
    m_thread = std::thread([this] { run(); });
}

// Safe to call twice (the destructor calls it again). Teardown order matters: the thread is joined
// before the descriptors it polls are closed.
void RigLoop::stop() {
    {
        std::lock_guard lock(m_mutex);
        // A second call finds the flag set and the thread already joined, so there is nothing left
        // to do.
        if (m_stopping && !m_thread.joinable())
            return;
        m_stopping = true;
    }
    wake();
    if (m_thread.joinable())
        m_thread.join();
    // m_clients belongs to the loop thread, so it is touched here only after the join.
    for (Client& c : m_clients)
        ::close(c.fd);
    m_clients.clear();
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        std::lock_guard lock(m_mutex);
        ::unlink(m_path.c_str());
        m_path.clear();
    }

    // The wake fd is closed under the mutex because wake() writes to it under the same mutex from
    // schedule() and setTicking().
    std::lock_guard lock(m_mutex);
    if (m_wakeFd >= 0) {
        ::close(m_wakeFd);
        m_wakeFd = -1;
    }
    m_tasks.clear();
}

std::string RigLoop::servedPath() const {
    std::lock_guard lock(m_mutex);
    return m_path;
}

// Each task runs once on the loop thread, at or after `when`. Tasks that become due in the same
// pass run in insertion order. Tasks scheduled once stop has begun are dropped.
void RigLoop::schedule(Clock::time_point when, std::function<void()> fn) {
    std::lock_guard lock(m_mutex);
    if (m_stopping)
        return;
    m_tasks.push_back({when, std::move(fn)});
    wake();
}

void RigLoop::setTicking(bool on) {
    std::lock_guard lock(m_mutex);
    if (m_stopping || m_ticking == on)
        return;
    m_ticking = on;
    wake();
}

// Called with m_mutex held (or from the loop thread), so the descriptor cannot close meanwhile.
void RigLoop::wake() {
    // The eventfd counter accumulates, so several wakes before the loop reads collapse into one
    // wake-up. A failed write is ignored because a pending count already guarantees a wake-up.
    if (m_wakeFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
    }
}

// Each pass takes out due tasks under the lock, runs them and possibly the tick without it,
// derives the poll timeout from the earliest task and the next tick, then polls, services clients,
// drops finished ones and accepts a new one.
void RigLoop::run() {
    Clock::time_point nextTick = Clock::now() + kTick;
    for (;;) {
        // Due tasks and tick, outside the lock: they call into the backend.
        std::vector<std::function<void()>> due;
        bool ticking;
        int timeoutMs = -1;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
            const auto now = Clock::now();
            // Due tasks are moved out and erased while the lock is held, so each runs exactly
            // once, and a task may call schedule() without deadlocking.
            for (auto it = m_tasks.begin(); it != m_tasks.end();) {
                if (it->when <= now) {
                    due.push_back(std::move(it->fn));
                    it = m_tasks.erase(it);
                } else {
                    ++it;
                }
            }
            ticking = m_ticking;
        }
        for (auto& fn : due)
            fn();
        if (ticking && Clock::now() >= nextTick) {
            nextTick = Clock::now() + kTick;
            // A false return switches ticking off. A later setTicking(true) turns it on again.
            if (!m_tick()) {
                std::lock_guard lock(m_mutex);
                m_ticking = false;
                ticking = false;
            }
        } else if (!ticking) {
            // While ticking is off, nextTick keeps sliding forward, so the first tick after
            // setTicking(true) comes a full 100 ms later instead of immediately.
            nextTick = Clock::now() + kTick;
        }
        {
            std::lock_guard lock(m_mutex);
            const auto now = Clock::now();
            Clock::time_point next = Clock::time_point::max();
            for (const Task& t : m_tasks)
                next = std::min(next, t.when);
            // Reads m_ticking afresh, so a setTicking() that arrived while the tasks ran is
            // honoured here.
            if (m_ticking)
                next = std::min(next, nextTick);
            // Whole milliseconds rounded down, plus one, so poll never returns before the
            // deadline: 40.3 ms left gives 41. With no deadline the timeout stays -1, and only a
            // socket or a wake ends the wait.
            if (next != Clock::time_point::max())
                timeoutMs = static_cast<int>(std::max<long long>(
                    0, std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count() + 1));
        }

        // Layout: [0] the wake fd; [1] the listening socket, when there is one and the client
        // limit is not reached; then one entry per client in m_clients order, starting at
        // firstClient.
        std::vector<pollfd> fds;
        fds.push_back({m_wakeFd, POLLIN, 0});
        if (m_listenFd >= 0 && m_clients.size() < kMaxClients)
            fds.push_back({m_listenFd, POLLIN, 0});
        const size_t firstClient = fds.size();
        for (const Client& c : m_clients)
            fds.push_back({c.fd, static_cast<short>(POLLIN | (c.out.empty() ? 0 : POLLOUT)), 0});
        const int n = ::poll(fds.data(), fds.size(), timeoutMs);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            std::fprintf(stderr, "kytsdk: rig loop: poll: %s\n", std::strerror(errno));
            return;
        }
        if (fds[0].revents & POLLIN) {
            uint64_t v;
            // The descriptor is nonblocking, so reading until failure empties the counter.
            while (::read(m_wakeFd, &v, sizeof v) > 0) {}
        }
        // Clients are serviced by index before any erase or accept, so fds[i] still matches
        // m_clients[i - firstClient].
        for (size_t i = firstClient; i < fds.size(); ++i) {
            Client& c = m_clients[i - firstClient];
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
                readClient(c);
            if (!c.out.empty() && (fds[i].revents & POLLOUT))
                flushClient(c);
        }
        // A closing client stays until its queued replies are sent or dropped, so a peer that
        // half-closed right after sending still gets its answers.
        for (auto it = m_clients.begin(); it != m_clients.end();) {
            if (it->closing && it->out.empty()) {
                ::close(it->fd);
                it = m_clients.erase(it);
            } else {
                ++it;
            }
        }
        // firstClient equals 2 exactly when the listening socket was polled on this pass.
        if (firstClient == 2 && (fds[1].revents & POLLIN))
            acceptClient();
    }
}

void RigLoop::acceptClient() {
    const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
        return;
    // The peer must be our own user; the file mode alone is not trusted (root, shared dirs).
    ucred cred{};
    socklen_t len = sizeof cred;
    // A rejected peer gets one error line, sent without blocking and without SIGPIPE, and is
    // closed without ever entering m_clients.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::geteuid()) {
        const std::string reply = "error permission denied: peer uid " + std::to_string(cred.uid) +
                                  " is not the SDK's uid " + std::to_string(::geteuid()) + "\n";
        [[maybe_unused]] const ssize_t w = ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(fd);
        return;
    }
    Client c;
    c.fd = fd;
    m_clients.push_back(std::move(c));
}

// Drains the socket until it would block, then answers each complete line in order. An
// unterminated tail stays in c.in until more data arrives.
void RigLoop::readClient(Client& c) {
    if (c.closing)
        return;
    char buf[1024];
    for (;;) {
        const ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
        if (n > 0) {
            c.in.append(buf, static_cast<size_t>(n));
            continue;
        }
        // EINTR is treated like EAGAIN: the loop stops reading, and poll reports any remaining
        // data on the next pass.
        if (n == 0)
            c.closing = true; // peer closed; answer what is complete, then close
        else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            c.closing = true;
        break;
    }
    size_t pos;
    // Each request line, including an empty one, produces exactly one reply line, so replies pair
    // with requests in order. One trailing CR is stripped so that CRLF clients work.
    while ((pos = c.in.find('\n')) != std::string::npos) {
        std::string line = c.in.substr(0, pos);
        c.in.erase(0, pos + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > kMaxLine)
            c.out += "error line too long\n";
        else
            c.out += m_handler(line) + "\n";
    }
    // An unterminated fragment already over the limit can never become a valid line. For example,
    // 5000 bytes without a newline get an error reply, and the client is closed once that reply is
    // flushed.
    if (c.in.size() > kMaxLine) {
        c.out += "error line too long\n";
        c.in.clear();
        c.closing = true;
    }
    flushClient(c);
}

// Sends until the buffer is empty or the socket would block. A zero send or any other error
// discards the rest and marks the client for closing.
void RigLoop::flushClient(Client& c) {
    while (!c.out.empty()) {
        const ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
        if (n > 0) {
            c.out.erase(0, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        c.out.clear(); // peer gone
        c.closing = true;
        return;
    }
}

} // namespace KYTSDK::Internal::Sim
