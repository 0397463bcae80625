/*
 * Follows a single Scan through its life: it gets an id and perhaps a file name, storeImage()
 * moves its pixels to the file, getImage() brings them back, and reset() drops both. The binary
 * file format is tested on its own as well, by reading the raw header and by damaging it field by
 * field. The tests at the end need no pixels and check the transforms, where fitting to a display
 * is separate from the working transform that zooming, moving and turning change. The tests that
 * store scans depend on the file format setting at the time they do so.
 */
#include "scans/store/Scan.h"

#include "ScanStoreFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <cmath>
#include <sys/stat.h>

namespace {

// The header of a scan file: width, height and format (32 bits), the pixel
// block's byte count (64 bits), dots per metre across and down (32 bits).
enum Field { Width, Height, Format, ByteCount, DotsPerMeterX, DotsPerMeterY };
// Indexed by Field, so both must keep the same order. ByteCount starts at 12 and is 8 bytes wide,
// which puts the next field at 20; the last one ends at 24 + 4 = 28.
constexpr int kOffsets[] = {0, 4, 8, 12, 20, 24};
constexpr int kHeaderSize = 28;

qint64 headerField(const QByteArray& bytes, Field field)
{
    const char* at = bytes.constData() + kOffsets[field];
    return field == ByteCount ? qFromLittleEndian<qint64>(at) : qFromLittleEndian<qint32>(at);
}

// Takes the bytes by value, so the caller's intact file stays as it was and calls can be nested to
// damage several fields.
QByteArray withField(QByteArray bytes, Field field, qint64 value)
{
    char* at = bytes.data() + kOffsets[field];
    if (field == ByteCount)
        qToLittleEndian<qint64>(value, at);
    else
        qToLittleEndian<qint32>(static_cast<qint32>(value), at);
    return bytes;
}

} // namespace

using ScanTest = ScanStoreFixture;

TEST_F(ScanTest, IdsRiseByOneForEveryScanIncludingEmptyOnes)
{
    Scan first(patterned(2, 2));
    Scan empty;
    Scan third(patterned(2, 2));
    EXPECT_EQ(empty.getId(), first.getId() + 1);
    EXPECT_EQ(third.getId(), first.getId() + 2);
    EXPECT_TRUE(empty.isNull());
}

TEST_F(ScanTest, FileNameFollowsTheFileFormatSetting)
{
    // An unknown value such as 7 acts like 0 and gives no name.
    const struct {
        int setting;
        bool named;
    } cases[] = {{0, false}, {1, true}, {7, false}};
    for (const auto& c : cases) {
        setFileFormat(c.setting);
        Scan scan;
        if (c.named) {
            EXPECT_EQ(scan.fileName(),
                QDir(tempDir()).absoluteFilePath(QStringLiteral("manager%1.bin").arg(scan.getId())));
        } else {
            EXPECT_TRUE(scan.fileName().isEmpty()) << c.setting;
        }
    }
}

TEST_F(ScanTest, ImageFileRoundTripsHeaderAndPixels)
{
    const struct {
        int width, height;
        QImage::Format format;
    } cases[] = {
        {1, 1, QImage::Format_ARGB32},
        {3, 5, QImage::Format_ARGB32_Premultiplied},
        {64, 17, QImage::Format_ARGB32},
        {7, 2, QImage::Format_RGB32},
    };
    int seed = 0;
    for (const auto& c : cases) {
        const QImage original = patterned(c.width, c.height, c.format, ++seed);
        // All cases overwrite the same file. The fourth is shorter than the third, 28 + 56 bytes
        // after 28 + 4352, so the size check would show leftovers of a longer file.
        const QString path = QDir(tempDir()).absoluteFilePath("roundtrip.bin");
        ASSERT_TRUE(Scan::writeImageBinary(path, original));

        const QByteArray bytes = readAll(path);
        ASSERT_EQ(bytes.size(), kHeaderSize + original.sizeInBytes());
        EXPECT_EQ(headerField(bytes, Width), c.width);
        EXPECT_EQ(headerField(bytes, Height), c.height);
        EXPECT_EQ(headerField(bytes, Format), static_cast<qint32>(c.format));
        EXPECT_EQ(headerField(bytes, ByteCount), original.sizeInBytes());
        EXPECT_EQ(headerField(bytes, DotsPerMeterX), original.dotsPerMeterX());
        EXPECT_EQ(headerField(bytes, DotsPerMeterY), original.dotsPerMeterY());

        ImageType back;
        ASSERT_TRUE(Scan::readImageBinary(path, back));
        EXPECT_TRUE(samePixels(back, original)) << c.width << "x" << c.height;
        EXPECT_EQ(back.dotsPerMeterX(), original.dotsPerMeterX());
        EXPECT_EQ(back.dotsPerMeterY(), original.dotsPerMeterY());
    }
}

TEST_F(ScanTest, ScanFilesAreForTheUserAloneWhateverTheUmask)
{
    const QImage original = patterned(4, 3);
    const QString fresh = QDir(tempDir()).absoluteFilePath("fresh.bin");
    const QString existing = QDir(tempDir()).absoluteFilePath("existing.bin");
    writeAll(existing, "older");
    // This is mode 0604: a file that others can already read has to be narrowed too, not only a
    // new one.
    ASSERT_TRUE(QFile::setPermissions(existing, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    // The mask belongs to the whole process and has to be put back, so the two writes use EXPECT:
    // a failing ASSERT would return before that.
    const mode_t previous = umask(022);
    EXPECT_TRUE(Scan::writeImageBinary(fresh, original));
    EXPECT_TRUE(Scan::writeImageBinary(existing, original));
    umask(previous);
    for (const QString& path : {fresh, existing}) {
        struct stat st { };
        ASSERT_EQ(stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u) << path.toStdString();
    }
    // The swap folder itself is the user's private temporary folder.
    struct stat folder { };
    ASSERT_EQ(stat(QFile::encodeName(tempDir()).constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 07777, 0700u);
}

TEST_F(ScanTest, DamagedImageFilesAreRefusedAndLeftInPlace)
{
    const QImage original = patterned(4, 3);
    const QString path = QDir(tempDir()).absoluteFilePath("damaged.bin");
    ASSERT_TRUE(Scan::writeImageBinary(path, original));
    const QByteArray good = readAll(path);

    // The intact file has 28 + 4 × 3 × 4 = 76 bytes. Some cases aim at the size arithmetic:
    // 0x40000000 pixels of 4 bytes are 2^32 bytes per line, which is 0 in 32 bits, and 0x7fffffff
    // squared times 4 does not even fit a signed 64-bit number.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty file", QByteArray()},
        {"short header", good.left(10)},
        {"one pixel byte missing", good.left(good.size() - 1)},
        {"trailing byte", good + QByteArray(1, '\0')},
        {"zero width", withField(good, Width, 0)},
        {"negative height", withField(good, Height, -3)},
        {"overflowing size", withField(withField(good, Width, 0x7fffffff), Height, 0x7fffffff)},
        {"size past 2 GiB, file short", withField(withField(good, Width, 0x40000000), Height, 4)},
        {"byte count past 2 GiB as 32 bits",
            withField(withField(withField(good, Width, 32768), Height, 16385), ByteCount, 131072)},
        {"not a 32-bit format", withField(good, Format, QImage::Format_RGB888)},
        {"unknown format", withField(good, Format, 9999)},
        {"byte count disagrees", withField(good, ByteCount, 4)},
        {"byte count negative", withField(good, ByteCount, -48)},
    };
    for (const auto& c : cases) {
        writeAll(path, c.bytes);
        // Starts out as a real image, so that isNull() below proves that the failed read cleared
        // it.
        ImageType image = patterned(2, 2);
        EXPECT_FALSE(Scan::readImageBinary(path, image)) << c.what;
        EXPECT_TRUE(image.isNull()) << c.what;
        EXPECT_EQ(readAll(path), c.bytes) << c.what;
    }

    ImageType image = patterned(2, 2);
    EXPECT_FALSE(Scan::readImageBinary(QDir(tempDir()).absoluteFilePath("missing.bin"), image));
    EXPECT_TRUE(image.isNull());
}

TEST_F(ScanTest, StoredScanReadsBackAndKeepsItsFileUntilReset)
{
    const QImage original = patterned(5, 4, QImage::Format_ARGB32_Premultiplied);
    Scan scan(original);
    scan.detachFromFile();
    scan.storeImage();
    EXPECT_TRUE(scan.isReleased());
    EXPECT_TRUE(scan.isNull());
    EXPECT_EQ(QFileInfo(scan.fileName()).size(), kHeaderSize + original.sizeInBytes());

    // The read-back leaves the scan unmodified, because memory and file now agree.
    EXPECT_TRUE(samePixels(scan.getImage(), original));
    EXPECT_FALSE(scan.isReleased());
    EXPECT_FALSE(scan.isModified());

    // Unchanged since the read-back: storing again writes nothing, so what
    // is on disk (here replaced behind the scan's back) is what comes back.
    const QImage other = patterned(5, 4, QImage::Format_ARGB32_Premultiplied, 9);
    ASSERT_TRUE(Scan::writeImageBinary(scan.fileName(), other));
    scan.storeImage();
    EXPECT_TRUE(scan.isReleased());
    EXPECT_TRUE(samePixels(scan.getImage(), other));

    // Painted into: the file is stale and is rewritten.
    scan.setModified(true);
    scan.storeImage();
    EXPECT_TRUE(samePixels(scan.getImage(), other));
    // getImage() gives access to the scan's own image, so this paints into the scan.
    // setModified(true) below is what tells storeImage() that the file no longer matches.
    scan.getImage().setPixel(0, 0, 0x12345678);
    const QImage painted = scan.getImage().copy();
    scan.setModified(true);
    scan.storeImage();
    EXPECT_TRUE(samePixels(scan.getImage(), painted));

    const QString file = scan.fileName();
    scan.reset();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(scan.isNull());
    EXPECT_FALSE(scan.isReleased());
}

TEST_F(ScanTest, FailedWritesKeepThePixelsAndDropTheStaleFile)
{
    const QImage original = patterned(3, 3);
    {
        setFileFormat(1);
        Scan scan(original);
        scan.detachFromFile();
        scan.storeImage();
        ASSERT_TRUE(scan.isReleased());
        // Called for its effect: it reads the pixels back, so that an image in memory and a file
        // exist side by side before the scan is marked as changed.
        scan.getImage();
        scan.setModified(true);

        setFileFormat(0); // the overwrite fails
        scan.storeImage();
        EXPECT_FALSE(scan.isReleased());
        // The scan itself is compared, not getImage(), so a read-back cannot stand in for pixels
        // that should still be in memory.
        EXPECT_TRUE(samePixels(scan, original));
        EXPECT_FALSE(QFile::exists(scan.fileName()));
    }
    {
        // The file format is still 0 from the block above, so the two blocks must keep their
        // order.
        Scan scan(original); // no file name at all
        scan.detachFromFile();
        scan.storeImage();
        EXPECT_FALSE(scan.isReleased());
        EXPECT_TRUE(samePixels(scan, original));
    }
}

TEST_F(ScanTest, DamagedSwapFileGivesANullImageAndStaysReleased)
{
    Scan scan(patterned(6, 6));
    scan.detachFromFile();
    scan.storeImage();
    ASSERT_TRUE(scan.isReleased());
    // The whole file has 28 + 144 = 172 bytes; cut to 100 its header is complete but the pixel
    // block is not.
    writeAll(scan.fileName(), readAll(scan.fileName()).left(100));

    EXPECT_TRUE(scan.getImage().isNull());
    EXPECT_TRUE(scan.isReleased());
}

TEST_F(ScanTest, CopiesHandedOutKeepTheirPixelsWhenTheScanLetsGo)
{
    const QImage original = patterned(16, 8);
    Scan scan(original);
    scan.detachFromFile();
    const QImage before = scan.getImage(); // shares the scan's pixels
    scan.storeImage();
    EXPECT_TRUE(samePixels(before, original));

    // This copy must outlive even reset(), which also removes the file. QImage's shared pixel data
    // stays alive as long as one copy refers to it.
    const QImage afterReadBack = scan.getImage();
    scan.storeImage();
    scan.reset();
    EXPECT_TRUE(samePixels(afterReadBack, original));
}

TEST_F(ScanTest, FittingRotatesScalesAndCentresIntoTheDisplay)
{
    // The scale is the smaller of the width and height ratios of the turned preview, held between
    // 0.1 and 4. For example, 2000 × 1000 turned by 90 degrees gives 800 / 2000 = 0.4, 100 × 50
    // would allow 8 but gets 4, and a width of 100000 would need 0.008 but gets 0.1, which makes
    // it 10000 wide.
    const struct {
        QRectF preview;
        float angle;
        QRectF display;
        float scale;
        bool fits;
    } cases[] = {
        {{0, 0, 2000, 1000}, 90, {0, 0, 800, 800}, 0.4f, true},
        {{0, 0, 2000, 1000}, 0, {0, 0, 800, 800}, 0.4f, true},
        {{10, 20, 100, 50}, 0, {0, 0, 800, 800}, 4.0f, true},
        {{0, 0, 100000, 100}, 0, {0, 0, 800, 600}, 0.1f, false}, // the smallest scale still overflows
        {{0, 0, 400, 300}, 180, {50, 60, 200, 300}, 0.5f, true},
    };
    for (const auto& c : cases) {
        Scan scan;
        scan.setPreviewSceneRect(c.preview);
        scan.setAngle(c.angle);
        const QTransform t = scan.getTransform(c.display);
        EXPECT_FLOAT_EQ(scan.getScale(c.display), c.scale);
        const QPointF centre = t.map(c.preview.center());
        EXPECT_NEAR(centre.x(), c.display.center().x(), 1e-3);
        EXPECT_NEAR(centre.y(), c.display.center().y(), 1e-3);
        const QRectF shown = t.mapRect(c.preview);
        EXPECT_EQ(
            shown.width() <= c.display.width() + 1e-3 && shown.height() <= c.display.height() + 1e-3, c.fits);
    }
}

TEST_F(ScanTest, ScaleIsComputedOnceAndNotForTheZeroRectangle)
{
    Scan scan;
    scan.setPreviewSceneRect(QRectF(0, 0, 2000, 1000));
    // A zero rectangle gives neutral values and must not count as the one computation. The 800
    // rectangle then settles 0.4, and 1600 gets the same although on its own it would give 0.8.
    EXPECT_EQ(scan.getTransform(QRectF(0, 0, 0, 0)), QTransform());
    EXPECT_EQ(scan.getScale(QRectF(0, 0, 0, 0)), 1.0f);
    EXPECT_FLOAT_EQ(scan.getScale(QRectF(0, 0, 800, 800)), 0.4f);
    EXPECT_FLOAT_EQ(scan.getScale(QRectF(0, 0, 1600, 1600)), 0.4f);
}

TEST_F(ScanTest, ZoomStopsOneStepPastItsLimits)
{
    const struct {
        float factor;
        double finalZoom;
    } cases[] = {{2.0f, 8.0}, {0.5f, 0.0625}};
    for (const auto& c : cases) {
        Scan scan;
        for (int i = 0; i < 8; ++i)
            scan.scaleScan(c.factor, QPointF(100, 50));
        // A uniform scale s has the determinant s * s, and translation does not change it, so the
        // root is the zoom. Doubling ends after 2, 4, 8 and halving after 0.5, 0.25, 0.125,
        // 0.0625; the remaining calls leave the zoom there.
        EXPECT_NEAR(std::sqrt(scan.workingTransform().determinant()), c.finalZoom, 1e-6) << c.factor;
    }
}

TEST_F(ScanTest, ViewChangesAreCommittedAndReverted)
{
    Scan scan;
    scan.translateScan(QPointF(10, 0));
    scan.commitTransform();
    // The point (1, 0) is first moved to (11, 0) and then turned to (0, 11); in the other order it
    // would end at (10, 1).
    scan.rotateScan(90, QPointF(0, 0));
    const QPointF rotated = scan.workingTransform().map(QPointF(1, 0));
    EXPECT_NEAR(rotated.x(), 0, 1e-9);
    EXPECT_NEAR(rotated.y(), 11, 1e-9); // translated first, then turned about the origin
    // Goes back to the last commit, not to the identity, so the translation stays.
    scan.revertTransform();
    EXPECT_EQ(scan.workingTransform(), QTransform::fromTranslate(10, 0));
}
