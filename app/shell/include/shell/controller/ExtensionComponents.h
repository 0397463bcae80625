#pragma once

#include "extensions/ExtensionComponents.h"

// The extension host's two components that live in the controller: the
// actions extensions request and the single-swipe registrations, which the
// controller hands to the main window for the settings dialog.
namespace shell {

using ExtActionComponent = ::ExtActionComponent;
using SingleSwipeComponent = ::SingleSwipeComponent;

} // namespace shell
