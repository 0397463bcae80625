#pragma once

#include "veneer/languages/Internationalization.h"

#include <QVector>

class LaunchAtLoginHelper;

// The settings checks of every start, run by the application object's
// initialisation after the skin is set up and before the interface
// language is loaded. Neither ever stops the start: a settings store that
// cannot be read or written is logged on "Ui.Demo" and the start goes on.
namespace shell {

// On the first run for this user ("isFirstRun" still true): turns launching
// at login on and replaces the user's settings with the active skin's
// brand defaults. "isFirstRun" itself is left alone: it turns false only
// when the first run ends normally, so a crashed first run is repeated.
// Then validateInterfaceLanguage().
void applyFirstRunDefaults();
// The same with the launch-at-login helper and the offered languages given.
void applyFirstRunDefaults(LaunchAtLoginHelper& launchAtLogin, const QVector<AppLanguage>& offered);

// Keeps the stored "language" when it contains (case-sensitively) the
// locale code of one of the offered languages, and otherwise stores the
// key's default "en_US"; an absent value counts as empty.
void validateInterfaceLanguage();
void validateInterfaceLanguage(const QVector<AppLanguage>& offered);

} // namespace shell
