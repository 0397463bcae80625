#include "hubline/PluginAbstract.h"

PluginNotThreaded::PluginNotThreaded(QObject* parent)
    : QObject(parent)
{
}

PluginNotThreaded::~PluginNotThreaded() = default;

PluginThreaded::PluginThreaded(QObject* parent)
    : QObject(parent)
{
}

PluginThreaded::~PluginThreaded() = default;
