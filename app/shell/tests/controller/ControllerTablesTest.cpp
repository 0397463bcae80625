/*
 * Compares the controller's lookup functions with tables of inputs and expected results:
 * resolution levels, error texts, the action for an incoming message and the statistics of a text.
 * A failing row prints its input, so the case can be found without a debugger. The tests share no
 * state and may run in any order.
 */
#include "shell/controller/ControllerTables.h"

#include <gtest/gtest.h>

namespace {

using shell::MessageAction;
using shell::OpenFileAction;

TEST(ScanResolutionLevel, SettingsMapToTheEngineLevels)
{
    // Setting 0 is raised to level 1. Anything outside 0 to 4, negative values included, ends at
    // level 4, so a damaged setting such as -1 or 1000 still yields a usable level.
    const struct {
        int setting;
        int level;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 4}, {-1, 4}, {1000, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(shell::scanResolutionLevel(c.setting), c.level) << "setting " << c.setting;
}

TEST(ScannerErrorMessage, EachGroupHasItsText)
{
    const QString title = QStringLiteral("Quillpad");
    // The title given to the function appears inside this text. The comparison is exact, so the
    // spelling here has to change together with that of the function.
    const QString generic = QStringLiteral("An error occured while using the Quillpad application.");
    const QString cameras = QStringLiteral("\nPlease make sure other cameras are turned off and try again.");
    const QString visual
        = QStringLiteral("The software encountered a problem with the visualization of the scan. "
                         "Please try to update your graphics card and OpenGL drivers.");
    const QString device = QStringLiteral(
        "There seems to be invalid data on your scan device. Please contact the support team.");
    // Codes that get no text of their own, such as 1004 or the unknown -5, give an empty string,
    // which is still a value. That differs from the missing value which the next test expects.
    const struct {
        int code;
        QString message;
    } cases[] = {
        {1000, generic},
        {2009, generic},
        {4006, generic},
        {6003, generic},
        {7000, generic},
        {8001, generic},
        {9005, generic},
        {3005, generic + cameras},
        {2007, QStringLiteral("There might be a conflict with a running camera.") + cameras},
        {3011, QStringLiteral("There might be a conflict with a running camera.") + cameras},
        {5000, visual},
        {5006, visual},
        {3000, device},
        {3003, device},
        {3009, device},
        {3008, QStringLiteral("In order to make full use of the product you have to update your software. ")},
        {1004, QString()},
        {3010, QString()},
        {9006, QString()},
        {-5, QString()},
    };
    for (const auto& c : cases) {
        const std::optional<QString> message = shell::scannerErrorMessage(c.code, title);
        // Dereferencing an empty optional is undefined, so a missing message ends the test here.
        ASSERT_TRUE(message.has_value()) << c.code;
        EXPECT_EQ(*message, c.message) << c.code;
    }
}

TEST(ScannerErrorMessage, NoErrorAndLiftOffAtStartAreNotReported)
{
    EXPECT_FALSE(shell::scannerErrorMessage(0, QStringLiteral("Quillpad")).has_value());
    EXPECT_FALSE(shell::scannerErrorMessage(3002, QStringLiteral("Quillpad")).has_value());
}

TEST(MessageDispatch, FileOpenAndOpenFileDifferAsDocumented)
{
    // The two functions differ on upper case: PKG.XPAK is installed by fileOpenAction but taken
    // for an image by openFileAction. Only the last suffix counts, so a.xpak.old is no package
    // while a.b.xpak is one.
    const struct {
        QString text;
        MessageAction fileOpen;
        OpenFileAction openFile;
    } cases[] = {
        {QStringLiteral("show"), MessageAction::Ignore, OpenFileAction::Image},
        {QStringLiteral("/tmp/pkg.xpak"), MessageAction::InstallXpak, OpenFileAction::InstallXpak},
        {QStringLiteral("/tmp/PKG.XPAK"), MessageAction::InstallXpak, OpenFileAction::Image},
        {QStringLiteral("/tmp/skin.xskn"), MessageAction::InstallXskn, OpenFileAction::InstallXskn},
        {QStringLiteral("/tmp/a.xpak.old"), MessageAction::Ignore, OpenFileAction::Image},
        {QStringLiteral("/tmp/a.b.xpak"), MessageAction::InstallXpak, OpenFileAction::InstallXpak},
        {QStringLiteral("/tmp/page.png"), MessageAction::Ignore, OpenFileAction::Image},
        {QString(), MessageAction::Ignore, OpenFileAction::Image},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shell::fileOpenAction(c.text), c.fileOpen) << c.text.toStdString();
        EXPECT_EQ(shell::openFileAction(c.text), c.openFile) << c.text.toStdString();
    }
}

TEST(OcrTextStatistics, WordsAndCharactersOfTheRecognisedText)
{
    // "Hello, world!" has 6 + 6 = 12 characters without the space and 10 without the comma and
    // exclamation mark. The empty text still counts as one word. In the last row only four of the
    // six signs are taken off, 12 - 4 = 8, so not every sign counts as punctuation.
    const struct {
        QString text;
        int words;
        int withoutWhiteSpace;
        int withoutWhiteSpaceOrPunctuation;
    } cases[] = {
        {QStringLiteral("Hello, world!\n"), 2, 12, 10},
        {QString(), 1, 0, 0},
        {QStringLiteral("  two\t\tspaced \n\nlines  \n"), 3, 14, 14},
        {QStringLiteral("a-b [c] \"q\" 50%\n"), 4, 12, 8},
    };
    for (const auto& c : cases) {
        const shell::OcrTextStatistics statistics = shell::ocrTextStatistics(c.text);
        EXPECT_EQ(statistics.words, c.words) << c.text.toStdString();
        EXPECT_EQ(statistics.charactersWithoutWhiteSpace, c.withoutWhiteSpace) << c.text.toStdString();
        EXPECT_EQ(statistics.charactersWithoutWhiteSpaceOrPunctuation, c.withoutWhiteSpaceOrPunctuation)
            << c.text.toStdString();
    }
}

} // namespace
