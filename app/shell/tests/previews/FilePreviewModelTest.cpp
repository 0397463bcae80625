/*
 * Checks how the preview model presents the output formats of a scan: while a file is being
 * written, once it is produced, when it is missing and after cleaning. The tests drive the model
 * with initializeItems, startProgress and setupFilePreviewItem, or with the fixture's produce, and
 * read the outcome through presented() and the data roles. A format's row is its code minus one,
 * whichever formats are offered. The last two tests call the static wrapText on an item of their
 * own.
 */
#include "previews/PreviewFixture.h"

#include "testsupport/Eventually.h"

#include <QAbstractItemModelTester>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QPixmap>
#include <QStandardItem>
#include <filesystem>
#include <string>

namespace {

using Formats = SupportedFileFormats;

// The tester is a member of the derived class, so it is built after the fixture's model and
// destroyed before it.
class FilePreviewModelTest : public PreviewFixture {
protected:
    // Any broken promise of the model to its views aborts the test.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(FilePreviewModelTest, EachRowPresentsItsFormatOnceProduced)
{
    struct Case {
        Formats formats;
        // Entry i is the text expected in row i, and an empty one means a row that shows nothing.
        // In the first case Jpeg, Png and Pdf fill rows 0, 6 and 2, so the order in which they are
        // offered has no effect.
        QStringList rows;
    };
    const Case cases[] = {
        // Without OCR.
        {{SupportedFileFormat_Jpeg, SupportedFileFormat_Png, SupportedFileFormat_Pdf},
            {"Doc_03.jpg", "", "Doc_03.pdf", "", "", "", "Doc_03.png"}},
        {{SupportedFileFormat_Jpeg, SupportedFileFormat_Doc, SupportedFileFormat_Pdf,
             SupportedFileFormat_Text, SupportedFileFormat_Excel, SupportedFileFormat_Xml,
             SupportedFileFormat_Png},
            {"Doc_03.jpg", "Doc_03.doc", "Doc_03.pdf", "Doc_03.txt", "Doc_03.xls", "Doc_03.xml",
                "Doc_03.png"}},
    };
    for (const Case& c : cases) {
        // The pointer difference is the case's index, giving scans0 and scans1. With a shared
        // folder, the files of the first case would fail the check below that nothing is on disk
        // yet.
        scansFolder = "scans" + std::to_string(&c - cases);
        model.initializeItems(c.formats, basePath());
        // Nothing shows before a save, and nothing is on disk: an empty
        // file would pass for the output.
        EXPECT_TRUE(presented().isEmpty());
        for (SupportedFileFormat code : c.formats)
            EXPECT_FALSE(QFileInfo::exists(outputPath(code))) << outputPath(code).toStdString();
        for (SupportedFileFormat code : c.formats)
            produce(code);
        EXPECT_EQ(presented(), c.rows);
        for (int row = 0; row < c.rows.size(); ++row) {
            const QModelIndex index = model.index(row, 0);
            const bool shown = !c.rows[row].isEmpty();
            EXPECT_EQ(model.data(index, shell::FilePreviewModel::ProducedPathRole).toString(),
                shown ? outputPath(row + 1) : QString());
            // Only the enabled flag follows production. The drag flag is set on empty rows too, so
            // it does not tell whether there is a file to drag.
            EXPECT_EQ(model.flags(index).testFlag(Qt::ItemIsEnabled), shown);
            EXPECT_TRUE(model.flags(index).testFlag(Qt::ItemIsDragEnabled));
        }
    }
}

TEST_F(FilePreviewModelTest, AFormatInProductionShowsTheSpinnerThenTheReadOnlyFile)
{
    model.initializeItems({SupportedFileFormat_Jpeg, SupportedFileFormat_Text}, basePath());
    const QModelIndex text = model.index(SupportedFileFormat_Text - 1, 0);
    model.startProgress(SupportedFileFormat_Text);
    EXPECT_TRUE(model.isProgressRunning(SupportedFileFormat_Text));
    // The type of the decoration tells the states apart: a pixmap is the spinner, an icon the
    // finished file.
    EXPECT_EQ(model.data(text, Qt::DecorationRole).userType(), QMetaType::QPixmap);
    EXPECT_EQ(presented().value(3), QStringLiteral("Doc_03.txt"));
    // A frame beyond 1 proves that the animation keeps advancing; finishing has to set it back to
    // 0.
    EXPECT_TRUE(testsupport::eventually([&] { return model.progressFrame(SupportedFileFormat_Text) > 1; }));

    produce(SupportedFileFormat_Text);
    EXPECT_FALSE(model.isProgressRunning(SupportedFileFormat_Text));
    EXPECT_EQ(model.progressFrame(SupportedFileFormat_Text), 0);
    EXPECT_EQ(model.data(text, Qt::DecorationRole).userType(), QMetaType::QIcon);
    EXPECT_EQ(model.data(text, Qt::ToolTipRole).toString(), QStringLiteral("Doc_03.txt"));
    // An exact comparison: one more permission bit, such as the owner's write bit, fails it.
    EXPECT_EQ(std::filesystem::status(outputPath(SupportedFileFormat_Text).toStdString()).permissions(),
        std::filesystem::perms::owner_read);
}

TEST_F(FilePreviewModelTest, ReportsForFormatsWithoutAnItemChangeNothing)
{
    model.initializeItems({SupportedFileFormat_Jpeg, SupportedFileFormat_Png}, basePath());
    produce(SupportedFileFormat_Jpeg);
    const QStringList before = presented();
    // Pdf is a valid code that was not offered here, 8 lies beyond Png's 7, and 0 and -1 would
    // turn into the negative rows -1 and -2.
    for (int code : {8, int(SupportedFileFormat_Pdf), 0, -1}) {
        model.startProgress(code);
        model.setupFilePreviewItem(outputPath(SupportedFileFormat_Pdf), code);
    }
    EXPECT_EQ(presented(), before);
}

TEST_F(FilePreviewModelTest, AFinishedFileThatIsMissingDisablesItsItem)
{
    model.initializeItems({SupportedFileFormat_Jpeg}, basePath());
    model.startProgress(SupportedFileFormat_Jpeg);
    // Nothing creates this file. As startProgress had already made the item visible, the empty
    // result shows that the failed finish took it back and stopped the spinner.
    model.setupFilePreviewItem(basePath() + QStringLiteral("_gone.jpg"), SupportedFileFormat_Jpeg);
    EXPECT_TRUE(presented().isEmpty());
    EXPECT_FALSE(model.isProgressRunning(SupportedFileFormat_Jpeg));
}

TEST_F(FilePreviewModelTest, CleaningRenamesTheItemsAndForgetsTheFiles)
{
    struct Case {
        QString itemName;
        QString cleaned;
    };
    // The new name replaces the part before the first dot only: Doc_03.pdf becomes Scan.pdf, while
    // a.b.pdf keeps its second part and becomes Scan.b.pdf.
    const Case cases[] = {
        {QStringLiteral("Doc_03"), QStringLiteral("Scan.pdf")},
        {QStringLiteral("a.b"), QStringLiteral("Scan.b.pdf")},
    };
    for (const Case& c : cases) {
        const QString base = QString::fromStdString((dir / c.itemName.toStdString()).string());
        model.initializeItems({SupportedFileFormat_Pdf}, base);
        model.startProgress(SupportedFileFormat_Pdf);
        // The file has to exist before it is reported, since a missing one would leave the item
        // disabled and the check before cleaning would fail.
        QFile output(base + QStringLiteral(".pdf"));
        ASSERT_TRUE(output.open(QIODevice::WriteOnly));
        output.close();
        model.setupFilePreviewItem(output.fileName(), SupportedFileFormat_Pdf);
        ASSERT_FALSE(presented().isEmpty());
        model.cleanFilePreview(QStringLiteral("Scan"));
        EXPECT_TRUE(presented().isEmpty());
        // Starting progress makes the item show its text again, which reveals the new name without
        // producing a file. The path must therefore still be empty.
        model.startProgress(SupportedFileFormat_Pdf);
        EXPECT_EQ(presented().value(2), c.cleaned);
        EXPECT_TRUE(
            model.data(model.index(2, 0), shell::FilePreviewModel::ProducedPathRole).toString().isEmpty());
    }
}

TEST_F(FilePreviewModelTest, ANameWiderThanTheIconIsBrokenIntoEqualPieces)
{
    QStandardItem item;
    item.setIcon(QIcon(QPixmap(48, 48)));
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(12);
    item.setFont(font);
    // With an average width of 7 pixels, for example, 48 / 7 gives 6 characters a line, and the 20
    // letters break into 6, 6, 6 and 2.
    const int perLine = 48 / QFontMetrics(font).averageCharWidth();
    ASSERT_GT(perLine, 0);
    const QString name = QStringLiteral("abcdefghijklmnopqrst");
    const QStringList lines = shell::FilePreviewModel::wrapText(&item, name).split(QLatin1Char('\n'));
    EXPECT_EQ(lines.join(QString()), name);
    // Stops before the last line, which holds the remainder and may be shorter.
    for (int i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), perLine);
    EXPECT_LE(lines.last().size(), perLine);
    EXPECT_GT(lines.size(), 1);
    // A name that fits stays as it is.
    EXPECT_EQ(shell::FilePreviewModel::wrapText(&item, QStringLiteral("a.jpg")), QStringLiteral("a.jpg"));
}

TEST_F(FilePreviewModelTest, ACharacterWiderThanTheIconStillMakesProgress)
{
    QStandardItem item;
    item.setIcon(QIcon(QPixmap(48, 48)));
    QFont font;
    // At this size one W is wider than the 48-pixel icon, so a count taken from the width would be
    // zero. One character a line is the least that still gets through the name.
    font.setPixelSize(120);
    item.setFont(font);
    EXPECT_EQ(shell::FilePreviewModel::wrapText(&item, QStringLiteral("WWW")), QStringLiteral("W\nW\nW"));
}

} // namespace
