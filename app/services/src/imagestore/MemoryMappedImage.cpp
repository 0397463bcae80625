#include "services/imagestore/MemoryMappedImage.h"

#include "ImageStoreLog.h"

#include "logbook/GenericLazySingleton.h"
#include "logbook/PathsPool.h"

#include <QDir>
#include <QUuid>

#include <boost/exception/diagnostic_information.hpp>
#include <log4cplus/loggingmacros.h>
#include <opencv2/imgproc.hpp>

#include <cstring>
#include <limits>

namespace pb_utilities {

namespace {

uchar* writableMemory(const MemoryMappedImage::MappedFilePtr& file)
{
    return file ? reinterpret_cast<uchar*>(file->data()) : nullptr;
}

// The bytes of a QImage over outside memory (lines padded to 32 bits), or
// -1 for sizes whose product does not fit 64 bits.
qint64 bytesOverMemory(int width, int height, QImage::Format format)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (width <= 0 || height <= 0 || depth <= 0)
        return 0;
    const qint64 bytesPerLine = (static_cast<qint64>(width) * depth + 31) / 32 * 4;
    if (bytesPerLine > std::numeric_limits<qint64>::max() / height)
        return -1;
    return bytesPerLine * height;
}

// An image over the file's memory, or a null one when the file is closed,
// read-only or too small for it.
QImage overMemory(const MemoryMappedImage::MappedFilePtr& file, int width, int height, QImage::Format format)
{
    uchar* memory = writableMemory(file);
    if (memory == nullptr)
        return QImage();
    const qint64 bytes = bytesOverMemory(width, height, format);
    if (bytes <= 0 || bytes > file->size()) {
        LOG4CPLUS_ERROR(detail::imageStoreLogger(),
            "An image of " << width << " x " << height << " does not fit into the file. Using none.");
        return QImage();
    }
    return QImage(memory, width, height, format);
}

} // namespace

MemoryMappedImage::MemoryMappedImage() = default;

MemoryMappedImage::MemoryMappedImage(const MemoryMappedImage& other)
    : QImage(other)
    , m_file(other.m_file)
    , m_cacheKey(other.m_cacheKey)
{
}

MemoryMappedImage::MemoryMappedImage(const QImage& image)
    : QImage(image)
    , m_cacheKey(cacheKey())
{
}

MemoryMappedImage::MemoryMappedImage(int width, int height, QImage::Format format)
    : QImage(width, height, format)
    , m_cacheKey(cacheKey())
{
}

MemoryMappedImage::MemoryMappedImage(const MappedFilePtr& file, int width, int height, QImage::Format format)
    : QImage(overMemory(file, width, height, format))
    , m_file(file)
    , m_cacheKey(cacheKey())
{
}

MemoryMappedImage::~MemoryMappedImage()
{
    if (isDetached() && m_file && m_file.use_count() == 1 && m_cacheKey == cacheKey()) {
        LOG4CPLUS_DEBUG(detail::imageStoreLogger(), "Closed MappedFile.");
        closeFile(m_file);
    }
    // Releasing the last reference removes the file; the QImage part never
    // frees memory it did not allocate.
    m_file.reset();
}

MemoryMappedImage& MemoryMappedImage::operator=(const MemoryMappedImage& other)
{
    if (&other == this)
        return *this;
    m_file = other.m_file;
    m_cacheKey = other.m_cacheKey;
    QImage::operator=(other);
    return *this;
}

void MemoryMappedImage::detachFromFile()
{
    if (!isDetached())
        detach();
    m_file.reset();
}

void MemoryMappedImage::detachToFile(const MappedFilePtr& file)
{
    if (!isDetached())
        setFile(file);
}

void MemoryMappedImage::setFile(const MappedFilePtr& newFile)
{
    if (!newFile || !newFile->isOpen() || newFile->isReadOnly()) {
        LOG4CPLUS_ERROR(detail::imageStoreLogger(), "Invalid file. Doing nothing.");
        return;
    }
    if (newFile->size() < static_cast<qint64>(sizeInBytes())) {
        LOG4CPLUS_ERROR(detail::imageStoreLogger(), "Given image does not fit into the file. Doing nothing.");
        return;
    }
    if (newFile.use_count() == 1)
        LOG4CPLUS_WARN(detail::imageStoreLogger(), "Existing data in newFile will be over-written.");
    // The image may already show this file's memory.
    if (sizeInBytes() > 0)
        std::memmove(newFile->data(), constBits(), static_cast<size_t>(sizeInBytes()));
    *this = MemoryMappedImage(newFile, width(), height(), format());
}

void MemoryMappedImage::copyFrom(const MemoryMappedImage& other)
{
    if (!isDetached()
        && (other.dotsPerMeterX() != dotsPerMeterX() || other.dotsPerMeterY() != dotsPerMeterY())) {
        LOG4CPLUS_WARN(detail::imageStoreLogger(), "Images do not have the same physical scale.");
        return;
    }
    if (other.size() != size()) {
        LOG4CPLUS_WARN(detail::imageStoreLogger(), "Images do not fit. Doing nothing.");
        return;
    }
    if (isDetached()) {
        setDotsPerMeterX(other.dotsPerMeterX());
        setDotsPerMeterY(other.dotsPerMeterY());
    }
    LOG4CPLUS_INFO(detail::imageStoreLogger(),
        "Copying image of format " << other.format() << " to " << format() << ".");

    const QImage::Format from = other.format();
    const QImage::Format to = format();
    if (isNull())
        return;
    if (from == to || (from == QImage::Format_ARGB32 && to == QImage::Format_RGB32)) {
        std::memcpy(bits(), other.constBits(), static_cast<size_t>(other.sizeInBytes()));
    } else if ((from == QImage::Format_ARGB32 || from == QImage::Format_ARGB32_Premultiplied)
        && to == QImage::Format_RGB888) {
        // 32-bit pixels lie in memory as blue, green, red, alpha; the stored
        // values are taken as they are, premultiplied or not.
        const cv::Mat source(other.height(), other.width(), CV_8UC4, const_cast<uchar*>(other.constBits()),
            static_cast<size_t>(other.bytesPerLine()));
        cv::Mat target(height(), width(), CV_8UC3, bits(), static_cast<size_t>(bytesPerLine()));
        cv::cvtColor(source, target, cv::COLOR_BGRA2RGB);
    } else {
        LOG4CPLUS_ERROR(detail::imageStoreLogger(), "Transformation not implemented yet. Doing nothing.");
    }
}

MemoryMappedImage::MappedFilePtr MemoryMappedImage::createFile(int width, int height, QImage::Format format)
{
    const log4cplus::Logger& logger = detail::imageStoreLogger();
    LOG4CPLUS_INFO(logger,
        "Entering static MemoryMappedImage::MappedFilePtr "
        "pb_utilities::MemoryMappedImage::createFile(int, int, QImage::Format)().");
    LOG4CPLUS_INFO(logger,
        "Trying to create a file with size = (" << width << "," << height << ") and format = " << format);
    try {
        MappedFileParams params;
        params.newFileSize = requiredFileSize(width, height, format);
        LOG4CPLUS_INFO(logger, "Requested file size: " << params.newFileSize << " bytes.");
        const QString tempDir = GenericLazySingleton<PathsPool>::instance()->tempDir();
        params.path = QDir(tempDir).absolutePath() + QStringLiteral("/image") + QUuid::createUuid().toString()
            + QStringLiteral(".bin");
        LOG4CPLUS_INFO(logger, "Path to file: " << params.path.toStdString());
        if (params.newFileSize <= 0)
            boost::throw_exception(MappedFileError("No swap file for an empty or invalid image"));

        MappedFilePtr file(new MappedFile(params));
        if (!file->isOpen()) {
            file.reset();
            LOG4CPLUS_WARN(logger, "Could not open the sink.");
            return MappedFilePtr();
        }
        LOG4CPLUS_INFO(logger, "Successfully created memory mapped file.");
        return file;
    } catch (const MappedFileError& e) {
        LOG4CPLUS_WARN(logger, "Error occurred for initFile().");
        LOG4CPLUS_WARN(logger, "Exception message: " << boost::diagnostic_information(e));
        return MappedFilePtr();
    }
}

MemoryMappedImage MemoryMappedImage::createImage(int width, int height, QImage::Format format, bool useFile)
{
    if (useFile) {
        const MappedFilePtr file = createFile(width, height, format);
        if (file)
            return MemoryMappedImage(file, width, height, format);
    }
    return MemoryMappedImage(width, height, format);
}

qint64 MemoryMappedImage::requiredFileSize(int width, int height, QImage::Format format)
{
    if (format == QImage::Format_Invalid || width <= 0 || height <= 0)
        return 0;
    const QImage probe(1, 1, format);
    if (probe.isNull())
        return 0;
    const qint64 wordsPerLine = static_cast<qint64>(width) * probe.depth() / 32 + 1;
    // Sizes whose file would not fit 64 bits have none.
    if (wordsPerLine > std::numeric_limits<qint64>::max() / 4 / height)
        return 0;
    return wordsPerLine * 4 * height;
}

void MemoryMappedImage::closeFile(MappedFilePtr& file)
{
    if (file && file->isOpen()) {
        file->close();
        file.reset();
    }
}

} // namespace pb_utilities
