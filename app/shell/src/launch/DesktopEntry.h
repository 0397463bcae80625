#pragma once

#include <QString>

class QIODevice;

namespace shell {

// The few keys of an XDG desktop entry (the "[Desktop Entry]" group) that
// decide what an autostart file starts and whether it is in force.
struct DesktopEntry {
    bool readable = false; // a file with a "[Desktop Entry]" group
    QString name;
    QString exec; // the Exec value, string escapes undone
    bool hidden = false; // Hidden=true: the entry counts as deleted
    bool autostartEnabled = true; // X-GNOME-Autostart-enabled
    QString marker; // the value of the program's own marker key
};

DesktopEntry readDesktopEntry(const QString& fileName);
// The same from a device open for reading (as text).
DesktopEntry readDesktopEntry(QIODevice& device);

// The autostart entry the program writes: a name, the program it starts as
// one quoted argument, and the marker line that tells it is the program's own.
QString autostartEntryText(
    const QString& name, const QString& program, const QString& markerKey, const QString& markerValue);

// The program an Exec value starts (its first argument, quotes and escapes
// undone); empty when the value is empty or its quoting is broken.
QString execProgram(const QString& exec);

// One Exec argument, quoted and escaped so that execProgram gives it back.
QString quoteExecArgument(const QString& argument);

// A value as a desktop entry stores strings (backslash, newline, tab and
// return escaped).
QString escapeEntryValue(const QString& value);

} // namespace shell
