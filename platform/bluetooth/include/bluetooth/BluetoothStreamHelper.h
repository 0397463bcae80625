#pragma once

#include "bluetooth/SocketTransport.h"

namespace bluetooth {

// The scanner's serial channel over a BlueZ RFCOMM socket. Only an
// authenticated, encrypted link (security level "medium" or higher, that is
// a paired device) is accepted; connecting waits at most the given timeout.
class BluetoothStreamHelper : public SocketTransport {
public:
    BluetoothStreamHelper() = default;
    ~BluetoothStreamHelper() override;

protected:
    int connectChannel(const std::string& address, int port, std::chrono::milliseconds timeout) override;
    std::size_t writeChunk() const override;
};

} // namespace bluetooth
