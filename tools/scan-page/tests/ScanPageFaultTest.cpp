// The scan under each fault of the simulator's plan, struck at the start
// and in the middle of the scan, against the simulator in this process and
// the scanner-sim program on its local socket: the scan never hangs (every
// wait is bounded) nor crashes, a failure says why, and wherever frames were
// registered the page of them is written and the summary counts them.

#include <scanpage/ScanPage.h>

#include <bluetooth/TransportSettings.h>
#include <device/hwdata/HardwareDataKeys.h>
#include <recordsession/SimulatedScanner.h>
#include <scannersim/FaultPlan.h>
#include <scannersim/ScannerSimulator.h>
#include <testsupport/TempDir.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kFramesAsked = 60;
// A fault in the middle of the scan strikes once this many frames were sent.
constexpr int kMidScanFrame = 30;

enum class Outcome {
    Page, // the whole scan, as without the fault
    EarlyPage, // fewer frames, the page of them, and why the scan ended early
    Refused, // no page, and why
};

enum class When { AtStart, MidScan };
enum class Simulator { InProcess, Program };

struct FaultRow {
    const char* fault;
    Outcome atStart;
    Outcome midScan;
};

// Faults of the set-up fail a scan that has not started and leave a running
// one alone; a silent or dropped link ends a running scan with what it has.
const FaultRow kFaults[] = {
    {"silent", Outcome::Refused, Outcome::EarlyPage},
    {"ignore-requests", Outcome::Refused, Outcome::Page},
    {"refuse-requests", Outcome::Refused, Outcome::Page},
    // The information block is not needed to scan: its unanswered query
    // holds the link only until its reply time ends.
    {"no-info", Outcome::Page, Outcome::Page},
    {"short-info", Outcome::Page, Outcome::Page},
    {"drop-acks", Outcome::Refused, Outcome::Page},
    {"wrong-ack-id", Outcome::Refused, Outcome::Page},
    {"wrong-ack-magic", Outcome::Refused, Outcome::Page},
    {"oversize-ack", Outcome::Refused, Outcome::Page},
    {"oversize-packet=10", Outcome::Page, Outcome::Page},
    {"zero-prefix=7", Outcome::Page, Outcome::Page},
    {"probe=10", Outcome::Page, Outcome::Page},
    {"empty-packet=10", Outcome::Page, Outcome::Page},
    {"too-many-entries=10", Outcome::Page, Outcome::Page},
    {"garbage=10", Outcome::Page, Outcome::Page},
    {"corrupt-video=5", Outcome::Page, Outcome::Page},
    {"split-writes", Outcome::Page, Outcome::Page},
    {"lifted", Outcome::Refused, Outcome::EarlyPage},
    {"hang-up", Outcome::Refused, Outcome::EarlyPage},
};

// The scanner-sim program on a socket in a private folder, its calibration's
// key trusted by this process while it runs; ended by SIGTERM, as a user
// ends it, which it must survive whatever the fault.
class SimulatorProgram {
public:
    explicit SimulatorProgram(const std::vector<std::string>& faults)
        : m_previousTransport(bluetooth::transportSettings())
        , m_previousKeys(Utilities::hardwareDataKeySettings())
    {
        std::vector<std::string> arguments
            = {QP_SCANNER_SIM_PROGRAM, "--address", m_address, "--socket-dir", m_dir.path().string(),
                "--public-key", (m_dir / "key.pem").string(), "--bitrate", "2000", "--stamp"};
        for (const std::string& fault : faults)
            arguments.insert(arguments.end(), {"--fault", fault});
        // All made before the fork: the child only redirects and runs it.
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int output
            = ::open((m_dir / "output.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        m_child = ::fork();
        if (m_child == 0) {
            ::dup2(output, STDOUT_FILENO);
            ::dup2(output, STDERR_FILENO);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(output);
        bluetooth::TransportSettings transport = m_previousTransport;
        transport.socketFolder = m_dir.path();
        bluetooth::setTransportSettings(transport);
        Utilities::HardwareDataKeySettings keys;
        keys.publicKeyLocation = QString::fromStdString((m_dir / "key.pem").string());
        Utilities::setHardwareDataKeySettings(keys);
    }
    ~SimulatorProgram()
    {
        if (m_child > 0 && !m_status) {
            ::kill(m_child, SIGKILL);
            ::waitpid(m_child, nullptr, 0);
        }
        bluetooth::setTransportSettings(m_previousTransport);
        Utilities::setHardwareDataKeySettings(m_previousKeys);
    }

    // True once it listens, its key written (bounded wait).
    bool ready() const
    {
        for (int attempt = 0; attempt < 500; ++attempt) {
            std::error_code ignored;
            for (const fs::directory_entry& entry : fs::directory_iterator(m_dir.path(), ignored))
                if (entry.is_socket() && fs::exists(m_dir / "key.pem"))
                    return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    const std::string& address() const { return m_address; }

    // Ends it; its exit status, and the frames it says it sent.
    int end()
    {
        ::kill(m_child, SIGTERM);
        int status = 0;
        ::waitpid(m_child, &status, 0);
        m_status = status;
        return status;
    }
    std::optional<int> framesSent() const
    {
        std::ifstream output(m_dir / "output.txt");
        for (std::string line; std::getline(output, line);) {
            int frames = 0;
            char last = 0;
            if (std::sscanf(line.c_str(), "scanner-sim: %d frames sen%c", &frames, &last) == 2 && last == 't')
                return frames;
        }
        return std::nullopt;
    }
    std::string output() const
    {
        std::ifstream file(m_dir / "output.txt");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    testsupport::TempDir m_dir{"qp-scan-fault"};
    std::string m_address = "02-51-50-00-00-0a";
    bluetooth::TransportSettings m_previousTransport;
    Utilities::HardwareDataKeySettings m_previousKeys;
    pid_t m_child = -1;
    std::optional<int> m_status;
};

struct Result {
    std::optional<scanpage::ScanSummary> summary;
    std::string error;
    int framesSent = 0;
};

Result scan(const scanpage::ScanOptions& options, const std::function<int()>& framesSent)
{
    Result result;
    try {
        result.summary = scanpage::scanPage(options);
    } catch (const scanpage::ScanError& error) {
        result.error = error.what();
    }
    result.framesSent = framesSent();
    return result;
}

struct Case {
    std::size_t row;
    When when;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << kFaults[c.row].fault << (c.when == When::AtStart ? " at the start" : " mid-scan");
}

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name = kFaults[info.param.row].fault;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name + (info.param.when == When::AtStart ? "_AtStart" : "_MidScan");
}

// Each fault meets both simulators: one at the start, the other mid-scan.
Simulator simulatorFor(const Case& c)
{
    const bool even = c.row % 2 == 0;
    return (c.when == When::AtStart) == even ? Simulator::Program : Simulator::InProcess;
}

class ScanPageFaultTest : public ::testing::TestWithParam<Case> { };

} // namespace

TEST_P(ScanPageFaultTest, EndsWithThePageOfTheRegisteredFramesOrSaysWhyNot)
{
    const FaultRow& row = kFaults[GetParam().row];
    const When when = GetParam().when;
    const Outcome expected = when == When::AtStart ? row.atStart : row.midScan;
    std::vector<std::string> faults;
    if (when == When::MidScan)
        faults.push_back("from=" + std::to_string(kMidScanFrame));
    faults.push_back(row.fault);

    testsupport::TempDir dir;
    scanpage::ScanOptions options;
    options.frames = kFramesAsked;
    options.resolution = 4;
    options.engineFolder = dir / "engine";
    options.out = dir / "page.png";
    options.connectTimeout = options.framesTimeout = options.readyTimeout = 20s;

    Result result;
    if (simulatorFor(GetParam()) == Simulator::InProcess) {
        SCOPED_TRACE("in-process simulator");
        recordsession::SimulatedScanner scanner;
        scannersim::FaultPlan plan;
        for (const std::string& fault : faults)
            ASSERT_TRUE(scannersim::addFault(fault, plan)) << fault;
        scanner.simulator().setFaults(plan);
        options.address = scanner.address();
        result = scan(options, [&] { return static_cast<int>(scanner.simulator().framesSent()); });
    } else {
        SCOPED_TRACE("scanner-sim program");
        SimulatorProgram program(faults);
        ASSERT_TRUE(program.ready()) << program.output();
        options.address = program.address();
        result = scan(options, [] { return 0; });
        const int status = program.end();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << program.output();
        result.framesSent = program.framesSent().value_or(-1);
    }

    switch (expected) {
    case Outcome::Refused:
        EXPECT_FALSE(result.summary) << "a page of " << result.summary->registeredFrames << " frames";
        EXPECT_FALSE(result.error.empty());
        EXPECT_FALSE(fs::exists(options.out));
        return;
    case Outcome::Page:
        ASSERT_TRUE(result.summary) << result.error;
        EXPECT_TRUE(result.summary->stopReason.empty()) << result.summary->stopReason;
        EXPECT_GE(result.summary->registeredFrames, kFramesAsked);
        break;
    case Outcome::EarlyPage:
        ASSERT_TRUE(result.summary) << result.error;
        EXPECT_FALSE(result.summary->stopReason.empty());
        EXPECT_GT(result.summary->registeredFrames, 0);
        EXPECT_LT(result.summary->registeredFrames, kFramesAsked);
        break;
    }
    // No more frames in the page than the scanner sent.
    EXPECT_LE(result.summary->registeredFrames, result.framesSent);
    const QImage page(QString::fromStdString(options.out.string()));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.width(), result.summary->width);
    EXPECT_EQ(page.height(), result.summary->height);
}

INSTANTIATE_TEST_SUITE_P(EachFault, ScanPageFaultTest, ::testing::ValuesIn([] {
    std::vector<Case> cases;
    for (std::size_t row = 0; row < std::size(kFaults); ++row)
        for (When when : {When::AtStart, When::MidScan})
            cases.push_back({row, when});
    return cases;
}()),
    caseName);
