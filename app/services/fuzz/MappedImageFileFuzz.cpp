#include "ScratchFolder.h"
#include "ServicesFuzzEntries.h"

#include "services/imagestore/MappedFile.h"
#include "services/imagestore/MemoryMappedImage.h"

#include <QImage>

#include <memory>

namespace qpfuzz {

namespace {

constexpr QImage::Format kFormats[] = {QImage::Format_ARGB32, QImage::Format_RGB32, QImage::Format_RGB888,
    QImage::Format_Grayscale8, QImage::Format_Mono, QImage::Format_RGBA64, QImage::Format_Invalid};

int word16(const std::uint8_t* at)
{
    return at[0] | at[1] << 8;
}

} // namespace

bool mappedImageFile(const std::uint8_t* data, std::size_t size)
{
    using pb_utilities::MemoryMappedImage;
    if (size < 6)
        return true;
    const int width = word16(data);
    const int height = word16(data + 2);
    const QImage::Format format = kFormats[data[4] % std::size(kFormats)];
    const bool readOnly = data[5] & 1;

    pb_utilities::MappedFileParams params;
    params.path = QString::fromStdString(writeScratchFile("image.bin", data + 6, size - 6));
    params.readOnly = readOnly;
    MemoryMappedImage::MappedFilePtr file;
    try {
        file.reset(new pb_utilities::MappedFile(params));
    } catch (const pb_utilities::MappedFileError&) {
        return size == 6; // only an empty file cannot be mapped
    }
    if (!file->isOpen() || file->size() != static_cast<qint64>(size - 6))
        return false;

    // An image over the file never reaches beyond it.
    MemoryMappedImage image(file, width, height, format);
    if (!image.isNull()) {
        if (readOnly || image.sizeInBytes() > file->size())
            return false;
        unsigned sum = 0;
        for (qsizetype i = 0; i < image.sizeInBytes(); ++i)
            sum += image.constBits()[i];
        image.bits()[image.sizeInBytes() - 1] = static_cast<uchar>(sum);
    }
    // What a file must hold for an image is never less than the image.
    const qint64 required = MemoryMappedImage::requiredFileSize(width, height, format);
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    const qint64 imageBytes = (static_cast<qint64>(width) * depth + 31) / 32 * 4 * height;
    if (format != QImage::Format_Invalid && width > 0 && height > 0 && required < imageBytes)
        return false;

    // A copy into an image of its own keeps the file out of it.
    MemoryMappedImage copy(
        width > 0 && width < 512 ? width : 1, height > 0 && height < 512 ? height : 1, QImage::Format_RGB888);
    copy.copyFrom(image);
    return true;
}

} // namespace qpfuzz
