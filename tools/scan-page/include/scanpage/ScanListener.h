#pragma once

#include <core/kit/CallbackListenerOpenGL.h>
#include <core/kit/CallbackListenerQuillpad.h>
#include <core/kit/Image.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace scanpage {

// Gathers the engine's reports for a program that waits on them. Reports
// arrive on engine threads with an engine lock held, so each one is only
// recorded here; the waiting thread acts on them.
class ScanListener : public velmor::CallbackListenerQuillpad, public velmor::CallbackListenerOpenGL {
public:
    struct Reports {
        std::vector<velmor::ECoreState> states;
        std::vector<velmor::ENotif> notifications;
        std::vector<velmor::EError> errors;
        std::vector<velmor::EOpenGlState> openGlStates;
        std::optional<velmor::Image> image;
        int upgradePercent = -1;

        bool reached(velmor::ECoreState state) const;
        bool notified(velmor::ENotif notification) const;
    };

    void errorNotification(velmor::EError error) override;
    void eventNotification(velmor::ENotif notification) override;
    void coreStateChanged(velmor::ECoreState state) override;
    void firmwareUpgradeProgress(std::uint8_t percent) override;
    void scanReady(const velmor::Image& image) override;
    void ocrTextReady(std::string text) override;
    void logRecievedString(std::string line) override;
    void openGlStateChanged(velmor::EOpenGlState state) override;
    void requestDraw() override;

    // Waits until done holds on the reports or the timeout passes; true when
    // it holds. Every wake-up (each report, or the poll interval when given)
    // also runs onWake outside the lock, for work the waiter must do
    // meanwhile, such as drawing the preview.
    bool waitFor(const std::function<bool(const Reports&)>& done, std::chrono::milliseconds timeout,
        const std::function<void()>& onWake = {},
        std::chrono::milliseconds pollInterval = std::chrono::milliseconds(100));

    Reports snapshot() const;
    // Drops the image once the caller has taken it.
    std::optional<velmor::Image> takeImage();

private:
    template <typename Change> void record(Change change);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    Reports m_reports;
};

} // namespace scanpage
