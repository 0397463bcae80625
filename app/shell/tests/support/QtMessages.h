/*
 * Installs one process-wide Qt message handler and stores each message's text in the object that
 * current() points to. The handler is a plain function without user data, so that single slot is
 * its way to the object, and the lifetimes of two objects must not overlap.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Keeps the Qt debug, warning and info messages written while it lives
// (main thread), and lets them through to the handler before it.
class QtMessages {
public:
    QtMessages() { m_previous = qInstallMessageHandler(&QtMessages::record); current() = this; }
    ~QtMessages()
    {
        // The slot is emptied first, so a message that arrives before the handler is restored
        // finds null and is dropped.
        current() = nullptr;
        qInstallMessageHandler(m_previous);
    }
    QtMessages(const QtMessages&) = delete;
    QtMessages& operator=(const QtMessages&) = delete;

    const QStringList& messages() const { return m_messages; }
    bool contains(const QString& text) const
    {
        for (const QString& message : m_messages)
            if (message.contains(text))
                return true;
        return false;
    }
    void clear() { m_messages.clear(); }

private:
    static QtMessages*& current()
    {
        static QtMessages* instance = nullptr;
        return instance;
    }
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (QtMessages* self = current()) {
            self->m_messages.append(message);
            // Debug text is kept in m_messages but stops here; the other types also go on to the
            // earlier handler.
            if (self->m_previous && type != QtDebugMsg)
                self->m_previous(type, context, message);
        }
    }

    QStringList m_messages;
    QtMessageHandler m_previous = nullptr;
};
