#include "veneer/DamagedSettings.h"

#include "SettingsStore.h"
#include "settings/TypedSettings.h"

namespace pb_utilities {

QStringList setAsideDamagedSettings()
{
    QStringList setAside;
    for (const detail::SettingsEdition* edition : {&detail::programEdition(), &detail::extensionEdition()}) {
        const QString moved = platform::settings::setAsideIfDamaged(
            QSettings::UserScope, edition->organisation, edition->storeApplication());
        if (!moved.isEmpty())
            setAside << moved;
    }
    return setAside;
}

} // namespace pb_utilities
