#include "sharebase/ApplicationCredentials.h"

#include "framework/GenericLazySingleton.h"
#include "sharebase/BlowFish.h"
#include "sharebase/PathsPool.h"
#include "sharebase/ShareStore.h"
#include "veneer/extension/ConfigGlobal.h"

#include <QDir>
#include <QFile>
#include <QtDebug>

ApplicationCredentials::ApplicationCredentials(const QString& serviceId)
    : m_serviceId(serviceId)
{
}

int ApplicationCredentials::seed()
{
    const QString configured = ShareStore::openMachine()->value(QStringLiteral("credentialsSeed")).toString();
    return configured.size() == 1 ? configured.at(0).unicode() : kDefaultSeed;
}

QString ApplicationCredentials::tokenFilePath() const
{
    const QString extensions
        = QDir::cleanPath(Utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->extensionsDir(
            pb_utilities::Paths::EScope_User));
    QString byId = extensions + QLatin1Char('/') + m_serviceId + QStringLiteral("/token.res");
    if (QFile::exists(byId))
        return byId;
    QString skin;
    try {
        skin = Utilities::ConfigGlobal().skinName();
    } catch (const std::exception&) {
        // An unreadable machine store leaves only the service-id folder.
    }
    const QString bySkin = extensions + QLatin1Char('/') + skin + QLatin1Char('-') + m_serviceId
        + QStringLiteral("/token.res");
    return QFile::exists(bySkin) ? bySkin : QString();
}

namespace {

bool isWholeBlocks(const QByteArray& content)
{
    return !content.isEmpty() && content.size() % 8 == 0;
}

QString decipher(QByteArray& block, int seed)
{
    try {
        return Utilities::CBlowFishUtil::decrypt(block, seed, ApplicationCredentials::kKeyLength);
    } catch (const char*) {
        // A block of the wrong length gives no credentials rather than an
        // exception through the host.
        qWarning() << "ShareBase: the token file is damaged";
        return QString();
    }
}

} // namespace

bool ApplicationCredentials::readDataFromTokenFile(QByteArray& data) const
{
    const QString path = tokenFilePath();
    if (path.isEmpty()) {
        qDebug() << "ShareBase: token file not found for reading";
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.readAll();
    // The file is whole cipher blocks; anything else is damaged and gives
    // no credentials.
    if (!isWholeBlocks(content)) {
        qWarning() << "ShareBase: the token file is damaged";
        return false;
    }
    data = content;
    return true;
}

QString ApplicationCredentials::decryptTokenKey(QByteArray& block) const
{
    return decipher(block, seed());
}

QString ApplicationCredentials::credentialOf(QByteArray block, int seed)
{
    const QString plain = decipher(block, seed);
    const int blank = plain.indexOf(QLatin1Char(' '));
    return blank < 0 ? plain : plain.left(blank);
}

ApplicationCredentials::Tokens ApplicationCredentials::tokensOf(const QByteArray& content, int seed)
{
    Tokens tokens;
    if (!isWholeBlocks(content))
        return tokens;
    tokens.key = credentialOf(content.left(kBlockBytes), seed);
    tokens.secret = credentialOf(content.left(2 * kBlockBytes).right(kBlockBytes), seed);
    if (content.size() > 2 * kBlockBytes)
        tokens.extra = credentialOf(content.right(kBlockBytes), seed);
    return tokens;
}

QString ApplicationCredentials::getTokenKey() const
{
    QByteArray data;
    return readDataFromTokenFile(data) ? tokensOf(data, seed()).key : QString();
}

QString ApplicationCredentials::getTokenSecret() const
{
    QByteArray data;
    return readDataFromTokenFile(data) ? tokensOf(data, seed()).secret : QString();
}

QString ApplicationCredentials::getTokenExtra() const
{
    QByteArray data;
    return readDataFromTokenFile(data) ? tokensOf(data, seed()).extra : QString();
}
