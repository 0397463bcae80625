#include "sharebase/ApplicationCredentials.h"

#include "framework/GenericLazySingleton.h"
#include "sharebase/BlowFish.h"
#include "sharebase/PathsPool.h"
#include "sharebase/ShareStore.h"
#include "veneer/extension/ConfigGlobal.h"

#include <QDir>
#include <QFile>
#include <QtDebug>

namespace {

constexpr char kDefaultSeed = 'V';

} // namespace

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
    const QString byId = extensions + QLatin1Char('/') + m_serviceId + QStringLiteral("/token.res");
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
    if (content.isEmpty() || content.size() % 8 != 0) {
        qWarning() << "ShareBase: the token file is damaged";
        return false;
    }
    data = content;
    return true;
}

QString ApplicationCredentials::decryptTokenKey(QByteArray& block) const
{
    try {
        return Utilities::CBlowFishUtil::decrypt(block, seed(), kKeyLength);
    } catch (const char*) {
        // A block of the wrong length gives no credentials rather than an exception
        // through the host.
        qWarning() << "ShareBase: the token file is damaged";
        return QString();
    }
}

QString ApplicationCredentials::credential(QByteArray block) const
{
    const QString plain = decryptTokenKey(block);
    const int blank = plain.indexOf(QLatin1Char(' '));
    return blank < 0 ? plain : plain.left(blank);
}

QString ApplicationCredentials::getTokenKey() const
{
    QByteArray data;
    return readDataFromTokenFile(data) ? credential(data.left(kBlockBytes)) : QString();
}

QString ApplicationCredentials::getTokenSecret() const
{
    QByteArray data;
    return readDataFromTokenFile(data) ? credential(data.left(2 * kBlockBytes).right(kBlockBytes))
                                       : QString();
}

QString ApplicationCredentials::getTokenExtra() const
{
    QByteArray data;
    if (!readDataFromTokenFile(data) || data.size() <= 2 * kBlockBytes)
        return QString();
    return credential(data.right(kBlockBytes));
}
