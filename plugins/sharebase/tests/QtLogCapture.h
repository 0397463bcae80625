/*
 * Collects Qt's log messages through the process-wide message handler, which the constructor
 * installs and the destructor puts back. The handler is static and finds its object through
 * s_current, so one capture may live at a time.
 */
#pragma once

#include <QStringList>
#include <QtGlobal>

#include <mutex>

// Every Qt message of the process while it lives, from any thread (the
// share windows' diagnostics, checked for secrets).
class QtLogCapture {
public:
    QtLogCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&QtLogCapture::handle);
    }
    ~QtLogCapture()
    {
        // The handler goes back first, so new messages no longer come here when s_current is
        // cleared.
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QtLogCapture(const QtLogCapture&) = delete;
    QtLogCapture& operator=(const QtLogCapture&) = delete;

    QStringList lines() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_lines;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        if (s_current) {
            std::lock_guard<std::mutex> lock(s_current->m_lock);
            s_current->m_lines << message;
        }
    }
    static inline QtLogCapture* s_current = nullptr;
    mutable std::mutex m_lock;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};
