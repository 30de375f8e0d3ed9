#include "Util/StartupPrefetch.h"

#include "Util/CatalogueCipher.h"
#include "Util/DeviceInfoController.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "platform/CameraConsent.h"

#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

StartupPrefetch::Steps StartupPrefetch::lumioSteps(bool bWindowAtStart) {
    Steps steps;
    // Reading fontconfig's configuration files and font cache is most of what the first font
    // lookup costs; Qt's own FcInit() later finds it done.
    steps.beforeApplication = [bWindowAtStart] {
        LogManager::prepareWriter();
        FcInit();
        // The window's privacy check reads the desktop's camera switch a few milliseconds after
        // the application object is made. The first reading loads GIO's settings modules and
        // back-end, the dearer part; it needs nothing from Qt and changes nothing, so it overlaps
        // the application's start here (a launch that hands over does it for nothing, on the
        // second core). The consent files are left to the check itself.
        if (bWindowAtStart)
            platform::readDesktopCameraSwitch();
    };
    steps.withApplication = [] {
        QFontDatabase::families();
        // OpenSSL's first cipher set-up reads its configuration and fetches the algorithm from
        // its provider; one block enciphered with a throwaway key leaves both done, with nothing
        // of the catalogue read yet (that waits for the instance to be confirmed).
        QByteArray block;
        CatalogueCipher::encipher(QByteArray(CatalogueCipher::kBlockSize, '\0'),
                                  QByteArray(CatalogueCipher::kBlockSize, '\0'), block);
    };
    steps.forRunningInstance = [] { DeviceInfoController::getDeviceSupportList(); };
    return steps;
}

StartupPrefetch::StartupPrefetch(Steps steps) : m_steps(std::move(steps)), m_thread([this] { run(); }) {}

StartupPrefetch::~StartupPrefetch() {
    cancel();
    m_thread.join();
}

void StartupPrefetch::applicationReady() { open(Gate::Application); }

void StartupPrefetch::instanceConfirmed() { open(Gate::Instance); }

void StartupPrefetch::cancel() { open(Gate::Cancelled); }

void StartupPrefetch::open(Gate gate) {
    {
        std::lock_guard lock(m_mutex);
        // Gates only move forward; a cancelled prefetch stays cancelled.
        if (m_gate == Gate::Cancelled || static_cast<int>(gate) <= static_cast<int>(m_gate))
            return;
        m_gate = gate;
    }
    m_changed.notify_all();
}

bool StartupPrefetch::waitFor(Gate wanted) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return static_cast<int>(m_gate) >= static_cast<int>(wanted); });
    return m_gate != Gate::Cancelled;
}

void StartupPrefetch::run() {
    if (m_steps.beforeApplication)
        m_steps.beforeApplication();
    if (!waitFor(Gate::Application))
        return;
    if (m_steps.withApplication)
        m_steps.withApplication();
    if (!waitFor(Gate::Instance))
        return;
    if (m_steps.forRunningInstance)
        m_steps.forRunningInstance();
}
