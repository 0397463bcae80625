/*
 * Two threads that each make one call on an extension in run(), execute or showSettings, while
 * abort() runs on its caller's thread and goes straight to the extension.
 */
#include "extensions/PluginThread.h"

#include "ExtensionLog.h"

#include "hubline/PluginAbstract.h"

PluginThread::PluginThread(PluginAbstract* extension, const QImage& image)
    : QThread(nullptr)
    , m_extension(extension)
    , m_image(image) // shared until one side writes: the caller may go on using its own
{
}

void PluginThread::abort()
{
    m_extension->abort();
}

void PluginThread::run()
{
    LOG4CPLUS_INFO(extensions::demoLogger(), "PluginThread execute start");
    m_extension->execute(m_image);
    LOG4CPLUS_INFO(extensions::demoLogger(), "PluginThread execute end");
}

PluginSettingsThread::PluginSettingsThread(PluginAbstract* extension)
    : QThread(nullptr)
    , m_extension(extension)
{
}

void PluginSettingsThread::abort()
{
    m_extension->abort();
}

void PluginSettingsThread::run()
{
    // No parent is passed, because widgets of the user interface thread may not be used from this
    // one.
    m_extension->showSettings(nullptr);
}
