#pragma once

#include <QByteArray>
#include <QString>

namespace platform::sysinfo {

// Calls visit(key, value) for every line of "key<separator>value" text with
// both sides trimmed; an empty line gives an empty key (a block boundary), a
// line without the separator gives its text as key and an empty value.
template <typename Visit> void forEachKeyValueLine(const QByteArray& data, char separator, Visit&& visit)
{
    for (const QByteArray& line : data.split('\n')) {
        const int at = line.indexOf(separator);
        const QByteArray key = at < 0 ? line : line.left(at);
        const QByteArray value = at < 0 ? QByteArray() : line.mid(at + 1);
        visit(QString::fromUtf8(key).trimmed(), QString::fromUtf8(value).trimmed());
    }
}

} // namespace platform::sysinfo
