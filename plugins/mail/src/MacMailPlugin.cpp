/*
 * Hands a scan to the user's mail program and keeps one preference, the proposed image quality.
 * The image goes from execute() to mac::createMessage(), which first writes it to a file of its
 * own and then passes the path to a Mailer. An empty path coming back stands for a failure in
 * either step and becomes one message to the user. The settings store is opened anew for each
 * access, so the plugin holds no settings object.
 */
#include "mail/MacMailPlugin.h"

#include "mail/Mailer.h"

#include "handoff/HandOffFiles.h"
#include "hubline/PluginKeys.h"
#include "logbook/Definitions.h"
#include "logbook/PathsPool.h"
#include "logbook/xLog.h"
#include "settings/TypedSettings.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

constexpr const char kLogName[] = "AppMacMail";

std::unique_ptr<QSettings> openSettings()
{
    return platform::settings::openStore(QSettings::UserScope,
        QString::fromUtf8(Definitions::organizationName), QStringLiteral("extensions/MacMail"));
}

} // namespace

MacMailPlugin::MacMailPlugin(const QString& name, const QString& id)
    : PluginBase<PluginThreaded>(name, id)
{
    *xLog::debug(QLatin1String(kLogName)).stream() << "MacMailPlugin created";
}

MacMailPlugin::~MacMailPlugin()
{
    *xLog::debug(QLatin1String(kLogName)).stream() << "MacMailPlugin destroyed";
}

void MacMailPlugin::execute(const QImage& image)
{
    if (mac::createMessage(image, makeNiceFilename()).isEmpty())
        // The program's window shows it; the scan stays there to try again.
        emit signalShowMsg(QCoreApplication::translate("MacMailPlugin",
            "The mail could not be started: no mail program could be opened. Choose a default mail program "
            "in "
            "your desktop's settings, then try again."));
}

void MacMailPlugin::setAttribute(const QString& key, int value)
{
    // Other attributes, such as the paste size, are ignored and never reach the mail store.
    if (key != PluginKeys::PROPOSED_IMG_QUALITY)
        return;
    *xLog::debug(QLatin1String(kLogName)).stream()
        << QStringLiteral("Setting the proposed image quality to %0")
               .replace(QLatin1String("%0"), QString::number(value));
    auto settings = openSettings();
    settings->setValue(key, static_cast<unsigned int>(value));
    platform::settings::commit(*settings);
}

unsigned int MacMailPlugin::getImageQuality() const
{
    // 75 applies until a value has been stored; stored text that is not a number reads as 0.
    return openSettings()->value(PluginKeys::PROPOSED_IMG_QUALITY, QStringLiteral("75")).toUInt();
}

QString mac::createMessage(const QImage& image, const QString& name)
{
    const QString folder = pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->tempDir();
    // The mail program reads the file after this run has ended, so it stays
    // in the private folder; each run has its own.
    QString path = handoff::writeUniqueImage(image, folder, name);
    if (path.isEmpty()) {
        *xLog::error(QLatin1String("ExtensionMacMail")).stream()
            << "The attachment could not be written into " << folder;
        return QString();
    }
    *xLog::debug(QLatin1String("ExtensionMacMail")).stream() << "temp image:" << path;
    // The constructor looks up the default mail program, so a new object per run picks up a
    // default changed since the last one.
    Mailer mailer;
    if (!mailer.createMessage(path)) {
        *xLog::warning(QLatin1String("ExtensionMacMail")).stream() << "No mail program took the message.";
        return QString();
    }
    return path;
}
