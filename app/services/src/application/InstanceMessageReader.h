#pragma once

#include <QString>

#include <functional>

class QLocalSocket;

namespace System {

// Reads one single-instance message from a connection of a later start: the
// bytes the sender writes until it disconnects, however many pieces they
// come in. `deliver` is called once with the decoded message. Nothing is
// delivered, and the connection is dropped with a warning, when no byte
// arrives within `firstByteWaitMs`, when the sender does not finish within a
// few seconds, or when the message grows beyond kMaxInstanceMessageBytes.
// The socket is deleted once it is done with.
void readInstanceMessage(
    QLocalSocket* socket, int firstByteWaitMs, std::function<void(const QString&)> deliver);

} // namespace System
