/*
 * Passes the dialog's changes on to the PluginManager and lists the single-swipe extensions. Both
 * pointers are checked at every call, so a missing manager turns a setter into a no-op.
 */
#include "dialogs/ExtensionHostSettings.h"

#include "extensions/ExtensionComponents.h"
#include "extensions/PluginManager.h"

namespace dialogs {

ExtensionHostSettings::ExtensionHostSettings(PluginManager* manager, SingleSwipeComponent* singleSwipe)
    : m_manager(manager)
    , m_singleSwipe(singleSwipe)
{
}

void ExtensionHostSettings::languageChanged(const QString& language)
{
    if (m_manager)
        m_manager->languageChanged(language);
}

void ExtensionHostSettings::setAlwaysOnTop(int on)
{
    if (m_manager)
        m_manager->setAlwaysOnTop(on);
}

void ExtensionHostSettings::setProposedImageQuality(int quality)
{
    if (m_manager)
        m_manager->setProposedImageQuality(quality);
}

void ExtensionHostSettings::pasteImageSizeChanged(int size)
{
    if (m_manager)
        m_manager->pasteImageSizeChanged(size);
}

// Without a component the list is empty, so the dialog has no extension to offer.
QList<QPair<QString, QString>> ExtensionHostSettings::singleSwipeExtensions() const
{
    return m_singleSwipe ? m_singleSwipe->getExtensionNames() : QList<QPair<QString, QString>>();
}

} // namespace dialogs
