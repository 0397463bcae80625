#include "DeviceFuzzEntries.h"

#include "link/H264Decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

namespace qpfuzz {

namespace {

struct Size {
    int width;
    int height;
};
constexpr Size kAnnouncedSizes[] = {{64, 48}, {160, 120}, {320, 240}, {640, 480}};

// Packets at every Annex B start code (as the scanner sends one access unit
// per video packet), or pieces of a fixed size, as a broken channel may.
std::vector<std::pair<std::size_t, std::size_t>> cut(const std::uint8_t* data, std::size_t size, int mode)
{
    std::vector<std::pair<std::size_t, std::size_t>> pieces;
    if (mode == 0) {
        std::size_t start = 0;
        for (std::size_t i = 0; i + 3 <= size; ++i) {
            if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 1)
                continue;
            const std::size_t at = i > 0 && data[i - 1] == 0 ? i - 1 : i;
            if (at > start) {
                pieces.emplace_back(start, at - start);
                start = at;
            }
            i += 2;
        }
        if (size > start)
            pieces.emplace_back(start, size - start);
    } else {
        const std::size_t piece = std::size_t{1} << (4 + mode * 2); // 64, 256 or 1024 bytes
        for (std::size_t at = 0; at < size; at += piece)
            pieces.emplace_back(at, std::min(piece, size - at));
    }
    return pieces;
}

} // namespace

bool linkVideo(const std::uint8_t* data, std::size_t size)
{
    using namespace device::link;
    if (size < 1)
        return true;
    const Size announced = kAnnouncedSizes[data[0] % 4];
    const int mode = (data[0] >> 2) % 4;
    ++data;
    --size;

    H264Decoder decoder;
    if (!decoder.restart(announced.width, announced.height))
        return false;
    // The converter's buffer is the one the link makes for the announced size.
    const std::size_t capacity = static_cast<std::size_t>(announced.width) * announced.height * 3;
    BgrConverter converter(capacity);

    std::vector<std::uint8_t> packet;
    std::uint32_t sent = 0;
    auto drain = [&]() {
        _mouse_data side{};
        while (const AVFrame* frame = decoder.receive(side)) {
            std::uint32_t number = 0;
            std::memcpy(&number, side.bytes, sizeof number);
            // Every picture carries the side data of a packet that was sent.
            if (number == 0 || number > sent)
                return false;
            const std::uint8_t* bgr = converter.convert(frame);
            if (bgr != nullptr
                && static_cast<std::size_t>(frame->width) * static_cast<std::size_t>(frame->height) * 3
                    > capacity)
                return false;
        }
        return true;
    };
    for (const auto& [offset, length] : cut(data, size, mode)) {
        // Padded with zeroes as FFmpeg reads ahead of the packet's end.
        packet.assign(data + offset, data + offset + length);
        packet.resize(length + AV_INPUT_BUFFER_PADDING_SIZE, 0);
        _mouse_data side{};
        ++sent;
        std::memcpy(side.bytes, &sent, sizeof sent);
        decoder.send(packet.data(), length, side);
        if (!drain())
            return false;
    }
    return true;
}

} // namespace qpfuzz
