#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>

namespace scannersim {
class ScannerSimulator;
}

// The words a page carries, for judging recognised text against the page
// the scanner simulator drew.
namespace endtoend {

// The words of a text of at least three letters, in lower case.
QStringList wordsOf(const QString& text);
// The same for letters of any alphabet (umlauts and the sharp s among them).
QStringList wordsOfAnyLetters(const QString& text);

// Share of the expected words (counted with repetition) that were found.
double foundShare(const QStringList& expected, const QStringList& found);

// Writes the simulator's page with everything outside the views of the
// frames [first, second) painted white: what a scan of those frames could
// have seen. False when the simulator has no page picture or the file
// cannot be written.
bool writeSweptPage(const scannersim::ScannerSimulator& simulator,
    std::pair<std::uint32_t, std::uint32_t> frames, const QString& path);

} // namespace endtoend
