#pragma once

#include "shell/device/SavedWifiState.h"

#include "presence/WifiRadio.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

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
// Wi-Fi is switched only when a wireless device is there with its radio on.
// It comes back on a moment after the scan ends (restoreHold): a scan that
// starts within that moment finds it still off, so fast presses of the
// scanner's button do not toggle the machine's network again and again.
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
        // How long after a scan Wi-Fi comes back on; 0: at once.
        std::chrono::milliseconds restoreHold{0};
    };

    // The moment the program's switch keeps Wi-Fi off after a scan.
    static constexpr std::chrono::milliseconds kProgramRestoreHold{5000};

    // NetworkManager on the system bus, the record in the user's state
    // folder, the user setting, the program's restore hold.
    WifiSwitch();
    explicit WifiSwitch(Parts parts);
    ~WifiSwitch();
    WifiSwitch(const WifiSwitch&) = delete;
    WifiSwitch& operator=(const WifiSwitch&) = delete;

    // Whether Wi-Fi is on now with a wireless device whose radio is on
    // (false when that cannot be read).
    bool isPowerOn();
    // Called as a scan begins.
    void switchOffForScanning();
    // Called as a scan ends: Wi-Fi comes back on after the restore hold.
    void restorePower();
    // Whether Wi-Fi is off by this switch and waits to come back on.
    bool isRestorePending() const;

    void setRefusalNotice(Notice notice);

    // Whether Wi-Fi was on as the current or last scan began.
    bool wasOn() const;

private:
    void restoreAfterCrash();
    bool switchOn(const char* when);
    void refused(const QString& message);
    // Switches Wi-Fi on (under m_mutex); the refusal notice's text, if any.
    QString restoreNow();
    void runRestoreTimer();

    mutable std::mutex m_mutex;
    std::shared_ptr<platform::presence::WifiRadio> m_radio;
    SavedWifiState m_saved;
    std::function<bool()> m_avoidInterference;
    Notice m_notice;
    bool m_wasOn = false;
    bool m_switchedOff = false; // by this switch, and not yet back on
    bool m_noticeGiven = false;
    const std::chrono::milliseconds m_restoreHold;
    // The restore timer: a thread while a hold is configured.
    std::condition_variable m_restoreWake;
    std::optional<std::chrono::steady_clock::time_point> m_restoreAt;
    bool m_ending = false;
    std::thread m_restoreTimer;
};
