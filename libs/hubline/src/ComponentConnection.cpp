#include "hubline/ComponentConnection.h"

#include <QMutex>

ComponentConnection* ComponentConnection::s_instance = nullptr;

namespace {
// Guards s_instance: a constant-initialised mutex, usable at any time.
QBasicMutex g_instanceLock;
} // namespace

ComponentConnection::ComponentConnection()
    : QObject(nullptr)
{
    qRegisterMetaType<PluginAbstract*>("PluginAbstract*");
    qRegisterMetaType<ESettingsType>("ESettingsType");
    qRegisterMetaType<EActionType>("EActionType");
}

ComponentConnection::~ComponentConnection() = default;

ComponentConnection* ComponentConnection::getInstance()
{
    QMutexLocker locker(&g_instanceLock);
    if (s_instance == nullptr)
        s_instance = new ComponentConnection();
    return s_instance;
}

void ComponentConnection::destroy()
{
    QMutexLocker locker(&g_instanceLock);
    delete s_instance;
    s_instance = nullptr;
}
