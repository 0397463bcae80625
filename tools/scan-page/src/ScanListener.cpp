/*
 * Gathers what the engine reports through its callbacks into one Reports value, so that another
 * thread can wait for it and read it. Callbacks that keep something go through record(), which
 * changes the value under m_mutex and then wakes waitFor(). snapshot() hands out a copy of
 * everything, while takeImage() moves the page out.
 */
#include "scanpage/ScanListener.h"

#include <algorithm>

namespace scanpage {

bool ScanListener::Reports::reached(velmor::ECoreState state) const
{
    return std::find(states.begin(), states.end(), state) != states.end();
}

bool ScanListener::Reports::notified(velmor::ENotif notification) const
{
    return std::find(notifications.begin(), notifications.end(), notification) != notifications.end();
}

// The change runs with m_mutex held, so it must not call back into the listener. Waiters are
// notified after the unlock, so a woken one need not block on a mutex still held here.
template <typename Change> void ScanListener::record(Change change)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        change(m_reports);
    }
    m_changed.notify_all();
}

void ScanListener::errorNotification(velmor::EError error)
{
    record([&](Reports& reports) { reports.errors.push_back(error); });
}

void ScanListener::eventNotification(velmor::ENotif notification)
{
    record([&](Reports& reports) { reports.notifications.push_back(notification); });
}

void ScanListener::coreStateChanged(velmor::ECoreState state)
{
    record([&](Reports& reports) { reports.states.push_back(state); });
}

void ScanListener::firmwareUpgradeProgress(std::uint8_t percent)
{
    record([&](Reports& reports) { reports.upgradePercent = percent; });
}

void ScanListener::scanReady(const velmor::Image& image)
{
    // The engine's image lives only during this call.
    velmor::Image copy(image);
    // The copy is made before the lock is taken, which is then held only for the move. A later
    // page replaces one not yet taken.
    record([&](Reports& reports) { reports.image = std::move(copy); });
}

void ScanListener::ocrTextReady(std::string)
{
}

// The engine's own log file keeps these; the program's output stays for the user.
void ScanListener::logRecievedString(std::string)
{
}

void ScanListener::openGlStateChanged(velmor::EOpenGlState state)
{
    record([&](Reports& reports) { reports.openGlStates.push_back(state); });
}

void ScanListener::requestDraw()
{
}

// done runs with m_mutex held, so it must use the Reports it is given and not call snapshot(). It
// is checked before the deadline, so even a zero timeout looks once. onWake runs unlocked.
bool ScanListener::waitFor(const std::function<bool(const Reports&)>& done, std::chrono::milliseconds timeout,
    const std::function<void()>& onWake, std::chrono::milliseconds pollInterval)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!done(m_reports)) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        // Capped at the deadline: a 120 ms timeout polled every 50 ms wakes at about 50, 100 and
        // 120 ms.
        m_changed.wait_until(lock, std::min(deadline, now + pollInterval));
        if (onWake) {
            lock.unlock();
            onWake();
            lock.lock();
        }
    }
    return true;
}

ScanListener::Reports ScanListener::snapshot() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reports;
}

std::optional<velmor::Image> ScanListener::takeImage()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::optional<velmor::Image> image = std::move(m_reports.image);
    // A moved-from optional still holds a value, so without the reset a second call would return a
    // hollow image.
    m_reports.image.reset();
    return image;
}

} // namespace scanpage
