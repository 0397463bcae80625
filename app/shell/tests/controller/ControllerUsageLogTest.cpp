/*
 * Drives a real controller through a scan, an edit and a text recognition, and compares the usage
 * records that each step leaves. The fixture switches measurement on, captures the log and hands
 * out the new records in batches, so each expectation covers one step only. Logging and the scan
 * store are global to the process and are put back after the test.
 */
#include "controller/ControllerFixture.h"

#include "scans/store/ScanManager.h"
#include "services/usage/UtilizationLogger.h"

#include <QFile>

#include <string>
#include <vector>

namespace {

using controllertest::ControllerFixture;

// What the controller records in the usage log while usage logging is on.
class ControllerUsageLogTest : public ControllerFixture {
protected:
    // Measurement is switched on before the controller is made, so records written during
    // construction are not lost. With onClose removed, the fake edit view no longer reports its
    // closing by itself; the test calls editModeClosed with the reason it wants.
    ControllerUsageLogTest()
    {
        Logging::Secret::setMeasurementEnabled(true);
        makeController();
        controller->initScanViewer();
        viewer->edit.onClose = nullptr;
    }
    // The controller goes first, while the scan store and the logging it works with are still in
    // place. Without the rest, scans and the measurement switch would leak into the next test.
    ~ControllerUsageLogTest() override
    {
        controller.reset();
        pb_utilities::GenericLazySingleton<ScanManager>::instance()->clear();
        Logging::Secret::shutdown();
        Logging::Secret::setMeasurementEnabled(false);
        Logging::Secret::lastMeasurement.clear();
    }

    // "<category>|<text>" of each record since the last call.
    std::vector<std::string> takeRecords()
    {
        std::vector<std::string> result;
        const std::string prefix = "Utilization.";
        const auto& events = usage.events();
        for (std::size_t i = m_taken; i < events.size(); ++i) {
            // Records of other loggers are skipped but still count as taken. A message
            // "Auto-rotation: 1.5 " from "Utilization.Scan" becomes "Scan|Auto-rotation: 1.5", its
            // trailing blank removed.
            if (events[i].logger.rfind(prefix, 0) != 0)
                continue;
            std::string text = events[i].message;
            while (!text.empty() && text.back() == ' ')
                text.pop_back();
            result.push_back(events[i].logger.substr(prefix.size()) + "|" + text);
        }
        m_taken = events.size();
        return result;
    }

    testsupport::RecordedLogger usage{"Utilization"};

private:
    // Index of the first event not yet looked at, counted over all captured events and not just
    // the matching ones.
    std::size_t m_taken = 0;
};

TEST_F(ControllerUsageLogTest, ScansEditsAndRecognisedTextAreRecorded)
{
    // Four bytes for each pixel: 1000 * 800 * 4 = 3,200,000 bytes, which divided by 1,048,576
    // gives the 3.05MB in the record.
    std::vector<std::uint8_t> pixels(1000 * 800 * 4, 0x80);
    controller->scanReady(velmor::Image(pixels.data(), 1000, 800, 200, velmor::Rect{10, 20, 100, 50}, 1.5F));
    QCoreApplication::processEvents();
    EXPECT_EQ(takeRecords(),
        (std::vector<std::string>{"Scan|\"New image: 1000x800px, 3.05MB\"", "Scan|Auto-rotation: 1.5",
            "Scan|Auto-selection: \"(10, 20, 100, 50)\""}));

    controller->openEditMode();
    controller->editModeClosed(2);
    EXPECT_EQ(takeRecords(),
        (std::vector<std::string>{"Application|Show EditMode", "Application|Pressed Ctrl+C in EditMode"}));

    const QString text = QString::fromStdString((dir / "SCAN0001.txt").string());
    {
        // The inner block closes the file, so its text is on disk before the controller reads it.
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Hello, world!\n");
    }
    controller->onProcessingDone(text, 4);
    controller->copyTxtToClipboard();
    EXPECT_EQ(takeRecords(),
        (std::vector<std::string>{"OCR|Active OCR: \"\" \"\"", "OCR|Enabled languages: (\"English\")",
            "OCR|Word count: 2", "OCR|Character count (no whitespaces): 12",
            "OCR|Character count (no whitespaces and punctuation): 10",
            "Application|Copy txt to clipboard"}));

    // A result that cannot be read gives no statistics.
    controller->onProcessingDone(QString::fromStdString((dir / "missing.txt").string()), 4);
    // Even the records of the OCR engine and the languages are absent, not just the counts.
    EXPECT_EQ(takeRecords(), std::vector<std::string>());
}

} // namespace
