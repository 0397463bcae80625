#include "services/application/CrashHandler.h"

#include <QDebug>

namespace System {

CrashHandlerDummy::CrashHandlerDummy()
{
    qDebug() << "Installed no CrashHandler.";
}

} // namespace System

void CrashHandlerHolder::install(CrashHandlerHolder& holder, const QString& /*dumpFolder*/)
{
    // The old handler goes first so that two never overlap.
    holder.m_handler.reset();
    holder.m_handler = std::make_unique<System::CrashHandlerDummy>();
}

void CrashHandlerHolder::reset(CrashHandlerHolder& holder)
{
    holder.m_handler.reset();
}
