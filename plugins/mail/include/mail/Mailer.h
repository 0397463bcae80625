#pragma once

#include <QString>
#include <QStringList>

// Starts a new message with an attachment in a mail program: the default
// handler of "mailto:" links unless a client is named. Lives for one
// hand-over.
class Mailer {
public:
    enum class Driver { Thunderbird, Unknown };

    Mailer();

    // The desktop file of the default mail program ("thunderbird.desktop"),
    // empty when there is none.
    QString getDefaultMailClient() const { return m_defaultMailClient; }
    // The desktop files this class has a driver for.
    QStringList getMailClients() const;
    // Which driver a client's desktop file goes to.
    static Driver driverFor(const QString& desktopFile);

    // True when the mail program was asked to open the message.
    bool createMessage(const QString& attachmentPath, const QString& client = QString());

    // One driver per kind of program.
    bool thunderbirdConsole(const QString& attachmentPath);
    bool unknownClient(const QString& attachmentPath);

    // The compose argument of the Thunderbird command line for an attachment.
    static QString thunderbirdComposeArgument(const QString& attachmentPath);

private:
    QString m_defaultMailClient;
};
