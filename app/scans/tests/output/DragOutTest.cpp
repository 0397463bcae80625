/*
 * Exercises the data a dragged scan offers and the copy of the file that is handed out for it. One
 * test asks NativeDrag for the MIME data of files of several types, another makes the drag copy of
 * the same file twice, and the last runs a real drag and inspects it from inside the drag's own
 * event loop. Source files live in a temporary folder belonging to the fixture, while the copies
 * go to the folder named by DragAndDropHandler::dragFolder(), which is shared by the tests.
 */
#include "scans/output/DragAndDropHandler.h"
#include "scans/output/NativeDrag.h"

#include "testsupport/Eventually.h"
#include "testsupport/TempDir.h"
#include "testsupport/Windows.h"

#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

namespace {

// GoogleTest builds a new fixture object for each test, so the source folder starts empty every
// time.
class DragOutTest : public ::testing::Test {
protected:
    QString path(const QString& name) const
    {
        return QString::fromStdString(m_folder.path().string()) + QLatin1Char('/') + name;
    }
    // The assertions here end only this helper, not the calling test; a failed write is still
    // reported, but the test runs on.
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    void writeImage(const QString& name, const char* format) const
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor(10, 200, 90));
        ASSERT_TRUE(image.save(path(name), format));
    }
    // Permission bits of the file, or 0 when stat() fails. A missing file therefore fails a
    // comparison with 0600 or 0700.
    static unsigned mode(const QString& file)
    {
        struct stat info { };
        return ::stat(QFile::encodeName(file).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
    }

    testsupport::TempDir m_folder;
};

TEST_F(DragOutTest, CarriesTheFileUrlAndTheImageOrTheHtmlOfTheSameScan)
{
    writeImage(QStringLiteral("SCAN0000.JPG"), "JPG");
    writeImage(QStringLiteral("SCAN0000.png"), "PNG");
    write(QStringLiteral("SCAN0000.pdf"), "%PDF-1.4\n");
    write(QStringLiteral("SCAN0000.txt"), "text");
    write(QStringLiteral("SCAN0000.xml"), "<alto/>");
    write(QStringLiteral("SCAN0000.html"), "<p>Grüße <img src=\"file:///x/page.png\"></p>");
    writeImage(QStringLiteral("odd #1 100% ?.png"), "PNG");

    struct Case {
        const char* file;
        bool image;
        const char* html;
    };
    // A null html means that no HTML may be offered at all; otherwise the offered HTML must equal
    // the string. The scans named SCAN0000 share a base name with the .html file, yet only the
    // .txt entry expects its contents. The last name holds characters with a meaning in URLs ('#',
    // '%', '?', space), which have to survive the trip through the URL.
    const Case cases[] = {
        {"SCAN0000.JPG", true, nullptr},
        {"SCAN0000.png", true, nullptr},
        {"SCAN0000.pdf", false, nullptr},
        {"SCAN0000.txt", false, "<p>Grüße <img src=\"file:///x/page.png\"></p>"},
        {"Lonely.xls", false, ""}, // no HTML beside it
        {"SCAN0000.xml", false, nullptr},
        {"odd #1 100% ?.png", true, nullptr},
    };
    for (const Case& c : cases) {
        const QString file = path(QString::fromUtf8(c.file));
        // The caller owns the returned object, so each round frees its own.
        const std::unique_ptr<QMimeData> data(NativeDrag::mimeDataFor(file, file));
        ASSERT_EQ(data->urls().size(), 1) << c.file;
        // Converting the URL back must give the very same path; an unescaped '#' would cut the odd
        // name short.
        EXPECT_EQ(data->urls().at(0).toLocalFile(), file) << c.file;
        EXPECT_EQ(data->hasImage(), c.image) << c.file;
        if (c.image) {
            EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(40, 30)) << c.file;
        }
        EXPECT_EQ(data->hasHtml(), c.html != nullptr) << c.file;
        if (c.html != nullptr) {
            EXPECT_EQ(data->html(), QString::fromUtf8(c.html)) << c.file;
        }
    }
    EXPECT_TRUE(NativeDrag::readTextFile(path(QStringLiteral("missing.html"))).isEmpty());
    EXPECT_TRUE(NativeDrag::readFileBytes(path(QStringLiteral("missing.bin"))).isEmpty());
    // The PNG is asked for as BMP, so the bytes must be re-encoded: a BMP file starts with "BM", a
    // PNG file does not.
    EXPECT_TRUE(NativeDrag::imageFileBytes(path(QStringLiteral("SCAN0000.png")), QStringLiteral("BMP"))
                    .startsWith("BM"));
}

TEST_F(DragOutTest, DragsAPrivateWritableCopyThatALaterDragReplaces)
{
    const QString produced = path(QStringLiteral("SCAN0001.txt"));
    write(QStringLiteral("SCAN0001.txt"), "first");
    // With the source at 0444, the 0600 expected below cannot simply be the source's own mode
    // carried over.
    ASSERT_TRUE(QFile::setPermissions(produced, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    const QString copy = Filer::DragAndDropHandler::makeDragCopy(produced);
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_EQ(QFileInfo(copy).absolutePath(),
        QFileInfo(Filer::DragAndDropHandler::dragFolder()).absoluteFilePath());
    EXPECT_EQ(QFileInfo(copy).fileName(), QStringLiteral("SCAN0001.txt"));
    EXPECT_EQ(mode(copy), 0600u);
    EXPECT_EQ(mode(Filer::DragAndDropHandler::dragFolder()), 0700u);
    EXPECT_EQ(NativeDrag::readFileBytes(copy), QByteArray("first"));

    // The source has to be writable for a moment, or write() could not open it for the new
    // contents. It is read-only again before the second copy is made.
    QFile::setPermissions(produced, QFile::ReadOwner | QFile::WriteOwner);
    write(QStringLiteral("SCAN0001.txt"), "second");
    QFile::setPermissions(produced, QFile::ReadOwner);
    // The same name gives the same path again, so the earlier copy, which already exists, has to
    // be overwritten: "first" becomes "second".
    EXPECT_EQ(Filer::DragAndDropHandler::makeDragCopy(produced), copy);
    EXPECT_EQ(NativeDrag::readFileBytes(copy), QByteArray("second"));
    EXPECT_EQ(mode(copy), 0600u);

    QString why;
    // A source that does not exist yields an empty path and a reason in the second argument.
    EXPECT_TRUE(Filer::DragAndDropHandler::makeDragCopy(path(QStringLiteral("gone.txt")), &why).isEmpty());
    EXPECT_FALSE(why.isEmpty());
}

TEST_F(DragOutTest, ADragOffersTheCopyUntilTheUserCancelsIt)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the run's X server";
    writeImage(QStringLiteral("SCAN0002.png"), "PNG");
    const QString copy = Filer::DragAndDropHandler::makeDragCopy(path(QStringLiteral("SCAN0002.png")));
    ASSERT_FALSE(copy.isEmpty());

    QWidget list;
    list.resize(300, 120);
    list.show();
    ASSERT_TRUE(testsupport::windowExposed(&list));
    Filer::DragAndDropHandler handler(&list);

    QList<QUrl> offered;
    bool offeredImage = false;
    // The drag runs its own loop: look at what it offers, then press Escape.
    QTimer::singleShot(0, &list, [&] {
        // The drag object is looked up among the children of the list widget, and polled for
        // because it may not exist yet when the timer fires.
        QDrag* drag = nullptr;
        EXPECT_TRUE(testsupport::eventually([&] { return (drag = list.findChild<QDrag*>()) != nullptr; }));
        if (drag == nullptr)
            return;
        // Copied out now, while the drag is still running, because the checks come after it has
        // ended.
        offered = drag->mimeData()->urls();
        offeredImage = drag->mimeData()->hasImage();
        QTest::keyClick(&list, Qt::Key_Escape);
    });
    // Returns only when the drag is over, so the timer has to be set before this call. Its lambda
    // fills the local variables by reference in the meantime.
    handler.startDrag(copy, path(QStringLiteral("SCAN0002.png")));
    EXPECT_EQ(offered, QList<QUrl>{QUrl::fromLocalFile(copy)});
    EXPECT_TRUE(offeredImage);
}

} // namespace
