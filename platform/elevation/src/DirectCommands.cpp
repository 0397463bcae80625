/*
 * Starts the helper as the current user, with no pkexec in between, and refuses to do so when the
 * effective user is root.
 */
#include "elevation/DirectCommands.h"

#include "CommandRun.h"

#include <unistd.h>

namespace platform::elevation {

DirectCommands::DirectCommands(QString helperPath)
    : m_helper(std::move(helperPath))
{
}

ElevatedResult DirectCommands::runHelper(const QStringList& arguments)
{
    if (::geteuid() == 0) {
        ElevatedResult refused;
        refused.message
            = QStringLiteral("Run by root, the helper would act on the machine's all-users folders");
        return refused;
    }
    // With no codes listed, NotAuthorised is never reported here.
    return detail::runCommand(m_helper, arguments, {});
}

} // namespace platform::elevation
