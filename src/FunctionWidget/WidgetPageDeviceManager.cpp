#include "FunctionWidget/WidgetPageDeviceManager.h"
#include "FunctionWidget/WidgetPageVideoSetting.h"
#include "ui_WidgetPageDeviceManager.h"

#include "FunctionWidget/WidgetDeviceStatusBtn.h"
#include "Manager/CameraWorker.h"
#include "Manager/DeviceController.h"
#include "Manager/FirmwareMessageFiler.h"
#include "Manager/DeviceManager.h"
#include "Manager/DeviceSettingManager.h"
#include "Manager/MessageManager.h"
#include "Util/DeviceInfoController.h"
#include "Util/FwUpdater.h"
#include "Util/Ga4Library.h"
#include "Util/Log.h"
#include "Util/LogManager.h"
#include "dialog/DialogMsgInfo.h"
#include "mainwindow.h"

#include <QHideEvent>
#include <QShowEvent>
#include <QSpacerItem>

using namespace KYTSDK::Device;

namespace {

// Camera names carry the maker's name; the page shows the model only.
QString shortName(const QString& name) {
    QString shown = name;
    return shown.remove(QStringLiteral("Velmira "), Qt::CaseSensitive);
}

} // namespace

WidgetPageDeviceManager::WidgetPageDeviceManager(QWidget* parent)
    : NavigationPage(parent), m_pUi(new Ui::WidgetPageDeviceManager) {
    AutoLogger trace(QStringLiteral("WidgetPageDeviceManager::WidgetPageDeviceManager"));
    m_pUi->setupUi(this);
    setAttribute(Qt::WA_StyledBackground, true);
    m_pUi->listContainer->setAttribute(Qt::WA_StyledBackground, true);
    m_pListSpacer = m_pUi->verticalSpacer;
    m_pUi->labelNoDevice->hide();

    m_pDialog = new DialogMsgInfo(this);

    // Connected before this page's own slot, so the message is filed before the page refreshes.
    FirmwareMessageFiler::install();
    DeviceManager* manager = DeviceManager::singleton();
    connect(manager, &DeviceManager::deviceChange, this, &WidgetPageDeviceManager::onDeviceChanged,
            Qt::QueuedConnection);
    connect(manager, &DeviceManager::firmwareCheckedChange, this, &WidgetPageDeviceManager::onFirmwareVersionChanged,
            Qt::QueuedConnection);
    connect(manager, &DeviceManager::firmwareVersionChange, this, &WidgetPageDeviceManager::onFirmwareVersionChanged,
            Qt::QueuedConnection);
}

WidgetPageDeviceManager::~WidgetPageDeviceManager() {
    // The list's spacer is out of the layout while the list is empty; then it is ours to delete.
    if (m_pUi->listContainerLayout->indexOf(m_pListSpacer) < 0)
        delete m_pListSpacer;
    delete m_pUi;
}

QList<WidgetDeviceStatusBtn*> WidgetPageDeviceManager::cards() const {
    QList<WidgetDeviceStatusBtn*> list;
    QLayout* layout = m_pUi->listContainerLayout;
    for (int i = 0; i < layout->count(); ++i)
        if (auto* card = qobject_cast<WidgetDeviceStatusBtn*>(layout->itemAt(i)->widget()))
            list.append(card);
    return list;
}

// ---------------------------------------------------------------------------------------------
// List and details

void WidgetPageDeviceManager::refreshDeviceList() {
    AutoLogger trace(QStringLiteral("WidgetPageDeviceManager::refreshDeviceList"));
    QVBoxLayout* layout = m_pUi->listContainerLayout;
    layout->removeItem(m_pListSpacer);
    for (int i = layout->count() - 1; i >= 0; --i) {
        QLayoutItem* item = layout->takeAt(i);
        if (QWidget* card = item->widget()) {
            card->hide();
            // Later: a card may be the sender of the click being handled.
            card->deleteLater();
        }
        delete item;
    }

    const QList<DeviceInfo> devices = DeviceManager::singleton()->getDeviceList();
    // Without a camera the message stands in for the list, on the list's grey, to the page's end.
    m_pUi->labelNoDevice->setVisible(devices.isEmpty());
    m_pUi->scrollArea->setVisible(!devices.isEmpty());
    if (devices.isEmpty())
        return;

    // Cameras with newer firmware come first, each group in list order.
    QList<DeviceInfo> ordered;
    for (const DeviceInfo& device : devices)
        if (device.bNewFirmwareAvailable)
            ordered.append(device);
    for (const DeviceInfo& device : devices)
        if (!device.bNewFirmwareAvailable)
            ordered.append(device);

    for (const DeviceInfo& device : std::as_const(ordered)) {
        auto* card = new WidgetDeviceStatusBtn(this);
        const auto state = device.bNewFirmwareAvailable ? WidgetDeviceStatusBtn::FirmwareState::NewVersion
                           : device.bFirmwareChecked    ? WidgetDeviceStatusBtn::FirmwareState::UpToDate
                                                        : WidgetDeviceStatusBtn::FirmwareState::Unknown;
        card->setDeviceInfo(device.id, shortName(device.name), state);
        // What the firmware check last heard from the camera, until the camera itself answers.
        card->setFirmwareVersion(device.strFirmwareVersion);
        readFirmwareVersionLater(device.id);
        layout->addWidget(card, 0, Qt::AlignHCenter);
        connect(card, &WidgetDeviceStatusBtn::updateClick, this, &WidgetPageDeviceManager::onUpdateClicked,
                Qt::QueuedConnection);
        connect(card, &WidgetDeviceStatusBtn::detailClick, this, &WidgetPageDeviceManager::onDetailClicked,
                Qt::QueuedConnection);
    }
    layout->addItem(m_pListSpacer);
    // Shown and placed now rather than on the next event round: a message opened right after a
    // refresh pictures the page behind it.
    if (isVisible()) {
        for (WidgetDeviceStatusBtn* card : cards())
            card->show();
        layout->activate();
    }
}

void WidgetPageDeviceManager::onDetailClicked(QString strId) {
    AutoLogger trace(QStringLiteral("WidgetPageDeviceManager::onDetailClicked"));
    sendEvent("Device_Detail", QStringLiteral("Click"), strId);
    m_strCurrentDeviceId = strId;
    for (const DeviceInfo& device : DeviceManager::singleton()->getDeviceList()) {
        if (device.id != strId)
            continue;
        m_pUi->stackedWidget->setCurrentIndex(PAGE_DETAIL);
        emit titleStyleChange(CONTROLLER_TITLE_STYLE_SUB_PAGE, tr("LAB_DETAIL"));
        fillDetail(device);
        return;
    }
    LOG(INFO) << "device not listed, id = " << strId;
}

void WidgetPageDeviceManager::fillDetail(const DeviceInfo& device) {
    const QString name = shortName(device.name);
    m_pUi->labelDeviceName->setText(name);
    // The picture follows the model, as on the cards.
    m_pUi->widgetDeviceImage->setStyleSheet(name.contains(QLatin1String("HX402"))
                                                ? QStringLiteral("image: url(:/commonImage/HX402D.png)")
                                                : QStringLiteral("image: url(:/Skin01/UIKit/img_home_device_webcam.svg)"));
    DeviceInfoController* entry = DeviceManager::singleton()->getDeviceInfo(device.id);
    m_pUi->labelDeviceType->setText(entry ? entry->mProductName : QString());
    m_pUi->labelSerialNumber->setText(tr("LAB_HARDWARE_MANAGEMENT_SERIAL_NUMBER") + QStringLiteral(" : ") +
                                      device.serialNumber);
    m_pUi->labelFirmwareVersion->setText(tr("LAB_HARDWARE_MANAGEMENT_FW") + QStringLiteral(" : ") +
                                         device.strFirmwareVersion);
    readFirmwareVersionLater(device.id);
}

void WidgetPageDeviceManager::showListPage() {
    m_pUi->stackedWidget->setCurrentIndex(PAGE_LIST);
    emit titleStyleChange(CONTROLLER_TITLE_STYLE_TITLE, QString());
}

void WidgetPageDeviceManager::onBackButtonClicked() {
    // The header's back button may be heard more than once (the navigation and our own link to
    // it); only the shown detail view answers.
    if (!isVisible() || m_pUi->stackedWidget->currentIndex() != PAGE_DETAIL)
        return;
    showListPage();
}

void WidgetPageDeviceManager::onDeviceChanged(bool bInsert, KytDeviceType type, QString id) {
    AutoLogger trace(QStringLiteral("WidgetPageDeviceManager::onDeviceChanged"));
    Q_UNUSED(type);
    if (!bInsert && id == m_strCurrentDeviceId && m_pUi->stackedWidget->currentIndex() == PAGE_DETAIL) {
        // The list comes into view now: it shows the cameras as they are, not a card of the one
        // that just left.
        if (isVisible())
            refreshDeviceList();
        m_pUi->stackedWidget->setCurrentIndex(PAGE_LIST);
        if (isVisible())
            emit titleStyleChange(CONTROLLER_TITLE_STYLE_TITLE, QString());
        return;
    }
    scheduleListRefresh();
}

void WidgetPageDeviceManager::scheduleListRefresh() {
    // A burst of arrivals and removals (a hot-plug storm) rebuilds the cards once, after it: each
    // rebuild leaves the old cards to deferred deletion, and thousands of those piled up in one
    // burst took a hundred megabytes that the process then kept.
    if (!isVisible() || m_bListRefreshPending)
        return;
    m_bListRefreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_bListRefreshPending = false;
        if (isVisible())
            refreshDeviceList();
    });
}

void WidgetPageDeviceManager::onFirmwareVersionChanged(QString deviceId) {
    // The message for the new firmware is the filer's (it runs first); the page shows the flag.
    Q_UNUSED(deviceId);
    if (isVisible())
        refreshDeviceList();
}

// ---------------------------------------------------------------------------------------------
// Firmware update

void WidgetPageDeviceManager::startFwUpdate(QString id) { onUpdateClicked(id); }

void WidgetPageDeviceManager::onUpdateClicked(QString strId) {
    AutoLogger trace(QStringLiteral("WidgetPageDeviceManager::onUpdateClicked"));
    // One update at a time: a notification may ask for another while the dialog runs.
    if (m_bUpdating) {
        LOG(INFO) << "update already running, id = " << strId;
        return;
    }
    DeviceManager* manager = DeviceManager::singleton();
    bool bOffered = false;
    for (const DeviceInfo& device : manager->getDeviceList())
        if (device.id == strId && device.bNewFirmwareAvailable)
            bOffered = true;
    if (!bOffered) {
        LOG(INFO) << "no firmware offered, id = " << strId;
        return;
    }
    sendEvent("Firmware_Update", QStringLiteral("Click"), strId);

    if (!manager->isVideoDeviceAvailable(strId, true)) {
        m_pDialog->setMode(DialogMsgInfo::Hint);
        m_pDialog->setText(QString(), QStringLiteral("LAB_DEVICE_OCCUPIED_BY_OTHER_SW"));
        m_pDialog->setImage(DialogMsgInfo::ImageWarning);
        m_pDialog->setButtonInfo(true, QStringLiteral("LAB_BTN_OK"), false, QString());
        m_pDialog->exec();
        return;
    }

    m_bUpdating = true;
    FirmwareMessageFiler::setUpdateRunning(true);
    m_strConfirmedVersion.clear();
    QPointer<FwUpdater> updater = new FwUpdater(nullptr);
    updater->setAutoDelete(true);
    updater->setUpdateDeviceId(strId);
    const QList<QMetaObject::Connection> connections = {
        connect(updater, &FwUpdater::updateFinish, m_pDialog, &DialogMsgInfo::onFinished, Qt::QueuedConnection),
        connect(
            updater, &FwUpdater::startFwUpdate, m_pDialog,
            [this](int nInfoType, QString str01, QString str02) {
                m_pDialog->onInfoChanged(DialogMsgInfo::InfoType(nInfoType), str01, str02);
            },
            Qt::QueuedConnection),
        connect(updater, &FwUpdater::downloadProgress, m_pDialog, &DialogMsgInfo::onProgressUpdate,
                Qt::QueuedConnection),
        // Arrives before updateFinish(true): the version the run saw on the returned camera.
        connect(
            updater, &FwUpdater::fwVersionConfirmed, this,
            [this, strId](QString deviceId, QString version) {
                if (deviceId == strId)
                    m_strConfirmedVersion = version;
            },
            Qt::QueuedConnection),
    };
    // Started before the dialog runs; its signals are queued, so none is handled before exec().
    updater->start();

    m_pDialog->setMode(DialogMsgInfo::Hint);
    m_pDialog->setImage(DialogMsgInfo::ImageWarning);
    m_pDialog->setMode(DialogMsgInfo::Download);
    m_pDialog->setText(QStringLiteral("LAB_FW_DOWNLOADING_DONT_REMOVE_USB"), QStringLiteral("LAB_FW_DOWNLOADING"));
    m_pDialog->setDownloadDoneText(QStringLiteral("LAB_FW_UPDATING_DONT_REMOVE_USB"), QStringLiteral("LAB_DOWNLOAD_VERIFYING"));
    m_pDialog->setImage(DialogMsgInfo::ImageFirmware);
    m_pDialog->setButtonInfo(false, QString(), true, QStringLiteral("LAB_BTN_CANCEL"));
    const int result = m_pDialog->exec();

    // Whatever ended the dialog, the run is no longer listened to: a cancel ends it early.
    for (const QMetaObject::Connection& connection : connections)
        disconnect(connection);
    if (updater)
        updater->stop();

    if (result == QDialog::Accepted) {
        // The version the returned camera reported to the update (no camera call here).
        const QString version = m_strConfirmedVersion;
        LOG(INFO) << "update done, id = " << strId << ", version = " << version;
        QString title = tr("LAB_FW_UPDATE_COMPLETED");
        title.replace(QLatin1String("{0}"), version);
        // The offer is taken: the card stops offering it and shows the camera's new version.
        for (const DeviceInfo& device : manager->getDeviceList())
            if (device.id == strId)
                manager->updateFirmwareInfo(strId, false, device.strLatestFirmwareVersion,
                                            version.isEmpty() ? device.strFirmwareVersion : version);
        refreshDeviceList();
        showMessage(DialogMsgInfo::ImageCompleted, title, QString());
    } else {
        LOG(INFO) << "update failed, id = " << strId;
        showMessage(DialogMsgInfo::ImageFailed, QStringLiteral("LAB_FW_UPDATE_FAILED_TITLE"),
                    QStringLiteral("LAB_FW_UPDATE_FAILED_TRY_AGAIN"));
    }

    if (MainWindow* window = MainWindow::instance())
        window->switchToDeviceManagerPage();
    m_bUpdating = false;
    FirmwareMessageFiler::setUpdateRunning(false);
}

void WidgetPageDeviceManager::showMessage(int image, const QString& title, const QString& text) {
    m_pDialog->setMode(DialogMsgInfo::Hint);
    m_pDialog->setText(title, text);
    m_pDialog->setImage(image);
    m_pDialog->setButtonInfo(true, QStringLiteral("LAB_BTN_OK"), false, QString());
    m_pDialog->exec();
}

void WidgetPageDeviceManager::readFirmwareVersionLater(const QString& id) {
    CameraWorker* worker = DeviceManager::singleton()->cameraWorker(id);
    if (!worker || m_firmwareReads.value(id) == worker)
        return;
    m_firmwareReads.insert(id, worker);
    worker->call(
        [](DeviceController& controller) {
            QString version;
            return controller.getFwVersion(version, false) && !version.isEmpty() ? QVariant(version) : QVariant();
        },
        this, [this, id](const QVariant& answer) {
            m_firmwareReads.remove(id);
            if (!answer.isValid())
                return; // the camera could not say: what the check heard stays
            const QString version = answer.toString();
            for (WidgetDeviceStatusBtn* card : cards())
                if (card->deviceId() == id)
                    card->setFirmwareVersion(version);
            if (m_strCurrentDeviceId == id && m_pUi->stackedWidget->currentIndex() == PAGE_DETAIL)
                m_pUi->labelFirmwareVersion->setText(tr("LAB_HARDWARE_MANAGEMENT_FW") + QStringLiteral(" : ") + version);
        });
}

// ---------------------------------------------------------------------------------------------
// Factory reset

void WidgetPageDeviceManager::on_pushButtonReset_clicked() {
    AutoLogger trace(QStringLiteral("WidgetPageDeviceManager::on_pushButtonReset_clicked"));
    const QString id = m_strCurrentDeviceId;
    m_pDialog->setMode(DialogMsgInfo::Hint);
    m_pDialog->setText(QStringLiteral("LAB_FACTORY_RESET_DEFAULT_CONFIRM"),
                       QStringLiteral("LAB_FACTORY_RESET_DEFAULT_DELET_SETTING"));
    m_pDialog->setImage(DialogMsgInfo::ImageWarning);
    m_pDialog->setButtonInfo(true, QStringLiteral("LAB_BTN_OK"), true, QStringLiteral("LAB_BTN_CANCEL"));
    if (m_pDialog->exec() != QDialog::Accepted)
        return;

    // Done before the outcome is shown, so that a camera that refused (or left meanwhile) is not
    // reported as reset.
    if (factoryReset(id))
        showMessage(DialogMsgInfo::ImageCompleted, QStringLiteral("LAB_RESET_TO_DEFAULT_COMPLETELY"), QString());
    else
        showMessage(DialogMsgInfo::ImageFailed, QStringLiteral("LAB_FACTORY_RESET_FAILED"), QString());

    showListPage();
    // Names the camera that was reset.
    sendEvent("Reset_To_Default", QStringLiteral("Click_DeviceManagerPage"), id);
}

bool WidgetPageDeviceManager::factoryReset(const QString& id) {
    AutoLogger trace(QStringLiteral("WidgetPageDeviceManager::factoryReset"));
    DeviceManager* manager = DeviceManager::singleton();
    DeviceController* controller = manager->getDeviceController(id);
    if (!controller) {
        LOG(WARNING) << "no controller, id = " << id;
        return false;
    }
    if (!controller->factoryReset())
        return false;
    // The camera is at its factory state: its stored values would bring the old settings back on
    // its next arrival.
    if (DeviceSettingManager* settings = manager->getDeviceSetting(id))
        settings->removeAllSetting();
    // The application-level controls (framing, HDR, noise reduction, flips, ...) go back to their
    // defaults through the video page's own handlers, on a page that is never shown.
    WidgetPageVideoSetting page(nullptr, true);
    page.refreshDeviceProperty(id);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Show, hide, language

void WidgetPageDeviceManager::showEvent(QShowEvent* event) {
    NavigationPage::showEvent(event);
    refreshDeviceList();
    if (!m_strCurrentDeviceId.isEmpty() && m_pUi->stackedWidget->currentIndex() == PAGE_DETAIL)
        onDetailClicked(m_strCurrentDeviceId);
    else
        showListPage();
}

void WidgetPageDeviceManager::hideEvent(QHideEvent* event) {
    NavigationPage::hideEvent(event);
    emit titleStyleChange(CONTROLLER_TITLE_STYLE_TITLE, QString());
    // The user went to another page (the window stays up): the details are not kept. A hidden or
    // minimised window keeps them for its return.
    QWidget* top = window();
    if (top != this && top->isVisible() && !top->isMinimized())
        m_strCurrentDeviceId.clear();
}

void WidgetPageDeviceManager::retranslate() {
    m_pUi->retranslateUi(this);
    if (m_pUi->stackedWidget->currentIndex() != PAGE_DETAIL)
        return;
    for (const DeviceInfo& device : DeviceManager::singleton()->getDeviceList()) {
        if (device.id == m_strCurrentDeviceId) {
            fillDetail(device);
            if (isVisible())
                emit titleStyleChange(CONTROLLER_TITLE_STYLE_SUB_PAGE, tr("LAB_DETAIL"));
        }
    }
}

void WidgetPageDeviceManager::sendEvent(const char* name, const QString& description, const QString& deviceId) {
    Ga4Library* ga = Ga4Library::singleton();
    if (!ga)
        return;
    DeviceManager* manager = DeviceManager::singleton();
    Ga4EventInfo info;
    info.event_Name = QString::fromLatin1(name);
    info.strDescription = description;
    info.strDeviceName = manager->getProductName(deviceId);
    info.strFirmwareVersion = manager->getFirmwareVersion(deviceId);
    ga->sendEventInfo(info);
}
