#include "core/ocr/FakedOcr.h"
#include "core/ocr/OcrEngineFactory.h"

#include "testsupport/RecordingLog.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

// Compared as a whole string, so it has to match the factory's wording to the letter.
const char* const kUnknownKindWarning = "The OCR engine is not defined? We are creating a fake OCR engine.";

} // namespace

TEST(OcrEngineFactoryTest, EveryKindButTheTesseractOneGivesTheStandIn)
{
    struct Case {
        std::int32_t kind;
        bool warns;
    };
    for (const Case c :
        {Case{1, false}, Case{3, false}, Case{6, false}, Case{0, true}, Case{7, true}, Case{-4, true}}) {
        // A fresh log for each kind keeps the warning of one case out of the next one's count.
        testsupport::RecordingLog log;
        const std::unique_ptr<ocr::EngineNode> engine = ocr::createOcrEngine(c.kind);
        EXPECT_NE(dynamic_cast<ocr::FakedOcr*>(engine.get()), nullptr) << c.kind;
        // The whole list is compared, so a repeated warning fails as much as a missing one.
        EXPECT_EQ(log.warnings(),
            c.warns ? std::vector<std::string>({kUnknownKindWarning}) : std::vector<std::string>())
            << c.kind;
        EXPECT_EQ(engine->debugName(), "OcrEngineNode");
        EXPECT_EQ(engine->name(), "unnamed");
    }
    EXPECT_EQ(
        dynamic_cast<ocr::FakedOcr*>(ocr::createOcrEngine(ocr::EOcrEngineKind_Tesseract).get()), nullptr);
}

TEST(OcrEngineFactoryTest, StandInKindsAreNeverAvailable)
{
    for (const std::int32_t kind : {1, 3, 4, 5, 6}) {
        testsupport::RecordingLog log;
        EXPECT_FALSE(ocr::isOcrEngineAvailable(kind)) << kind;
        // Checks every message and not only warnings: for these kinds the answer is false without
        // a word in the log.
        EXPECT_TRUE(log.messages().empty()) << kind;
    }
    for (const std::int32_t kind : {0, 7}) {
        testsupport::RecordingLog log;
        EXPECT_FALSE(ocr::isOcrEngineAvailable(kind)) << kind;
        EXPECT_EQ(
            log.warnings(), std::vector<std::string>({"The OCR engine is not defined? We return false."}));
    }
}

TEST(FakedOcrTest, AcceptsEverythingAndAnswersTheFixedTextOrNothing)
{
    ocr::FakedOcr engine;
    testsupport::RecordingLog log;
    EXPECT_TRUE(engine.initialize(nullptr));
    EXPECT_TRUE(engine.setLanguage(41));
    EXPECT_TRUE(engine.getSupportedLanguages().empty());
    cv::Mat picture(2, 2, CV_8UC1, cv::Scalar(0));
    ocr::ImageRef image(&picture);
    std::int64_t progress = 0;
    EXPECT_EQ(engine.recognizeText(image, 0, progress), "Faked OCR");
    EXPECT_FALSE(engine.runQualityTask(ocr::OcrQualityTaskPtr(new ocr::OcrQualityTask())));
    EXPECT_FALSE(engine.runLayoutTask(ocr::OcrLayoutTaskPtr(new ocr::OcrLayoutTask())));
    // The list is complete and in call order, which also shows that initialize, setLanguage and
    // recognizeText warned of nothing.
    EXPECT_EQ(log.warnings(),
        std::vector<std::string>({"Run FakedOcr::runQualityTask", "Run FakedOcr::runLayoutTask"}));
}

TEST(FakedOcrTest, TheRunningNodeAnswersEveryUsableTaskWithTheFixedText)
{
    ocr::FakedOcr engine;
    std::mutex lock;
    std::condition_variable answered;
    std::vector<std::string> texts;
    // Connected before start() so that no answer can be lost. The slot may run on the node's own
    // thread, hence the lock around texts.
    engine.textReady.connect([&](std::string text) {
        std::lock_guard<std::mutex> guard(lock);
        texts.push_back(text);
        answered.notify_all();
    });
    engine.start();
    ocr::OcrQualityTaskPtr task(new ocr::OcrQualityTask());
    task->image = ocr::ImagePtr(new ocr::ImageClone(cv::Mat(8, 8, CV_8UC4, cv::Scalar::all(128))));
    engine.input1()(task);
    std::unique_lock<std::mutex> guard(lock);
    // The predicate looks at texts before waiting, so an answer that came before this line is not
    // missed. The five seconds only bound a failing run.
    EXPECT_TRUE(answered.wait_for(guard, std::chrono::seconds(5), [&] { return !texts.empty(); }));
    // Released before stop(): a slot still waiting for this lock could not finish, and a stop()
    // that waits for it would hang.
    guard.unlock();
    engine.stop();
    EXPECT_EQ(texts, std::vector<std::string>({"Faked OCR"}));
}

TEST(FakedOcrTest, GeneratedPageFitsItsImage)
{
    ocr::FakedOcr engine;
    // cv::Mat takes rows first: the page is 1000 high and 450 wide.
    engine.setImage(cv::Mat(1000, 450, CV_8UC1, cv::Scalar(0)));
    OcrData::Page page;
    engine.generatePage(page, 2, 10, 10, 10);

    ASSERT_EQ(page.getBlocks().size(), 2U);
    std::string expected;
    // Two blocks of eight lines give 16 lines of four words each. The last line of a block also
    // ends in a break, which the page adds.
    for (int line = 0; line < 16; ++line) {
        expected += "Test Test Test Test";
        expected += "\n";
    }
    EXPECT_EQ(page.getText(0), expected);
    EXPECT_TRUE(page.isValid());

    const OcrData::Block& second = page.getBlocks()[1];
    ASSERT_EQ(second.getRegions().size(), 4U);
    // Block height 1000 / 2.5 = 400: the second block starts at 400.
    EXPECT_EQ(second.getRegions()[3].y1, 400 + 10 + 300);
    // The fourth region lies 3 * 100 below the first position, so it spans 710 to 790 and stays
    // inside the 1000 rows.
    EXPECT_EQ(second.getRegions()[3].y2, 400 + 90 + 300);
    EXPECT_EQ(second.getRegions()[3].x2, 450);
    ASSERT_EQ(second.getLines().size(), 8U);
    const OcrData::Line& line = second.getLines()[1];
    // The second line sits 50 below the block's margin of 10: 460 to 490.
    EXPECT_EQ(line.getRect().y1, 400 + 10 + 50);
    EXPECT_EQ(line.getRect().y2, 400 + 40 + 50);
    ASSERT_EQ(line.getWords().size(), 4U);
    const OcrData::Word& word = line.getWords()[2];
    EXPECT_TRUE(word.isValid());
    // The third word starts at 10 + 2 * 100 = 210 and is 80 wide.
    EXPECT_EQ(word.getRect().x1, 210);
    EXPECT_EQ(word.getRect().x2, 290);
    // The baseline is level and runs along the bottom edge of the line, here 490.
    EXPECT_EQ(word.getBaseline().y1, line.getRect().y2);
    EXPECT_EQ(word.getBaseline().y2, line.getRect().y2);
    EXPECT_EQ(word.getConfidence(), 0);
    for (const OcrData::Character& character : word.getCharacters())
        EXPECT_TRUE(character.isValid());
}

TEST(FakedOcrTest, GeneratedPageWithoutBlocksOrImage)
{
    ocr::FakedOcr engine;
    OcrData::Page page;
    // Without setImage the blocks are still created, but nothing is laid out in them.
    engine.generatePage(page, 3, 10, 10, 10);
    ASSERT_EQ(page.getBlocks().size(), 3U);
    EXPECT_TRUE(page.getBlocks()[0].getRegions().empty());
    EXPECT_TRUE(page.getBlocks()[0].getLines().empty());
    // The page still holds three blocks here; generating replaces them instead of adding to them.
    engine.generatePage(page, 0, 10, 10, 10);
    EXPECT_TRUE(page.getBlocks().empty());
}
