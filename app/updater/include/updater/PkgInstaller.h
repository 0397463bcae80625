#pragma once

#include "updater/WorkerInterfaces.h"

#include "elevation/ElevatedCommands.h"

#include <memory>

namespace updater {

// The privileged step of a system package installation.
class SystemPackageCommands {
public:
    virtual ~SystemPackageCommands() = default;
    // Installs the package after the helper checked its own copy of it
    // against the detached signature and the machine's update key.
    virtual platform::elevation::ElevatedResult installSystemPackage(
        const QString& package, const QString& signature)
        = 0;
};

// Through pkexec and the installed administrator helper.
std::shared_ptr<SystemPackageCommands> pkexecSystemPackageCommands();

// Installs a downloaded system package of the program ("pkg", a Debian
// package) with administrator rights. The standard installer has verified
// it and left its detached signature beside it (the file's path and
// ".sig"); the helper verifies again from its own copy. A cancelled
// password request, a refused package and a failed installation are each a
// failure with an error for the user.
class PkgInstaller : public AbstractModuleInstaller {
    Q_OBJECT
public:
    explicit PkgInstaller(QObject* parent = nullptr);
    void setCommands(std::shared_ptr<SystemPackageCommands> commands) { m_commands = std::move(commands); }

public slots:
    bool install(const QString& filePath) override;

private:
    bool startElevatedInstallation(const QString& packagePath);
    void writeInstallerConfiguration(const QString& path);

    std::shared_ptr<SystemPackageCommands> m_commands;
};

} // namespace updater
