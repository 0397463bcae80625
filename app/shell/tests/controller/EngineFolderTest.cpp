#include "shell/controller/EngineFolder.h"

#include "testsupport/RecordingAppender.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <map>

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

void write(const fs::path& path, const std::string& contents)
{
    fs::create_directories(path.parent_path());
    QFile file(QString::fromStdString(path.string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents.data(), static_cast<qint64>(contents.size()));
}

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

class EngineFolderTest : public ::testing::Test {
protected:
    void prepare(bool& firstCall)
    {
        shell::prepareEngineFolder(QString::fromStdString(engine.string()),
            QString::fromStdString(program.string()), firstCall);
    }

    testsupport::TempDir dir{"qp-engine-folder"};
    fs::path engine = dir / "ScanningEngine";
    fs::path program = dir / "program";
};

TEST_F(EngineFolderTest, HalFolderEndsWithExactlyTheShippedFirmware)
{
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
        for (const auto& [name, contents] : c.shipped)
            write(program / name, contents);
        bool firstCall = false;
        prepare(firstCall);
        EXPECT_EQ(filesIn(engine / "hal"), c.expected) << c.what;
        EXPECT_EQ(filesIn(program), c.shipped) << c.what;
    }
}

TEST_F(EngineFolderTest, LogFolderIsEmptiedOnTheFirstCallOnlyWhenTheFolderExisted)
{
    write(program / "quillpad_firmware_1.bin", "v1");
    bool firstCall = true;
    prepare(firstCall);
    EXPECT_FALSE(firstCall);
    EXPECT_TRUE(fs::is_directory(engine / "hal"));

    write(engine / "logs" / "engine.log", "a");
    prepare(firstCall);
    EXPECT_EQ(filesIn(engine / "logs"), (Files{{"engine.log", "a"}}));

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
    write(program / "quillpad_firmware_1.bin", "v1");
    write(engine / "hal", "not a folder");
    testsupport::RecordedLogger log("Ui.Demo.ControlWindow");
    bool firstCall = false;
    prepare(firstCall);
    bool copyFailure = false;
    for (const std::string& line : log.messages(log4cplus::ERROR_LOG_LEVEL))
        copyFailure = copyFailure || line.find("Could not copy the firmware file") != std::string::npos;
    EXPECT_TRUE(copyFailure);
    EXPECT_EQ(filesIn(program), (Files{{"quillpad_firmware_1.bin", "v1"}}));
}

} // namespace
