#include "ResourcePack.h"

#include <QtEndian>

#include <vector>

namespace Skin {

namespace {

// The pack's layout, as the resource compiler writes it.
constexpr int kHeaderBytes = 20; // "qres", version, tree, data and names offsets
constexpr int kFlagsBytes = 4; // from version 3 on: the pack's flags
constexpr quint16 kCompressedZlib = 0x01;
constexpr quint16 kDirectory = 0x02;
constexpr quint16 kCompressedZstd = 0x04;
constexpr quint32 kZstdMagic = 0xFD2FB528;

class Pack {
public:
    explicit Pack(const QByteArray& bytes)
        : m_data(reinterpret_cast<const uchar*>(bytes.constData()))
        , m_size(quint64(bytes.size()))
    {
    }

    bool fits(quint64 offset, quint64 length) const { return offset <= m_size && length <= m_size - offset; }
    quint16 u16(quint64 offset) const { return qFromBigEndian<quint16>(m_data + offset); }
    quint32 u32(quint64 offset) const { return qFromBigEndian<quint32>(m_data + offset); }
    const uchar* at(quint64 offset) const { return m_data + offset; }
    quint64 size() const { return m_size; }

private:
    const uchar* m_data;
    quint64 m_size;
};

// The size a zstd frame declares, when it declares one.
bool zstdContentSize(const uchar* frame, quint64 length, quint64& size)
{
    if (length < 5 || qFromLittleEndian<quint32>(frame) != kZstdMagic)
        return false;
    const uchar descriptor = frame[4];
    const int sizeFlag = descriptor >> 6;
    const bool singleSegment = (descriptor & 0x20) != 0;
    static constexpr int kDictionaryBytes[] = {0, 1, 2, 4};
    static constexpr int kSizeBytes[] = {0, 2, 4, 8};
    const int sizeBytes = sizeFlag == 0 && singleSegment ? 1 : kSizeBytes[sizeFlag];
    if (sizeBytes == 0)
        return false;
    const quint64 at = 5 + (singleSegment ? 0 : 1) + kDictionaryBytes[descriptor & 0x03];
    if (at + sizeBytes > length)
        return false;
    size = 0;
    for (int i = sizeBytes - 1; i >= 0; --i)
        size = (size << 8) | frame[at + i];
    if (sizeBytes == 2)
        size += 256;
    return true;
}

bool dataFits(const Pack& pack, quint64 dataStart, quint32 offset, quint16 flags)
{
    const quint64 at = dataStart + offset;
    if (!pack.fits(at, 4))
        return false;
    const quint32 length = pack.u32(at);
    if (!pack.fits(at + 4, length))
        return false;
    if (flags & kCompressedZlib) // qUncompress's form: the size, then the stream
        return length >= 4 && pack.u32(at + 4) <= kMaxPackFileBytes;
    if (flags & kCompressedZstd) {
        quint64 declared = 0;
        return zstdContentSize(pack.at(at + 4), length, declared) && declared <= kMaxPackFileBytes;
    }
    return true;
}

// A name inside the pack that is one entry of its folder: not empty, no
// "." or "..", no slash, so no path through the tree leads back up.
bool nameFits(const Pack& pack, quint64 namesStart, quint32 offset, bool root)
{
    const quint64 at = namesStart + offset;
    if (!pack.fits(at, 6))
        return false;
    const quint64 length = pack.u16(at);
    if (!pack.fits(at + 6, length * 2))
        return false;
    if (root)
        return true;
    bool dotsOnly = true;
    for (quint64 i = 0; i < length; ++i) {
        const quint16 c = pack.u16(at + 6 + 2 * i);
        if (c == '/' || c == '\\' || c == 0)
            return false;
        dotsOnly = dotsOnly && c == '.';
    }
    return length > 0 && !(dotsOnly && length <= 2);
}

} // namespace

bool isSoundResourcePack(const QByteArray& bytes)
{
    const Pack pack(bytes);
    if (!pack.fits(0, kHeaderBytes) || bytes.left(4) != "qres")
        return false;
    const quint32 version = pack.u32(4);
    if (version < 1 || version > 3 || (version >= 3 && !pack.fits(0, kHeaderBytes + kFlagsBytes)))
        return false;
    const quint64 tree = pack.u32(8);
    const quint64 data = pack.u32(12);
    const quint64 names = pack.u32(16);
    const quint64 nodeBytes = version == 1 ? 14 : 22;
    if (!pack.fits(tree, nodeBytes))
        return false;
    const quint64 nodes = (pack.size() - tree) / nodeBytes;

    // From the root down: each folder's children lie after it, and a node
    // is reached once, so the walk ends and the loader's lookups do too.
    std::vector<bool> reached(nodes, false);
    std::vector<quint64> pending{0};
    reached[0] = true;
    while (!pending.empty()) {
        const quint64 node = pending.back();
        pending.pop_back();
        const quint64 at = tree + node * nodeBytes;
        const quint16 flags = pack.u16(at + 4);
        if (!nameFits(pack, names, pack.u32(at), node == 0))
            return false;
        if (!(flags & kDirectory)) {
            if (!dataFits(pack, data, pack.u32(at + 10), flags))
                return false;
            continue;
        }
        const quint64 count = pack.u32(at + 6);
        const quint64 first = pack.u32(at + 10);
        if (count == 0)
            continue;
        if (first <= node || first >= nodes || count > nodes - first)
            return false;
        for (quint64 child = first; child < first + count; ++child) {
            if (reached[child])
                return false;
            reached[child] = true;
            pending.push_back(child);
        }
    }
    return true;
}

} // namespace Skin
