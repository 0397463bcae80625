#pragma once

#include "updater/WorkerInterfaces.h"

namespace updater {

// Installs a downloaded extension package ("xpak") with the package tools,
// for this user unless the package asks for all users; its version is not
// compared with the installed module's (the update server chose it).
class XpakInstaller : public AbstractModuleInstaller {
    Q_OBJECT
public:
    explicit XpakInstaller(QObject* parent = nullptr);

public slots:
    bool install(const QString& filePath) override;
};

// Installs a downloaded skin package ("xskn") through the skin manager,
// which unpacks it into a fresh private folder of its own, places it for all
// users and makes it the active skin. The program's shared temporary folder
// (which holds the running program's scan files) is never emptied here.
class XsknInstaller : public AbstractModuleInstaller {
    Q_OBJECT
public:
    explicit XsknInstaller(QObject* parent = nullptr);

public slots:
    bool install(const QString& filePath) override;
};

} // namespace updater
