#include "shell/device/WifiSwitch.h"

#include "presence/NetworkManagerRadio.h"
#include "services/settings/ConfigManager.h"
#include "veneer/ConfigUi.h"
#include "veneer/Logger.h"
#include "veneer/QLogger.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

namespace {

log4cplus::Logger& logger()
{
    static log4cplus::Logger instance = Logging::Secret::getLogger("Ui.Quillpad.Device");
    return instance;
}

bool userAvoidsInterference()
{
    if (const auto ui = pb_utilities::ConfigManager::instance()->getConfigUi())
        return ui->enableWifiInterferenceDetection();
    return pb_utilities::ConfigUi().enableWifiInterferenceDetection();
}

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

WifiSwitch::WifiSwitch()
    : WifiSwitch([] {
        Parts parts;
        parts.restoreHold = kProgramRestoreHold;
        return parts;
    }())
{
}

WifiSwitch::WifiSwitch(Parts parts)
    : m_radio(
        parts.radio ? std::move(parts.radio) : std::make_shared<platform::presence::NetworkManagerRadio>())
    , m_saved(std::move(parts.stateFile))
    , m_avoidInterference(
          parts.avoidInterference ? std::move(parts.avoidInterference) : userAvoidsInterference)
    , m_restoreHold(std::max(parts.restoreHold, std::chrono::milliseconds(0)))
{
    restoreAfterCrash();
    if (m_restoreHold.count() > 0)
        m_restoreTimer = std::thread([this] { runRestoreTimer(); });
}

WifiSwitch::~WifiSwitch()
{
    // Every way out of the program passes here; Wi-Fi is not left off. The
    // window that shows notices may be gone by now: a refusal is only logged.
    setRefusalNotice(Notice());
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ending = true;
        m_restoreAt.reset();
        restoreNow();
    }
    m_restoreWake.notify_all();
    if (m_restoreTimer.joinable())
        m_restoreTimer.join();
}

bool WifiSwitch::isRestorePending() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_restoreAt.has_value();
}

void WifiSwitch::runRestoreTimer()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_ending) {
        if (!m_restoreAt) {
            m_restoreWake.wait(lock);
            continue;
        }
        if (m_restoreWake.wait_until(lock, *m_restoreAt) == std::cv_status::no_timeout)
            continue; // a new scan took the hold, or the switch ends
        if (!m_restoreAt || std::chrono::steady_clock::now() < *m_restoreAt)
            continue;
        m_restoreAt.reset();
        const QString notice = restoreNow();
        lock.unlock();
        refused(notice);
        lock.lock();
    }
}

void WifiSwitch::setRefusalNotice(Notice notice)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_notice = std::move(notice);
}

bool WifiSwitch::wasOn() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_wasOn;
}

bool WifiSwitch::isPowerOn()
{
    bool on = false;
    std::string error;
    return m_radio->readRadioOn(on, error) && on;
}

void WifiSwitch::restoreAfterCrash()
{
    switch (m_saved.read()) {
    case SavedWifiState::ERecord_None:
        return;
    case SavedWifiState::ERecord_Unreadable:
        QLOG_WARN(logger()) << "Ignoring a Wi-Fi record this program did not write:" << m_saved.path();
        m_saved.remove();
        return;
    case SavedWifiState::ERecord_WasOn:
        QLOG_INFO(logger()) << "Wi-Fi was left off by a scan that did not end; switching it on again";
        m_switchedOff = true;
        switchOn("at start-up");
        return;
    }
}

void WifiSwitch::switchOffForScanning()
{
    QString notice;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_restoreAt) {
            // Still off from the scan just ended: it stays off, untouched.
            m_restoreAt.reset();
            m_restoreWake.notify_all();
            m_wasOn = true;
            return;
        }
        bool on = false;
        std::string error;
        if (!m_radio->readRadioOn(on, error)) {
            QLOG_WARN(logger()) << "Wi-Fi state unknown, left as it is for the scan:" << fromUtf8(error);
            m_wasOn = false;
            return;
        }
        m_wasOn = on;
        if (!on || !m_avoidInterference())
            return;
        // The record first: if the program dies during the scan, the next
        // start knows to switch Wi-Fi on again.
        if (!m_saved.saveWasOn()) {
            QLOG_WARN(logger()) << "Wi-Fi stays on for the scan:" << m_saved.errorString();
            return;
        }
        if (m_radio->setEnabled(false, error)) {
            m_switchedOff = true;
            return;
        }
        m_saved.remove();
        QLOG_WARN(logger()) << "Wi-Fi could not be switched off for scanning:" << fromUtf8(error);
        if (!m_noticeGiven && m_notice) {
            m_noticeGiven = true;
            notice = QCoreApplication::translate("WifiSwitch",
                "Wi-Fi could not be switched off for the scan (%1). Scanning goes on with Wi-Fi on.")
                         .arg(fromUtf8(error));
        }
    }
    refused(notice);
}

void WifiSwitch::restorePower()
{
    QString notice;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_switchedOff)
            return;
        if (m_restoreHold.count() > 0) {
            m_restoreAt = std::chrono::steady_clock::now() + m_restoreHold;
            m_restoreWake.notify_all();
            return;
        }
        notice = restoreNow();
    }
    refused(notice);
}

// Under m_mutex.
QString WifiSwitch::restoreNow()
{
    if (!m_switchedOff || switchOn("after scanning"))
        return QString();
    if (m_noticeGiven || !m_notice)
        return QString();
    m_noticeGiven = true;
    return QCoreApplication::translate("WifiSwitch",
        "Wi-Fi could not be switched on again after the scan. Please switch it on in the system settings.");
}

// Under m_mutex (or from the constructor).
bool WifiSwitch::switchOn(const char* when)
{
    bool on = false;
    std::string error;
    if (m_radio->readEnabled(on, error) && on) {
        // Switched on by the user meanwhile: nothing of ours to undo.
    } else if (!m_radio->setEnabled(true, error)) {
        QLOG_WARN(logger()) << "Wi-Fi could not be switched on again" << when << ":" << fromUtf8(error);
        return false;
    }
    m_switchedOff = false;
    if (!m_saved.remove())
        QLOG_WARN(logger()) << m_saved.errorString();
    return true;
}

void WifiSwitch::refused(const QString& message)
{
    Notice notice;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        notice = m_notice;
    }
    if (!message.isEmpty() && notice)
        notice(message);
}
