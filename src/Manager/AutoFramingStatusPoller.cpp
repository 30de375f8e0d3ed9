/*
 * Runs AI-framing status passes on a dedicated QThread. A plain QObject worker moved onto that
 * thread receives each request as a queued lambda, runs readAll there and emits sampled with the
 * caller's tag. An atomic busy flag set by request and cleared by the worker lets only one pass be
 * queued or running at a time. The destructor stops the thread and waits, and the worker is
 * deleted on its own thread when the thread finishes.
 */
#include "Manager/AutoFramingStatusPoller.h"

#include "Manager/DeviceController.h"
#include "Manager/DeviceManager.h"

#include <memory>

using namespace KYTSDK;
using namespace KYTSDK::Device;

AutoFramingStatusPoller::AutoFramingStatusPoller(QObject* parent) : QObject(parent) {
    // Registration lets both types travel through queued signal connections across threads.
    qRegisterMetaType<AutoFramingSample>();
    qRegisterMetaType<AutoFramingSamples>();
    m_thread.setObjectName(QStringLiteral("AutoFramingPoll"));
    m_pWorker = new QObject;
    m_pWorker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_pWorker, &QObject::deleteLater);
    m_thread.start();
}

AutoFramingStatusPoller::~AutoFramingStatusPoller() {
    m_thread.quit();
    m_thread.wait();
}

bool AutoFramingStatusPoller::request(quint64 tag) {
    // exchange returns the old value, so of two concurrent callers only one sees false and queues
    // a pass.
    if (m_bBusy.exchange(true))
        return false;
    QMetaObject::invokeMethod(
        m_pWorker,
        [this, tag] {
            const AutoFramingSamples samples = readAll();
            // The flag is cleared before the emit, so a new request is accepted as soon as the
            // answer is on its way.
            m_bBusy.store(false);
            emit sampled(tag, samples);
        },
        Qt::QueuedConnection);
    return true;
}

bool AutoFramingStatusPoller::readOne(const QString& id, AutoFramingSample& sample, bool refresh) {
    DeviceManager* manager = DeviceManager::singleton();
    // A shared reference keeps the controller alive through the camera calls below, even when the
    // camera is removed meanwhile.
    const std::shared_ptr<DeviceController> controller = manager->sharedDeviceController(id);
    if (!controller || !controller->hasExtendedController())
        return false;
    KytHX402Status status;
    controller->getHx402Status(status);
    // The cached status rules out cameras with framing off before any refresh is sent to them.
    if (!status.mAutoFramingOn)
        return false;
    if (manager->isVideoDeviceAvailable(id, false))
        return false; // nobody streams it: gestures are not looked at
    // The device poller's block may be half a second old; the page acts on what it reads here.
    if (refresh && !controller->updateHx402DStatus())
        return false;
    // The status is read again because the refresh may have changed it, including switching
    // framing off.
    if (!controller->getHx402Status(status) || !status.mAutoFramingOn)
        return false;
    sample.id = id;
    sample.running = status.mAutoFramingStatus != 0;
    controller->getVideoResolution(sample.resolution);
    sample.rect = status.mCurrentRect;
    // The resolution is read first so the fallback can use it. For example, an empty rect on a
    // 1920x1080 frame becomes {0, 0, 1920, 1080}.
    if (sample.rect.width < 1 || sample.rect.height < 1)
        sample.rect = KytRect{0, 0, sample.resolution.mWidth, sample.resolution.mHeight};
    return true;
}

AutoFramingSamples AutoFramingStatusPoller::readAll() {
    AutoFramingSamples samples;
    const QList<DeviceInfo> devices = DeviceManager::singleton()->getDeviceList();
    for (const DeviceInfo& device : devices) {
        AutoFramingSample sample;
        // A full pass always refreshes each camera before reading it.
        if (readOne(device.id, sample, true))
            samples << sample;
    }
    return samples;
}
