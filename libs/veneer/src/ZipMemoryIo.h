#pragma once

#include <QByteArray>

#include <ioapi.h>

namespace pb_utilities::IO::detail {

// minizip's file functions over bytes held in memory, so that an archive can
// be read without a file. Open the archive with unzOpen2_64(&source, &functions)
// where functions came from memoryFileFunctions(): the bytes must outlive it.
struct MemorySource {
    QByteArray bytes;
};

zlib_filefunc64_def memoryFileFunctions();

} // namespace pb_utilities::IO::detail
