// plovera-cli in a hostile environment: closed standard streams, failing renames, two runs at
// once, signals, file size and memory limits, endless input, full devices. Whatever happens,
// the three files in the output folder are all old or all new, and no temporary file stays.

#include "CliRunner.h"
#include "core/text.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using plovera::testing::CliCall;
using plovera::testing::CliResult;
using plovera::testing::readFile;
using plovera::testing::TempDir;
using plovera::testing::writeFile;
namespace text = plovera::text;

const std::vector<std::string> kNames { "adgroups.txt", "keywords.txt", "adtexts.txt" };
const std::string kNotEnoughMemory
    = std::string(text::kMsgGenerationFailed) + std::string(text::kReasonOutOfMemory) + "\n";

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reserves terabytes of address space up front; an address space limit would
// stop the program before it starts.
constexpr bool kCanLimitMemory = false;
#else
constexpr bool kCanLimitMemory = true;
#endif

std::string keywords(int n)
{
    std::string out;
    for (int i = 1; i <= n; ++i)
        out += "running shoes " + std::to_string(i) + "\n";
    return out;
}

class Faults : public plovera::testing::CliFixture {
protected:
    void SetUp() override
    {
        writeFile(dir / "ads.tsv", "H\tA\tB\tD\tU\n");
        fs::create_directory(dir / "out");
        for (const std::string& name : kNames)
            writeFile(dir / "out" / name, "old " + name);
    }

    CliCall call(std::vector<std::string> extra, std::string input = "a\n") const
    {
        CliCall c;
        c.args = { "--ads", "ads.tsv", "--output-dir", "out" };
        c.args.insert(c.args.end(), extra.begin(), extra.end());
        c.input = std::move(input);
        return c;
    }

    // The three old files, and nothing else, in out/.
    void expectAllOld(const std::string& label = {}) const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir / "out"))
            names.insert(entry.path().filename().string());
        EXPECT_EQ(names, (std::set<std::string>(kNames.begin(), kNames.end()))) << label;
        for (const std::string& name : kNames)
            EXPECT_EQ(readFile(dir / "out" / name), "old " + name) << label;
    }
};

TEST_F(Faults, ClosedStandardStreamsTakeNoFileSPlace)
{
    // Repeated keywords make the run say so on standard error; the keyword list goes to
    // standard output as well as to its file.
    for (const int closed : { 0, 1, 2 }) {
        CliCall c = call({ "--list", "adgroups" }, "a\na\nb\n");
        c.args.push_back("keywords.txt");
        writeFile(dir / "keywords.txt", "a\na\nb\n");
        c.closed = { closed };
        const CliResult r = run(c);
        EXPECT_EQ(r.status, 0) << closed << r.err;
        EXPECT_EQ(readFile(dir / "out" / "adgroups.txt"),
            "My Campaign 01\tAdGroup-My Campaign 0001\t0.01\r\n")
            << closed;
    }
}

TEST_F(Faults, OutputFolderIsMadeWhenMissing)
{
    CliCall c = call({});
    c.args[3] = "new";
    const CliResult r = run(c);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFile(dir / "new" / "adgroups.txt"),
        "My Campaign 01\tAdGroup-My Campaign 0001\t0.01\r\n");
}

TEST_F(Faults, AReplacementRefusedBySystemLeavesAllThreeOld)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the program as another user";
    // In a sticky folder only a file's owner may replace it: the run, as nobody, may replace
    // the first two lists but not the last, which belongs to root.
    fs::permissions(dir.path(),
        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
            | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir / "out", fs::perms::all | fs::perms::sticky_bit);
    for (const char* name : { "adgroups.txt", "keywords.txt" })
        ASSERT_EQ(::chown((dir / "out" / name).c_str(), 65534, 65534), 0);
    CliCall c = call({});
    c.asNobody = true;
    const CliResult r = run(c);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "plovera-cli: cannot write 'out/adtexts.txt': Operation not permitted\n");
    expectAllOld();
}

TEST_F(Faults, RunsWritingTheSameFolderTakeTurns)
{
    // The first run stops half way through its keyword list, on a full pipe, holding the
    // folder; the second, with another campaign name, must wait for it.
    plovera::testing::RunningCli first
        = plovera::testing::startCli(call({ "--list", "keywords" }, keywords(5000)), dir.path());
    plovera::testing::waitForOutput(first);
    plovera::testing::RunningCli second
        = plovera::testing::startCli(call({ "--campaign", "Second" }, keywords(10)), dir.path());
    CliResult secondResult;
    EXPECT_FALSE(plovera::testing::endedWithin(second, 300, secondResult))
        << "the second run did not wait";
    const CliResult firstResult = plovera::testing::drainAndWait(first);
    EXPECT_EQ(firstResult.status, 0) << firstResult.err;
    secondResult = plovera::testing::drainAndWait(second);
    EXPECT_EQ(secondResult.status, 0) << secondResult.err;
    // The second run went last: all three files are its own.
    for (const std::string& name : kNames)
        EXPECT_EQ(readFile(dir / "out" / name).rfind("Second 01\t", 0), 0u) << name;
}

TEST_F(Faults, ASignalMidRunLeavesTheOldFilesAndNoTemporaryFile)
{
    for (const int signal : { SIGINT, SIGTERM, SIGHUP, SIGPIPE }) {
        plovera::testing::RunningCli running = plovera::testing::startCli(
            call({ "--list", "keywords" }, keywords(5000)), dir.path());
        plovera::testing::waitForOutput(running);
        ::kill(running.pid, signal);
        const CliResult r = plovera::testing::drainAndWait(running);
        EXPECT_EQ(r.signal, signal) << "status " << r.status;
        expectAllOld(strsignal(signal));
    }
}

// In campaign naming the keyword list is written while the keywords are read, in theme naming
// while they are grouped: the failure is the keyword list's either way, told once the input has
// passed its checks.
TEST_F(Faults, FileSizeLimitIsAWriteError)
{
    for (const char* naming : { "campaign", "theme" }) {
        CliCall c = call({ "--ad-group-names", naming }, keywords(2000));
        c.fileSizeLimit = 4096;
        c.fileSizeSignalIgnored = false;
        const CliResult r = run(c);
        EXPECT_EQ(r.status, 1) << naming;
        EXPECT_EQ(r.err, "plovera-cli: cannot write 'out/keywords.txt': File too large\n")
            << naming;
        expectAllOld(naming);
    }
}

// The keyword list goes to its file while the keywords are still read; when that write fails
// and the input is then refused, the refusal is what is reported, as it is without the write.
TEST_F(Faults, RefusedInputIsReportedBeforeAWriteThatFailedWhileReading)
{
    // 10,000 keywords fill the 25 campaigns at 12 entries per ad group; half a megabyte of
    // input comes before the one too many.
    std::string input;
    for (int i = 1; i <= 10001; ++i)
        input += "running shoes for long distance trail races " + std::to_string(i) + "\n";
    CliCall c = call({ "--keywords-per-ad-group", "12" }, input);
    c.fileSizeLimit = 4096;
    c.fileSizeSignalIgnored = false;
    const CliResult r = run(c);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("Error: ", 0), 0U) << r.err;
    EXPECT_EQ(r.err.find("cannot write"), std::string::npos) << r.err;
    expectAllOld();
}

TEST_F(Faults, BrokenPipe)
{
    // Writing files too, a closed pipe is a failure like any other.
    CliCall c = call({ "--list", "keywords" }, keywords(5000));
    c.stdoutBrokenPipe = true;
    CliResult r = run(c);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "plovera-cli: cannot write to standard output: Broken pipe\n");
    expectAllOld();
    // One list to standard output alone ends as quietly as cat does.
    c.args = { "--ads", "ads.tsv", "--list", "keywords" };
    r = run(c);
    EXPECT_EQ(r.signal, SIGPIPE);
    EXPECT_EQ(r.err, "");
}

TEST_F(Faults, MemoryLimitEndsInTheNotEnoughMemoryMessage)
{
    if (!kCanLimitMemory)
        GTEST_SKIP() << "an address space limit does not go with AddressSanitizer";
    writeFile(dir / "keywords.txt", keywords(1600000));
    // From 45 MB: below that the system cannot even map the program's libraries (ICU's
    // character data alone is 30 MB), and the loader, not the program, answers.
    for (const unsigned long megabytes : { 45, 60, 80, 100 }) {
        CliCall c = call({ "keywords.txt" });
        c.memoryLimit = megabytes << 20;
        const CliResult r = run(c);
        const std::string label = std::to_string(megabytes) + " MB";
        // Either the run fits, or it says it does not; never a crash, never a half-made list.
        EXPECT_TRUE(r.status == 0 || r.status == 1)
            << label << ": status " << r.status << ", signal " << r.signal;
        if (r.status != 0) {
            EXPECT_EQ(r.err, kNotEnoughMemory) << label;
            expectAllOld(label);
        }
    }
}

TEST_F(Faults, EndlessInputIsRefused)
{
    struct Case {
        std::vector<std::string> args; // in place of --ads ads.tsv
        std::string err;
    };
    for (const Case& c : {
             Case { { "--ads", "ads.tsv", "/dev/zero" },
                 "plovera-cli: the keyword input '/dev/zero' is larger than 256 MiB, more than a "
                 "run takes\n" },
             Case { { "--ads", "/dev/zero" },
                 "plovera-cli: the ads file '/dev/zero' is larger than 16 MiB, more than a run "
                 "takes\n" },
         }) {
        CliCall endless = call({});
        endless.args.erase(endless.args.begin(), endless.args.begin() + 2);
        endless.args.insert(endless.args.end(), c.args.begin(), c.args.end());
        // Before the limit, the program read until memory ran out: keep that bounded.
        if (kCanLimitMemory)
            endless.memoryLimit = 1UL << 30;
        const CliResult r = run(endless);
        EXPECT_EQ(r.status, 2) << c.args.back() << " signal " << r.signal;
        EXPECT_EQ(r.err, c.err);
        expectAllOld();
    }
}

TEST_F(Faults, HelpAndVersionReportAFullDevice)
{
    for (const char* option : { "--help", "--version" }) {
        CliCall c;
        c.args = { option };
        c.stdoutPath = "/dev/full";
        const CliResult r = run(c);
        EXPECT_EQ(r.status, 1) << option;
        EXPECT_EQ(r.err, "plovera-cli: cannot write to standard output: No space left on device\n")
            << option;
    }
}

} // namespace
