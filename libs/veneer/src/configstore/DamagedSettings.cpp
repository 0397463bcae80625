#include "veneer/DamagedSettings.h"

#include "SettingsStore.h"
#include "settings/TypedSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace pb_utilities {

namespace {

// The applications of the edition's profile stores in the user's folder
// ("Quillpad.Profiles.<name>", the engine's among them), from their files
// beside the edition's base store (which this opens).
QStringList profileApplications(const detail::SettingsEdition& edition)
{
    const QFileInfo base(
        platform::settings::openStore(QSettings::UserScope, edition.organisation, edition.storeApplication())
            ->fileName());
    const QString suffix = QLatin1Char('.') + base.suffix();
    QStringList applications;
    for (const QString& name : base.dir().entryList(
             {edition.profileApplication(QStringLiteral("*")) + suffix}, QDir::Files | QDir::Hidden))
        applications << name.chopped(suffix.size());
    return applications;
}

} // namespace

QStringList setAsideDamagedSettings()
{
    QStringList setAside;
    const auto check = [&setAside](const detail::SettingsEdition& edition, const QString& application) {
        const QString moved
            = platform::settings::setAsideIfDamaged(QSettings::UserScope, edition.organisation, application);
        if (!moved.isEmpty())
            setAside << moved;
    };
    for (const detail::SettingsEdition* edition : {&detail::programEdition(), &detail::extensionEdition()}) {
        // The base store first: a store once opened keeps what it read, so
        // only its first opening can tell that it is damaged.
        check(*edition, edition->storeApplication());
        for (const QString& application : profileApplications(*edition))
            check(*edition, application);
    }
    return setAside;
}

QString damagedSettingsNotice(const QStringList& keptFiles)
{
    QStringList names;
    for (const QString& file : keptFiles)
        names << QDir::toNativeSeparators(file);
    return QCoreApplication::translate("DamagedSettingsNotice",
        "Your settings could not be read, so Quillpad starts with its default settings. "
        "The unreadable file was kept as:\n%1")
        .arg(names.join(QLatin1Char('\n')));
}

} // namespace pb_utilities
