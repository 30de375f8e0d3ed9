// The simulated rig's own thread: rig-control socket, timers and the preview refresh tick.
#pragma once

#include "rig_socket_path.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace KYTSDK::Internal::Sim {

class RigLoop {
public:
    using Clock = std::chrono::steady_clock;
    using CommandHandler = std::function<std::string(const std::string& line)>;

    /// `tick` runs every 100 ms while ticking is on; it returns false to turn ticking off.
    RigLoop(CommandHandler handler, std::function<bool()> tick);
    ~RigLoop();

    /// Starts the thread. When `socketPath` cannot be served (in use by a live process, path
    /// too long, no permission) a warning is printed and the rig runs without remote control.
    void start(const std::string& socketPath);
    void stop();

    void schedule(Clock::time_point when, std::function<void()> fn);
    void setTicking(bool on);

    /// The path actually served, or empty.
    std::string servedPath() const;

private:
    struct Client {
        int fd = -1;
        std::string in;
        std::string out;
        bool closing = false;
    };
    struct Task {
        Clock::time_point when;
        std::function<void()> fn;
    };

    bool listenOn(const std::string& path);
    void run();
    void wake();
    void acceptClient();
    void readClient(Client& c);
    void flushClient(Client& c);

    CommandHandler m_handler;
    std::function<bool()> m_tick;

    mutable std::mutex m_mutex; // guards the fields below up to the thread
    std::vector<Task> m_tasks;
    bool m_ticking = false;
    bool m_stopping = false;
    std::string m_path;

    int m_wakeFd = -1;
    int m_listenFd = -1;
    std::vector<Client> m_clients; // loop thread only
    std::thread m_thread;
};

} // namespace KYTSDK::Internal::Sim
