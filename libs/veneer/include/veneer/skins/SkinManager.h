#pragma once

#include "veneer/VeneerExport.h"
#include "veneer/skins/SkinMetaInfo.h"

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

// The skin that gives the user interface its brand: chooses it at start-up
// among the installed skins and the built-in one, mounts its resource file
// ("skin.pack") at the resource root, serves its texts and links, installs
// skin packages (".xskn": one top folder named by the skin id) for all users
// and reloads the interface after an installation. Lives in the
// user-interface thread; installSkin may also be called from another.
class VENEER_EXPORT SkinManager : public QObject {
    Q_OBJECT

public:
    static SkinManager* instance();
    ~SkinManager() override;

    void initSkin(bool forceDefault);
    bool checkAndLoadSkin(const QString& folder);
    void parseDescriptionFile(SkinMetaInfo* info);
    bool checkApiVersion(const QString& version);
    void loadResource(const QString& packPath);

    SkinMetaInfo* getSkinFailedToLoad() const;
    SkinMetaInfo* metaInfo();

    QString skinId() const;
    QString windowTitle() const;
    QString aboutText() const;
    QString disclaimer() const;
    QString company() const;
    QString winMenu() const;
    QString helpVersion() const;
    QString modulesListWin() const;
    QString modulesListMac() const;
    QString activeOcr() const;
    QString activeOcrVersion() const;
    QString skinApiVersion() const;
    QString skinVersion() const;
    QString skinBuildNumber() const;
    QString moreInfoLink() const;
    QString moreExtensionsLink() const;
    bool helpCdOnline() const;
    QStringList locales() const;

    QString extraParams(const QString& language) const;
    QString supportedHardwareLink() const;
    QString errorsLink() const;
    QString manualsLink(const QString& language) const;

    bool getSkinIdFromXml(const QString& entryName, QString& id) const;
    QString skinIdFromXskn(const QString& packagePath) const;
    bool installSkin(const QString& packagePath);

signals:
    void reinitUi();

public slots:
    void loadDelayedResource();

private:
    SkinManager();
    void activate(const QString& folder);
    // The configured skin's folder did not load: the start-up reports it.
    void recordFailure(const QString& folder);
    void unmountPack();

    SkinMetaInfo m_metaInfo;
    QString m_delayedResourcePath;
    QString m_mountedPack;
    // The mounted pack's bytes: the resources point into them.
    QByteArray m_mountedBytes;

    static SkinManager* m_instance;
    static QMutex m_mutex;
    static SkinMetaInfo* m_skinFailedToLoad;
};
