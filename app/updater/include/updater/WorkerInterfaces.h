#pragma once

#include "updater/UpdateRecords.h"

#include <QObject>
#include <QString>

class QThread;

namespace updater {

// The three workers of the updater core. Each lives on a thread of its own
// and is reached only through queued connections, so every argument crosses
// threads as a copy.

// Asks the update server whether new components are offered; answers each
// check with exactly one of its three signals.
class AbstractRequester : public QObject {
    Q_OBJECT
public:
    explicit AbstractRequester(QObject* parent = nullptr);

signals:
    void noNewUpdate();
    void newUpdate(const updater::UpdateInfo& info);
    void error(const QString& msg);

public slots:
    virtual void checkForUpdate(const updater::UpdateInfo& info, bool fakeUpdate) = 0;
};

// Fetches the offered components; ends each run with downloadsFinished or
// error (also after a cancel). A resume while nothing is paused is ignored.
class AbstractDownloader : public QObject {
    Q_OBJECT
public:
    explicit AbstractDownloader(QObject* parent = nullptr);

signals:
    void downloadsFinished(const updater::UpdateInfo& info);
    void progress(int value);
    void error(const QString& msg);
    void canceled();
    void paused();

public slots:
    virtual void startDownloads(const updater::UpdateInfo& info) = 0;
    virtual void cancelDownloads() = 0;
    virtual void pauseDownloads() = 0;
    virtual void resumeDownloads() = 0;
};

// Installs a complete download; ends each run with installationFinished or
// error. A progress of -1 means busy without a percentage.
class AbstractInstaller : public QObject {
    Q_OBJECT
public:
    explicit AbstractInstaller(QObject* parent = nullptr);

    // Moves whatever the installer owns to the thread, then itself.
    virtual void moveToThread(QThread* thread) = 0;

signals:
    void error(const QString& msg);
    void progress(int value);
    void installationFinished();

public slots:
    virtual void startInstallation(const updater::UpdateInfo& info) = 0;
};

// Installs one downloaded file of one kind (chosen by its suffix); called
// directly on the installer's thread.
class AbstractModuleInstaller : public QObject {
    Q_OBJECT
public:
    explicit AbstractModuleInstaller(QObject* parent = nullptr);

signals:
    void progress(int p);
    void error(const QString& msg);

public slots:
    virtual bool install(const QString& filePath) = 0;
};

} // namespace updater
