#include "ShellFuzzEntries.h"

#include "launch/DesktopEntry.h"
#include "shell/launch/LaunchAtLoginController.h"

#include <QBuffer>
#include <QByteArray>

namespace qpfuzz {

namespace {

shell::DesktopEntry readFrom(QByteArray bytes)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly | QIODevice::Text);
    return shell::readDesktopEntry(device);
}

// The program's own entry for `program` starts exactly that program and
// reads as in force and marked.
bool ownEntryStarts(const QString& program)
{
    const QString marker = LaunchAtLoginController::markerKey();
    const shell::DesktopEntry entry = readFrom(
        shell::autostartEntryText(QStringLiteral("Quillpad"), program, marker, QStringLiteral("true"))
            .toUtf8());
    return entry.readable && !entry.hidden && entry.autostartEnabled && entry.marker == QLatin1String("true")
        && shell::execProgram(entry.exec) == program;
}

} // namespace

bool autostartEntry(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const shell::DesktopEntry entry = readFrom(bytes);
    if (!entry.readable && (!entry.exec.isEmpty() || !entry.name.isEmpty() || !entry.marker.isEmpty()))
        return false; // values only come from the "[Desktop Entry]" group
    const QString program = shell::execProgram(entry.exec);
    return ownEntryStarts(program) && ownEntryStarts(QString::fromUtf8(bytes));
}

} // namespace qpfuzz
