#pragma once

#include <QString>
#include <QTextStream>
#include <QVector>

namespace packages {

// Whole numbers read in turn as a text stream reads them: white space is
// skipped, "0x" and a leading 0 choose the base, and a character that
// cannot start a number gives 0 for it and every later one.
inline QVector<int> streamNumbers(QString text, int count)
{
    QTextStream stream(&text, QIODevice::ReadOnly);
    QVector<int> numbers(count, 0);
    for (int& number : numbers) {
        int value = 0;
        stream >> value;
        number = stream.status() == QTextStream::Ok ? value : 0;
    }
    return numbers;
}

} // namespace packages
