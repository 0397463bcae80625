#pragma once

#include <QStringList>

class QWidget;

namespace shell {

// Object name of the notice, for whoever looks for it among the windows.
extern const char* const kDamagedSettingsNoticeName;

// Tells the user, once, that settings files could not be read and were kept
// under the names given while the program goes on with its defaults: a
// window that does not hold up the start-up and deletes itself when closed.
// Nothing when the list is empty. Returns the window, or null.
QWidget* tellOfDamagedSettings(const QStringList& keptFiles);

} // namespace shell
