/*
 * Checks what scans::readOpenedImage() hands back for a path: a decoded image, a refusal, or a
 * null image with an error text. The cases put real files and a FIFO into the fixture's temporary
 * folder and read them under a pixel limit. The refused flag keeps what was turned away apart from
 * what was read but could not be decoded.
 */
#include "scans/store/OpenedImage.h"

#include "ScanStoreFixture.h"
#include "testsupport/BlankPng.h"

#include <QDir>

#include <chrono>
#include <future>
#include <sys/stat.h>

namespace {

class OpenedImageTest : public ScanStoreFixture {
protected:
    QString file(const char* name) const
    {
        return QDir(tempDir()).absoluteFilePath(QString::fromLatin1(name));
    }
};

} // namespace

TEST_F(OpenedImageTest, ImagesLargerThanTheLimitAreRefusedBeforeTheyAreDecoded)
{
    // The limit counts pixels and is inclusive: 10 × 20 = 200 passes, 10 × 21 = 210 does not. The
    // last case asks for 900,000,000 pixels against the default of 20,971,520.
    const struct {
        const char* name;
        int width, height;
        qint64 limit;
        bool refused;
    } cases[] = {
        {"at the limit.png", 10, 20, 200, false},
        {"one row over.png", 10, 21, 200, true},
        {"huge.png", 30000, 30000, scans::largestScanPixels(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(file(c.name), testsupport::blankPng(c.width, c.height));
        const scans::OpenedImage opened = scans::readOpenedImage(file(c.name), c.limit);
        EXPECT_EQ(opened.refused, c.refused);
        if (c.refused) {
            EXPECT_TRUE(opened.image.isNull());
            EXPECT_TRUE(opened.error.contains(QStringLiteral("is too large to open")))
                << opened.error.toStdString();
            EXPECT_TRUE(opened.error.contains(QStringLiteral("%1 × %2").arg(c.width).arg(c.height)));
        } else {
            EXPECT_TRUE(opened.error.isEmpty()) << opened.error.toStdString();
            EXPECT_EQ(opened.image.size(), QSize(c.width, c.height));
            EXPECT_EQ(opened.image.format(), QImage::Format_ARGB32_Premultiplied);
            EXPECT_EQ(opened.image.pixel(3, 3), qRgb(0, 0, 0));
        }
    }
    // The limit follows the largest scan the engine makes (80 MB by default).
    EXPECT_EQ(scans::largestScanPixels(), 80LL * 1024 * 1024 / 4);
}

TEST_F(OpenedImageTest, WhatIsNoPlainFileIsRefusedWithoutWaitingAndWhatDoesNotDecodeIsANullImage)
{
    const QString fifo = file("pipe.png");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Opening a FIFO for reading normally blocks until a writer appears, so the read gets its own
    // thread and a deadline.
    auto read = std::async(std::launch::async, [&] { return scans::readOpenedImage(fifo, 1000); });
    if (read.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // A future from std::async waits for its thread when it is destroyed, so leaving through
        // FAIL() alone could hang here.
        QFile writer(fifo); // lets the read go on, so that the test can end
        writer.open(QIODevice::WriteOnly);
        FAIL() << "reading a FIFO waits for a writer";
    }
    const scans::OpenedImage fromFifo = read.get();
    EXPECT_TRUE(fromFifo.refused);
    EXPECT_TRUE(fromFifo.error.contains(QStringLiteral("cannot be opened"))) << fromFifo.error.toStdString();

    const scans::OpenedImage folder = scans::readOpenedImage(tempDir(), 1000);
    EXPECT_TRUE(folder.refused);

    // A plain file with the wrong content is not a refusal: refused stays false, and the null
    // image and the error text tell of the failure.
    writeAll(file("text.png"), "not an image");
    const scans::OpenedImage text = scans::readOpenedImage(file("text.png"), 1000);
    EXPECT_FALSE(text.refused);
    EXPECT_TRUE(text.image.isNull());
    EXPECT_FALSE(text.error.isEmpty());
}
