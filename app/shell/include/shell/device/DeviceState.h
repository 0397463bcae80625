#pragma once

// What the Bluetooth presence monitor observes and what the device-connection
// machine reports to its owner; the main window draws the wireless status
// from the last report. One value is never produced: 4 is kept free.
enum EDeviceState {
    EDeviceState_NetworkOff = 1, // Bluetooth is off / the powered state was left
    EDeviceState_NetworkOn = 2, // Bluetooth is on / the powered state was entered
    EDeviceState_PairingLost = 3, // no paired scanner / the paired state was left
    EDeviceState_PairingDone = 5, // a paired scanner exists / the paired state was entered
    EDeviceState_DeviceLost = 6, // the scanner is out of reach / searching for it
    EDeviceState_DeviceFound = 7, // the scanner is in reach / in range
    EDeviceState_Connecting = 8, // (report only) the engine is being connected
    EDeviceState_ConnectAttempt = 9, // (observation only) a connection attempt is due
    EDeviceState_Connected = 10, // (report only) the engine has the scanner set up
    EDeviceState_ReadyToScan = 11, // (report only)
    EDeviceState_Scanning = 12 // (report only)
};
