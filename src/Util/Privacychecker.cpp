#include "Util/Privacychecker.h"

#include "Util/Log.h"
#include "Util/LogManager.h"
#include "platform/CameraConsent.h"

#include <chrono>

Privacychecker::Privacychecker(QObject* parent) : QThread(parent) {}

Privacychecker::~Privacychecker() {
    stop();
    wait();
    // Pairs with the lock at the end of run(): the thread's last touches of this object are ordered
    // before its destruction in a form a ThreadSanitizer build can follow (QThread::wait orders
    // them inside QtCore, out of its sight).
    std::lock_guard lock(m_waitMutex);
}

bool Privacychecker::isCameraPrivacyEnable() {
    AutoLogger trace(QStringLiteral("Privacychecker::isCameraPrivacyEnable"));
    return platform::isCameraAccessAllowed();
}

void Privacychecker::showPrivacySetting() {
    AutoLogger trace(QStringLiteral("Privacychecker::showPrivacySetting"));
    if (!platform::openCameraPrivacySettings())
        LOG(WARNING) << "no camera privacy settings could be opened";
}

void Privacychecker::onShowPrivacySetting() { showPrivacySetting(); }

void Privacychecker::stop() {
    // Set the flag under the wait lock so that a loop about to wait cannot miss the wake-up.
    std::lock_guard lock(m_waitMutex);
    m_bRunning.store(false);
    m_wake.notify_all();
}

void Privacychecker::startPolling() {
    if (isRunning())
        return;
    {
        std::lock_guard lock(m_waitMutex);
        m_bRunning.store(true);
    }
    start();
}

void Privacychecker::run() {
    AutoLogger trace(QStringLiteral("Privacychecker::run"));
    while (true) {
        {
            std::unique_lock lock(m_waitMutex);
            if (!m_bRunning.load())
                break;
            m_wake.wait_for(lock, std::chrono::milliseconds(m_nIntervalMs.load()),
                            [this] { return !m_bRunning.load(); });
            if (!m_bRunning.load())
                break;
        }
        if (platform::isCameraAccessAllowed()) {
            LOG(INFO) << "camera access granted";
            m_bRunning.store(false);
            emit privacyEnabled();
            break;
        }
    }
    // Released last: see the destructor.
    std::lock_guard lock(m_waitMutex);
}
