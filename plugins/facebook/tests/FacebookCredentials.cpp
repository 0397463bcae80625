/*
 * Writes "token.res" as two enciphered blocks of 64 bytes, client id first; a folder, open or
 * write that fails gives false.
 */
#include "FacebookCredentials.h"

#include "FacebookFixture.h"
#include "sharebase/ApplicationCredentials.h"
#include "sharebase/BlowFish.h"

#include <QDir>
#include <QFile>

bool writeFacebookCredentials(const QString& moduleFolder)
{
    auto block = [](const QString& text) {
        // One blank ends the text and '#' fills up to 64 characters: "abc" gets 60 of them.
        QString padded = text + QLatin1Char(' ');
        padded += QString(64 - padded.size(), QLatin1Char('#'));
        QByteArray enciphered;
        Utilities::CBlowFishUtil::encrypt(padded, ApplicationCredentials::seed(), 64, enciphered);
        return enciphered;
    };
    if (!QDir().mkpath(moduleFolder))
        return false;
    QFile file(QDir(moduleFolder).filePath(QStringLiteral("token.res")));
    return file.open(QIODevice::WriteOnly)
        && file.write(block(FacebookFixture::kClientId) + block(QStringLiteral("unused-secret"))) == 128;
}
