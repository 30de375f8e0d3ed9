#pragma once
// Start-up work that the first frame waits for, done ahead on a second core while the GUI thread
// goes through its own part of the start. Each step is exactly what a later call on the GUI thread
// would do itself, behind the same locks (fontconfig's, Qt's font database mutex, the catalogue
// lock), so running it early changes when the work happens, never what it yields; a GUI call that
// comes while a step still runs waits for it instead of doing the work a second time.
//
// The steps are gated: the first runs at once, the second once the application object exists, the
// third only when this launch goes on running (a launch that hands over to the running instance
// must not decipher the catalogue for nothing).

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class StartupPrefetch {
public:
    struct Steps {
        std::function<void()> beforeApplication;  // needs nothing from Qt
        std::function<void()> withApplication;    // needs the application object
        std::function<void()> forRunningInstance; // only for the instance that goes on running
    };

    // Lumio's own steps: fontconfig's configuration and cache and - when the window opens at
    // start - the desktop's camera switch (GIO's settings back-end), which its privacy check reads;
    // the font database, which the interface font asks for first thing, and OpenSSL's own set-up;
    // the device catalogue, which the device listing reads. Starting into the tray reads no switch,
    // so its back-end and threads are not loaded for nothing.
    static Steps lumioSteps(bool bWindowAtStart);

    // Starts the thread; it runs beforeApplication at once.
    explicit StartupPrefetch(Steps steps);
    // Skips what has not begun and waits for the step under way: the thread may be inside Qt, so
    // the object must end before the application object does.
    ~StartupPrefetch();
    StartupPrefetch(const StartupPrefetch&) = delete;
    StartupPrefetch& operator=(const StartupPrefetch&) = delete;

    void applicationReady();
    void instanceConfirmed();
    // The launch hands over or quits: no further step begins.
    void cancel();

private:
    enum class Gate { Closed, Application, Instance, Cancelled };
    // Waits until the gate has reached `wanted` or the prefetch was cancelled; true to go on.
    bool waitFor(Gate wanted);
    void open(Gate gate);
    void run();

    Steps m_steps;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    Gate m_gate = Gate::Closed;
    std::thread m_thread;
};
