/*
 * Writes small pages to a temporary folder, has FileController::rewriteHtmlImageReferences change
 * them in place and compares the bytes read back. It also covers paths that cannot be read as a
 * page.
 */
#include "scans/output/FileController.h"

#include "testsupport/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(HtmlRewrite, MakesImageReferencesAbsoluteFileUrls)
{
    testsupport::TempDir temp;
    const QString folder = QString::fromStdString((temp / "my scans").string());
    ASSERT_TRUE(QDir().mkpath(folder));
    // Built by hand with %20 for the space, so the expected text does not depend on the URL code
    // under test. The temporary path goes in unencoded and must not hold characters that need
    // encoding.
    const QString encodedFolder
        = QString::fromStdString(temp.path().string()) + QStringLiteral("/my%20scans");
    struct Case {
        const char* name;
        QByteArray in;
        QByteArray out;
    };
    // The explicit length carries the input past its NUL: 14 bytes of UTF-8 markup, the NUL and
    // two bytes after it make 17.
    const Case cases[] = {
        {"relative reference", "<p><img src=\"page.png\"></p>",
            "<p><img src=\"file://" + encodedFolder.toUtf8() + "/page.png\"></p>"},
        {"upper-case tag stays", "<IMG src=\"page.png\">", "<IMG src=\"page.png\">"},
        {"text after a NUL is dropped", QByteArray("<b>Größe</b>\0junk", 17), "<b>Größe</b>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString html = folder + QStringLiteral("/scan.html");
        QFile file(html);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.in);
        // Closing flushes the page to disk before the rewrite opens it by path.
        file.close();
        EXPECT_TRUE(FileController::rewriteHtmlImageReferences(html));
        EXPECT_EQ(readAll(html), c.out);
    }
}

TEST(HtmlRewrite, WritesNothingWhenTheFileCannotBeRead)
{
    testsupport::TempDir temp;
    const QString missing = QString::fromStdString((temp / "missing.html").string());
    EXPECT_FALSE(FileController::rewriteHtmlImageReferences(missing));
    EXPECT_FALSE(QFileInfo::exists(missing));
    // A folder in the file's place is not read as an empty page.
    const QString folder = QString::fromStdString((temp / "folder.html").string());
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(FileController::rewriteHtmlImageReferences(folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

} // namespace
