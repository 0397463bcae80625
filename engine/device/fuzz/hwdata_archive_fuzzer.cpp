// Reads hardware data from arbitrary bytes, as it arrives from a scanner's
// memory: as a string form (portable or native binary archive) and as a
// stored data block. Whatever is read must write back and read again to the
// same bytes. Build in its own folder, e.g.
//   cmake -S . -B build-fuzz -G Ninja -DQP_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
//         -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined
//   cmake --build build-fuzz --target hwdata_archive_fuzzer
//   build-fuzz/engine/device/hwdata_archive_fuzzer -max_len=4096 engine/device/tests/data/hwdata/corpus

#include "device/hwdata/Checksums.h"
#include "device/hwdata/HardwareDataBlock.h"
#include "device/hwdata/HardwareDataSerializer.h"

#include <QByteArray>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>

namespace {

Utilities::UserData freshRecord()
{
    // Fixed defaults keep the engine configuration out of the loop.
    const Utilities::UserDataDefaults defaults;
    return Utilities::UserData(Utilities::ColorParams(defaults), Utilities::UndistortionParams(defaults),
        Utilities::SensorParams(defaults), Utilities::RoiParams(defaults), Utilities::InfoParams());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > INT_MAX)
        return 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    const int length = static_cast<int>(size);

    Utilities::UserData record = freshRecord();
    int consumed = -1;
    try {
        consumed = Utilities::HardwareDataSerializer::fromString(record, bytes, length);
    } catch (const std::exception&) {
        consumed = -1;
    }
    if (consumed > length)
        std::abort();
    if (consumed > 0) {
        try {
            const QByteArray written = Utilities::HardwareDataSerializer::toString(record);
            Utilities::UserData again = freshRecord();
            if (Utilities::HardwareDataSerializer::fromString(again, written.constData(), written.size())
                    != written.size()
                || Utilities::HardwareDataSerializer::toString(again) != written)
                std::abort();
        } catch (const std::exception&) {
            // Records too large for the string form are refused on writing.
        }
    }

    // The same bytes as a stored block whose checksum matches, so that the
    // checks behind it are reached.
    Utilities::HardwareDataKeySettings noKeys;
    noKeys.publicKeyLocation.clear();
    const QByteArray block = QByteArray::fromRawData(bytes, length);
    Utilities::UserData target = freshRecord();
    Utilities::HardwareDataBlock::readUserData(block, Utilities::crc32Checksum(bytes, size), target, noKeys);
    return 0;
}
