#include "elevation/PkexecCommands.h"

#include "CommandRun.h"

#include <QDir>
#include <QFileInfo>

namespace platform::elevation {

namespace {

// pkexec's own exit codes: the authentication dialog was dismissed, or the
// right was not granted (or could not be asked for).
constexpr int kPkexecDismissed = 126;
constexpr int kPkexecNotAuthorised = 127;

} // namespace

QString PkexecCommands::installedHelperPath()
{
    // The running program's own file, also when no application object exists.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QDir::cleanPath(
        QFileInfo(program).absolutePath() + QStringLiteral("/../libexec/quillpad/quillpad-admin-helper"));
}

PkexecCommands::PkexecCommands(QString pkexecProgram, QString helperPath)
    : m_pkexec(std::move(pkexecProgram))
    , m_helper(std::move(helperPath))
{
}

ElevatedResult PkexecCommands::runHelper(const QStringList& arguments)
{
    // pkexec runs only an absolute program path, the one the policy names.
    return detail::runCommand(
        m_pkexec, QStringList{m_helper} + arguments, {kPkexecDismissed, kPkexecNotAuthorised});
}

} // namespace platform::elevation
