/*
 * Redirects Qt's process-wide message handler into two lists and puts the former handler back on
 * destruction. The handler is a static function with no object of its own, so it finds its target
 * through a shared static pointer. Keep one object alive at a time, since the destructor clears
 * that pointer.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The Qt debug and warning messages written while the object lives.
class QtMessages {
public:
    QtMessages()
    {
        m_previous = qInstallMessageHandler(&QtMessages::handle);
        current() = this;
    }
    ~QtMessages()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    QtMessages(const QtMessages&) = delete;
    QtMessages& operator=(const QtMessages&) = delete;

    const QStringList& debugs() const { return m_debugs; }
    const QStringList& warnings() const { return m_warnings; }

private:
    static QtMessages*& current()
    {
        static QtMessages* instance = nullptr;
        return instance;
    }
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        // Everything except debug, so info and critical messages too, lands in the warnings.
        if (QtMessages* messages = current())
            (type == QtDebugMsg ? messages->m_debugs : messages->m_warnings).append(text);
    }

    QtMessageHandler m_previous = nullptr;
    QStringList m_debugs;
    QStringList m_warnings;
};
