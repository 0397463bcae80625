#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace Utilities {

// An encoded frame (any format Qt's image reader recognises from the data).
// It owns its buffer; records are held through shared pointers, never copied.
class CompressedImage {
public:
    static constexpr std::size_t kInfoBytes = 44;
    using Info = std::array<std::uint8_t, kInfoBytes>;

    // A record of the given capacity, with a buffer only when allocate is true.
    // A negative capacity throws std::bad_alloc.
    CompressedImage(std::int32_t capacity, bool allocate);
    // A copy of the bytes; size and capacity are both length.
    CompressedImage(const std::uint8_t* bytes, std::int32_t length);
    CompressedImage(const CompressedImage&) = delete;
    CompressedImage& operator=(const CompressedImage&) = delete;

    // Gives a record without a buffer one of capacity bytes.
    void allocate(std::int32_t capacity);
    // Copies the bytes into the buffer. A length beyond the capacity, or any
    // bytes for a record without a buffer, is refused with core::Exception and
    // changes nothing; a negative length throws std::bad_alloc.
    void setData(const std::uint8_t* bytes, std::int32_t length);

    const std::uint8_t* data() const { return m_data.get(); }
    std::uint8_t* data() { return m_data.get(); }
    std::int32_t size() const { return m_size; }
    std::int32_t capacity() const { return m_capacity; }

    // An opaque block stored with the frame and handed back unchanged.
    void setInfo(const Info& info, std::int32_t value);
    const Info& getInfo() const { return m_info; }
    std::int32_t getInfoValue() const { return m_infoValue; }

    bool lessByCapacity(const CompressedImage& other) const { return m_capacity < other.m_capacity; }

private:
    std::unique_ptr<std::uint8_t[]> m_data;
    std::int32_t m_size = 0;
    std::int32_t m_capacity = 0;
    Info m_info{};
    std::int32_t m_infoValue = 0;
};

} // namespace Utilities
