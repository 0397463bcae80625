#pragma once

#include <QString>

#include <optional>

#include <sys/types.h>

namespace System {

// The largest single-instance message taken: the longest path of a package
// with room to spare. Longer ones are refused rather than cut.
constexpr qint64 kMaxInstanceMessageBytes = 16 * 1024;

// The user id of the process at the other end of a connected local socket,
// or nothing when the system cannot tell.
std::optional<uid_t> peerUid(qintptr socketDescriptor);

// Only processes of the user who runs the program may talk to it: another
// user on the same machine must not make it install packages.
bool isPeerAllowed(std::optional<uid_t> peer, uid_t self);

// Where the local server of `key` listens: inside the user's private runtime
// folder, so no other user can take or reach the name.
QString localServerPath(const QString& key);

// The message carried by the bytes of one connection: their UTF-8 text, up
// to the first zero byte if there is one.
QString decodeInstanceMessage(const QByteArray& bytes);

} // namespace System
