#pragma once

#include <QString>

#include <optional>

class WirelessUiManager;

namespace shell {

// What the preview shows for a device-connection state: the animation of
// the wireless assets and the instruction in the notification strip.
struct WirelessStatus {
    QString animationPattern;
    // English source text, translated in the context kWirelessTextContext;
    // empty while scanning (the strip is hidden).
    const char* text = nullptr;
    QString icon;
    bool scanning = false;
    // The ready state, where the Wi-Fi interference note may precede the text.
    bool ready = false;
};

// The translation context of the texts: the main window form's, which the
// catalogue holds them under (not the window class's own, whose name
// carries its namespace).
extern const char* const kWirelessTextContext;
extern const char* const kInfoIcon;
extern const char* const kCursorIcon;
extern const char* const kWarningIcon;
extern const char* const kGuidancePattern;

// Nothing for states that change nothing (a connection attempt, unknown values).
std::optional<WirelessStatus> wirelessStatusFor(int deviceState, const WirelessUiManager& assets);

} // namespace shell
