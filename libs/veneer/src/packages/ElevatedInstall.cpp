#include "veneer/packages/ModuleTools.h"

#include "PackageLog.h"
#include "elevation/ElevatedCommands.h"
#include "elevation/PkexecCommands.h"
#include "veneer/ConfigGlobal.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <mutex>

namespace {

using platform::elevation::ElevatedCommands;
using platform::elevation::ElevatedResult;

std::mutex& commandsMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<ElevatedCommands>& configuredCommands()
{
    static std::shared_ptr<ElevatedCommands> commands;
    return commands;
}

std::shared_ptr<ElevatedCommands> currentCommands()
{
    std::lock_guard<std::mutex> lock(commandsMutex());
    std::shared_ptr<ElevatedCommands>& commands = configuredCommands();
    if (!commands)
        commands = std::make_shared<platform::elevation::PkexecCommands>();
    return commands;
}

QString absolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Logs a step of the helper; true when it was done.
bool stepDone(const ElevatedResult& result, const char* what)
{
    const int status = result.done() ? 0 : (result.exitCode != 0 ? result.exitCode : -1);
    QLOG_INFO(packages::moduleToolsLogger()) << what << status;
    if (result.outcome == ElevatedResult::Outcome::NotAuthorised)
        QLOG_WARN(packages::moduleToolsLogger())
            << "The administrator right was not granted: " << result.message;
    else if (!result.done())
        QLOG_WARN(packages::moduleToolsLogger()) << "The administrator helper failed: " << result.message;
    return result.done();
}

// The source is moved, not copied: once the helper has placed its copy the
// prepared folder or package file goes, with the user's own rights.
void removeSource(const QString& source)
{
    const QFileInfo info(source);
    const bool removed
        = info.isDir() && !info.isSymLink() ? QDir(source).removeRecursively() : QFile::remove(source);
    if (!removed)
        QLOG_WARN(packages::moduleToolsLogger()) << "The installed source stays behind: " << source;
}

} // namespace

void ModuleTools::setElevatedCommands(std::shared_ptr<ElevatedCommands> commands)
{
    std::lock_guard<std::mutex> lock(commandsMutex());
    configuredCommands() = std::move(commands);
}

bool ModuleTools::startElevatedInstallProcess(const QString& source, const QString& destination,
    const QString& ocrId, const QString& ocrVersion, const QString& skinId, const QString&, const QString&)
{
    // One installation at a time: the active skin link and the settings
    // follow the folder they describe.
    static std::mutex process;
    std::lock_guard<std::mutex> lock(process);

    const QString from = absolute(source);
    const QString to = absolute(destination);
    qDebug() << "ElevatedInstallProcess source: " << from;
    qDebug() << "ElevatedInstallProcess dest: " << to;
    if (source.isEmpty() || !QFileInfo::exists(from)) {
        QLOG_WARN(packages::moduleToolsLogger()) << "not found:" << from;
        return false;
    }

    const std::shared_ptr<ElevatedCommands> commands = currentCommands();
    // The helper builds the new copy beside the old one and swaps the two in
    // one step, so a failure leaves the old copy in place.
    const ElevatedResult placed = commands->place(from, to);
    if (!placed.done()) {
        stepDone(placed, "Placing the installation: ");
        QLOG_WARN(packages::moduleToolsLogger()) << "Cannot move: " << from << " to " << to;
        return false;
    }
    removeSource(from);

    const QString settings = pb_utilities::ConfigGlobal().getFileName();
    QLOG_INFO(packages::moduleToolsLogger()) << "Current global settings will be set to: " << settings;
    qDebug() << "Current global settings will be set to: " << settings;

    // Every step must succeed: a later success does not hide an earlier failure.
    if (!ocrId.isEmpty()) {
        if (!stepDone(
                commands->setSetting(QStringLiteral("Ui.activeOcr"), ocrId), "Settings activeOcr result: "))
            return false;
        if (!stepDone(commands->setSetting(QStringLiteral("Ui.activeOcrVersion"), ocrVersion),
                "Settings activeOcrVersion result: "))
            return false;
    }
    if (!skinId.isEmpty()) {
        QLOG_INFO(packages::moduleToolsLogger()).noquote() << "New skinId: " << skinId;
        if (!stepDone(
                commands->setSetting(QStringLiteral("Ui.skinName"), skinId), "Settings skinName result: "))
            return false;
        if (!stepDone(commands->linkActiveSkin(to), "Creating the active skin link: "))
            return false;
    }
    return true;
}
