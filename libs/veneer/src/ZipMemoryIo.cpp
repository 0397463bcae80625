#include "ZipMemoryIo.h"

#include <algorithm>
#include <cstring>

namespace pb_utilities::IO::detail {

namespace {

// minizip reads most header fields a byte at a time through these functions:
// a fuzzing build leaves them without coverage probes, which would otherwise
// take most of its time and tell it nothing about the archive.
#if defined(__clang__)
#define QP_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define QP_NO_COVERAGE
#endif

struct Cursor {
    const MemorySource* source;
    ZPOS64_T position = 0;
};

QP_NO_COVERAGE voidpf ZCALLBACK openSource(voidpf, const void* filename, int mode)
{
    // Read-only: an archive in memory is never written.
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ || filename == nullptr)
        return nullptr;
    return new Cursor{static_cast<const MemorySource*>(filename)};
}

QP_NO_COVERAGE uLong ZCALLBACK readSource(voidpf, voidpf stream, void* buffer, uLong size)
{
    auto* cursor = static_cast<Cursor*>(stream);
    const auto length = static_cast<ZPOS64_T>(cursor->source->bytes.size());
    if (cursor->position >= length)
        return 0;
    const ZPOS64_T count = std::min<ZPOS64_T>(size, length - cursor->position);
    std::memcpy(buffer, cursor->source->bytes.constData() + cursor->position, static_cast<size_t>(count));
    cursor->position += count;
    return static_cast<uLong>(count);
}

QP_NO_COVERAGE uLong ZCALLBACK writeSource(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

QP_NO_COVERAGE ZPOS64_T ZCALLBACK tellSource(voidpf, voidpf stream)
{
    return static_cast<Cursor*>(stream)->position;
}

QP_NO_COVERAGE long ZCALLBACK seekSource(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* cursor = static_cast<Cursor*>(stream);
    const auto length = static_cast<ZPOS64_T>(cursor->source->bytes.size());
    ZPOS64_T base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        base = 0;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = cursor->position;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = length;
        break;
    default:
        return -1;
    }
    // As a file would: a position past the end reads nothing.
    if (offset > ~ZPOS64_T(0) - base)
        return -1;
    cursor->position = base + offset;
    return 0;
}

QP_NO_COVERAGE int ZCALLBACK closeSource(voidpf, voidpf stream)
{
    delete static_cast<Cursor*>(stream);
    return 0;
}

QP_NO_COVERAGE int ZCALLBACK sourceError(voidpf, voidpf)
{
    return 0;
}

} // namespace

zlib_filefunc64_def memoryFileFunctions()
{
    zlib_filefunc64_def functions{};
    functions.zopen64_file = openSource;
    functions.zread_file = readSource;
    functions.zwrite_file = writeSource;
    functions.ztell64_file = tellSource;
    functions.zseek64_file = seekSource;
    functions.zclose_file = closeSource;
    functions.zerror_file = sourceError;
    functions.opaque = nullptr;
    return functions;
}

} // namespace pb_utilities::IO::detail
