#include "elevation/DirectCommands.h"

#include "CommandRun.h"

namespace platform::elevation {

DirectCommands::DirectCommands(QString helperPath)
    : m_helper(std::move(helperPath))
{
}

ElevatedResult DirectCommands::runHelper(const QStringList& arguments)
{
    return detail::runCommand(m_helper, arguments, {});
}

} // namespace platform::elevation
