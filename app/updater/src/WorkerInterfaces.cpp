#include "updater/WorkerInterfaces.h"

namespace updater {

AbstractRequester::AbstractRequester(QObject* parent)
    : QObject(parent)
{
    registerUpdateMetaTypes();
}

AbstractDownloader::AbstractDownloader(QObject* parent)
    : QObject(parent)
{
    registerUpdateMetaTypes();
}

AbstractInstaller::AbstractInstaller(QObject* parent)
    : QObject(parent)
{
    registerUpdateMetaTypes();
}

AbstractModuleInstaller::AbstractModuleInstaller(QObject* parent)
    : QObject(parent)
{
}

} // namespace updater
