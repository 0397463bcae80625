/*
 * Turns the device's connection state into what the user sees: a notification strip and an
 * animation in the preview. State changes, and switching notifications or guidance on, go through
 * updateWirelessUI, which takes text, icon and pattern from wirelessStatusFor. The guidance action
 * decides whether the preview holds the animation or the store's scans.
 */
#include "shell/mainwindow/MainWindow.h"

#include "ScanStore.h"

#include "shell/controller/ControlWindow.h"
#include "shell/mainwindow/WirelessStatus.h"
#include "shell/previews/ImagePreview.h"
#include "shell/previews/NotificationItem.h"

#include "veneer/ConfigUi.h"
#include "veneer/assets/BluetoothUiManager.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>

namespace shell {

void MainWindow::updateWirelessUI(bool showGuidance)
{
    if (!m_bluetoothUiManager)
        return;
    // A state without a status leaves the strip and the animation as they are.
    const std::optional<WirelessStatus> status = wirelessStatusFor(deviceState(), *m_bluetoothUiManager);
    if (!status)
        return;
    if (status->scanning) {
        hideStrip();
    } else if (notificationsEnabled()) {
        QString text = QCoreApplication::translate(kWirelessTextContext, status->text);
        const QObject* receiver = nullptr;
        const char* member = nullptr;
        // The WiFi notice is only put before the usual text until scanning has been seen once,
        // because m_firstScanShown is set below.
        if (status->ready && m_configUi->isFirstRun() && !m_firstScanShown && m_controlWindow->isWifiOn()
            && m_configUi->enableWifiInterferenceDetection()) {
            text = tr("Detected WiFi interference on your system. Automatically disabling WiFi while "
                      "scanning.")
                + QLatin1Char('\n') + text;
            receiver = m_ui->actionOptions;
            member = SIGNAL(triggered());
        }
        showStripMessage(text, 0, status->icon, receiver, member);
    }
    // Once scans are available, a plain state change must not push them out of the preview;
    // guidance has to be checked or asked for.
    if (!m_scanAvailable || m_ui->actionShowGuidance->isChecked() || showGuidance)
        m_ui->preview->setAnimation(status->animationPattern, false);
    if (status->scanning)
        m_firstScanShown = true;
}

void MainWindow::onDeviceStateChange()
{
    updateWirelessUI(false);
}

void MainWindow::slotNotificationsChanged(bool enabled)
{
    if (enabled)
        updateWirelessUI(false);
    else
        hideStrip();
}

void MainWindow::onActionShowGuidance(bool checked)
{
    if (checked) {
        m_ui->fileViewFrame->hide();
        updateWirelessUI(true);
    } else if (m_scanAvailable) {
        m_ui->fileViewFrame->show();
        m_ui->preview->showScan(scanStore().getImageSelection());
    } else {
        // With no scan to return to, the preview keeps an animation, now with the general pattern.
        m_ui->preview->setAnimation(QLatin1String(kGuidancePattern), true);
    }
}

void MainWindow::switchToScanPreview()
{
    m_ui->fileViewFrame->show();
    m_ui->preview->showScan(scanStore().getImageSelection());
    m_ui->actionShowGuidance->setChecked(false);
}

} // namespace shell
