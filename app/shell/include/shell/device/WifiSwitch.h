#pragma once

#include "shell/device/SavedWifiState.h"

#include "presence/WifiRadio.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>

// Keeps the host's Wi-Fi quiet while a scan runs: when the user setting
// "enableWifiInterferenceDetection" is on and Wi-Fi is on as a scan begins,
// Wi-Fi is switched off, and switched on again when the scan ends. Wi-Fi is
// a system-wide switch, so the switch only ever undoes its own change:
//
// - before switching off it records that Wi-Fi was on (SavedWifiState); the
//   record goes once Wi-Fi is on again;
// - the end of the scan, the destruction of the switch (every shutdown of the
//   program) and, after a crash, the construction of the next switch put
//   Wi-Fi back on;
// - a Wi-Fi that was off as the scan began, or that the user switched on
//   during it, is not touched.
//
// A refusal (NetworkManager, polkit) is logged and handed once per switch to
// the refusal notice, which the main window shows; scanning goes on either
// way. The notice runs on the thread that changed the scanning state, also
// while the machine stops during the program's shutdown: hand the message on
// queued (to a window held through a QPointer), never into a window directly.
class WifiSwitch {
public:
    using Notice = std::function<void(const QString& message)>;

    struct Parts {
        std::shared_ptr<platform::presence::WifiRadio> radio;
        QString stateFile = SavedWifiState::defaultPath();
        // Whether to switch Wi-Fi off while scanning; empty: the user setting.
        std::function<bool()> avoidInterference;
    };

    // NetworkManager on the system bus, the record in the user's state
    // folder, the user setting.
    WifiSwitch();
    explicit WifiSwitch(Parts parts);
    ~WifiSwitch();
    WifiSwitch(const WifiSwitch&) = delete;
    WifiSwitch& operator=(const WifiSwitch&) = delete;

    // Whether Wi-Fi is on now (false when that cannot be read).
    bool isPowerOn();
    // Called as a scan begins.
    void switchOffForScanning();
    // Called as a scan ends.
    void restorePower();

    void setRefusalNotice(Notice notice);

    // Whether Wi-Fi was on as the current or last scan began.
    bool wasOn() const;

private:
    void restoreAfterCrash();
    bool switchOn(const char* when);
    void refused(const QString& message);

    mutable std::mutex m_mutex;
    std::shared_ptr<platform::presence::WifiRadio> m_radio;
    SavedWifiState m_saved;
    std::function<bool()> m_avoidInterference;
    Notice m_notice;
    bool m_wasOn = false;
    bool m_switchedOff = false; // by this switch, and not yet back on
    bool m_noticeGiven = false;
};
