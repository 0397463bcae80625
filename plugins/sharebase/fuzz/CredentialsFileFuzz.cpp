#include "QuietMessages.h"
#include "ShareBaseFuzzEntries.h"

#include "sharebase/ApplicationCredentials.h"

#include <QByteArray>
#include <QString>

namespace qpfuzz {

namespace {

bool isCredential(const QString& value)
{
    return value.size() <= ApplicationCredentials::kBlockBytes && !value.contains(QLatin1Char(' '));
}

} // namespace

bool credentialsFile(const std::uint8_t* data, std::size_t size)
{
    const QuietMessages quiet;
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const ApplicationCredentials::Tokens tokens
        = ApplicationCredentials::tokensOf(content, ApplicationCredentials::kDefaultSeed);
    return isCredential(tokens.key) && isCredential(tokens.secret) && isCredential(tokens.extra);
}

} // namespace qpfuzz
