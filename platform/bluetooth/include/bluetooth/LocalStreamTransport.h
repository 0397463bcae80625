#pragma once

#include "bluetooth/SocketTransport.h"

#include <filesystem>

namespace bluetooth {

// The serial channel to a scanner simulator: a local stream socket whose
// path follows from the address (TransportSettings). The peer must run as
// the same user. Behaves exactly like the RFCOMM transport otherwise.
class LocalStreamTransport : public SocketTransport {
public:
    LocalStreamTransport() = default;
    // Connects to this socket whatever address open() is given.
    explicit LocalStreamTransport(std::filesystem::path socketPath);
    ~LocalStreamTransport() override;

protected:
    int connectChannel(const std::string& address, int port, std::chrono::milliseconds timeout) override;
    std::size_t writeChunk() const override;

private:
    std::filesystem::path m_fixedPath;
};

} // namespace bluetooth
