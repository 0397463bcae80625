/*
 * Checks the OCR parts given to the start-up and the main window against a scripted dispatcher
 * installed in place of the real library. The fixture installs it before each test, destroys it
 * afterwards and keeps a raw pointer, so a test can set what the library offers and read back what
 * the parts passed on. The first three tests call the parts directly. The last one runs a whole
 * application start per locale and compares the languages that reach both the library and the
 * configuration.
 */
#include "startup/StartupFakes.h"
#include "testsupport/TestMain.h"

#include "shell/ocr/OcrGateParts.h"
#include "shell/startup/ScanApplication.h"

#include "ocrgate/ScriptedOcrDispatcher.h"
#include "testsupport/Eventually.h"
#include "testsupport/TempDir.h"
#include "veneer/ConfigKeys.h"
#include "veneer/ConfigUi.h"

#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace std::chrono_literals;

// Sets an environment variable (or removes it, for null) while it lives.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value)
        : m_name(name)
    {
        // The old value is copied before anything changes, because setenv and unsetenv may
        // invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name)) {
            m_had = true;
            m_old = old;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        // Presence is tracked apart from the value: a variable that was set to an empty text comes
        // back empty, and one that was absent is removed again.
        if (m_had)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    bool m_had = false;
    std::string m_old;
};

// The program's OCR parts over a scripted library offering English and German.
class OcrGateParts : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto scripted = std::make_unique<ScriptedOcrDispatcher>();
        scripted->setSupportedLanguageList({QStringLiteral("English"), QStringLiteral("German")});
        // Taken before the move, as the unique_ptr is given away on the next line. The pointer may
        // be used until TearDown destroys the dispatcher.
        library = scripted.get();
        OcrDispatcher::install(std::move(scripted));
    }
    void TearDown() override { OcrDispatcher::destroy(); }

    ScriptedOcrDispatcher* library = nullptr;
};

TEST_F(OcrGateParts, TheLanguagesAndFormatsAreTheLibrarysAndAChosenLanguageReachesIt)
{
    const auto startup = shell::ocrGateStartupPart();
    const auto window = shell::ocrGateMainWindowPart();
    const QStringList offered{QStringLiteral("English"), QStringLiteral("German")};
    EXPECT_EQ(startup->supportedLanguages(), offered);
    EXPECT_EQ(window->supportedLanguages(), offered);
    // Set after the window part was made, so the part has to ask the library at the time of the
    // call. The two sides use separate flag sets, and the comparison checks the translation
    // between them.
    library->setSupportedFormats(Ocr::Format_Text | Ocr::Format_Html | Ocr::Format_Pdf | Ocr::Format_Xml);
    EXPECT_EQ(window->supportedFormats(), shell::OcrText | shell::OcrHtml | shell::OcrPdf | shell::OcrXml);
    EXPECT_TRUE(startup->isOcrInitialized());
    EXPECT_TRUE(startup->isOcrAvailable());
    EXPECT_EQ(startup->ocrPath(), library->getOcrPath());

    startup->setLanguages({QStringLiteral("German")});
    EXPECT_EQ(library->getLanguages(), QStringList{QStringLiteral("German")});
    window->setLanguages({QStringLiteral("English"), QStringLiteral("German")});
    EXPECT_EQ(library->getLanguages(), offered);
    // A list the library refuses, or none, leaves what it reads with.
    window->setLanguages({QStringLiteral("Klingon")});
    startup->setLanguages({});
    EXPECT_EQ(library->getLanguages(), offered);
}

TEST_F(OcrGateParts, TheWindowHearsOfEveryFinishedTaskAndOfTheLibrarysStart)
{
    const auto window = shell::ocrGateMainWindowPart();
    ASSERT_NE(window->reports(), nullptr);
    // Both spies are connected before the task is sent, so that a quick report is still counted.
    QSignalSpy finished(window->reports(), &shell::MainWindowOcrReports::taskFinished);
    QSignalSpy initialised(window->reports(), &shell::MainWindowOcrReports::ocrInitialized);
    OcrTask task(QImage(40, 20, QImage::Format_RGB32), {}, Ocr::Priority_Normal);
    ASSERT_TRUE(library->sendTask(task, false));
    EXPECT_TRUE(testsupport::eventually([&] { return finished.count() == 1; }, 10s));

    emit library->signalOcrInitialized(true, QStringLiteral("/data"));
    // Checked with no event loop in between, so the part has to pass the signal on synchronously.
    // Argument 1 is the second one, the path.
    ASSERT_EQ(initialised.count(), 1);
    EXPECT_EQ(initialised.first().at(1).toString(), QStringLiteral("/data"));
}

TEST_F(OcrGateParts, AStartUpThatWaitsForTheLibraryIsToldOnceWhenItIsReady)
{
    const auto startup = shell::ocrGateStartupPart();
    int told = 0;
    bool available = false;
    startup->onInitialized([&](bool ok, const QString&) {
        ++told;
        available = ok;
    });
    // Ready already (the scripted library always is): told from the event
    // loop, and a report of the library on top changes nothing.
    emit library->signalOcrInitialized(true, QStringLiteral("scripted"));
    EXPECT_TRUE(testsupport::eventually([&] { return told > 0; }, 10s));
    // Runs what is still queued after the first call, so that a second call would be counted
    // before the comparison with 1.
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(available);
}

// The whole start-up with the program's first-run defaults and OCR part: a
// first start under a German system language reads German, then English.
class OcrGateStartup : public OcrGateParts {
protected:
    testsupport::OwnApplication m_own;
    testsupport::TempHome m_home;
};

TEST_F(OcrGateStartup, TheSystemLanguageGivesTheFirstStartsOcrLanguagesAndTheyReachTheLibrary)
{
    const struct {
        const char* locale;
        QStringList read;
    } cases[] = {
        {"de_DE.UTF-8", {QStringLiteral("German"), QStringLiteral("English")}},
        {"en_US.UTF-8", {QStringLiteral("English")}},
        // Offered by the system table but not installed: English alone.
        {"fr_FR.UTF-8", {QStringLiteral("English")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // A fresh home per case makes each start a first one, so languages saved under the
        // previous locale cannot answer for this one.
        testsupport::TempHome home;
        const ScopedEnvironment all("LC_ALL", c.locale);
        // LC_ALL outranks LANG and the other locale variables, but LANGUAGE can still take
        // precedence for the choice of language. It is removed so that the developer's own session
        // cannot change the result.
        const ScopedEnvironment languages("LANGUAGE", nullptr);
        shelltest::Journal journal;
        shell::StartupParts parts = shelltest::recordingParts(journal);
        // Two parts are real, the first-run defaults and the OCR part; the rest stay the recording
        // ones.
        parts.firstRun = std::move(shell::StartupParts::defaults().firstRun);
        parts.ocr = shell::ocrGateStartupPart();
        std::string program = "quillpad";
        char* argv[] = {program.data(), nullptr};
        int argc = 1;
        auto app = std::make_unique<ScanApplication>(
            QStringLiteral("OcrGateStartupKey"), argc, argv, nullptr, std::move(parts));
        ASSERT_TRUE(app->initialize());
        // Read before finish, so the start itself must have set both places. The same library
        // serves the three cases: en_US has to replace the German that de_DE left there.
        EXPECT_EQ(library->getLanguages(), c.read);
        EXPECT_EQ(pb_utilities::ConfigUi().ocrLanguages(), c.read);
        app->finish();
    }
}

} // namespace
