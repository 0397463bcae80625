#pragma once

#include "services/imagestore/MappedFile.h"

#include <QImage>
#include <QtGlobal>

#include <boost/shared_ptr.hpp>

namespace pb_utilities {

// A QImage whose pixels may lie in a memory-mapped swap file, so that a
// large scan costs address space and disk rather than heap. The image keeps
// its file alive; the file is removed when its last holder goes.
//
//     MemoryMappedImage::MappedFilePtr file = MemoryMappedImage::createFile(w, h, format);
//     MemoryMappedImage image = file ? MemoryMappedImage(file, w, h, format)
//                                    : MemoryMappedImage(w, h, format);
//
// Qt's copy-on-write still applies: writing to an image whose pixels are
// shared gives it a private heap copy. A plain QImage copied from a mapped
// image shares the mapped pixels without holding the file, so it must not
// outlive the file's last MemoryMappedImage or MappedFilePtr.
//
// No lock: copies may be released on different threads, everything else is
// done by one thread at a time.
class MemoryMappedImage : public QImage {
public:
    using MappedFilePtr = boost::shared_ptr<MappedFile>;

    MemoryMappedImage();
    MemoryMappedImage(const MemoryMappedImage& other);
    // Shares the image's pixels; no file.
    MemoryMappedImage(const QImage& image); // NOLINT: converts like QImage does
    // A new heap image.
    MemoryMappedImage(int width, int height, QImage::Format format);
    // An image over the file's memory, which must hold at least the image's
    // bytes (a file from createFile with the same arguments does). A null
    // or read-only file gives a null image.
    MemoryMappedImage(const MappedFilePtr& file, int width, int height, QImage::Format format);
    ~MemoryMappedImage() override;

    // Takes the other's file and shares its pixels.
    virtual MemoryMappedImage& operator=(const MemoryMappedImage& other);

    // Whether the image holds a file; its pixels may have left it since.
    bool isFileMapped() const { return static_cast<bool>(m_file); }
    const MappedFilePtr& file() const { return m_file; }

    // Drops the file. Pixels shared with another image are copied to the
    // heap first; the pixels of an image that is their sole user stay in the
    // file, and if that was the file's last holder the image must only be
    // assigned or destroyed afterwards.
    void detachFromFile();
    // setFile(file) when the pixels are shared with another image.
    void detachToFile(const MappedFilePtr& file);
    // Moves the pixels into the file and shows them there. A null, closed,
    // read-only or too small file is refused (logged) and nothing changes.
    void setFile(const MappedFilePtr& newFile);
    // Copies the other's pixels into this image's buffer: same format,
    // ARGB32 into RGB32, and ARGB32 (premultiplied or not) into RGB888.
    // Other sizes or format pairs are refused (logged).
    void copyFrom(const MemoryMappedImage& other);

    // A mapped swap file in the path registry's temporary folder big enough
    // for such an image, or null when it cannot be made (logged).
    static MappedFilePtr createFile(int width, int height, QImage::Format format);
    // An image in a new swap file when `useFile` is set and the file can be
    // made, otherwise on the heap.
    static MemoryMappedImage createImage(int width, int height, QImage::Format format, bool useFile);
    // Bytes of the swap file for such an image: one spare 32-bit word per
    // line. 0 for an invalid format or size.
    static qint64 requiredFileSize(int width, int height, QImage::Format format);
    static void closeFile(MappedFilePtr& file);

private:
    MappedFilePtr m_file;
    // cacheKey() when the image received its pixels: equal while it still
    // shows them.
    qint64 m_cacheKey = 0;
};

} // namespace pb_utilities
