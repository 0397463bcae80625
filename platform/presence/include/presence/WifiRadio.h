#pragma once

#include <string>

namespace platform {
namespace presence {

// The host's Wi-Fi radio switch: a system-wide setting, not the program's.
class WifiRadio {
public:
    virtual ~WifiRadio() = default;

    // Whether Wi-Fi is switched on. False, with `error` set, when the state
    // cannot be read (`on` is left as it was).
    virtual bool readEnabled(bool& on, std::string& error) = 0;
    // Switches Wi-Fi on or off. False, with `error` set, when the system
    // refused (no permission) or could not be asked.
    virtual bool setEnabled(bool on, std::string& error) = 0;
    // Whether Wi-Fi is switched on and a wireless device is there with its
    // radio on: only then can a scan suffer from it. By default the switch
    // alone.
    virtual bool readRadioOn(bool& on, std::string& error) { return readEnabled(on, error); }
};

} // namespace presence
} // namespace platform
