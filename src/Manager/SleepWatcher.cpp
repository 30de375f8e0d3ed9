/*
 * Turns the sleep and resume reports from the login monitor and the simulated rig into signals on
 * the GUI thread. After each wake-up it starts one detached probe thread per camera that has a
 * controller. onPrepareForSleep bumps m_nEpoch and copies it into the shared Probes block, which
 * wakes any waiting probes and marks them stale. A probe polls the SDK until the camera answers or
 * kProbeLimitMs passes, then posts its result only if its epoch is still current. The destructor
 * clears Probes::owner and bumps the epoch, so threads that outlive the watcher post nothing.
 */
#include "Manager/SleepWatcher.h"

#include "Manager/DeviceManager.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "platform/LoginSleepMonitor.h"

#include <kytsdk/kytsdk.h>
#include <kytsdk/kytsdk_rig.h>

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
SleepWatcher* g_pWatcher = nullptr; // GUI thread only
}

// Shared with the probe threads, which may outlive the watcher while an SDK call of theirs stalls.
struct SleepWatcher::Probes {
    std::mutex mutex;
    std::condition_variable wake;
    SleepWatcher* owner = nullptr; // null once the watcher is gone
    // Atomic because probes read it in their loop without the mutex. Writers change it under the
    // mutex so that a waiting probe's predicate sees the change.
    std::atomic<quint64> epoch{0};
};

SleepWatcher* SleepWatcher::install() {
    // A second call opens no second set of sources.
    if (g_pWatcher)
        return g_pWatcher;
    AutoLogger trace(QStringLiteral("SleepWatcher::install"));
    g_pWatcher = new SleepWatcher();
    g_pWatcher->listenToSources();
    return g_pWatcher;
}

SleepWatcher* SleepWatcher::instance() { return g_pWatcher; }

void SleepWatcher::uninstall() {
    delete g_pWatcher;
    g_pWatcher = nullptr;
}

SleepWatcher::SleepWatcher(QObject* parent) : QObject(parent), m_pProbes(std::make_shared<Probes>()) {
    m_pProbes->owner = this;
}

SleepWatcher::~SleepWatcher() {
    // No rig callback runs once this returns, and no probe posts to a watcher that is gone.
    if (m_nRigHandle >= 0)
        KYTSDK::Rig::KytRigPower::deregisterCallback(m_nRigHandle);
    {
        std::lock_guard lock(m_pProbes->mutex);
        m_pProbes->owner = nullptr;
        // Bumping the epoch wakes waiting probes through their predicate, so they return at once
        // instead of polling on until the limit.
        ++m_pProbes->epoch;
    }
    m_pProbes->wake.notify_all();
}

void SleepWatcher::listenToSources() {
    m_pLoginMonitor = new platform::LoginSleepMonitor(this);
    // Direct: the login manager waits for goingToSleep's receivers before the computer sleeps.
    connect(m_pLoginMonitor, &platform::LoginSleepMonitor::prepareForSleep, this, &SleepWatcher::onPrepareForSleep,
            Qt::DirectConnection);
    m_pLoginMonitor->start();

    const KYTSDK::KytResult result =
        KYTSDK::Rig::KytRigPower::registerCallback(&SleepWatcher::onRigPower, this, m_nRigHandle);
    // KYT_ERR_NOT_SUPPORTED is expected when no simulated rig runs, so only other failures are
    // warned about.
    if (result == KYTSDK::KYT_SUCCESS)
        LOG(INFO) << "the simulated rig's sleep and resume are heard too";
    else if (result != KYTSDK::KYT_ERR_NOT_SUPPORTED)
        LOG(WARNING) << "KytRigPower::registerCallback fail, result = " << result;
}

void SleepWatcher::onRigPower(bool sleeping, void* userData) {
    // The rig's thread: hand over to the GUI thread. Deregistration waits for this call, so the
    // watcher exists while it runs.
    auto* watcher = static_cast<SleepWatcher*>(userData);
    QMetaObject::invokeMethod(
        watcher, [watcher, sleeping] { watcher->onPrepareForSleep(sleeping); }, Qt::QueuedConnection);
}

void SleepWatcher::onPrepareForSleep(bool start) {
    // Example: the login monitor and the rig both report one sleep. The second true finds
    // m_bSleeping already set and returns, so goingToSleep fires once.
    if (start == m_bSleeping)
        return;
    AutoLogger trace(QStringLiteral("SleepWatcher::onPrepareForSleep"));
    LOG(INFO) << "start = " << start;
    m_bSleeping = start;
    // The new epoch stops running probes through Probes::epoch and voids their already-queued
    // results through m_nEpoch.
    const quint64 epoch = ++m_nEpoch;
    {
        std::lock_guard lock(m_pProbes->mutex);
        m_pProbes->epoch = epoch; // probes of the previous wake-up stop
    }
    m_pProbes->wake.notify_all();
    if (start) {
        emit goingToSleep();
        return;
    }
    emit wokeUp();
    DeviceManager* devices = DeviceManager::singleton();
    // Only cameras that have a controller are probed, each on its own thread.
    for (const DeviceInfo& device : devices->getDeviceList())
        if (devices->getDeviceController(device.id))
            probe(device.id, epoch);
}

void SleepWatcher::probe(const QString& id, quint64 epoch) {
    // The thread holds its own shared_ptr to Probes, so the block stays valid after the watcher is
    // deleted.
    std::thread([probes = m_pProbes, id, epoch] {
        const std::string sdkId = id.toStdString();
        QElapsedTimer waited;
        waited.start();
        bool answered = false;
        for (;;) {
            // Checked before every SDK call, so a stale probe makes no further calls.
            if (probes->epoch != epoch)
                return;
            KYTSDK::Device::KytVideoSourceDevice device;
            answered = KYTSDK::Device::KytDeviceManager::getVideoSourceDevice(sdkId, device) == KYTSDK::KYT_SUCCESS;
            // Example: at 25 ms a silent camera is asked up to about 800 times in 20000 ms. The
            // limit is checked only after a call returns, so a stalled call can run past it.
            if (answered || waited.elapsed() >= kProbeLimitMs)
                break;
            std::unique_lock lock(probes->mutex);
            probes->wake.wait_for(lock, std::chrono::milliseconds(kProbeIntervalMs),
                                  [&] { return probes->epoch != epoch; });
        }
        const qint64 ms = waited.elapsed();
        // The destructor clears owner under this same mutex, so the watcher cannot be freed
        // between this check and the post below.
        std::lock_guard lock(probes->mutex);
        SleepWatcher* owner = probes->owner;
        if (!owner || probes->epoch != epoch)
            return;
        QMetaObject::invokeMethod(
            owner,
            [owner, id, epoch, answered, ms] {
                // Compared again on the GUI thread, since a sleep or wake-up may come between the
                // post and the run.
                if (epoch != owner->m_nEpoch)
                    return;
                LOG(INFO) << "id = " << id << (answered ? ", answers again after " : ", silent after ") << ms << " ms";
                if (answered)
                    emit owner->cameraAnswering(id);
                else
                    emit owner->cameraSilent(id);
            },
            Qt::QueuedConnection);
    }).detach();
}
