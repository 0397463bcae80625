/*
 * Prepares stored settings at start: a first run enables launch at login and restores the
 * defaults, and each call checks that the stored interface language is on offer. The library's own
 * exceptions are logged and not passed on, so the start continues with whatever is stored. The
 * overloads without arguments fill in the supported languages and a helper, then call the others.
 */
#include "shell/firstrun/FirstRun.h"

#include "shell/launch/LaunchAtLoginHelper.h"
#include "veneer/ConfigGlobal.h"
#include "veneer/ConfigUi.h"
#include "veneer/Exceptions.h"
#include "veneer/Logger.h"

#include <log4cplus/loggingmacros.h>

namespace shell {

namespace {

log4cplus::Logger& logger()
{
    static log4cplus::Logger instance = Logging::Secret::getLogger("Ui.Demo");
    return instance;
}

bool isOffered(const QString& configured, const QVector<AppLanguage>& offered)
{
    // The match is by substring: a configured "de_DE" accepts an offered "de". An empty locale is
    // skipped because every string contains it.
    for (const AppLanguage& language : offered) {
        if (!language.locale.isEmpty() && configured.contains(language.locale))
            return true;
    }
    return false;
}

} // namespace

void applyFirstRunDefaults()
{
    LaunchAtLoginHelper launchAtLogin;
    applyFirstRunDefaults(launchAtLogin, Internationalization::supportedLanguages());
}

void applyFirstRunDefaults(LaunchAtLoginHelper& launchAtLogin, const QVector<AppLanguage>& offered)
{
    try {
        pb_utilities::ConfigGlobal machine;
        pb_utilities::ConfigUi user;
        if (user.isFirstRun()) {
            // Whether the entry could be written changes nothing here; the
            // settings dialog shows the state read back later.
            launchAtLogin.enable();
            machine.restoreUserSettingsToDefault();
        }
    } catch (const pb_utilities::Exceptions::BaseException& e) {
        LOG4CPLUS_WARN(logger(), "The first-run defaults could not be applied: " << e.message());
    }
    // Stands outside the try block, so the language is checked even when the defaults failed, and
    // after the reset, so it sees the restored value.
    validateInterfaceLanguage(offered);
}

void validateInterfaceLanguage()
{
    validateInterfaceLanguage(Internationalization::supportedLanguages());
}

void validateInterfaceLanguage(const QVector<AppLanguage>& offered)
{
    try {
        pb_utilities::ConfigUi user;
        const QString configured = user.get(configUi::language, false).toString();
        // An empty offer matches nothing and also puts the setting back to its default.
        if (!isOffered(configured, offered))
            user.set(configUi::language, configUi::language.second.defaultValue());
    } catch (const pb_utilities::Exceptions::BaseException& e) {
        LOG4CPLUS_WARN(logger(), "The interface language could not be checked: " << e.message());
    }
}

} // namespace shell
