/*
 * Tests the preparation of the engine's working folder, with real files in a temporary directory.
 * The program folder plays the installation with its firmware and manifest; the engine folder
 * receives the copy in hal and holds the logs. Each test fills both folders, calls prepare and
 * then compares folder contents, the returned firmware and logged errors. Digests come from the
 * sha256sum program, so the code under test is not measured against itself.
 */
#include "shell/controller/EngineFolder.h"

#include "testsupport/RecordingAppender.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <map>

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// Creates missing parent folders and replaces an existing file. A failed ASSERT leaves only this
// helper, not the calling test.
void write(const fs::path& path, const std::string& contents)
{
    fs::create_directories(path.parent_path());
    QFile file(QString::fromStdString(path.string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents.data(), static_cast<qint64>(contents.size()));
}

// Maps file names to contents, so comparisons do not depend on the order in which the directory is
// read. Subfolders are left out, and a missing folder looks the same as an empty one.
Files filesIn(const fs::path& folder)
{
    Files files;
    if (!fs::is_directory(folder))
        return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        QFile file(QString::fromStdString(entry.path().string()));
        if (entry.is_regular_file() && file.open(QIODevice::ReadOnly))
            files[entry.path().filename().string()] = file.readAll().toStdString();
    }
    return files;
}

// The manifest of the firmware folder as the installer writes it, by
// sha256sum itself.
void writeManifest(const fs::path& folder)
{
    // The names are collected before sha256sum starts, and the manifest is left out: it is the
    // output file and cannot hold its own digest.
    QStringList names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename() != shell::kFirmwareManifestName)
            names << QString::fromStdString(entry.path().filename().string());
    QProcess sha256sum;
    // Run inside the folder, sha256sum writes bare file names instead of full paths. The "--"
    // keeps a name that begins with a dash from being read as an option.
    sha256sum.setWorkingDirectory(QString::fromStdString(folder.string()));
    sha256sum.setStandardOutputFile(QString::fromStdString((folder / shell::kFirmwareManifestName).string()));
    sha256sum.start(QStringLiteral("sha256sum"), QStringList{QStringLiteral("--")} + names);
    ASSERT_TRUE(sha256sum.waitForFinished(10000));
    ASSERT_EQ(sha256sum.exitCode(), 0);
}

class EngineFolderTest : public ::testing::Test {
protected:
    // The flag is passed by reference because the call also clears it, as the log folder test
    // checks.
    shell::VerifiedFirmware prepare(bool& firstCall)
    {
        return shell::prepareEngineFolder(
            QString::fromStdString(engine.string()), QString::fromStdString(program.string()), firstCall);
    }
    // Installs the firmware files with their manifest.
    void install(const Files& files)
    {
        fs::create_directories(program);
        for (const auto& [name, contents] : files)
            write(program / name, contents);
        // Skipped without files, because sha256sum with no names would read standard input
        // instead.
        if (!files.empty())
            writeManifest(program);
    }
    Files installedFirmware() const
    {
        // Dropping the manifest makes the result comparable with the list that was given to
        // install.
        Files files = filesIn(program);
        files.erase(shell::kFirmwareManifestName);
        return files;
    }

    testsupport::TempDir dir{"qp-engine-folder"};
    // Only a path: the fixture does not create this folder, so a test can start from the state
    // before any first run.
    fs::path engine = dir / "ScanningEngine";
    fs::path program = dir / "program";
};

TEST_F(EngineFolderTest, HalFolderEndsWithExactlyTheShippedFirmware)
{
    // Name order is by character, so firmware_10 comes before firmware_2 because '1' is less than
    // '2'. The row with "v2" against "v1" has equal names and sizes, so only a comparison of
    // contents notices the difference.
    const struct {
        const char* what;
        Files hal;
        Files shipped;
        Files expected;
    } cases[] = {
        {"empty hal gets the shipped file", {}, {{"quillpad_firmware_1.bin", "v1"}},
            {{"quillpad_firmware_1.bin", "v1"}}},
        {"the first in name order is shipped", {},
            {{"quillpad_firmware_2.bin", "v2"}, {"quillpad_firmware_10.bin", "v10"}},
            {{"quillpad_firmware_10.bin", "v10"}}},
        {"a firmware of another name is replaced", {{"quillpad_firmware_0.bin", "old"}},
            {{"quillpad_firmware_1.bin", "v1"}}, {{"quillpad_firmware_1.bin", "v1"}}},
        {"same name, other contents: replaced", {{"quillpad_firmware_1.bin", "stale"}},
            {{"quillpad_firmware_1.bin", "v1"}}, {{"quillpad_firmware_1.bin", "v1"}}},
        {"same name, same size, other contents: replaced", {{"quillpad_firmware_1.bin", "v2"}},
            {{"quillpad_firmware_1.bin", "v1"}}, {{"quillpad_firmware_1.bin", "v1"}}},
        {"equal file stays", {{"quillpad_firmware_1.bin", "v1"}}, {{"quillpad_firmware_1.bin", "v1"}},
            {{"quillpad_firmware_1.bin", "v1"}}},
        {"a name differing in case only is replaced", {{"QUILLPAD_FIRMWARE_1.BIN", "v1"}},
            {{"quillpad_firmware_1.bin", "v1"}}, {{"quillpad_firmware_1.bin", "v1"}}},
        {"other files of hal stay", {{"calibration.xml", "c"}}, {{"quillpad_firmware_1.bin", "v1"}},
            {{"calibration.xml", "c"}, {"quillpad_firmware_1.bin", "v1"}}},
        {"nothing shipped: hal keeps what it has", {{"quillpad_firmware_0.bin", "old"}}, {},
            {{"quillpad_firmware_0.bin", "old"}}},
    };
    for (const auto& c : cases) {
        fs::remove_all(engine);
        fs::remove_all(program);
        fs::create_directories(program);
        for (const auto& [name, contents] : c.hal)
            write(engine / "hal" / name, contents);
        install(c.shipped);
        // False keeps the clearing of the logs out of this test.
        bool firstCall = false;
        const shell::VerifiedFirmware firmware = prepare(firstCall);
        EXPECT_EQ(filesIn(engine / "hal"), c.expected) << c.what;
        // The installed files must be copied, not moved: the source has to be unchanged
        // afterwards.
        EXPECT_EQ(installedFirmware(), c.shipped) << c.what;
        // With nothing shipped there is no valid firmware to hand over, although an old file stays
        // in hal.
        EXPECT_EQ(firmware.isValid(), !c.shipped.empty()) << c.what;
    }
}

// The engine is handed the hal copy with the manifest's digest, and only
// when the installed image matches it.
TEST_F(EngineFolderTest, OnlyAnImageThatMatchesTheInstalledManifestIsHandedToTheEngine)
{
    const std::string sha256OfV1 = "3bfc269594ef649228e9a74bab00f042efc91d5acc6fbee31a382e80d42388fe";
    const struct {
        const char* what;
        // An empty string keeps the manifest written by install, "-" deletes it, and any other
        // text replaces it.
        std::string manifest;
        bool handed;
    } cases[] = {
        {"the manifest's digest", "", true},
        {"another digest", std::string(64, '0') + "  quillpad_firmware_1.bin\n", false},
        {"no line for the file", sha256OfV1 + "  quillpad_firmware_2.bin\n", false},
        {"no manifest", "-", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(engine);
        fs::remove_all(program);
        install({{"quillpad_firmware_1.bin", "v1"}});
        if (c.manifest == "-")
            fs::remove(program / shell::kFirmwareManifestName);
        else if (!c.manifest.empty())
            write(program / shell::kFirmwareManifestName, c.manifest);
        // Made anew for each row, so the count of errors below belongs to this row alone.
        testsupport::RecordedLogger log("Ui.Demo.ControlWindow");
        bool firstCall = false;
        const shell::VerifiedFirmware firmware = prepare(firstCall);
        EXPECT_EQ(firmware.isValid(), c.handed);
        if (c.handed) {
            EXPECT_EQ(firmware.file.toStdString(), (engine / "hal" / "quillpad_firmware_1.bin").string());
            QProcess sha256sum;
            sha256sum.start(QStringLiteral("sha256sum"), {firmware.file});
            ASSERT_TRUE(sha256sum.waitForFinished(10000));
            // sha256sum prints the digest, then the file name; a SHA-256 digest takes 64 hex
            // digits. It is computed over the copy in hal, so this also proves that the copy is
            // intact.
            EXPECT_EQ(firmware.sha256, QString::fromLatin1(sha256sum.readAllStandardOutput()).left(64));
        } else {
            EXPECT_TRUE(firmware.file.isEmpty());
            // An image that fails the check must not even be copied, and the refusal is logged
            // exactly once.
            EXPECT_EQ(filesIn(engine / "hal"), Files{});
            EXPECT_EQ(log.messages(log4cplus::ERROR_LOG_LEVEL).size(), 1u);
        }
    }
}

TEST_F(EngineFolderTest, LogFolderIsEmptiedOnTheFirstCallOnlyWhenTheFolderExisted)
{
    install({{"quillpad_firmware_1.bin", "v1"}});
    // The engine folder does not exist yet. The flag is cleared all the same, so logs written
    // after this call survive the next one.
    bool firstCall = true;
    prepare(firstCall);
    EXPECT_FALSE(firstCall);
    EXPECT_TRUE(fs::is_directory(engine / "hal"));

    write(engine / "logs" / "engine.log", "a");
    prepare(firstCall);
    EXPECT_EQ(filesIn(engine / "logs"), (Files{{"engine.log", "a"}}));

    // The second clearing takes engine.log and other.txt but leaves README, which has no dot, the
    // hidden file and everything in a subfolder. The dot in "sub.d" does not make the folder a
    // target.
    write(engine / "logs" / "other.txt", "b");
    write(engine / "logs" / "README", "c");
    write(engine / "logs" / ".hidden.log", "d");
    write(engine / "logs" / "sub.d" / "kept.log", "e");
    firstCall = true;
    prepare(firstCall);
    EXPECT_EQ(filesIn(engine / "logs"), (Files{{"README", "c"}, {".hidden.log", "d"}}));
    EXPECT_TRUE(fs::exists(engine / "logs" / "sub.d" / "kept.log"));
}

TEST_F(EngineFolderTest, AFailedCopyIsLoggedAndLosesNothing)
{
    install({{"quillpad_firmware_1.bin", "v1"}});
    // A plain file where the hal folder should be makes the copy fail, whatever rights the test
    // runs with.
    write(engine / "hal", "not a folder");
    testsupport::RecordedLogger log("Ui.Demo.ControlWindow");
    bool firstCall = false;
    prepare(firstCall);
    // Looks for one matching line among the errors, so further error lines do not fail the test.
    bool copyFailure = false;
    for (const std::string& line : log.messages(log4cplus::ERROR_LOG_LEVEL))
        copyFailure = copyFailure || line.find("Could not copy the firmware file") != std::string::npos;
    EXPECT_TRUE(copyFailure);
    EXPECT_EQ(installedFirmware(), (Files{{"quillpad_firmware_1.bin", "v1"}}));
}

} // namespace
