#pragma once

#include "dropbox/DropboxNames.h"

#include "logbook/Definitions.h"
#include "settings/TypedSettings.h"

namespace Dropbox {

// The extension's settings store, opened afresh for every use.
inline std::unique_ptr<QSettings> openStore()
{
    return platform::settings::openStore(QSettings::UserScope,
        QString::fromUtf8(Definitions::applicationName_VevoVu),
        QStringLiteral("extensions/") + QLatin1String(kExtensionId));
}

} // namespace Dropbox
