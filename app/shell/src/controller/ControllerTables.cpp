/*
 * Turns codes, settings, file names and recognised text into the values the controller acts on.
 * The functions keep no state between calls apart from two compiled patterns. An error code is
 * first sorted into an ErrorGroup and the group then chooses the message, so a new code normally
 * needs only a new case label.
 */
#include "shell/controller/ControllerTables.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace shell {

namespace {

enum class ErrorGroup {
    None,
    Generic,
    NoScanner,
    CameraConflict,
    Visualisation,
    DeviceData,
    TooOld,
    Suppressed,
    Other
};

// Codes are listed one by one, not by range, so a gap falls to Other: 3009 is DeviceData, but 3010
// is Other.
ErrorGroup errorGroup(int code)
{
    // One line per family of codes.
    // clang-format off
    switch (code) {
    case 0:
        return ErrorGroup::None;
    case 1000: case 1001: case 1002: case 1003:
    case 2000: case 2002: case 2008: case 2009:
    case 4000: case 4001: case 4002: case 4003: case 4004: case 4005: case 4006:
    case 6000: case 6001: case 6002: case 6003:
    case 7000: case 8000: case 8001: case 8002:
    case 9000: case 9001: case 9002: case 9003: case 9004: case 9005:
        return ErrorGroup::Generic;
    case 3005:
        return ErrorGroup::NoScanner;
    case 2007: case 3011:
        return ErrorGroup::CameraConflict;
    case 5000: case 5001: case 5002: case 5003: case 5004: case 5005: case 5006:
        return ErrorGroup::Visualisation;
    case 3000: case 3001: case 3003: case 3004: case 3006: case 3007: case 3009:
        return ErrorGroup::DeviceData;
    case 3008:
        return ErrorGroup::TooOld;
    case 3002:
        return ErrorGroup::Suppressed;
    default:
        return ErrorGroup::Other;
    }
    // clang-format on
}

const char* const kOtherCameras = "\nPlease make sure other cameras are turned off and try again.";

} // namespace

// Settings 0 and 1 share level 1; any value outside 0 to 3, negative ones included, gives level 4.
int scanResolutionLevel(int setting)
{
    switch (setting) {
    case 0:
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 3;
    default:
        return 4;
    }
}

// Callers must tell two results apart: nullopt for codes 0 and 3002, and a present but empty
// string for a code that no group lists. For 3005 the text is the generic sentence with the title
// filled in, followed by the hint about other cameras.
std::optional<QString> scannerErrorMessage(int errorCode, const QString& title)
{
    const QString generic = QStringLiteral("An error occured while using the %1 application.").arg(title);
    switch (errorGroup(errorCode)) {
    case ErrorGroup::None:
    case ErrorGroup::Suppressed:
        return std::nullopt;
    case ErrorGroup::Generic:
        return generic;
    case ErrorGroup::NoScanner:
        return generic + QLatin1String(kOtherCameras);
    case ErrorGroup::CameraConflict:
        return QStringLiteral("There might be a conflict with a running camera.")
            + QLatin1String(kOtherCameras);
    case ErrorGroup::Visualisation:
        return QStringLiteral(
            "The software encountered a problem with the visualization of the scan. Please try "
            "to update your graphics card and OpenGL drivers.");
    case ErrorGroup::DeviceData:
        return QStringLiteral(
            "There seems to be invalid data on your scan device. Please contact the support team.");
    case ErrorGroup::TooOld:
        return QStringLiteral("In order to make full use of the product you have to update your software. ");
    case ErrorGroup::Other:
        // Leaves the switch for the empty string below. With no default label, compilers can warn
        // when a new group is not handled.
        break;
    }
    return QString();
}

// Compares the end of the whole path without regard to case, so "Skin.XSKN" gives InstallXskn.
MessageAction fileOpenAction(const QString& path)
{
    if (path.endsWith(QLatin1String(".xpak"), Qt::CaseInsensitive))
        return MessageAction::InstallXpak;
    if (path.endsWith(QLatin1String(".xskn"), Qt::CaseInsensitive))
        return MessageAction::InstallXskn;
    return MessageAction::Ignore;
}

OpenFileAction openFileAction(const QString& path)
{
    // Takes what follows the last dot of the file name: "a.b.xpak" has the complete suffix
    // "b.xpak", whose last section is "xpak". The comparisons below are case-sensitive, unlike
    // those in fileOpenAction.
    const QString suffix = QFileInfo(path).completeSuffix().section(QLatin1Char('.'), -1);
    if (suffix == QLatin1String("xpak"))
        return OpenFileAction::InstallXpak;
    if (suffix == QLatin1String("xskn"))
        return OpenFileAction::InstallXskn;
    return OpenFileAction::Image;
}

// For "Hi,  a-b" the simplified text is "Hi, a-b": 2 words, 6 characters without white space and 4
// without punctuation too. Blank text counts as one word, because KeepEmptyParts yields one empty
// part.
OcrTextStatistics ocrTextStatistics(const QString& text)
{
    static const QRegularExpression whiteSpace(QStringLiteral("\\s"));
    static const QRegularExpression whiteSpaceOrPunctuation(
        QStringLiteral("[\\s\\]\\[!#$%&'()*+,./:;<=>?@\\\\^_`{|}~-]"));
    const QString simplified = text.simplified();
    OcrTextStatistics statistics;
    statistics.words = simplified.split(QLatin1Char(' '), Qt::KeepEmptyParts).size();
    // remove() changes the string in place, so it works on a copy.
    statistics.charactersWithoutWhiteSpace = QString(text).remove(whiteSpace).size();
    statistics.charactersWithoutWhiteSpaceOrPunctuation
        = QString(simplified).remove(whiteSpaceOrPunctuation).size();
    return statistics;
}

} // namespace shell
