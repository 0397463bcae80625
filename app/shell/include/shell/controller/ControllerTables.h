#pragma once

#include <QString>

#include <optional>

// The controller's fixed decisions, kept apart from its state so that each
// table can be checked on its own.
namespace shell {

// The engine's resolution level (1 to 4: 400, 300, 200, 100 dpi) for the
// user setting scanResolution; values outside the known range scan at 100 dpi.
int scanResolutionLevel(int scanResolutionSetting);

// The English description of a scanner or view error code, with `title`
// (the skin's product name) in place; empty for codes without one, nothing
// for errors that are not reported at all.
std::optional<QString> scannerErrorMessage(int errorCode, const QString& title);

// What a file handed over asks for.
enum class MessageAction { Ignore, ShowWindow, InstallXpak, InstallXskn };
// A file the platform hands over: packages by their ending, in any case.
MessageAction fileOpenAction(const QString& path);
// A file the user opened: packages by their last suffix, exactly; anything
// else is an image.
enum class OpenFileAction { Image, InstallXpak, InstallXskn };
OpenFileAction openFileAction(const QString& path);

// The usage statistics of a recognised text: its words (parts of the
// simplified text split at blanks, so an empty text has one), and its
// characters without white space, and without white space or punctuation.
struct OcrTextStatistics {
    int words = 0;
    int charactersWithoutWhiteSpace = 0;
    int charactersWithoutWhiteSpaceOrPunctuation = 0;
};
OcrTextStatistics ocrTextStatistics(const QString& text);

} // namespace shell
