#pragma once

#include "updater/RelaunchInstaller.h"
#include "updater/WorkerInterfaces.h"

namespace updater {

// Replaces the running program with the version in a downloaded zip archive
// ("zip") and restarts it through the relaunch tool.
class AppBundleInstaller : public AbstractModuleInstaller {
    Q_OBJECT
public:
    explicit AppBundleInstaller(QObject* parent = nullptr);
    // Tests replace the running program by a host of their own.
    void setHost(const RelaunchHost& host) { m_host = host; }

public slots:
    bool install(const QString& filePath) override;

private:
    bool installZippedApplication(const QString& path);

    RelaunchHost m_host = RelaunchHost::ofRunningProgram();
};

} // namespace updater
