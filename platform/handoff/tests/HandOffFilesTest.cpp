// Hand-off file names and files.

#include "handoff/HandOffFiles.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

TEST(HandOffFilesTest, NamesBecomeOneSafeComponent)
{
    // The rows follow the order of the steps: ".." loses its dots and is then empty, so the
    // fallback steps in, while "x$(id)`y`;z|w" gets a dash for the dollar sign, both backticks,
    // the semicolon and the bar, but keeps its parentheses.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Quillpad", "Quillpad"},
        {"Scan 12-21-26", "Scan 12-21-26"},
        {"../../etc/passwd", "-..-etc-passwd"},
        {"..", "fallback"},
        {".hidden", "hidden"},
        {"a/b\\c", "a-b-c"},
        {"x$(id)`y`;z|w", "x-(id)-y--z-w"},
        {"tab\there\nnew", "tab-here-new"},
        {"", "fallback"},
        {"  ", "fallback"},
        {"Prüfung", "Prüfung"},
    };
    for (const auto& c : cases) {
        // Both texts are read as UTF-8, which the row with the umlaut needs.
        EXPECT_EQ(handoff::safeNameComponent(QString::fromUtf8(c.text), QStringLiteral("fallback")),
            QString::fromUtf8(c.expected))
            << c.text;
    }
}

TEST(HandOffFilesTest, EachImageGetsItsOwnFileInAPrivateFolder)
{
    testsupport::TempDir dir;
    // Two levels are missing, so the folder must be made along with its parent.
    const QString folder = QString::fromStdString((dir / "private" / "deeper").string());
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);

    const QString first = handoff::writeUniqueImage(image, folder, QStringLiteral("../Quillpad"));
    const QString second = handoff::writeUniqueImage(image, folder, QStringLiteral("../Quillpad"));
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);
    for (const QString& path : {first, second}) {
        EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(folder).absolutePath());
        // The given "../Quillpad" becomes "..-Quillpad" and then, without its dots, "-Quillpad",
        // so the file stays inside the folder.
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("-Quillpad-")));
        EXPECT_TRUE(path.endsWith(QStringLiteral(".jpg")));
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        EXPECT_EQ(reader.size(), QSize(30, 20));
    }
    EXPECT_EQ(QFile::permissions(folder) & (QFile::ReadGroup | QFile::ReadOther), 0);

    const QString reserved = handoff::uniquePath(folder, QStringLiteral("note"), QStringLiteral("txt"));
    // The path is reserved by an empty file, so the next call with the same name must pick
    // another.
    EXPECT_TRUE(QFileInfo::exists(reserved));
    EXPECT_NE(reserved, handoff::uniquePath(folder, QStringLiteral("note"), QStringLiteral("txt")));

    // A null image writes nothing and leaves nothing behind.
    const int before = QDir(folder).entryList(QDir::Files).size();
    // The temporary file is already open when saving the null image fails; its automatic removal
    // keeps the count unchanged.
    EXPECT_TRUE(handoff::writeUniqueImage(QImage(), folder, QStringLiteral("x")).isEmpty());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), before);
}
