/*
 * Reads and writes the desktop entry used for autostart. The reader takes a few keys of the main
 * group into a DesktopEntry, and execProgram() extracts the program from the Exec value. The
 * writer applies two layers, quoteExecArgument() and then escapeEntryValue(); reading removes them
 * in the opposite order, so a change to one layer needs the same change in its counterpart.
 */
#include "DesktopEntry.h"

#include "shell/launch/LaunchAtLoginController.h"

#include <QFile>
#include <QTextStream>

namespace shell {

namespace {

// Undoes the escapes of a string value: \s, \n, \t, \r and \\.
QString unescapeEntryValue(const QString& value)
{
    QString result;
    result.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A single backslash at the very end has nothing to escape and is kept.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            result += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            result += QLatin1Char(' ');
            break;
        case 'n':
            result += QLatin1Char('\n');
            break;
        case 't':
            result += QLatin1Char('\t');
            break;
        case 'r':
            result += QLatin1Char('\r');
            break;
        // Covers the doubled backslash; an unknown escape loses its backslash, so \q gives q.
        default:
            result += next;
        }
    }
    return result;
}

bool isTrue(const QString& value)
{
    // Only the lower-case word counts; "True" and "1" are false.
    return value.trimmed() == QLatin1String("true");
}

} // namespace

DesktopEntry readDesktopEntry(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return DesktopEntry();
    return readDesktopEntry(file);
}

DesktopEntry readDesktopEntry(QIODevice& device)
{
    DesktopEntry entry;
    QTextStream in(&device);
    in.setCodec("UTF-8");
    bool inMainGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        if (trimmed.startsWith(QLatin1Char('['))) {
            // Any other group header stops the reading of keys until the main group appears again.
            // The entry counts as readable once the main header was seen, even if no key follows.
            inMainGroup = trimmed == QLatin1String("[Desktop Entry]");
            entry.readable = entry.readable || inMainGroup;
            continue;
        }
        // The first equals sign separates key and value, so "Exec=env A=1 app" keeps "env A=1 app"
        // whole.
        const int equals = line.indexOf(QLatin1Char('='));
        if (!inMainGroup || equals < 0)
            continue;
        // Localised keys (Name[de]) are not what decides anything here.
        const QString key = line.left(equals).trimmed();
        // Trimming comes before unescaping, so a leading blank written as \s survives in the name
        // and the command.
        const QString value = unescapeEntryValue(line.mid(equals + 1).trimmed());
        // A repeated key replaces the earlier value. The two switches lean opposite ways: Hidden
        // is set only by "true", while the autostart key is cleared only by "false".
        if (key == QLatin1String("Name"))
            entry.name = value;
        else if (key == QLatin1String("Exec"))
            entry.exec = value;
        else if (key == QLatin1String("Hidden"))
            entry.hidden = isTrue(value);
        else if (key == QLatin1String("X-GNOME-Autostart-enabled"))
            entry.autostartEnabled = value.trimmed() != QLatin1String("false");
        else if (key == LaunchAtLoginController::markerKey())
            entry.marker = value.trimmed();
    }
    return entry;
}

// The program /opt/a$b passes through both layers: quoting gives "/opt/a\$b" with its quotes, and
// escaping then doubles the backslash to "/opt/a\\$b".
QString autostartEntryText(
    const QString& name, const QString& program, const QString& markerKey, const QString& markerValue)
{
    // The arg() call with several strings fills all places in one pass, so a "%2" inside the name
    // is not replaced in turn.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n"
                          "%3=%4\n")
        .arg(escapeEntryValue(name), escapeEntryValue(quoteExecArgument(program)), markerKey, markerValue);
}

// Expects a value whose entry escapes are already undone, as readDesktopEntry() delivers it. An
// unquoted program ends at the first blank: "/usr/bin/app --tray" gives "/usr/bin/app". An empty
// value gives an empty string.
QString execProgram(const QString& exec)
{
    const QString value = exec.trimmed();
    QString program;
    int i = 0;
    if (value.startsWith(QLatin1Char('"'))) {
        for (i = 1; i < value.size(); ++i) {
            const QChar c = value.at(i);
            if (c == QLatin1Char('"'))
                break;
            // Inside quotes a backslash makes the next character literal, so an escaped quote does
            // not end the program.
            if (c == QLatin1Char('\\') && i + 1 < value.size())
                program += value.at(++i);
            else
                program += c;
        }
        if (i >= value.size())
            return QString(); // the closing quote is missing
    } else {
        for (; i < value.size() && !value.at(i).isSpace(); ++i)
            program += value.at(i);
    }
    // Undoes the doubling from quoteExecArgument(): "100%%" becomes "100%".
    program.replace(QLatin1String("%%"), QLatin1String("%"));
    return program;
}

QString quoteExecArgument(const QString& argument)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        // These four keep a special meaning inside double quotes and need a backslash in front.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // A percent sign begins a field code in Exec, so a literal one is doubled.
    quoted.replace(QLatin1String("%"), QLatin1String("%%"));
    return quoted;
}

QString escapeEntryValue(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        // Without the doubling, a backslash followed by an n in the text would be read back as a
        // line break.
        case '\\':
            escaped += QLatin1String("\\\\");
            break;
        case '\n':
            escaped += QLatin1String("\\n");
            break;
        case '\t':
            escaped += QLatin1String("\\t");
            break;
        case '\r':
            escaped += QLatin1String("\\r");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace shell
