/*
 * Checks images whose pixels lie in a memory-mapped swap file instead of on the heap: drawing,
 * sharing, moving between files, converting, size limits and release on several threads. Where
 * pixels must stay in the file, constBits() is compared with the mapped address; unlike bits(), it
 * does not make a shared image copy itself. Images hold their file through a counted pointer, so a
 * test that expects a file to vanish must first let go of its own pointer.
 */
#include "ImageStoreFixture.h"

#include "services/imagestore/MemoryMappedImage.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using pb_utilities::MappedFile;
using pb_utilities::MappedFileError;
using pb_utilities::MappedFileParams;
using pb_utilities::MemoryMappedImage;

namespace {

// A picture with every channel varying, drawn the same way on any image.
void drawPattern(QImage& image)
{
    // The remainders keep red, green and blue within 0 to 255: pixel (40, 20) gets 280 % 256 = 24,
    // 260 % 256 = 4 and 60. Alpha stays at 255, so formats without an alpha channel lose nothing.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 7 % 256, y * 13 % 256, (x + y) % 256, 255));
}

// Size and format are compared first, so the line reads below stay inside both images. For a line
// of 37 RGB888 pixels, 37 x 24 / 8 = 111 bytes are compared, while Qt aligns the line to 112. The
// division yields whole bytes, which suits formats of 8 or more bits per pixel.
bool samePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    // Only the pixels: the padding at the end of a line is never written.
    const size_t lineBytes = static_cast<size_t>(a.width()) * static_cast<size_t>(a.depth()) / 8;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), lineBytes) != 0)
            return false;
    return true;
}

// The image must be file-mapped, because file() is null for a heap image. The tests expect the
// first pixel exactly at this address, with nothing stored before it.
const uchar* fileData(const MemoryMappedImage& image)
{
    return reinterpret_cast<const uchar*>(image.file()->constData());
}

} // namespace

using MemoryMappedImageTest = ImageStoreFixture;

TEST_F(MemoryMappedImageTest, MappedImageHoldsTheSamePixelsAsAHeapImage)
{
    struct Case {
        int width;
        int height;
        QImage::Format format;
    };
    // The small sizes bring in line padding: 37 RGB888 pixels take 111 bytes in a line of 112, and
    // 33 grey pixels take 33 in a line of 36. A mapped image with another idea of the line length
    // would differ from the heap image after the first line.
    for (const Case& c : {Case{512, 512, QImage::Format_ARGB32}, Case{37, 5, QImage::Format_RGB888},
             Case{33, 9, QImage::Format_Grayscale8}, Case{3, 3, QImage::Format_RGB32}}) {
        SCOPED_TRACE(c.format);
        MemoryMappedImage mapped = MemoryMappedImage::createImage(c.width, c.height, c.format, true);
        MemoryMappedImage heap(c.width, c.height, c.format);
        ASSERT_FALSE(mapped.isNull());
        ASSERT_TRUE(mapped.isFileMapped());
        EXPECT_GE(mapped.file()->size(), static_cast<qint64>(mapped.sizeInBytes()));

        drawPattern(mapped);
        drawPattern(heap);
        EXPECT_EQ(mapped.constBits(), fileData(mapped)) << "writing must not move the pixels to the heap";
        EXPECT_TRUE(samePixels(mapped, heap));
    }
}

TEST_F(MemoryMappedImageTest, ImagesOnSeparateFilesKeepTheirOwnColours)
{
    const QColor colours[] = {Qt::red, Qt::blue, Qt::green};
    std::vector<MemoryMappedImage> images;
    for (int i = 0; i < 3; ++i) {
        MemoryMappedImage::MappedFilePtr file
            = MemoryMappedImage::createFile(512, 512, QImage::Format_ARGB32);
        ASSERT_TRUE(file);
        // Growing the vector may relocate the images already in it. They must still point into
        // their own files afterwards, which the second loop checks.
        images.emplace_back(file, 512, 512, QImage::Format_ARGB32);
        images.back().fill(colours[i]);
    }
    EXPECT_EQ(swapFiles().size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(images[i].constBits(), fileData(images[i]));
        // The last pixel of the picture shows that fill() reached the end of the mapping and that
        // filling a later image did not touch this one.
        EXPECT_EQ(images[i].pixelColor(511, 511), colours[i]);
    }
}

TEST_F(MemoryMappedImageTest, SwapFileIsPrivateFreshAndRemovedWithItsLastHolder)
{
    MemoryMappedImage::MappedFilePtr file = MemoryMappedImage::createFile(64, 64, QImage::Format_ARGB32);
    MemoryMappedImage::MappedFilePtr other = MemoryMappedImage::createFile(64, 64, QImage::Format_ARGB32);
    ASSERT_TRUE(file && other);
    // Kept as text, since the file object is gone by the time the path is checked for removal.
    const QString path = file->fileName();
    EXPECT_NE(path, other->fileName());
    EXPECT_TRUE(path.startsWith(QDir(tempDir()).absolutePath() + "/image{")) << path.toStdString();
    EXPECT_TRUE(path.endsWith("}.bin"));
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    other.reset();

    {
        MemoryMappedImage image(file, 64, 64, QImage::Format_ARGB32);
        MemoryMappedImage copy = image;
        // One count for the local pointer and one for each image. Copying the image adds a holder
        // of the file but no second set of pixels, hence isDetached() is false.
        EXPECT_EQ(file.use_count(), 3);
        EXPECT_FALSE(image.isDetached());
        file.reset();
        EXPECT_TRUE(QFileInfo::exists(path)) << "the images still hold the file";
        // Assigning a heap image makes this one drop its hold on the file. The copy is then the
        // last holder, and the end of the block releases it and removes the file.
        image = MemoryMappedImage(QImage(64, 64, QImage::Format_ARGB32));
        EXPECT_FALSE(image.file());
        EXPECT_EQ(copy.file().use_count(), 1);
        EXPECT_TRUE(QFileInfo::exists(path));
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(swapFiles().isEmpty());
}

TEST_F(MemoryMappedImageTest, FileThatCannotBeMadeGivesNullAndImagesFallBackToTheHeap)
{
    // Without the folder no swap file can be created. createFile() reports this as a null pointer
    // and two log entries, not as an exception, and leaves the folder missing.
    ASSERT_TRUE(QDir(tempDir()).removeRecursively());
    EXPECT_FALSE(MemoryMappedImage::createFile(16, 16, QImage::Format_ARGB32));
    EXPECT_TRUE(m_log->has(log4cplus::WARN_LOG_LEVEL, "Error occurred for initFile()."));
    EXPECT_TRUE(m_log->has(log4cplus::WARN_LOG_LEVEL, "Exception message: "));
    EXPECT_FALSE(QDir(tempDir()).exists()) << "the temporary folder is not created here";

    // The last argument asks for a file, but createImage() still delivers a usable image on the
    // heap when none can be had. A caller that depends on the mapping must therefore ask
    // isFileMapped().
    MemoryMappedImage image = MemoryMappedImage::createImage(16, 16, QImage::Format_ARGB32, true);
    EXPECT_FALSE(image.isNull());
    EXPECT_FALSE(image.isFileMapped());
    image.fill(Qt::red);
    EXPECT_EQ(image.pixelColor(15, 15), QColor(Qt::red));

    // The constructor that takes a file has no such fallback: a null file gives a null image.
    EXPECT_TRUE(
        MemoryMappedImage(MemoryMappedImage::MappedFilePtr(), 16, 16, QImage::Format_ARGB32).isNull());
    EXPECT_FALSE(MemoryMappedImage::createFile(16, 16, QImage::Format_Invalid));
    EXPECT_FALSE(MemoryMappedImage::createFile(-4, 16, QImage::Format_ARGB32));
}

TEST_F(MemoryMappedImageTest, NewFileNeverReusesOrFollowsWhatIsAlreadyThere)
{
    const QString existing = tempDir() + "existing.bin";
    const QString target = tempDir() + "target.bin";
    const QString link = tempDir() + "link.bin";
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    // The link points to a file that does not exist. Opening it for writing in the ordinary way
    // would create the target through the link, so the missing target at the end proves that the
    // link was not followed.
    ASSERT_TRUE(QFile::link(target, link));
    for (const QString& path : {existing, link}) {
        MappedFileParams params;
        params.path = path;
        params.newFileSize = 4096;
        // Here the failure does come as an exception, since MappedFile is built directly and not
        // through createFile().
        EXPECT_THROW(MappedFile file(params), MappedFileError) << path.toStdString();
    }
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("keep"));
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(MemoryMappedImageTest, DetachFromFileGivesAPrivateCopyOfSharedPixels)
{
    MemoryMappedImage::MappedFilePtr file = MemoryMappedImage::createFile(512, 512, QImage::Format_ARGB32);
    MemoryMappedImage image(file, 512, 512, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    MemoryMappedImage copy = image;

    // The pixels have two users at this point. Detaching must copy them to the heap for this image
    // alone and leave the other one on the same file at the same address.
    copy.detachFromFile();
    EXPECT_TRUE(copy.isDetached());
    EXPECT_FALSE(copy.isFileMapped());
    EXPECT_EQ(image.file(), file);
    EXPECT_EQ(image.constBits(), fileData(image));

    copy.fill(Qt::green);
    EXPECT_NE(copy.constBits(), fileData(image));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(copy.pixelColor(0, 0), QColor(Qt::green));
}

TEST_F(MemoryMappedImageTest, SetFileMovesThePixelsFromFileToFile)
{
    MemoryMappedImage source(512, 512, QImage::Format_ARGB32);
    drawPattern(source);
    MemoryMappedImage image(source.copy());

    // The image owns its heap pixels alone, so detachToFile() has nothing to separate and ignores
    // the file. The temporary pointer is the only holder and releases that file at the end of the
    // statement.
    image.detachToFile(MemoryMappedImage::createFile(512, 512, QImage::Format_ARGB32));
    EXPECT_FALSE(image.isFileMapped()) << "an image that is the sole user of its pixels stays";

    // The first round moves the pixels from the heap into a file, the second from that file into
    // another. In the second round the image is the last holder of the previous file, so setFile()
    // must also cause its removal.
    for (int step = 0; step < 2; ++step) {
        MemoryMappedImage::MappedFilePtr file
            = MemoryMappedImage::createFile(512, 512, QImage::Format_ARGB32);
        const QString previous = image.isFileMapped() ? image.file()->fileName() : QString();
        image.setFile(file);
        EXPECT_EQ(image.constBits(), reinterpret_cast<const uchar*>(file->constData()));
        EXPECT_TRUE(samePixels(image, source));
        EXPECT_TRUE(previous.isEmpty() || !QFileInfo::exists(previous)) << "the old file goes";
        file.reset();
        // With the local pointer reset, the image must be the single holder; a leftover count
        // would keep the file alive after the image.
        EXPECT_EQ(image.file().use_count(), 1);
    }

    // Refused files change nothing.
    const uchar* before = image.constBits();
    // A null file and one made for 16 x 16 pixels are both refused. The latter has room for
    // roughly a kilobyte, while 512 x 512 x 4 = 1048576 bytes are needed.
    image.setFile(MemoryMappedImage::MappedFilePtr());
    image.setFile(MemoryMappedImage::createFile(16, 16, QImage::Format_ARGB32));
    EXPECT_EQ(image.constBits(), before);
    EXPECT_TRUE(m_log->has(log4cplus::ERROR_LOG_LEVEL, "Invalid file. Doing nothing."));
    EXPECT_TRUE(
        m_log->has(log4cplus::ERROR_LOG_LEVEL, "Given image does not fit into the file. Doing nothing."));
}

TEST_F(MemoryMappedImageTest, CopyFromConvertsTheSupportedFormats)
{
    struct Case {
        QImage::Format from;
        QRgb value;
        QImage::Format to;
        QRgb expected;
    };
    // Formats without alpha read back as opaque, so 0x5F00FF00 arrives as 0xFF00FF00. The grey
    // value 0x7F is written as a raw byte and read back as equal red, green and blue.
    for (const Case& c :
        {Case{QImage::Format_ARGB32_Premultiplied, 0x5F00FF00, QImage::Format_RGB888, 0xFF00FF00},
            Case{QImage::Format_ARGB32, 0xFFFF0000, QImage::Format_RGB888, 0xFFFF0000},
            Case{QImage::Format_ARGB32, 0xFF123456, QImage::Format_RGB32, 0xFF123456},
            Case{QImage::Format_Grayscale8, 0x7F, QImage::Format_Grayscale8, 0xFF7F7F7F}}) {
        SCOPED_TRACE(c.to);
        // The odd width makes lines end off a word boundary: 513 RGB888 pixels take 1539 bytes in
        // a line of 1540. Checking pixel (512, 6) as well as (0, 0) catches a copy that runs on
        // through the padding.
        MemoryMappedImage source(513, 7, c.from);
        source.fill(c.value);
        source.setDotsPerMeterX(15748);
        MemoryMappedImage target = MemoryMappedImage::createImage(513, 7, c.to, true);
        target.copyFrom(source);
        EXPECT_EQ(target.pixel(0, 0), c.expected);
        EXPECT_EQ(target.pixel(512, 6), c.expected);
        EXPECT_EQ(target.dotsPerMeterX(), 15748);
        EXPECT_EQ(target.constBits(), fileData(target));
    }
}

TEST_F(MemoryMappedImageTest, CopyFromRefusesOtherSizesAndFormats)
{
    MemoryMappedImage target(8, 8, QImage::Format_ARGB32);
    target.fill(Qt::blue);
    MemoryMappedImage smaller(4, 8, QImage::Format_ARGB32);
    smaller.fill(Qt::red);
    MemoryMappedImage rgb(8, 8, QImage::Format_RGB888);
    rgb.fill(Qt::red);

    // Both refusals must leave the target blue: one source has another width, the other has the
    // right size but a format pair that copyFrom() does not convert.
    target.copyFrom(smaller);
    EXPECT_TRUE(m_log->has(log4cplus::WARN_LOG_LEVEL, "Images do not fit. Doing nothing."));
    target.copyFrom(rgb);
    EXPECT_TRUE(m_log->has(log4cplus::ERROR_LOG_LEVEL, "Transformation not implemented yet. Doing nothing."));
    EXPECT_EQ(target.pixelColor(0, 0), QColor(Qt::blue));

    // A shared image would have to copy itself to take another scale.
    MemoryMappedImage shared = target;
    MemoryMappedImage scaled(8, 8, QImage::Format_ARGB32);
    scaled.setDotsPerMeterX(target.dotsPerMeterX() + 100);
    target.copyFrom(scaled);
    EXPECT_TRUE(m_log->has(log4cplus::WARN_LOG_LEVEL, "Images do not have the same physical scale."));
    // Equal addresses prove that the target still shares its pixels, so copyFrom() warned about
    // the scale and did not detach.
    EXPECT_EQ(target.constBits(), shared.constBits());
}

TEST_F(MemoryMappedImageTest, RequiredFileSizeHasOneSpareWordPerLine)
{
    struct Case {
        int width;
        int height;
        QImage::Format format;
        qint64 expected;
    };
    // The results follow from (width x depth / 32 + 1) x 4 x height with whole-number division.
    // For 32 x 2 ARGB32 that is (32 + 1) x 4 x 2 = 264, and for 3 x 2 RGB888 it is (2 + 1) x 4 x 2
    // = 24. Invalid formats and sizes below 1 give 0, as does a result beyond the signed 64-bit
    // range.
    for (const Case& c : {Case{32, 2, QImage::Format_ARGB32, 264}, Case{3, 2, QImage::Format_RGB888, 24},
             Case{32, 1, QImage::Format_Mono, 8}, Case{65536, 65536, QImage::Format_ARGB32, 17180131328LL},
             Case{32, 2, QImage::Format_Invalid, 0}, Case{0, 2, QImage::Format_ARGB32, 0},
             Case{32, -1, QImage::Format_ARGB32, 0},
             // Sizes whose file would not fit 64 bits have none.
             Case{INT_MAX, INT_MAX, QImage::Format_ARGB32, 0},
             Case{INT_MAX, INT_MAX, QImage::Format_RGBA64, 0}}) {
        EXPECT_EQ(MemoryMappedImage::requiredFileSize(c.width, c.height, c.format), c.expected)
            << c.width << "x" << c.height << " format " << c.format;
    }
}

TEST_F(MemoryMappedImageTest, ImagesLiveAndDieOnSeveralThreads)
{
    constexpr int threads = 4;
    constexpr int perThread = 6;
    std::vector<std::thread> workers;
    std::vector<int> failures(threads, 0);
    for (int t = 0; t < threads; ++t) {
        // Each worker counts failures in its own element and the vector is not resized meanwhile,
        // so no lock is needed. The counts are read only after the threads have been joined.
        workers.emplace_back([t, &failures] {
            for (int i = 0; i < perThread; ++i) {
                MemoryMappedImage image
                    = MemoryMappedImage::createImage(128, 96, QImage::Format_ARGB32, true);
                // Thread and round both enter the colour, the largest parts being 3 x 40 = 120 and
                // 5 x 30 = 150, so no two images in the test share one.
                const QRgb colour = qRgb(t * 40, i * 30, 200);
                image.fill(colour);
                if (!image.isFileMapped() || image.pixel(127, 95) != colour)
                    ++failures[t];
            }
        });
    }
    // Copies of one image released on other threads.
    MemoryMappedImage shared = MemoryMappedImage::createImage(64, 64, QImage::Format_ARGB32, true);
    const QString sharedPath = shared.file()->fileName();
    // The copy is made here on the main thread while the original still holds the file. The lambda
    // must be mutable because it assigns to its captured copy.
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([copy = shared]() mutable { copy = MemoryMappedImage(); });
    // The main thread lets go without waiting for the workers, so any of them may turn out to be
    // the last holder. The file must be gone after the joins whichever it is.
    shared = MemoryMappedImage();
    for (std::thread& worker : workers)
        worker.join();

    EXPECT_EQ(failures, std::vector<int>(threads, 0));
    EXPECT_FALSE(QFileInfo::exists(sharedPath));
    EXPECT_TRUE(swapFiles().isEmpty());
}

TEST_F(MemoryMappedImageTest, AnImageNeverReachesBeyondItsFile)
{
    MappedFileParams params;
    params.path = QDir(tempDir()).filePath(QStringLiteral("small.bin"));
    params.newFileSize = 1000;
    const MemoryMappedImage::MappedFilePtr file(new MappedFile(params));
    ASSERT_TRUE(file->isOpen());

    // 16 x 15 pixels of four bytes fit into 1000 bytes, 16 x 16 do not.
    const MemoryMappedImage fits(file, 16, 15, QImage::Format_ARGB32);
    EXPECT_FALSE(fits.isNull());
    EXPECT_EQ(fits.constBits(), fileData(fits));
    // 16 x 16 x 4 = 1024 bytes is just over the limit. The two largest sizes need 64-bit
    // arithmetic: 65535 x 65535 x 4 wraps to -524284 in 32 bits, which would pass a plain "not
    // greater than 1000" check.
    for (const QSize size : {QSize(16, 16), QSize(1000, 1), QSize(65535, 65535), QSize(INT_MAX, INT_MAX)}) {
        const MemoryMappedImage tooLarge(file, size.width(), size.height(), QImage::Format_ARGB32);
        EXPECT_TRUE(tooLarge.isNull()) << size.width() << " x " << size.height();
    }
    EXPECT_TRUE(m_log->has(log4cplus::ERROR_LOG_LEVEL, "does not fit into the file"));
}
