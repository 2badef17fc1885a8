// Where plovera-cli's output goes when it is not an ordinary file, or is one of its own inputs:
// links are followed, devices, FIFOs and descriptors are written through and never replaced,
// an output that is an input is refused before anything happens; and the settings a format
// does not use are left unused.

#include "CliRunner.h"
#include "core/text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using plovera::testing::CliCall;
using plovera::testing::CliResult;
using plovera::testing::operator+;
using plovera::testing::readFile;
using plovera::testing::writeFile;
namespace text = plovera::text;

const std::string kKeywords = "red shoes\nblue shoes\n";
const std::string kMarked = "red shoes\r\n[red shoes]\r\n\"red shoes\"\r\nblue shoes\r\n[blue "
                            "shoes]\r\n\"blue shoes\"\r\n";
const std::vector<std::string> kMarkedKeywords { "--format", "marked-keywords" };

std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

bool isCharacterDevice(const fs::path& path)
{
    struct stat info { };
    return ::lstat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

class OutputTargets : public plovera::testing::CliFixture {
protected:
    void SetUp() override
    {
        standardInput = kKeywords;
        writeFile(dir / "kw.txt", kKeywords);
        writeFile(dir / "ads.tsv", "H1\tD1\tE1\tV1\tU1\nH2\tD2\tE2\tV2\tU2\nH3\tD3\tE3\tV3\tU3\n");
    }
};

// --- An output path that is a link, a device, a FIFO or a descriptor ----------------------------

struct TargetCase {
    const char* name;
    // Makes the target in the folder; returns false to skip (the system does not allow it).
    std::function<bool(const fs::path&)> make;
    const char* output;
    // What the run's reader sees: the file read after the run, or (empty) standard output.
    const char* readBack;
    // Checked after the run: the node that must still be there, as it was.
    std::function<void(const fs::path&)> stillThere;
    // Standard error: where the run says the file went.
    const char* err;
};

void PrintTo(const TargetCase& c, std::ostream* os)
{
    *os << c.name;
}

const TargetCase kTargets[] = {
    { "SymlinkIsFollowedAndItsTargetReplaced",
        [](const fs::path& d) {
            writeFile(d / "real.txt", "old");
            fs::create_symlink("real.txt", d / "link.txt");
            return true;
        },
        "link.txt", "real.txt",
        [](const fs::path& d) { EXPECT_TRUE(fs::is_symlink(d / "link.txt")); },
        "plovera-cli: wrote 'link.txt', through its link, to 'real.txt'\n" },
    { "SymlinkIntoAnotherFolderIsReplacedThere",
        [](const fs::path& d) {
            fs::create_directory(d / "elsewhere");
            writeFile(d / "elsewhere" / "real.txt", "old");
            fs::create_symlink("elsewhere/real.txt", d / "link.txt");
            return true;
        },
        "link.txt", "elsewhere/real.txt",
        [](const fs::path& d) {
            EXPECT_TRUE(fs::is_symlink(d / "link.txt"));
            EXPECT_EQ(namesIn(d / "elsewhere"), std::set<std::string> { "real.txt" });
        },
        "plovera-cli: wrote 'link.txt', through its link, to 'elsewhere/real.txt'\n" },
    { "DanglingSymlinkMakesItsTarget",
        [](const fs::path& d) {
            fs::create_symlink("new.txt", d / "link.txt");
            return true;
        },
        "link.txt", "new.txt",
        [](const fs::path& d) { EXPECT_TRUE(fs::is_symlink(d / "link.txt")); },
        "plovera-cli: wrote 'link.txt', through its link, to 'new.txt'\n" },
    { "ChainOfSymlinks",
        [](const fs::path& d) {
            writeFile(d / "real.txt", "old");
            fs::create_symlink("real.txt", d / "one.txt");
            fs::create_symlink("one.txt", d / "two.txt");
            return true;
        },
        "two.txt", "real.txt",
        [](const fs::path& d) {
            EXPECT_TRUE(fs::is_symlink(d / "two.txt"));
            EXPECT_TRUE(fs::is_symlink(d / "one.txt"));
        },
        "plovera-cli: wrote 'two.txt', through its link, to 'real.txt'\n" },
    { "DevStdoutIsStandardOutput", [](const fs::path&) { return true; }, "/dev/stdout", "",
        [](const fs::path&) { EXPECT_TRUE(fs::is_symlink("/dev/stdout")); }, "" },
    { "ProcSelfFdOneIsStandardOutput", [](const fs::path&) { return true; }, "/proc/self/fd/1", "",
        [](const fs::path&) {}, "" },
    // A node of the null device made for the test (root only): written through, not replaced.
    { "CharacterDeviceIsWrittenThrough",
        [](const fs::path& d) {
            return ::mknod((d / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
        },
        "null", nullptr, [](const fs::path& d) { EXPECT_TRUE(isCharacterDevice(d / "null")); },
        "plovera-cli: wrote 'null'\n" },
    { "SymlinkToACharacterDevice",
        [](const fs::path& d) {
            fs::create_symlink("/dev/null", d / "link.txt");
            return true;
        },
        "link.txt", nullptr,
        [](const fs::path& d) {
            EXPECT_TRUE(fs::is_symlink(d / "link.txt"));
            EXPECT_TRUE(isCharacterDevice("/dev/null"));
        },
        "plovera-cli: wrote 'link.txt', through its link, to '/dev/null'\n" },
};

class OutputTargetKinds : public OutputTargets,
                          public ::testing::WithParamInterface<TargetCase> { };

TEST_P(OutputTargetKinds, WrittenWhereThePathLeadsNeverInItsPlace)
{
    const TargetCase& c = GetParam();
    if (!c.make(dir.path()))
        GTEST_SKIP() << "the system does not allow the target here";
    // Standard output a pipe, as in `plovera-cli --output /dev/stdout | head`.
    CliCall call;
    call.args = kMarkedKeywords + std::vector<std::string> { "--output", c.output };
    call.input = kKeywords;
    plovera::testing::RunningCli running = plovera::testing::startCli(call, dir.path());
    const CliResult r = plovera::testing::drainAndWait(running);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, c.err);
    if (c.readBack && *c.readBack)
        EXPECT_EQ(readFile(dir / c.readBack), kMarked);
    else
        EXPECT_EQ(r.out, c.readBack ? kMarked : "");
    c.stillThere(dir.path());
    for (const std::string& name : namesIn(dir.path()))
        EXPECT_EQ(name.find(".plovera-"), std::string::npos) << name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, OutputTargetKinds, ::testing::ValuesIn(kTargets),
    [](const ::testing::TestParamInfo<TargetCase>& c) { return std::string(c.param.name); });

// A FIFO with its reader already there (opened before the run, without waiting for a writer):
// what the run wrote into it, read once the run has ended.
class FifoReader {
public:
    explicit FifoReader(const fs::path& path)
    {
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        EXPECT_GE(m_fd, 0);
    }
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;
    ~FifoReader() { ::close(m_fd); }

    std::string readAll() const
    {
        std::string got;
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(m_fd, buffer, sizeof buffer)) > 0)
            got.append(buffer, static_cast<std::size_t>(n));
        return got;
    }

private:
    int m_fd = -1;
};

TEST_F(OutputTargets, FifoWithAReaderGetsTheFileAndStaysAFifo)
{
    const FifoReader reader(dir / "fifo");
    const CliResult r = run(kMarkedKeywords + std::vector<std::string> { "--output", "fifo" });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(reader.readAll(), kMarked);
    struct stat info { };
    ASSERT_EQ(::lstat((dir / "fifo").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// A stream cannot take back what it was given: a refused export writes nothing to it, and a
// device that fails is reported by its name.
TEST_F(OutputTargets, StreamsGetNothingOfARefusedExportAndFailuresNameThem)
{
    const FifoReader reader(dir / "fifo");
    const std::string longKeyword(81, 'k');
    CliResult r = run(
        kMarkedKeywords + std::vector<std::string> { "--output", "fifo" }, longKeyword + "\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(reader.readAll(), "");

    // A node of the full device made for the test (root only).
    if (::mknod((dir / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "no device node can be made here";
    r = run(kMarkedKeywords + std::vector<std::string> { "--output", "full" });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "plovera-cli: cannot write 'full': No space left on device\n");
    EXPECT_TRUE(isCharacterDevice(dir / "full"));
}

// A file name as long as a folder entry may be: the temporary name beside it must not be
// longer.
TEST_F(OutputTargets, LongestFileNamesCanBeWritten)
{
    for (const std::size_t length : { 240, 250, 255 }) {
        const std::string name(length, 'n');
        const CliResult r = run(kMarkedKeywords + std::vector<std::string> { "--output", name });
        EXPECT_EQ(r.status, 0) << length << ": " << r.err;
        EXPECT_EQ(readFile(dir / name), kMarked) << length;
        fs::remove(dir / name);
        EXPECT_EQ(namesIn(dir.path()), (std::set<std::string> { "ads.tsv", "kw.txt" }));
    }
}

// --- An output that is one of the inputs ----------------------------------------------------

struct SameFileCase {
    const char* name;
    std::function<void(const fs::path&)> make; // besides kw.txt and ads.tsv
    std::vector<std::string> args;
    std::string err;
};

void PrintTo(const SameFileCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::string kIsInput = std::string(text::kCliOutputIsInput) + "\n";

const SameFileCase kSameFiles[] = {
    { "OutputIsTheKeywordFile", [](const fs::path&) {},
        kMarkedKeywords + std::vector<std::string> { "--output", "kw.txt", "kw.txt" },
        "plovera-cli: the output 'kw.txt' is the keyword file 'kw.txt'" + kIsInput },
    { "OutputIsTheAdsFile", [](const fs::path&) {},
        { "--format", "google-ads-editor", "--daily-budget", "5", "--ads", "ads.tsv", "--output",
            "ads.tsv", "kw.txt" },
        "plovera-cli: the output 'ads.tsv' is the ads file 'ads.tsv'" + kIsInput },
    { "OutputFolderHoldsTheKeywordFile",
        [](const fs::path& d) { writeFile(d / "keywords.txt", kKeywords); },
        { "--ads", "ads.tsv", "--output-dir", ".", "keywords.txt" },
        "plovera-cli: the output './keywords.txt' is the keyword file 'keywords.txt'" + kIsInput },
    { "OutputFolderHoldsTheAdsFile",
        [](const fs::path& d) {
            fs::create_directory(d / "out");
            fs::copy_file(d / "ads.tsv", d / "out" / "adtexts.txt");
        },
        { "--ads", "out/adtexts.txt", "--output-dir", "out", "kw.txt" },
        "plovera-cli: the output 'out/adtexts.txt' is the ads file 'out/adtexts.txt'" + kIsInput },
    { "OutputLinksToTheInput",
        [](const fs::path& d) { fs::create_symlink("kw.txt", d / "link.txt"); },
        kMarkedKeywords + std::vector<std::string> { "--output", "link.txt", "kw.txt" },
        "plovera-cli: the output 'link.txt' is the keyword file 'kw.txt'" + kIsInput },
    { "InputLinksToTheOutput",
        [](const fs::path& d) { fs::create_symlink("kw.txt", d / "link.txt"); },
        kMarkedKeywords + std::vector<std::string> { "--output", "kw.txt", "link.txt" },
        "plovera-cli: the output 'kw.txt' is the keyword file 'link.txt'" + kIsInput },
    { "OutputIsAHardLinkOfTheInput",
        [](const fs::path& d) { fs::create_hard_link(d / "kw.txt", d / "hard.txt"); },
        kMarkedKeywords + std::vector<std::string> { "--output", "hard.txt", "kw.txt" },
        "plovera-cli: the output 'hard.txt' is the keyword file 'kw.txt'" + kIsInput },
};

class SameFile : public OutputTargets, public ::testing::WithParamInterface<SameFileCase> { };

TEST_P(SameFile, RefusedBeforeAnythingIsReadOrWritten)
{
    const SameFileCase& c = GetParam();
    c.make(dir.path());
    std::map<std::string, std::string> before;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
        if (entry.is_regular_file())
            before[entry.path().string()] = readFile(entry.path());
    const std::set<std::string> names = namesIn(dir.path());
    const CliResult r = run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(namesIn(dir.path()), names);
    for (const auto& [path, bytes] : before)
        EXPECT_EQ(readFile(path), bytes) << path;
}

INSTANTIATE_TEST_SUITE_P(Inputs, SameFile, ::testing::ValuesIn(kSameFiles),
    [](const ::testing::TestParamInfo<SameFileCase>& c) { return std::string(c.param.name); });

// --- Settings a format does not use: left unused, the output as without them -----------------

struct UnusedCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> unused;
};

void PrintTo(const UnusedCase& c, std::ostream* os)
{
    *os << c.name;
}

const UnusedCase kUnused[] = {
    { "MarkedKeywordsUseNoAdsNorBids", kMarkedKeywords,
        { "--ads", "bad.tsv", "--campaign", "Other", "--max-cpc", "3", "--keywords-per-ad-group",
            "7", "--daily-budget", "9", "--without-ads" } },
    { "WithoutAdsTheAdsFileIsNotRead",
        { "--format", "microsoft-advertising", "--daily-budget", "5", "--without-ads" },
        { "--ads", "bad.tsv" } },
    { "ClassicUsesNoBudget", { "--ads", "ads.tsv", "--list", "adgroups" },
        { "--daily-budget", "9", "--without-ads" } },
};

class UnusedSettings : public OutputTargets, public ::testing::WithParamInterface<UnusedCase> { };

TEST_P(UnusedSettings, LeaveTheOutputAsWithoutThem)
{
    const UnusedCase& c = GetParam();
    writeFile(dir / "bad.tsv", "not an ad\n");
    const CliResult without = run(c.args);
    ASSERT_EQ(without.status, 0) << without.err;
    const CliResult with = run(c.args + c.unused);
    EXPECT_EQ(with.status, 0) << with.err;
    EXPECT_EQ(with.err, "");
    EXPECT_EQ(with.out, without.out);
}

INSTANTIATE_TEST_SUITE_P(Formats, UnusedSettings, ::testing::ValuesIn(kUnused),
    [](const ::testing::TestParamInfo<UnusedCase>& c) { return std::string(c.param.name); });

// --- Reading the bid as the window does, and saying what matters ------------------------------

struct SaidCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
};

void PrintTo(const SaidCase& c, std::ostream* os)
{
    *os << c.name;
}

// The three ad groups of the two keywords in three match types, two entries each.
std::string bidRows(const std::string& bid)
{
    std::string out;
    for (const char* group : { "0001", "0002", "0003" })
        out += "My Campaign 01\tAdGroup-My Campaign " + std::string(group) + "\t" + bid + "\r\n";
    return out;
}

const SaidCase kSaid[] = {
    // The window's bid box turns a typed comma into a full stop.
    { "BidWithADecimalComma", { "--ads", "ads.tsv", "--list", "adgroups", "--max-cpc", "1,75" }, 0,
        bidRows("1.75"), "" },
    { "BidWithADecimalCommaWrittenWithOne",
        { "--ads", "ads.tsv", "--list", "adgroups", "--max-cpc", "1,75", "--decimal-separator",
            "," },
        0, bidRows("1,75"), "" },
    // The marked keywords need no ads: a refusal says nothing about them.
    { "NoAdsHintWhereNoAdsAreNeeded",
        kMarkedKeywords + std::vector<std::string> { "--max-cpc", "0" }, 2, "",
        "Error: " + std::string(text::kMsgIncomplete) + "\n" },
};

class Said : public OutputTargets, public ::testing::WithParamInterface<SaidCase> { };

TEST_P(Said, AsTheWindowDoes)
{
    const SaidCase& c = GetParam();
    const CliResult r = run(c.args + std::vector<std::string> { "--keywords-per-ad-group", "2" });
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(Cases, Said, ::testing::ValuesIn(kSaid),
    [](const ::testing::TestParamInfo<SaidCase>& c) { return std::string(c.param.name); });

// Every file fails once it holds a kilobyte, as on a full disk: the keyword list, written while
// the keywords are read, fills it first, and the message names it rather than the next list.
TEST_F(OutputTargets, AFullDiskIsReportedForTheListThatFilledIt)
{
    std::string input;
    for (int i = 1; i <= 3000; ++i)
        input += "running shoes " + std::to_string(i) + "\n";
    fs::create_directory(dir / "out");
    CliCall call;
    call.args = { "--ads", "ads.tsv", "--match", "broad", "--keywords-per-ad-group", "3",
        "--output-dir", "out" };
    call.input = input;
    call.fileSizeLimit = 1024;
    const CliResult r = run(call);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "plovera-cli: cannot write 'out/keywords.txt': File too large\n");
    EXPECT_TRUE(namesIn(dir / "out").empty());
}

} // namespace
