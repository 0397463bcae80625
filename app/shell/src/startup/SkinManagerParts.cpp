/*
 * Presents the skin manager singleton through two interfaces, one for start-up and one for the
 * main window. Neither class keeps skin data: each call asks the manager or the style master
 * again, so answers follow a skin reload. The one thing stored is the main window's fallback
 * title.
 */
#include "shell/startup/SkinManagerParts.h"

#include "shell/updater/InstalledComponents.h"

#include "veneer/skins/SkinManager.h"
#include "veneer/skins/SkinMetaInfo.h"
#include "veneer/skins/StyleMaster.h"

#include <QCoreApplication>

namespace shell {

namespace {

// The skin's title wins when it has one. With an empty skin title and the fallback "Scan" the
// result is "Scan".
QString titleOr(const QString& fallback)
{
    const QString title = SkinManager::instance()->windowTitle();
    return title.isEmpty() ? fallback : title;
}

class SkinManagerService : public SkinService {
public:
    void initSkin(bool reinit) override { SkinManager::instance()->initSkin(reinit); }
    std::optional<updater::InstalledSkin> failedSkin() const override
    {
        // The manager reports a null pointer when no skin failed, which becomes an empty optional.
        // Self repair relies on that to tell the two cases apart.
        if (const SkinMetaInfo* failed = SkinManager::instance()->getSkinFailedToLoad())
            return installedSkin(*failed);
        return std::nullopt;
    }
    // Start-up falls back to the application's name, whereas the window skin below uses the title
    // given to its constructor.
    QString windowTitle() const override { return titleOr(QCoreApplication::applicationName()); }
};

class SkinManagerWindowSkin : public MainWindowSkin {
public:
    explicit SkinManagerWindowSkin(QString fallbackTitle)
        : m_fallbackTitle(std::move(fallbackTitle))
    {
    }
    QString windowTitle() const override { return titleOr(m_fallbackTitle); }
    // Read from the mounted skin; after a reload the new skin's.
    QString styleSheet() const override { return StyleMaster::getStyleSheet(); }
    QString manualsLink() const override { return SkinManager::instance()->manualsLink(QString()); }
    QString errorsLink() const override { return SkinManager::instance()->errorsLink(); }
    QString skinId() const override { return SkinManager::instance()->skinId(); }
    QString aboutText() const override { return SkinManager::instance()->aboutText(); }
    QString disclaimer() const override { return SkinManager::instance()->disclaimer(); }
    QString moreInfoLink() const override { return SkinManager::instance()->moreInfoLink(); }
    QString supportedHardwareLink() const override
    {
        return SkinManager::instance()->supportedHardwareLink();
    }
    bool installSkin(const QString& path) override { return SkinManager::instance()->installSkin(path); }
    // The manager's reinitUi() follows the reload of an installed skin.
    bool onSkinChanged(QObject* receiver, std::function<void()> handler) override
    {
        // The result tells whether the connection was made. With receiver as context, Qt drops the
        // connection when that object is destroyed, so the handler is not called after that.
        return static_cast<bool>(
            QObject::connect(SkinManager::instance(), &SkinManager::reinitUi, receiver, std::move(handler)));
    }

private:
    QString m_fallbackTitle;
};

} // namespace

std::unique_ptr<SkinService> skinManagerService()
{
    return std::make_unique<SkinManagerService>();
}

std::unique_ptr<MainWindowSkin> skinManagerWindowSkin(const QString& fallbackTitle)
{
    return std::make_unique<SkinManagerWindowSkin>(fallbackTitle);
}

} // namespace shell
