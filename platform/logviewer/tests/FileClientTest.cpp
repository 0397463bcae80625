/*
 * Tests how FileClient and the log line format behave, mostly by reading back the file a client
 * wrote. Each FileClient test works in a temporary folder of its own. The client's lines are read
 * back only after flush or after the client has gone out of scope, since either must bring them
 * into the file. The capture tests print through the process's real stdout and stderr, so a client
 * that left them diverted would affect later output too.
 */
#include "FileClient.h"
#include "logviewer/LogLineFormat.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <sys/stat.h>

using logviewer::FileClient;

namespace {

std::string readFile(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty string, so a check that some text is absent also
    // passes for a missing file. Pair it with a check for text that must be there.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // The newline ends a line and starts no empty one after it: "a\nb\n" gives two entries, and so
    // does "a\nb".
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

mode_t modeOf(const std::filesystem::path& path)
{
    // Zeroed first, because a failed stat only records a test failure and goes on: the mode
    // returned is then 0.
    struct stat info { };
    EXPECT_EQ(stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

} // namespace

TEST(LogLineFormat, LevelTagAndTextFollowTheTime)
{
    const std::string line = logviewer::formatLogLine(
        std::chrono::system_clock::now(), 1, "./core/base/thread_node", "Machine: 100% done");
    // The time takes 23 characters (date 10, separator 1, clock 8, "." and 3 digits), then a
    // space, the level padded to 7, the width of "VERBOSE", and a space. The tag therefore starts
    // at 32, and the level at 24 as checked next.
    EXPECT_EQ(
        line.size(), 23 + 1 + 7 + 1 + std::string("[./core/base/thread_node] Machine: 100% done\n").size());
    EXPECT_EQ(line.substr(24), "WARN    [./core/base/thread_node] Machine: 100% done\n");
    EXPECT_EQ(line[4], '-');
    EXPECT_EQ(line[19], '.');
    EXPECT_EQ(logviewer::levelName(0), "ERROR");
    EXPECT_EQ(logviewer::levelName(4), "VERBOSE");
    // A number without a name of its own is still shown, as "L" and the number.
    EXPECT_EQ(logviewer::levelName(9), "L9");
}

TEST(FileClient, WritesLinesInOrderIntoAPrivateFileInNewPrivateFolders)
{
    testsupport::TempDir dir;
    const std::filesystem::path file = dir / "dump/logs/logfile_x.logbuf";
    {
        FileClient client;
        std::string error;
        ASSERT_TRUE(client.setBufferFile(file.string(), &error)) << error;
        for (int i = 0; i < 100; ++i)
            client.log("./oal/logfile/fileio", i % 5, ("line " + std::to_string(i) + " %s %d").c_str());
        // The client is still alive when the file is read, so the queued lines have to be written
        // out first.
        client.flush();

        const std::vector<std::string> lines = linesOf(readFile(file));
        // Fatal on purpose: lines[0] and lines[99] below are valid only with this count.
        ASSERT_EQ(lines.size(), 100u);
        EXPECT_NE(lines[0].find("ERROR   [./oal/logfile/fileio] line 0 %s %d"), std::string::npos);
        EXPECT_NE(lines[99].find("VERBOSE [./oal/logfile/fileio] line 99 %s %d"), std::string::npos);
    }
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(modeOf(dir / "dump/logs"), 0700u);
    EXPECT_EQ(modeOf(dir / "dump"), 0700u);
}

TEST(FileClient, RefusesAFileItCannotCreate)
{
    testsupport::TempDir dir;
    // A regular file stands where the path needs a folder, so creating the log file below it must
    // fail, and the reason must name the path.
    std::ofstream(dir / "plain") << "not a folder";
    FileClient client;
    std::string error;
    EXPECT_FALSE(client.setBufferFile((dir / "plain/logfile.logbuf").string(), &error));
    EXPECT_NE(error.find("plain"), std::string::npos);
    // Without a file, logging and flushing must still return normally.
    client.log("tag", 2, "dropped without a file");
    client.flush();
}

TEST(FileClient, RefusesALinkInPlaceOfTheFile)
{
    testsupport::TempDir dir;
    std::ofstream(dir / "elsewhere") << "";
    // The link's target exists, so a refusal comes from the link and not from a missing file.
    std::filesystem::create_symlink(dir / "elsewhere", dir / "logfile.logbuf");
    FileClient client;
    std::string error;
    EXPECT_FALSE(client.setBufferFile((dir / "logfile.logbuf").string(), &error));
}

TEST(FileClient, CapturesStandardOutputAndErrorUntilItEnds)
{
    testsupport::TempDir dir;
    const std::filesystem::path file = dir / "capture.logbuf";
    {
        FileClient client;
        ASSERT_TRUE(client.setBufferFile(file.string(), nullptr));
        client.setOptions(logviewer::EClientOption_CaptureStdout | logviewer::EClientOption_CaptureStderr);
        std::printf("printed on stdout\n");
        std::cout << "streamed on stdout" << std::endl;
        std::cerr << "streamed on stderr\n";
        // Has no newline: the text becomes a line of its own only when the capture ends with the
        // client.
        std::fprintf(stderr, "unfinished line on stderr");
        client.log("./desk/core/Core", 2, "logged between");
    }
    // Printed once the client is gone and flushed before the file is read, so a descriptor that
    // was still diverted would show up in the last check.
    std::printf("after the client ended\n");
    std::fflush(stdout);

    const std::string text = readFile(file);
    EXPECT_NE(text.find("INFO    [stdout] printed on stdout\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[stdout] streamed on stdout\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[stderr] streamed on stderr\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[stderr] unfinished line on stderr\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[./desk/core/Core] logged between\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("after the client ended"), std::string::npos) << text;
}

TEST(FileClient, CaptureCanBeSwitchedOff)
{
    testsupport::TempDir dir;
    const std::filesystem::path file = dir / "capture.logbuf";
    FileClient client;
    ASSERT_TRUE(client.setBufferFile(file.string(), nullptr));
    client.setOptions(logviewer::EClientOption_CaptureStdout);
    std::printf("while captured\n");
    // Nothing flushes stdout before this call, so the first text may still sit in the stdio
    // buffer. Switching off has to deliver it to the file before the descriptor goes back.
    client.setOptions(logviewer::EClientOption_None);
    std::printf("no longer captured\n");
    std::fflush(stdout);
    client.flush();

    const std::string text = readFile(file);
    EXPECT_NE(text.find("while captured"), std::string::npos);
    EXPECT_EQ(text.find("no longer captured"), std::string::npos);
}
