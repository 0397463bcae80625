#pragma once

#include "updater/WorkerInterfaces.h"

#include <QMap>
#include <QString>

namespace updater {

// Installs a complete download through the module installer registered for
// each file's suffix. An application installer package ("pkg") is the main
// installer: the only component installed, with the extension and skin
// packages moved beside it into "resources" folders. Every component is
// verified again first (its file inside the download folder, size, digests
// and signature against the machine's update key), since the download
// summary can be changed by the user. While a run works the summary file
// carries a dated name; it is removed when the run succeeds and gets its own
// name back when the run fails. Lives on the installer's thread.
class StandardInstaller : public AbstractInstaller {
    Q_OBJECT
public:
    explicit StandardInstaller(QObject* parent = nullptr);
    ~StandardInstaller() override;

    // Takes ownership; replaces an installer registered for the same suffix.
    void addModuleInstaller(const QString& suffix, AbstractModuleInstaller* installer);
    void moveToThread(QThread* thread) override;

public slots:
    void startInstallation(const updater::UpdateInfo& info) override;

private:
    bool verifyDownload(const QByteArray& publicKey) const;
    void resetDownloadDirectory(bool finished) const;
    bool findMainInstaller(QString& mainInstallerPath);
    bool writeDetachedSignature(const QString& filePath) const;
    bool arrangePrerequisites(bool hasMainInstaller);
    bool moveToResources(const QString& filePath);

    UpdateInfo m_updateInfo;
    QMap<QString, AbstractModuleInstaller*> m_moduleInstallers;
    QString m_xpakResourcesPath;
    QString m_resourcesPath;
    // Both computed once per run, so a run that passes midnight still finds
    // its dated summary.
    QString m_summaryPath;
    QString m_datedSummaryPath;
};

} // namespace updater
