#include "ProgramSetUp.h"

#include "shell/instance/SingleApplicationMonkey.h"

#include "logbook/GenericLazySingleton.h"
#include "logbook/PathsPool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace endtoend {

std::unique_ptr<SingleApplicationMonkey> holdProgramLock(const QString& key)
{
    static char program[] = "quillpad";
    static char* argv[] = {program, nullptr};
    auto guard = std::make_unique<SingleApplicationMonkey>(key, 1, argv);
    if (guard->isRunning())
        return nullptr;
    guard->releaseApplication();
    return guard;
}

QString installBuiltModule(const QString& name, pb_utilities::Paths::EScope scope)
{
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("Quillpad"));
    auto* paths = pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance();
    paths->reInit();
    const QDir module(QDir(paths->extensionsDir(scope)).filePath(name));
    if (!QDir().mkpath(module.path()))
        return QString();
    const QDir built(QStringLiteral(QP_EXTENSIONS_BUILD_DIR "/") + name);
    for (const QString& file : built.entryList(QDir::Files)) {
        QFile::remove(module.filePath(file));
        if (!QFile::copy(built.filePath(file), module.filePath(file)))
            return QString();
    }
    return module.path();
}

} // namespace endtoend
