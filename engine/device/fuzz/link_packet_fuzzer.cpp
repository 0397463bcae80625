// Link packets from arbitrary bytes, as a scanner (or a broken channel) may
// send them: first one packet parsed on its own, then the same bytes fed in
// pieces of arbitrary sizes through the link's receive step. Whatever comes
// out must lie inside the bytes received. Build in its own folder, e.g.
//   cmake -S . -B build-fuzz -G Ninja -DQP_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
//         -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined
//   cmake --build build-fuzz --target link_packet_fuzzer
//   build-fuzz/engine/device/link_packet_fuzzer -max_len=16384

#include "bluetooth/BufferTransport.h"
#include "device/link/LinkProtocol.h"
#include "device/link/PacketCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

using namespace device::link;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void parseAlone(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeaderSize)
        return;
    int code = 0;
    std::size_t length = 0;
    if (parseHeader(data, code, length) != EHeaderStatus_Ok)
        return;
    const std::size_t available = std::min(length, size - kHeaderSize);
    ParsedPacket parsed;
    parsePayload(code, data + kHeaderSize, available, parsed);
    require(parsed.entryCount <= kMaxEntries);
    const std::uint8_t* begin = data + kHeaderSize;
    const std::uint8_t* end = begin + available;
    for (std::size_t i = 0; i < parsed.entryCount; ++i) {
        const Entry& e = parsed.entries[i];
        require(e.name >= begin && e.name + e.nameLength <= end);
        require(e.value >= begin && e.value + e.valueLength <= end);
    }
}

void receiveInPieces(const std::uint8_t* data, std::size_t size)
{
    auto owned = std::make_unique<bluetooth::BufferTransport>();
    bluetooth::BufferTransport* transport = owned.get();
    LinkTimings timings;
    timings.replyTimeout = std::chrono::milliseconds(0);
    LinkProtocol link(std::move(owned), 0, timings);
    require(link.open("02-51-50-00-00-01", 1) == 0);
    // The first byte sets the piece size, so the fuzzer explores splits.
    const std::size_t piece = size > 0 ? 1 + data[0] % 64 : 1;
    std::size_t fed = size > 0 ? 1 : 0;
    int idle = 0;
    for (int steps = 0; steps < 4096 && idle < 3; ++steps) {
        if (fed < size) {
            const std::size_t n = std::min(piece, size - fed);
            transport->feed(data + fed, n);
            fed += n;
        }
        const std::uint8_t* video = nullptr;
        std::uint32_t flags = 0;
        const int result = link.receive(video, flags);
        if (result > 0) {
            require(video != nullptr);
            require(static_cast<std::size_t>(result) <= kMaxReceivePayload);
        }
        if (flags & ELinkFlag_RawMessage)
            require(link.eventLength() <= kMaxReceivePayload);
        idle = fed == size && result == 0 && flags == 0 ? idle + 1 : 0;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    parseAlone(data, size);
    receiveInPieces(data, size);
    return 0;
}
