#pragma once

#include "updater/WorkerInterfaces.h"

#include <QFileInfo>
#include <QMutex>
#include <QStringList>

#include <memory>

// Records every file it is asked to install (by file name, with its content
// at that moment) into a journal shared by all its kind; fails for the
// names it is told to.
struct InstallJournal {
    QMutex mutex;
    QStringList installed;
    QList<QByteArray> contents;
    QStringList failFor;

    QStringList names()
    {
        QMutexLocker lock(&mutex);
        return installed;
    }
};

class RecordingModuleInstaller : public updater::AbstractModuleInstaller {
public:
    explicit RecordingModuleInstaller(std::shared_ptr<InstallJournal> journal)
        : m_journal(std::move(journal))
    {
    }

    bool install(const QString& filePath) override
    {
        QFile file(filePath);
        const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        QMutexLocker lock(&m_journal->mutex);
        m_journal->installed << QFileInfo(filePath).fileName();
        m_journal->contents << content;
        return !m_journal->failFor.contains(QFileInfo(filePath).fileName());
    }

private:
    std::shared_ptr<InstallJournal> m_journal;
};
