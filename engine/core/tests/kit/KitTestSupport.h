#pragma once

#include "core/kit/CallbackListenerOpenGL.h"
#include "core/kit/CallbackListenerQuillpad.h"
#include "core/kit/CoreAccess.h"
#include "core/kit/OcrMachineAccess.h"
#include "core/kit/StateMachine.h"
#include "testsupport/Eventually.h"

#include <boost/core/demangle.hpp>
#include <opencv2/core.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

namespace kittest {

using Clock = std::chrono::steady_clock;
inline constexpr std::chrono::seconds kWaitBound{5};

// Polls the condition until it holds or the bound has passed; true when it holds.
inline bool eventually(const std::function<bool()>& condition)
{
    return testsupport::eventually(condition, kWaitBound);
}

// A list of texts that threads append to and tests wait on.
class Transcript {
public:
    void add(std::string entry)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_entries.push_back(std::move(entry));
        }
        m_changed.notify_all();
    }

    std::vector<std::string> entries() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_entries;
    }

    void clear()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_entries.clear();
    }

    // Waits, within the bound, until the transcript holds the entry; true when it does.
    bool waitFor(const std::string& entry) const
    {
        return waitUntil([&](const std::vector<std::string>& entries) {
            return std::find(entries.begin(), entries.end(), entry) != entries.end();
        });
    }

    // Waits, within the bound, until the transcript holds count entries or more.
    bool waitForCount(std::size_t count) const
    {
        return waitUntil([&](const std::vector<std::string>& entries) { return entries.size() >= count; });
    }

    bool waitUntil(const std::function<bool(const std::vector<std::string>&)>& done) const
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, kWaitBound, [&] { return done(m_entries); });
    }

private:
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::vector<std::string> m_entries;
};

// Records every report as a short text: "core 2", "event 102", "error 3",
// "progress 40", "scan 2x3 dpi 300", "ocr <text>"; log lines separately.
class RecordingListener : public velmor::CallbackListenerQuillpad {
public:
    void errorNotification(velmor::EError error) override { reports.add("error " + std::to_string(error)); }
    // The hook runs before the report is recorded: a test that has seen the
    // report knows the hook is done with its locals.
    void eventNotification(velmor::ENotif notification) override
    {
        if (onEvent)
            onEvent(notification);
        reports.add("event " + std::to_string(notification));
    }
    void coreStateChanged(velmor::ECoreState state) override
    {
        if (onCoreState)
            onCoreState(state);
        reports.add("core " + std::to_string(state));
    }
    void firmwareUpgradeProgress(std::uint8_t percent) override
    {
        reports.add("progress " + std::to_string(percent));
    }
    void scanReady(const velmor::Image& image) override
    {
        reports.add("scan " + std::to_string(image.getWidth()) + "x" + std::to_string(image.getHeight())
            + " dpi " + std::to_string(image.getDpi()));
    }
    void ocrTextReady(std::string text) override { reports.add("ocr " + text); }
    void logRecievedString(std::string line) override { logLines.add(std::move(line)); }

    std::vector<std::string> all() const { return reports.entries(); }

    Transcript reports;
    Transcript logLines;
    // Called inside the report, on the reporting thread.
    std::function<void(velmor::ECoreState)> onCoreState;
    std::function<void(velmor::ENotif)> onEvent;
};

class RecordingGlListener : public velmor::CallbackListenerOpenGL {
public:
    void openGlStateChanged(velmor::EOpenGlState state) override
    {
        reports.add("gl " + std::to_string(state));
        if (onState)
            onState();
    }
    void requestDraw() override { reports.add("draw"); }

    Transcript reports;
    // Called inside the report, with the preview's lock held.
    std::function<void()> onState;
};

// A core whose answers the test sets and whose calls it reads back.
class ScriptedCore : public velmor::CoreAccess {
public:
    void setScanStateCallback(ScanStateCallback callback) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_scanStateCallback = std::move(callback);
    }
    int shutdown() override { return record("shutdown", 0); }
    int closeDevice() override
    {
        if (onCloseDevice)
            onCloseDevice();
        return record("closeDevice", 0);
    }
    int start(bool livePreviewMode) override
    {
        const int result = record(livePreviewMode ? "start live" : "start", startResult);
        if (result == 0)
            loopRunning = true;
        return result;
    }
    int stop() override
    {
        loopRunning = false;
        return record("stop", stopResult);
    }
    bool isLoopRunning() const override { return loopRunning; }
    bool isLoopRunning(int& error) const override
    {
        error = lastError;
        return loopRunning;
    }
    void setConnectionLost(bool lost) override
    {
        connectionLost = lost;
        if (onSetConnectionLost)
            onSetConnectionLost();
        record(lost ? "setConnectionLost true" : "setConnectionLost false", 0);
    }
    void clearConnectionLost() override
    {
        connectionLost = false;
        record("clearConnectionLost", 0);
    }
    bool isConnectionLost() const override { return connectionLost; }
    int setConnectionEventCallback(ConnectionEventCallback callback) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_connectionEventCallback = std::move(callback);
        return 0;
    }
    int setButtonCallback(ButtonCallback callback) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_buttonCallback = std::move(callback);
        return 0;
    }
    bool takeFirstValidImage() override { return firstValidImage.exchange(false); }
    void drawPreview(int width, int height, int level, bool flag) override
    {
        record("drawPreview " + std::to_string(width) + "x" + std::to_string(height) + " "
                + std::to_string(level) + (flag ? " true" : " false"),
            0);
    }
    void cleanupGl() override { record("cleanupGl", 0); }
    std::string getVendorName() const override { return "vendor-42"; }
    float memoryUsageRatio() const override { return usageRatio; }

    // Set-up and completion, read back from runCalls.
    void setDeviceAddress(const std::string& deviceId, int videoBitRate) override
    {
        runCalls.add("setDeviceAddress " + deviceId + " " + std::to_string(videoBitRate));
    }
    int initializeDevice(int mouseModel, int recorderGate) override
    {
        runCalls.add("initializeDevice " + std::to_string(mouseModel) + " " + std::to_string(recorderGate));
        return initializeDeviceResult;
    }
    int initializeReplayMode(const std::string& folder, bool recordData) override
    {
        runCalls.add("initializeReplayMode " + folder + (recordData ? " true" : " false"));
        return initializeReplayResult;
    }
    int setReplaySpeed(int percent) override
    {
        runCalls.add("setReplaySpeed " + std::to_string(percent));
        return 0;
    }
    int getProduct() const override { return product; }
    int getFirmwareVersion() const override { return firmwareVersion; }
    int updateFirmware(
        const std::string& file, const std::string& sha256Hex, FirmwareProgressCallback progress) override
    {
        runCalls.add("updateFirmware " + file + (sha256Hex.empty() ? "" : " " + sha256Hex));
        for (std::uint8_t percent : {0, 50})
            progress(percent);
        return updateFirmwareResult;
    }
    int setLiveSubsamplingFactor(float factor, int dotsPerInch) override
    {
        std::ostringstream text;
        text << "setLiveSubsamplingFactor " << factor << " " << dotsPerInch;
        runCalls.add(text.str());
        return 0;
    }
    int setResolution(int dotsPerInch) override
    {
        runCalls.add("setResolution " + std::to_string(dotsPerInch));
        resolution = dotsPerInch;
        return dotsPerInch > 0 ? 0 : 4000;
    }
    int getResolution() const override { return resolution; }
    int play() override
    {
        runCalls.add("play");
        return 0;
    }
    int finalize() override
    {
        runCalls.add("finalize");
        return 0;
    }
    bool hasRecording() const override { return recording; }
    int saveToDisk(const std::string& folder, bool dumpGraph) override
    {
        runCalls.add("saveToDisk " + folder + (dumpGraph ? " true" : " false"));
        if (whileSaving) {
            whileSaving();
            runCalls.add("saved");
        }
        return saveResult;
    }
    int reset(bool resetBlenderToo) override
    {
        runCalls.add(resetBlenderToo ? "reset true" : "reset false");
        return 0;
    }
    std::shared_ptr<const cv::Mat> bake() override
    {
        runCalls.add("bake");
        return bakedImage;
    }
    velmor::Rect bakedRect() const override { return selection; }
    float rotationAngle() const override { return rotation; }

    // What the device layer and the scan loop would do.
    void pressButton(int buttonState)
    {
        ButtonCallback callback;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            callback = m_buttonCallback;
        }
        if (callback)
            callback("hw", 1, buttonState);
    }
    void reportConnectionEvent(int event)
    {
        ConnectionEventCallback callback;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            callback = m_connectionEventCallback;
        }
        if (callback)
            callback("hw", event);
    }
    void reportScanState(int scanState)
    {
        ScanStateCallback callback;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            callback = m_scanStateCallback;
        }
        if (callback)
            callback(scanState);
    }
    bool hasDeviceCallbacks() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return static_cast<bool>(m_buttonCallback) && static_cast<bool>(m_connectionEventCallback);
    }

    // Runs inside closeDevice, as the device's own shutdown would.
    std::function<void()> onCloseDevice;
    // Runs as the lost mark is set, as a scan loop ending just then would.
    std::function<void()> onSetConnectionLost;
    std::atomic<int> startResult{0};
    std::atomic<int> stopResult{0};
    std::atomic<bool> loopRunning{false};
    std::atomic<int> lastError{0};
    std::atomic<bool> connectionLost{false};
    std::atomic<bool> firstValidImage{false};
    std::atomic<float> usageRatio{0.0F};
    Transcript calls;

    std::atomic<int> initializeDeviceResult{0};
    std::atomic<int> initializeReplayResult{0};
    std::atomic<int> product{7};
    std::atomic<int> firmwareVersion{486};
    std::atomic<int> updateFirmwareResult{0};
    std::atomic<int> saveResult{0};
    // Whether the scan recorded something to save, and what saving does
    // before it returns; set before the scan stops.
    bool recording = false;
    std::function<void()> whileSaving;
    std::atomic<int> resolution{-1};
    // What bake gives; set before the scan stops.
    std::shared_ptr<const cv::Mat> bakedImage;
    velmor::Rect selection;
    float rotation = 0.0F;
    Transcript runCalls;

private:
    int record(const std::string& call, int result)
    {
        calls.add(call);
        return result;
    }

    mutable std::mutex m_lock;
    ScanStateCallback m_scanStateCallback;
    ConnectionEventCallback m_connectionEventCallback;
    ButtonCallback m_buttonCallback;
};

// Records the OCR events the facade hands over, by class name.
class ScriptedOcrMachine : public velmor::OcrMachineAccess {
public:
    void processEvent(const boost::statechart::event_base& event) override
    {
        events.add(velmor::typeNameOf(typeid(event)));
    }
    std::vector<std::int32_t> supportedLanguages() const override { return {3, 7}; }

    Transcript events;
};

} // namespace kittest
