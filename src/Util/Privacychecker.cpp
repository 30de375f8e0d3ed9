#include "Util/Privacychecker.h"

#include "Util/Log.h"
#include "Util/LogManager.h"
#include "platform/CameraConsent.h"

#include <QMutexLocker>

Privacychecker::Privacychecker(QObject* parent) : QThread(parent) {}

Privacychecker::~Privacychecker() {
    stop();
    wait();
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
    QMutexLocker lock(&m_waitMutex);
    m_bRunning.store(false);
    m_wake.wakeAll();
}

void Privacychecker::startPolling() {
    if (isRunning())
        return;
    {
        QMutexLocker lock(&m_waitMutex);
        m_bRunning.store(true);
    }
    start();
}

void Privacychecker::run() {
    AutoLogger trace(QStringLiteral("Privacychecker::run"));
    while (true) {
        {
            QMutexLocker lock(&m_waitMutex);
            if (!m_bRunning.load())
                break;
            m_wake.wait(&m_waitMutex, m_nIntervalMs.load());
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
}
