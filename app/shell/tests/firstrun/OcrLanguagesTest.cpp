#include "shell/firstrun/OcrLanguages.h"

#include "FirstRunFixture.h"
#include "testsupport/RecordingAppender.h"

#include <QFile>
#include <QFileInfo>
#include <QPoint>

#include <sys/stat.h>

using shell::FixedOcrLanguages;
using shell::keepOfferedOcrLanguages;
using shell::TessdataOcrLanguages;

namespace {

QStringList list(const char* commaSeparated)
{
    return QString::fromLatin1(commaSeparated).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

} // namespace

TEST_F(FirstRunFixture, OcrLanguagesAreCutToTheOfferedOnesAndStoredOnlyWhenCut)
{
    struct Case {
        const char* stored; // null: nothing stored (the default "English")
        const char* offered;
        const char* result;
        const char* storedAfter; // null: not written
    };
    const Case cases[] = {
        {"English,Klingon", "English,German", "English", "English"},
        {"Klingon,German,English", "English,German", "German,English", "German,English"},
        {"English,German", "English,German", "English,German", nullptr},
        {nullptr, "English", "English", nullptr},
        {",English,", "English", "English", "English"},
        // Nothing configured is offered: the system's OCR language (English
        // under the C locale), else the first offered.
        {"Klingon", "French,English", "English", "English"},
        {"Klingon", "French,German", "French", "French"},
        {"", "German,English", "English", "English"},
        // Nothing offered (the library is not ready): nothing is cut.
        {"English,Klingon", "", "", nullptr},
    };
    for (const Case& c : cases) {
        rawStore(QSettings::UserScope)->clear();
        if (c.stored)
            store(QStringLiteral("ocrLanguages"), QString::fromLatin1(c.stored));
        const QVariant before = stored(QStringLiteral("ocrLanguages"));
        const QStringList result = keepOfferedOcrLanguages(FixedOcrLanguages(list(c.offered)));
        const std::string what = c.stored ? c.stored : "(absent)";
        EXPECT_EQ(result, list(c.result)) << what << " / " << c.offered;
        if (c.storedAfter)
            EXPECT_EQ(stored(QStringLiteral("ocrLanguages")).toString(), QString::fromLatin1(c.storedAfter))
                << what;
        else
            EXPECT_EQ(stored(QStringLiteral("ocrLanguages")), before) << what;
    }
}

TEST_F(FirstRunFixture, ACutSettingIsWrittenOnceAndNotAgainOnTheNextStart)
{
    store(QStringLiteral("ocrLanguages"), QStringLiteral("English,Klingon"));
    const FixedOcrLanguages offered(list("English,German"));
    struct stat first { };
    struct stat second { };
    EXPECT_EQ(keepOfferedOcrLanguages(offered), list("English"));
    ASSERT_EQ(stat(QFile::encodeName(userStoreFile()).constData(), &first), 0);
    EXPECT_EQ(keepOfferedOcrLanguages(offered), list("English"));
    ASSERT_EQ(stat(QFile::encodeName(userStoreFile()).constData(), &second), 0);
    // The store is replaced as a whole on every write, so an unwritten store
    // keeps its file.
    EXPECT_EQ(first.st_ino, second.st_ino);
    EXPECT_EQ(first.st_mtim.tv_nsec, second.st_mtim.tv_nsec);
    EXPECT_EQ(stored(QStringLiteral("ocrLanguages")).toString(), QStringLiteral("English"));
}

TEST_F(FirstRunFixture, AnUnreadableOcrSettingIsLoggedAndKept)
{
    store(QStringLiteral("ocrLanguages"), QVariant::fromValue(QPoint(1, 2)));
    testsupport::RecordedLogger log("Ui.Demo");
    const QStringList result = keepOfferedOcrLanguages(FixedOcrLanguages(list("German,English")));
    EXPECT_EQ(result, list("English"));
    EXPECT_EQ(stored(QStringLiteral("ocrLanguages")), QVariant::fromValue(QPoint(1, 2)));
    EXPECT_EQ(log.warnings().size(), 1u);
}

TEST(TessdataOcrLanguages, TheInstalledTrainedDataNameTheOfferedLanguages)
{
    testsupport::TempDir dir;
    for (const char* name : {"eng.traineddata", "deu.traineddata", "chi_sim.traineddata", "osd.traineddata",
             "xyz.traineddata", "fra.txt", "traineddata"}) {
        QFile file(QString::fromStdString((dir / name).string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString folder = QString::fromStdString(dir.path().string());
    EXPECT_EQ(TessdataOcrLanguages(folder).offeredOcrLanguages(), list("ChinesePRC,English,German"));
    EXPECT_TRUE(TessdataOcrLanguages(folder + QStringLiteral("/missing")).offeredOcrLanguages().isEmpty());

    const TessdataOcrLanguages installed;
    if (!QFileInfo::exists(installed.folder() + QStringLiteral("/eng.traineddata")))
        GTEST_SKIP() << "no English trained data installed in " << installed.folder().toStdString();
    EXPECT_TRUE(installed.offeredOcrLanguages().contains(QStringLiteral("English")));
}
