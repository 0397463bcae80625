#include "services/application/PeerCheck.h"

#include "logbook/PathsPool.h"

#include <QDir>
#include <QStandardPaths>

#include <sys/socket.h>

namespace System {

std::optional<uid_t> peerUid(qintptr socketDescriptor)
{
    if (socketDescriptor < 0)
        return std::nullopt;
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof(credentials))
        return std::nullopt;
    return credentials.uid;
}

bool isPeerAllowed(std::optional<uid_t> peer, uid_t self)
{
    return peer.has_value() && *peer == self;
}

QString localServerPath(const QString& key)
{
    // Qt makes sure the runtime folder exists, belongs to the user and is
    // mode 0700, creating a private one when XDG_RUNTIME_DIR is unset.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Should it fail, the user's private temporary folder (also 0700) takes
    // its place; never a name in the shared temporary folder.
    if (folder.isEmpty())
        return pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->tempDir() + key;
    return folder + QLatin1Char('/') + key;
}

QString decodeInstanceMessage(const QByteArray& bytes)
{
    const int end = bytes.indexOf('\0');
    return QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
}

} // namespace System
