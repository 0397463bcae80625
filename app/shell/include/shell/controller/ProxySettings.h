#pragma once

#include "dialogs/ProxyRule.h"

// The program's network proxy as the user configured it, by the settings
// dialog's rule.
namespace shell {

using ProxyChoice = dialogs::ProxyChoice;
using ProxyDecision = dialogs::ProxyDecision;
using dialogs::decideProxy;

// Reads the user settings and applies the result to the application.
void applyProxySettings();

} // namespace shell
