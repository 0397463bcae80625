/*
 * Maps a device state to the animation pattern, text, icon and flags that the window shows for it.
 * The asset manager fills in the pattern, while the texts are source strings that the caller
 * translates. A state without an entry gives nullopt, on which the window changes nothing.
 */
#include "shell/mainwindow/WirelessStatus.h"

#include "shell/device/DeviceState.h"

#include "veneer/assets/WirelessUiManager.h"

#include <QtGlobal>

namespace shell {

// Must equal the context written out in the QT_TRANSLATE_NOOP calls below, since a translation is
// looked up by context and source text together.
const char* const kWirelessTextContext = "MainWindow";
const char* const kInfoIcon = ":/images/wirelessUi/icon_info.png";
const char* const kCursorIcon = ":/images/wirelessUi/icon_cursor.png";
const char* const kWarningIcon = ":/images/icon_warning.png";
const char* const kGuidancePattern = ":/images/mouse_ani_%1.png";

std::optional<WirelessStatus> wirelessStatusFor(int deviceState, const WirelessUiManager& assets)
{
    WirelessStatus status;
    // The default for the cases below; only the network-off and scanning cases change it.
    status.icon = QLatin1String(kInfoIcon);
    switch (deviceState) {
    case EDeviceState_NetworkOff:
        assets.getNoInterfaceStateDetails(status.animationPattern);
        status.text = QT_TRANSLATE_NOOP("MainWindow", "Please activate Bluetooth.");
        status.icon = QLatin1String(kCursorIcon);
        break;
    case EDeviceState_NetworkOn:
    // A lost pairing is shown like a missing one, so the user is asked to pair again.
    case EDeviceState_PairingLost:
    case 4:
        assets.getPairingStateDetails(status.animationPattern);
        status.text = QT_TRANSLATE_NOOP("MainWindow", "Please pair Quillpad using the system settings.");
        break;
    case EDeviceState_PairingDone:
    case EDeviceState_DeviceLost:
        assets.getSearchingDeviceStateDetails(status.animationPattern);
        status.text = QT_TRANSLATE_NOOP(
            "MainWindow", "Searching for Quillpad.\nMake sure Quillpad is turned on and in range.");
        break;
    case EDeviceState_DeviceFound:
    case EDeviceState_Connecting:
        assets.getConnectingStateDetails(status.animationPattern);
        status.text
            = QT_TRANSLATE_NOOP("MainWindow", "Connecting...\nMake sure Quillpad is turned on and in range.");
        break;
    case EDeviceState_Connected:
    case EDeviceState_ReadyToScan:
        assets.getReadyToScanStateDetails(status.animationPattern);
        status.text = QT_TRANSLATE_NOOP("MainWindow", "Press scan button to begin scanning.");
        // Already set for a connected device; the window's WiFi notice depends on this flag.
        status.ready = true;
        break;
    case EDeviceState_Scanning:
        assets.getScanningStateDetails(status.animationPattern);
        // No text is set either, because the window hides its strip while scanning is true.
        status.icon.clear();
        status.scanning = true;
        break;
    default:
        return std::nullopt;
    }
    return status;
}

} // namespace shell
