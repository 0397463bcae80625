#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// A page of known text as a scanner would deliver it: black print in a
// common font on white, 300 dpi.
QImage printedPage(const QStringList& lines);

// The share of `expected`'s words (case and punctuation aside) that occur
// in `found`, each occurrence counted once.
double wordsFound(const QStringList& expectedLines, const QString& found);
