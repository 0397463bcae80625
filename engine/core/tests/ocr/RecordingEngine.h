/*
 * Lets a test hold a recognition at a chosen moment and look at what the node passed in. A test
 * closes the gate, hands the node a picture, calls waitUntilHeld, does what it wants to happen
 * during recognition, and opens the gate again. One mutex guards the records and the gate, and one
 * condition variable serves both directions: an arriving recognition wakes the test, and openGate
 * wakes the recognition.
 */
#pragma once

#include "core/ocr/EngineNode.h"

#include <opencv2/core/mat.hpp>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace ocrtest {

// An engine that keeps what the node hands it and answers a fixed text. With
// the gate closed, recognition waits until it is opened.
class RecordingEngine : public ocr::EngineNode {
public:
    // Stops the node while the overrides and members below still exist; in the base destructor
    // they would already be gone. Open the gate first, or a held recognition cannot return.
    ~RecordingEngine() override { stop(); }

    bool initialize(const std::shared_ptr<oal::FileIO>&) override { return initializeAnswer; }
    bool setLanguage(std::int32_t language) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Recorded even when languageAnswer refuses the language.
        languages.push_back(language);
        return languageAnswer;
    }
    std::set<std::int32_t> getSupportedLanguages() override { return supported; }
    bool isReady() override { return true; }
    void setResolution(std::int32_t dotsPerInch) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        resolutions.push_back(dotsPerInch);
    }
    void reset() override { }
    std::int64_t memoryInUse() override { return 0; }
    std::int64_t lastRunMilliseconds() override { return 0; }
    std::string recognizeText(ocr::Image& image, std::int32_t, std::int64_t&) override
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // A plain cv::Mat copy shares its pixels, so only a clone keeps the picture as it was at
        // this call.
        pictures.push_back(image.mat()->clone());
        // With the gate open the wait returns without giving up the lock, so waitUntilHeld never
        // sees a recognition that is just passing through.
        ++m_waiting;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_gateOpen; });
        --m_waiting;
        return text;
    }
    void abort() override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Only counted: an abort does not release a recognition held at the gate.
        ++aborts;
    }
    ocr::OcrResultPtr runQualityTask(ocr::OcrQualityTaskPtr) override { return ocr::OcrResultPtr(); }
    ocr::OcrResultPtr runLayoutTask(ocr::OcrLayoutTaskPtr) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ++layoutTasks;
        return layoutAnswer;
    }

    void closeGate()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_gateOpen = false;
    }
    void openGate()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_gateOpen = true;
        m_changed.notify_all();
    }
    // Waits, within a bound, until a recognition is held at the closed gate.
    bool waitUntilHeld()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // Gives false after five seconds, so callers have to check the answer.
        return m_changed.wait_for(lock, std::chrono::seconds(5), [this] { return m_waiting > 0; });
    }

    std::vector<cv::Mat> picturesSeen()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return pictures;
    }

    // initialize and getSupportedLanguages read their answers without the lock, so set these
    // before the node starts.
    bool initializeAnswer = true;
    bool languageAnswer = true;
    std::set<std::int32_t> supported;
    std::string text = "read";
    ocr::OcrResultPtr layoutAnswer;

    // Guarded by m_lock while the node runs.
    std::vector<std::int32_t> languages;
    std::vector<std::int32_t> resolutions;
    std::vector<cv::Mat> pictures;
    int aborts = 0;
    int layoutTasks = 0;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    // Open from the start, so tests that never touch the gate do not block.
    bool m_gateOpen = true;
    int m_waiting = 0;
};

} // namespace ocrtest
