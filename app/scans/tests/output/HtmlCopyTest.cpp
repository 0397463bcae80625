/*
 * Checks scans::copyHtmlWithPictures on real files. A page and its pictures are put in one folder
 * and copied to another, which is then compared by page text, exact file list and picture colour.
 * The tests create the folders themselves, as the fixture only names them.
 */
#include "scans/output/HtmlCopy.h"

#include "testsupport/TempDir.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    // QFile::write returns -1 on an error, so an empty text still counts as written.
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

class HtmlCopyTest : public ::testing::Test {
protected:
    QString made(const char* name) const { return QDir(m_made).filePath(QLatin1String(name)); }
    QString saved(const char* name) const { return QDir(m_saved).filePath(QLatin1String(name)); }

    // Has to stay above the two paths: members are initialised in the order of declaration, and
    // both paths are built from this folder.
    testsupport::TempDir m_dir;
    const QString m_made = QString::fromStdString((m_dir / "made").string());
    const QString m_saved = QString::fromStdString((m_dir / "saved folder").string());
};

// Copied pictures take their names from the saved page: "Letter 1.html" gives "Letter 1_page.png",
// then "Letter 1_page2.png". In a src attribute the space becomes %20, while in the title text it
// stays a space.
TEST_F(HtmlCopyTest, EachLocalPictureGoesBesideTheSavedPageUnderItsNameAndOthersStay)
{
    ASSERT_TRUE(QDir().mkpath(m_made));
    ASSERT_TRUE(QDir().mkpath(m_saved));
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(made("SCAN0001_page.png")));
    ASSERT_TRUE(picture.save(made("second picture.png")));
    const QString absolute = QUrl::fromLocalFile(made("SCAN0001_page.png")).toString(QUrl::FullyEncoded);
    struct Case {
        const char* what;
        QString page;
        QString expected;
        QStringList copies;
    };
    const Case cases[] = {
        {"a processing run's page, by file URL",
            QStringLiteral("<div title='image \"SCAN0001_page.png\"'><img src=\"%1\" /></div>").arg(absolute),
            QStringLiteral(
                "<div title='image \"Letter 1_page.png\"'><img src=\"Letter%201_page.png\" /></div>"),
            {QStringLiteral("Letter 1_page.png")}},
        {"a page written afresh, relative",
            QStringLiteral("<img src=\"SCAN0001_page.png\" /><img src=\"second%20picture.png\" />"),
            QStringLiteral("<img src=\"Letter%201_page.png\" /><img src=\"Letter%201_page2.png\" />"),
            {QStringLiteral("Letter 1_page.png"), QStringLiteral("Letter 1_page2.png")}},
        {"pictures on the web or missing stay as they are",
            QStringLiteral("<img src=\"https://example.org/a.png\" /><img src=\"gone.png\" />"),
            QStringLiteral("<img src=\"https://example.org/a.png\" /><img src=\"gone.png\" />"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that copies from the case before do not show up in the exact
        // file list below.
        QDir(m_saved).removeRecursively();
        QDir().mkpath(m_saved);
        ASSERT_TRUE(writeText(made("SCAN0001.html"), c.page));
        QString error;
        QStringList pictures;
        ASSERT_TRUE(
            scans::copyHtmlWithPictures(made("SCAN0001.html"), saved("Letter 1.html"), &pictures, &error))
            << error.toStdString();
        EXPECT_EQ(readText(saved("Letter 1.html")), c.expected);
        // For web or missing pictures the list stays empty, yet the copy as a whole still
        // succeeds.
        EXPECT_EQ(pictures.size(), c.copies.size());
        QStringList expectedFiles = c.copies;
        expectedFiles << QStringLiteral("Letter 1.html");
        expectedFiles.sort();
        EXPECT_EQ(QDir(m_saved).entryList(QDir::Files, QDir::Name), expectedFiles);
        // Reading a pixel shows that the copy is a whole, decodable picture and not just a file of
        // the right name.
        for (const QString& copy : c.copies)
            EXPECT_EQ(QImage(QDir(m_saved).filePath(copy)).pixelColor(1, 1), QColor(Qt::blue));
    }
}

TEST_F(HtmlCopyTest, AMissingPageFailsAndWritesNothing)
{
    QString error;
    // The target folder exists, so the missing page is the only reason left for the failure.
    ASSERT_TRUE(QDir().mkpath(m_saved));
    // The picture list is optional; null is passed here.
    EXPECT_FALSE(scans::copyHtmlWithPictures(made("none.html"), saved("x.html"), nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QDir(m_saved).entryList(QDir::Files).isEmpty());
}

} // namespace
