// A second SIGINT or SIGTERM ends scan-page and record-session at once, with
// 128 + the signal's number, whatever the first one's orderly end is still
// waiting on: each program is started on a long scan of its simulator, sent
// the first signal once it handles signals and is at work, then the second.

#include <testsupport/Eventually.h>
#include <testsupport/TempDir.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A hexadecimal signal mask of /proc/<pid>/status ("SigCgt", "ShdPnd").
std::optional<std::uint64_t> signalMask(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stoull(line.substr(field.size() + 1), nullptr, 16);
    return std::nullopt;
}

bool inMask(std::optional<std::uint64_t> mask, int signal)
{
    return mask && (*mask >> (signal - 1) & 1) != 0;
}

// Whether anything but empty folders lies below `folder`.
bool holdsFiles(const fs::path& folder)
{
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file())
            return true;
    return false;
}

// One of the programs on a run far longer than the test, in a home of its
// own; killed if the test leaves it running.
class Program {
public:
    Program(std::vector<std::string> arguments, const testsupport::TempDir& home)
    {
        // Everything made before the fork: the child only redirects and runs it.
        std::vector<std::string> environment{"HOME=" + home.path().string(),
            "XDG_CONFIG_HOME=" + (home / "config").string(), "XDG_DATA_HOME=" + (home / "data").string(),
            "XDG_CACHE_HOME=" + (home / "cache").string()};
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string text = *variable;
            const std::string name = text.substr(0, text.find('='));
            if (name != "HOME" && name != "XDG_CONFIG_HOME" && name != "XDG_DATA_HOME"
                && name != "XDG_CACHE_HOME")
                environment.push_back(text);
        }
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& variable : environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        const int output
            = ::open((home / "output.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(output, STDOUT_FILENO);
            ::dup2(output, STDERR_FILENO);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(output);
    }
    ~Program()
    {
        if (m_pid > 0 && !m_status) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t pid() const { return m_pid; }

    // Its wait status once it has ended, within the limit.
    std::optional<int> ended(std::chrono::milliseconds limit)
    {
        testsupport::eventually(
            [&] {
                int status = 0;
                if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
                    m_status = status;
                return m_status.has_value();
            },
            limit);
        return m_status;
    }

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

struct SignalCase {
    const char* name;
    int first;
    int second;
};

const SignalCase kSignalCases[] = {
    {"TwoInterrupts", SIGINT, SIGINT},
    {"TwoTerminations", SIGTERM, SIGTERM},
    {"InterruptThenTermination", SIGINT, SIGTERM},
};

struct Tool {
    const char* name;
    // The program's arguments for a run of an hour in `home`.
    std::vector<std::string> (*arguments)(const testsupport::TempDir& home);
    // Where it shows that it is at work.
    fs::path (*workFolder)(const testsupport::TempDir& home);
};

const Tool kTools[] = {
    {"ScanPage",
        [](const testsupport::TempDir& home) {
            return std::vector<std::string>{QP_SCAN_PAGE_PROGRAM, "--simulate", "--seconds", "3600",
                "--timeout", "3600", "--out", (home / "page.png").string(), "--engine-folder",
                (home / "engine").string()};
        },
        [](const testsupport::TempDir& home) { return home / "engine"; }},
    {"RecordSession",
        [](const testsupport::TempDir& home) {
            return std::vector<std::string>{QP_RECORD_SESSION_PROGRAM, "--simulate", "--seconds", "3600",
                "--out", (home / "session").string()};
        },
        [](const testsupport::TempDir& home) { return home / "session"; }},
};

void PrintTo(const Tool& tool, std::ostream* out)
{
    *out << tool.name;
}

void PrintTo(const SignalCase& signals, std::ostream* out)
{
    *out << signals.name;
}

class SecondSignalTest : public ::testing::TestWithParam<std::tuple<Tool, SignalCase>> { };

std::string caseName(const ::testing::TestParamInfo<std::tuple<Tool, SignalCase>>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

std::string outputOf(const testsupport::TempDir& home)
{
    std::ifstream file(home / "output.txt");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

TEST_P(SecondSignalTest, EndsTheProgramAtOnceWithItsExitCode)
{
    const Tool& tool = std::get<0>(GetParam());
    const SignalCase& signals = std::get<1>(GetParam());
    const testsupport::TempDir home("qp-second-signal");
    Program program(tool.arguments(home), home);

    // At work, its handlers in place: an earlier signal would meet the
    // default action instead.
    ASSERT_TRUE(testsupport::eventually(
        [&] {
            const auto caught = signalMask(program.pid(), "SigCgt");
            return inMask(caught, SIGINT) && inMask(caught, SIGTERM) && holdsFiles(tool.workFolder(home));
        },
        60s))
        << outputOf(home);

    // The second only once the first has been taken: two of one kind still
    // pending at once would count as one.
    ASSERT_EQ(::kill(program.pid(), signals.first), 0);
    ASSERT_TRUE(testsupport::eventually([&] {
        return !inMask(signalMask(program.pid(), "ShdPnd"), signals.first);
    })) << outputOf(home);
    ASSERT_EQ(::kill(program.pid(), signals.second), 0);

    const std::optional<int> status = program.ended(30s);
    ASSERT_TRUE(status) << "still running after the second signal\n" << outputOf(home);
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << "\n" << outputOf(home);
    // The first signal is off the pending set once a thread has taken it,
    // which may still be before its handler runs; a second signal taken by
    // another thread can then run its handler first. Either way the program
    // ended at once, with the code of the one whose handler ran second.
    const int code = WEXITSTATUS(*status);
    EXPECT_TRUE(code == 128 + signals.second || code == 128 + signals.first) << "exit code " << code << "\n"
                                                                             << outputOf(home);
}

INSTANTIATE_TEST_SUITE_P(Tools, SecondSignalTest,
    ::testing::Combine(::testing::ValuesIn(kTools), ::testing::ValuesIn(kSignalCases)), caseName);
