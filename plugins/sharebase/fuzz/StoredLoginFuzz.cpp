#include "FuzzApplication.h"
#include "QuietMessages.h"
#include "ShareBaseFuzzEntries.h"

#include "sharebase/StoredLogins.h"

#include <QByteArray>
#include <QString>

namespace qpfuzz {

bool storedLogin(const std::uint8_t* data, std::size_t size)
{
    // The scrambling key may come from the machine's settings.
    ensureApplication();
    const QuietMessages quiet;
    const QByteArray stored(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const QString value = StoredLogins::decrypt(stored);
    return value.toUtf8().size() <= (1 << 20);
}

} // namespace qpfuzz
