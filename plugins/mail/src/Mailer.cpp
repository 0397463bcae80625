#include "mail/Mailer.h"

#include "handoff/CommandRunner.h"
#include "logbook/xLog.h"

#include <QTextStream>
#include <QUrl>

namespace {

constexpr const char kLogName[] = "ExtensionMacMail";

struct ClientRow {
    const char* desktopFile;
    Mailer::Driver driver;
};
// The mail programs with a driver of their own, by the desktop file the
// desktop names as the "mailto:" handler.
const ClientRow kClients[] = {
    {"thunderbird.desktop", Mailer::Driver::Thunderbird},
    {"org.mozilla.Thunderbird.desktop", Mailer::Driver::Thunderbird},
    {"mozilla-thunderbird.desktop", Mailer::Driver::Thunderbird},
    {"thunderbird_thunderbird.desktop", Mailer::Driver::Thunderbird},
};
// Command names under which a running Thunderbird shows in the process list.
const char* const kThunderbirdProcesses[] = {"thunderbird-bin", "thunderbird"};

} // namespace

Mailer::Mailer()
    : m_defaultMailClient(handoff::CommandRunner::instance().defaultHandler(QStringLiteral("mailto")))
{
}

QStringList Mailer::getMailClients() const
{
    QStringList clients;
    for (const ClientRow& row : kClients)
        clients.append(QString::fromLatin1(row.desktopFile));
    return clients;
}

Mailer::Driver Mailer::driverFor(const QString& desktopFile)
{
    for (const ClientRow& row : kClients) {
        if (desktopFile == QLatin1String(row.desktopFile))
            return row.driver;
    }
    return Driver::Unknown;
}

bool Mailer::createMessage(const QString& attachmentPath, const QString& client)
{
    const QString chosen = client.isEmpty() ? m_defaultMailClient : client;
    *xLog::debug(QLatin1String(kLogName)).stream() << "mail client: " << chosen;
    switch (driverFor(chosen)) {
    case Driver::Thunderbird:
        return thunderbirdConsole(attachmentPath);
    case Driver::Unknown:
        break;
    }
    return unknownClient(attachmentPath);
}

QString Mailer::thunderbirdComposeArgument(const QString& attachmentPath)
{
    // The compose syntax separates fields by commas and quotes values with
    // apostrophes: both are percent-encoded in the file URL so no path can
    // end the value or add a field.
    QString url = QUrl::fromLocalFile(attachmentPath).toString(QUrl::FullyEncoded);
    url.replace(QLatin1Char('\''), QLatin1String("%27")).replace(QLatin1Char(','), QLatin1String("%2C"));
    return QStringLiteral("subject='',attachment='%1'").arg(url);
}

bool Mailer::thunderbirdConsole(const QString& attachmentPath)
{
    auto& runner = handoff::CommandRunner::instance();
    for (const char* name : kThunderbirdProcesses) {
        // A running Thunderbird takes the message through the desktop.
        if (runner.isProcessRunning(QString::fromLatin1(name)))
            return unknownClient(attachmentPath);
    }
    const QString program = runner.findProgram(QStringLiteral("thunderbird"));
    if (program.isEmpty())
        return unknownClient(attachmentPath);
    return runner.startDetached(
        program, {QStringLiteral("-compose"), thunderbirdComposeArgument(attachmentPath)});
}

bool Mailer::unknownClient(const QString& attachmentPath)
{
    auto& runner = handoff::CommandRunner::instance();
    const QString xdgEmail = runner.findProgram(QStringLiteral("xdg-email"));
    if (!xdgEmail.isEmpty())
        return runner.startDetached(xdgEmail, {QStringLiteral("--attach"), attachmentPath});
    // Without the desktop's mail command, an empty message through the link handler.
    return runner.openUrl(QUrl(QStringLiteral("mailto:?subject=")));
}
