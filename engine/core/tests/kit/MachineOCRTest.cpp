/*
 * Drives the recognition state machine with two test engines, one that yields a fixed text and one
 * that records what it is asked, and once through the facade. A run is started by three events
 * sent from the test's thread; the text reaches the listener later, so the tests wait on its
 * reports before they compare. Errors and warnings come from a log recorder that must exist before
 * the step it observes. The machine owns the recording engine, while the fixture keeps a plain
 * pointer to it for scripting answers and reading calls.
 */
#include "KitFixture.h"

#include "../ocr/RecordingEngine.h"

#include "core/kit/MachineOCR.h"
#include "core/kit/Quillpad.h"
#include "core/ocr/FakedOcr.h"

#include "testsupport/RecordingLog.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <vector>

using namespace velmor;
using kittest::KitFixture;
using ocrtest::RecordingEngine;
using Texts = std::vector<std::string>;

namespace {

// A 2 x 3 scan whose bytes count up, so a copy can be checked byte by byte.
struct SmallScan {
    SmallScan()
    {
        // The 24 bytes get the values 0 to 23, no two alike, so a shifted or swapped byte shows up
        // in a comparison.
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint8_t>(i);
    }
    Image image() const { return Image(pixels.data(), 2, 3, 300, Rect(), 0.0F); }
    std::array<std::uint8_t, 2 * 3 * 4> pixels{};
};

// An abort sent to an idle machine is not consumed and logs these two lines. As startOcr opens
// with an abort, a start from idle leaves them in the error log.
const Texts kAbortWhileIdle = {"Unconsumed event found: velmor::EvAbortOcr", "In state: velmor::OcrIdle"};

class MachineOCRTest : public KitFixture {
public:
    MachineOCRTest() { data->storeConfig(configWithListener()); }

    // The plain pointer is taken before the engine moves into the machine, so recorder is valid
    // only while that machine lives. The engine is configured before the machine is built, because
    // the machine already initialises it in its constructor.
    std::unique_ptr<MachineOCR> machineOverRecorder()
    {
        auto engine = std::make_unique<RecordingEngine>();
        recorder = engine.get();
        configureRecorder(*recorder);
        return std::make_unique<MachineOCR>(data.get(), std::move(engine));
    }

    // What the facade's startOcr sends.
    static void startOcr(MachineOCR& machine, std::int32_t language, const Image& image)
    {
        OcrSettings settings;
        settings.language = language;
        machine.processEvent(EvAbortOcr());
        machine.processEvent(EvStartOcr(settings));
        // The event carries just the address, and the tests pass a temporary image, so nothing may
        // read through this pointer once startOcr has returned.
        machine.processEvent(EvOcrOnImage(&image));
    }

    std::function<void(RecordingEngine&)> configureRecorder = [](RecordingEngine&) {};
    RecordingEngine* recorder = nullptr;
    SmallScan scan;
};

} // namespace

TEST_F(MachineOCRTest, TheStandInsTextReachesTheListenerAndEndsTheRun)
{
    testsupport::RecordingLog log;
    MachineOCR machine(data.get(), std::make_unique<ocr::FakedOcr>());
    listener.reports.clear();
    EXPECT_EQ(machine.activeStateName(), "velmor::OcrIdle");

    startOcr(machine, 3, scan.image());
    ASSERT_TRUE(listener.reports.waitFor("ocr Faked OCR"));
    // The text can be reported before the machine has gone back to idle, so the state is polled
    // instead of read once.
    EXPECT_TRUE(kittest::eventually([&] { return machine.activeStateName() == "velmor::OcrIdle"; }));
    EXPECT_EQ(listener.all(), Texts({"ocr Faked OCR"}));
    EXPECT_EQ(log.errors(), kAbortWhileIdle);
}

TEST_F(MachineOCRTest, TheTaskHoldsADeepCopyOfTheScan)
{
    const Image image = scan.image();
    const ocr::OcrQualityTaskPtr task = qualityTaskFor(image);
    const cv::Mat& picture = *task->image->mat();
    EXPECT_EQ(picture.rows, 3);
    EXPECT_EQ(picture.cols, 2);
    EXPECT_EQ(picture.type(), CV_8UC4);
    // Two pixels of 4 bytes make 8 bytes a row with no padding, which is what lets the memcmp
    // below compare all 24 bytes in one go.
    EXPECT_EQ(picture.step[0], 8U);
    EXPECT_NE(picture.data, image.getData());
    EXPECT_EQ(std::memcmp(picture.data, scan.pixels.data(), scan.pixels.size()), 0);
    EXPECT_EQ(task->resolution, 300);
    EXPECT_EQ(task->thresholdBlockSize, -1);
    EXPECT_EQ(task->thresholdOffset, -1);
    EXPECT_TRUE(qualityTaskFor(Image())->image->isEmpty());
}

TEST_F(MachineOCRTest, StartAppliesTheLanguageAndARefusedOneOnlyWarns)
{
    for (const bool accepted : {true, false}) {
        testsupport::RecordingLog log;
        configureRecorder = [accepted](RecordingEngine& engine) { engine.languageAnswer = accepted; };
        std::unique_ptr<MachineOCR> machine = machineOverRecorder();
        // Without this, a report left from before the start could satisfy the wait below too
        // early.
        listener.reports.clear();
        startOcr(*machine, 41, scan.image());
        ASSERT_TRUE(listener.reports.waitFor("ocr read"));
        EXPECT_EQ(recorder->languages, std::vector<std::int32_t>({41}));
        EXPECT_EQ(recorder->resolutions, std::vector<std::int32_t>({300}));
        EXPECT_EQ(log.warnings(), accepted ? Texts() : Texts({"Could not set language"}));
    }
}

TEST_F(MachineOCRTest, ASecondStartDuringARunAbortsAndStillReadsItsImage)
{
    std::unique_ptr<MachineOCR> machine = machineOverRecorder();
    // The closed gate holds the engine inside the first reading, so the second start surely meets
    // a running machine.
    recorder->closeGate();
    startOcr(*machine, 1, scan.image());
    ASSERT_TRUE(recorder->waitUntilHeld());
    listener.reports.clear();

    testsupport::RecordingLog log;
    startOcr(*machine, 2, scan.image());
    // The abort is reported at once, but the machine stays in OcrRunning until a text arrives. The
    // start event is therefore not consumed and language 2 is not applied, while the image event
    // is still taken and gives the second text.
    EXPECT_EQ(listener.all(), Texts({"event 201"}));
    EXPECT_EQ(recorder->aborts, 1);
    EXPECT_EQ(
        log.errors(), Texts({"Unconsumed event found: velmor::EvStartOcr", "In state: velmor::OcrRunning"}));
    recorder->openGate();

    // The first text ends the run; the second arrives while idle and still
    // reaches the listener.
    ASSERT_TRUE(listener.reports.waitForCount(3));
    EXPECT_EQ(listener.all(), Texts({"event 201", "ocr read", "ocr read"}));
    EXPECT_EQ(recorder->languages, std::vector<std::int32_t>({1}));
    // Two lines come from the refused start and two more from the second text, which finds the
    // machine idle: four in all.
    EXPECT_TRUE(kittest::eventually([&] { return log.errors().size() == 4; }));
    EXPECT_EQ(log.errors().back(), "In state: velmor::OcrIdle");
}

TEST_F(MachineOCRTest, SupportedLanguagesArePublicIdsInAscendingOrder)
{
    configureRecorder = [](RecordingEngine& engine) { engine.supported = {3, 1, 2}; };
    const std::unique_ptr<MachineOCR> machine = machineOverRecorder();
    EXPECT_EQ(machine->supportedLanguages(), std::vector<std::int32_t>({1, 2, 3}));
}

TEST_F(MachineOCRTest, AnEngineThatCannotStartIsLoggedAndTheMachineStillAnswers)
{
    testsupport::RecordingLog log;
    configureRecorder = [](RecordingEngine& engine) { engine.initializeAnswer = false; };
    const std::unique_ptr<MachineOCR> machine = machineOverRecorder();
    EXPECT_EQ(log.errors(), Texts({"Error: Could not initialize the OCR engine !"}));
    startOcr(*machine, 0, scan.image());
    EXPECT_TRUE(listener.reports.waitFor("ocr read"));
}

TEST(MachineOCRFacadeTest, StartOcrYieldsTextThroughTheListener)
{
    testsupport::TempDir folder;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    {
        // Declared before the facade, so it outlives it. The inner block also ends the facade
        // before the working folder is put back and the temporary one is removed.
        kittest::RecordingListener listener;
        Quillpad::Parts parts;
        parts.coreFactory = [](const std::shared_ptr<core::Configuration>&) {
            return std::make_shared<kittest::ScriptedCore>();
        };
        MachineOcrOptions options;
        options.debugFolder = (folder.path() / "debug").string();
        parts.ocrMachineFactory = machineOcrFactory(options);
        Quillpad engine(parts);
        QuillpadConfig config;
        config.listener = &listener;
        engine.initialize(config);

        SmallScan scan;
        engine.startOcr(OcrSettings(), scan.image());
        // A failed EXPECT lets the test go on; an ASSERT would return here and leave the process
        // in the temporary folder.
        EXPECT_TRUE(listener.reports.waitFor("ocr Faked OCR"));
        EXPECT_TRUE(
            std::filesystem::exists(folder.path() / "debug" / "OcrEngineNode" / "gray_ocr_input.png"));
        EXPECT_TRUE(engine.getSupportedOcrLanguages().empty());
    }
    std::filesystem::current_path(previous);
}
