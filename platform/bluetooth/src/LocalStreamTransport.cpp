/*
 * Opens the channel to a scanner simulator over a Unix domain socket. The path is either the one
 * given at construction or derived from the device address and the current settings. A connected
 * descriptor is handed out only after the peer's user has been checked.
 */
#include "bluetooth/LocalStreamTransport.h"

#include "SocketStream.h"
#include "bluetooth/DeviceAddress.h"
#include "bluetooth/TransportLog.h"
#include "bluetooth/TransportSettings.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace bluetooth {

LocalStreamTransport::LocalStreamTransport(std::filesystem::path socketPath)
    : m_fixedPath(std::move(socketPath))
{
}

LocalStreamTransport::~LocalStreamTransport() = default;

std::size_t LocalStreamTransport::writeChunk() const
{
    return 64 * 1024;
}

// Returns a connected descriptor that the caller then owns, or a negative errno value. The port is
// ignored, and with a fixed path the address is not looked at here.
int LocalStreamTransport::connectChannel(
    const std::string& addressText, int, std::chrono::milliseconds timeout)
{
    std::filesystem::path path = m_fixedPath;
    if (path.empty()) {
        const auto address = parseDeviceAddress(addressText);
        if (!address)
            return -EINVAL;
        path = simulatorSocketPath(*address, transportSettings());
        if (path.empty()) {
            transportLog(ETransportLogLevel_Error, "no socket folder for the scanner simulator\n");
            return -ENOENT;
        }
    }
    sockaddr_un remote{};
    remote.sun_family = AF_UNIX;
    const std::string text = path.string();
    // The path must leave room for its terminating null, which the copy below includes; on Linux
    // sun_path has 108 bytes, so 107 characters still fit.
    if (text.size() >= sizeof remote.sun_path) {
        transportLog(ETransportLogLevel_Error, "simulator socket path too long: %s\n", text.c_str());
        return -ENAMETOOLONG;
    }
    std::memcpy(remote.sun_path, text.c_str(), text.size() + 1);
    // The socket has to be non-blocking, or connect could wait longer than the timeout.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -errno;
    int error = connectWithTimeout(fd, &remote, sizeof remote, timeout);
    if (error == 0) {
        // The socket stands in for a paired device: only a peer of our own
        // user may speak as the scanner.
        ucred peer{};
        socklen_t size = sizeof peer;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
            error = errno;
        else if (peer.uid != ::getuid()) {
            transportLog(
                ETransportLogLevel_Error, "simulator socket %s belongs to another user\n", text.c_str());
            error = EPERM;
        }
    }
    // Failures after the socket was created meet here, so the descriptor is closed before the
    // error is returned.
    if (error != 0) {
        ::close(fd);
        return -error;
    }
    return fd;
}

} // namespace bluetooth
