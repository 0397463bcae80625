#pragma once

#include "veneer/VeneerExport.h"

class QWidget;

// The windows told of a change of the user's preferred language.
namespace mac {

// Sends QEvent::LocaleChange to the window whenever the user's preferred
// language changes. Every registration compares with one shared last-seen
// preference, taken at the first registration. A window that is destroyed
// is skipped from then on.
VENEER_EXPORT void registerForNotifications(QWidget* window);

// The system's current-locale-change notification: the session watcher calls
// it when the user's locale settings change (a region format change counts
// too; only a change of the preferred language reaches the windows). Safe
// from any thread: the windows hear of it on the user-interface thread.
VENEER_EXPORT void notifyCurrentLocaleChanged();

} // namespace mac
