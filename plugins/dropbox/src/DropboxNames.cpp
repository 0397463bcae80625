#include "dropbox/DropboxNames.h"

#include "DropboxStore.h"

#include "handoff/HandOffFiles.h"
#include "logbook/Definitions.h"
#include "veneer/skins/SkinManager.h"

#include <QDir>
#include <QFileInfo>

namespace Dropbox {

QString firstFreePath(const QString& folder, const QString& pattern, const QString& title)
{
    // The default listing counts "." and "..", hidden files not: an empty
    // folder starts at 1, one with k visible entries at k + 1.
    int number = QDir(folder).entryList().size() - 1;
    for (;; ++number) {
        QString path = QDir(folder).filePath(QString(pattern)
                                                 .replace(QLatin1String("%0"), title)
                                                 .replace(QLatin1String("%1"), QString::number(number)));
        if (!QFileInfo::exists(path))
            return path;
    }
}

QString fileTitle()
{
    return handoff::safeNameComponent(
        SkinManager::instance()->windowTitle(), QString::fromUtf8(Definitions::applicationName_VevoVu));
}

QString downloadPage()
{
    return openStore()
        ->value(QLatin1String(kDownloadPageKey), QString::fromLatin1(kDefaultDownloadPage))
        .toString();
}

} // namespace Dropbox
