#include "testsupport/QtMessages.h"

namespace testsupport {

namespace {

// The recorder that records now; guarded, since Qt calls the handler on the
// thread that writes the message.
std::mutex& currentLock()
{
    static std::mutex lock;
    return lock;
}
QtMessages*& current()
{
    static QtMessages* recorder = nullptr;
    return recorder;
}

} // namespace

QtMessages::QtMessages(PassOn passOn)
    : m_passOn(passOn)
{
    std::lock_guard<std::mutex> lock(currentLock());
    m_outer = current();
    current() = this;
    m_previous = qInstallMessageHandler(&QtMessages::record);
}

QtMessages::~QtMessages()
{
    std::lock_guard<std::mutex> lock(currentLock());
    qInstallMessageHandler(m_previous);
    current() = m_outer;
}

void QtMessages::record(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    QtMessageHandler passTo = nullptr;
    {
        std::lock_guard<std::mutex> lock(currentLock());
        QtMessages* self = current();
        if (self == nullptr)
            return;
        std::lock_guard<std::mutex> messagesLock(self->m_lock);
        self->m_messages.push_back({type, text});
        // An outer recorder's handler is skipped: it records nothing while
        // this one lives.
        if (self->m_passOn == PassOn::AllButDebug && type != QtDebugMsg
            && self->m_previous != &QtMessages::record)
            passTo = self->m_previous;
    }
    // Outside the lock: the handler before may write messages of its own.
    if (passTo != nullptr)
        passTo(type, context, text);
}

std::vector<QtMessages::Message> QtMessages::all() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_messages;
}

QStringList QtMessages::messages() const
{
    QStringList texts;
    for (const Message& message : all())
        texts << message.text;
    return texts;
}

QStringList QtMessages::messages(QtMsgType type) const
{
    QStringList texts;
    for (const Message& message : all())
        if (message.type == type)
            texts << message.text;
    return texts;
}

bool QtMessages::contains(const QString& fragment) const
{
    for (const Message& message : all())
        if (message.text.contains(fragment))
            return true;
    return false;
}

void QtMessages::clear()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_messages.clear();
}

} // namespace testsupport
