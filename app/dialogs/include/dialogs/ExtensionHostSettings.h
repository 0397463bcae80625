#pragma once

#include "dialogs/SettingsEnvironment.h"

#include <QPointer>

class PluginManager;
class SingleSwipeComponent;

namespace dialogs {

// The loaded extensions as the program's extension host reaches them: the
// manager's four attribute slots, and the single-swipe component's
// registered extensions. Either may go before the dialog does; from then on
// nothing reaches them and no single-swipe extension is offered.
class ExtensionHostSettings : public ExtensionSettingsTarget {
public:
    ExtensionHostSettings(PluginManager* manager, SingleSwipeComponent* singleSwipe);

    void languageChanged(const QString& language) override;
    void setAlwaysOnTop(int on) override;
    void setProposedImageQuality(int quality) override;
    void pasteImageSizeChanged(int size) override;
    QList<QPair<QString, QString>> singleSwipeExtensions() const override;

private:
    QPointer<PluginManager> m_manager;
    QPointer<SingleSwipeComponent> m_singleSwipe;
};

} // namespace dialogs
