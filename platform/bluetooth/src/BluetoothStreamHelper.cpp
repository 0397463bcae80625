#include "bluetooth/BluetoothStreamHelper.h"

#include "SocketStream.h"
#include "bluetooth/DeviceAddress.h"

#include <bluetooth/bluetooth.h>
#include <bluetooth/rfcomm.h>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace bluetooth {

BluetoothStreamHelper::~BluetoothStreamHelper() = default;

std::size_t BluetoothStreamHelper::writeChunk() const
{
    // RFCOMM segments larger writes itself; this keeps single writes near the
    // default frame size.
    return 1013;
}

int BluetoothStreamHelper::connectChannel(
    const std::string& addressText, int port, std::chrono::milliseconds timeout)
{
    const auto address = parseDeviceAddress(addressText);
    if (!address)
        return -EINVAL;
    const int fd = ::socket(AF_BLUETOOTH, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, BTPROTO_RFCOMM);
    if (fd < 0)
        return -errno;
    // Only a paired, encrypted link may carry the scanner's data.
    bt_security security{};
    security.level = BT_SECURITY_MEDIUM;
    if (::setsockopt(fd, SOL_BLUETOOTH, BT_SECURITY, &security, sizeof security) != 0) {
        const int error = errno;
        ::close(fd);
        return -error;
    }
    sockaddr_rc remote{};
    remote.rc_family = AF_BLUETOOTH;
    // BlueZ keeps the address least significant byte first.
    for (int i = 0; i < 6; ++i)
        remote.rc_bdaddr.b[i] = (*address)[static_cast<std::size_t>(5 - i)];
    remote.rc_channel = static_cast<std::uint8_t>(port);
    const int error = connectWithTimeout(fd, &remote, sizeof remote, timeout);
    if (error != 0) {
        ::close(fd);
        return -error;
    }
    return fd;
}

} // namespace bluetooth
