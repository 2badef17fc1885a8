// plovera-cli writing the one-file formats: the bytes the core's export makes of the same run,
// to standard output or to a file, the refusals, and files left as they were on failure.

#include "core/export/Export.h"
#include "CliRunner.h"
#include "core/Progress.h"
#include "core/campaign/Ads.h"
#include "core/keywords/KeywordLines.h"
#include "core/run/CampaignRun.h"
#include "core/text.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using plovera::ExportFormat;
using plovera::ExportOptions;
using plovera::testing::CliCall;
using plovera::testing::CliResult;
using plovera::testing::operator+;
using plovera::testing::readFile;
using plovera::testing::TempDir;
using plovera::testing::writeFile;
namespace text = plovera::text;

using AdTexts = std::array<std::string, plovera::kAdFieldCount>;

// The worked example's two ads: two headlines, too few for a responsive search ad.
const std::vector<AdTexts> kTwoAds {
    { "Red Shoes Sale", "Best prices on red shoes", "Free delivery today", "D1", "U1" },
    { "Shoe Outlet", "All colours, all sizes", "Order by noon", "D2", "U2" },
};
// Three ads that make one, with a comma, a quote and non-Latin text to be quoted and kept.
const std::vector<AdTexts> kThreeAds {
    { "Red Shoes Sale", "Best prices on red shoes", "Free delivery today",
        "www.example.com/shoes/red", "example.com/red" },
    { "Shoe Outlet", "All colours, all sizes", "Order by noon", "D2", "U2" },
    { "He said \"hi\"", "Schuhe f\u00fcr alle", "\u9774", "D3", "U3" },
};

const std::vector<AdTexts> kNoAds;

const std::string kKeywords = "red shoes\r\nblue shoes\r\ngreen shoes";
const std::vector<std::string> kSettings { "--campaign", "My Campaign", "--match", "broad,exact",
    "--keywords-per-ad-group", "2", "--max-cpc", "0.01" };

std::string adsFileText(const std::vector<AdTexts>& ads)
{
    std::string out;
    for (const AdTexts& ad : ads)
        out += ad[0] + "\t" + ad[1] + "\t" + ad[2] + "\t" + ad[3] + "\t" + ad[4] + "\n";
    return out;
}

class StringSink final : public plovera::ListSink {
public:
    void write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

// What the core writes for the settings above, the keywords and the ads: the bytes the
// program must give.
std::string coreExport(
    ExportFormat format, const ExportOptions& options, const std::vector<AdTexts>& adTexts)
{
    plovera::CampaignSettings settings;
    settings.keywordsPerAdGroupText = "2";
    settings.matchTypeChecked = { true, true, false };
    std::vector<plovera::Ad> ads;
    for (const AdTexts& ad : adTexts)
        ads.push_back(plovera::makeAdWithinLimits({ ad[0], ad[1], ad[2], ad[3], ad[4] }));
    plovera::CampaignRun run(std::move(settings), std::move(ads),
        std::make_shared<const plovera::StringKeywordLines>(kKeywords));
    plovera::NoProgress quiet;
    // The settings check of a run without ads would refuse; the export itself does not need it.
    EXPECT_FALSE(run.checkKeywords().has_value());
    StringSink sink;
    plovera::streamExport(format, run.listInput(), options, quiet, sink);
    return sink.text;
}

// The names in a folder.
std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class Export : public plovera::testing::CliFixture {
protected:
    void SetUp() override
    {
        standardInput = kKeywords;
        writeFile(dir / "two.tsv", adsFileText(kTwoAds));
        writeFile(dir / "three.tsv", adsFileText(kThreeAds));
    }
};

// --- Each format end to end, to standard output and to a file ---------------------------------

struct FormatCase {
    const char* name;
    std::vector<std::string> args; // besides kSettings
    ExportFormat format;
    ExportOptions options;
    const std::vector<AdTexts>* ads; // what the args give; nullptr for none
    std::vector<std::string> holds; // texts the file holds
    std::vector<std::string> lacks; // and texts it must not hold
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.name;
}

ExportOptions budget(const char* amount, bool withoutAds = false,
    plovera::EuPoliticalAds euPolitical = plovera::EuPoliticalAds::Unknown)
{
    ExportOptions options;
    options.dailyBudgetText = amount;
    options.withoutAds = withoutAds;
    options.euPoliticalAds = euPolitical;
    return options;
}

const std::string kBom = "\xEF\xBB\xBF";

const FormatCase kFormatCases[] = {
    { "GoogleAdsEditor",
        { "--format", "google-ads-editor", "--daily-budget", "20", "--ads", "three.tsv" },
        ExportFormat::GoogleAdsEditor, budget("20"), &kThreeAds,
        { kBom + "Campaign,Campaign Type,Campaign Status,Campaign Daily Budget,",
            "\r\nMy Campaign 01,Search,Paused,20,Manual CPC,,",
            "\r\nMy Campaign 01,,,,,,AdGroup-My Campaign 0003,0.01,",
            "\r\nMy Campaign 01,,,,,,AdGroup-My Campaign 0003,,green shoes,Exact,",
            ",Responsive search ad,Red Shoes Sale,,Shoe Outlet,,\"He said \"\"hi\"\"\",,",
            ",\"All colours, all sizes. Order by noon\",,Schuhe f\u00fcr alle. \u9774,,",
            ",https://example.com/red,shoes,red\r\n" },
        { "Phrase" } },
    { "MicrosoftAdvertising",
        { "--format", "microsoft-advertising", "--daily-budget", "12,50", "--ads", "three.tsv" },
        ExportFormat::MicrosoftAdvertising, budget("12,50"), &kThreeAds,
        { kBom + "Type,Status,", "\r\nFormat Version,,,,,,6.0,",
            "\r\nCampaign,Paused,,,My Campaign 01,,,GreenwichMeanTimeDublinEdinburghLisbonLondon,"
            "12.5,DailyBudgetStandard,",
            "\r\nAd Group,Active,,,My Campaign 01,AdGroup-My Campaign 0001,,,,,,,,0.01,",
            "\r\nKeyword,Active,,,My Campaign 01,AdGroup-My Campaign 0003,,,,,,,,,green "
            "shoes,Exact,",
            "\r\nResponsive Search Ad,Active,,,My Campaign 01,AdGroup-My Campaign 0003," },
        { "Phrase" } },
    // Needs no ads and no budget.
    { "MarkedKeywords", { "--format", "marked-keywords" }, ExportFormat::MarkedKeywords, {},
        nullptr,
        { "red shoes\r\n[red shoes]\r\nblue shoes\r\n[blue shoes]\r\ngreen shoes\r\n"
          "[green shoes]\r\n" },
        { kBom } },
    // Two ads make no responsive search ad, but the rest is exported.
    { "GoogleWithoutAds",
        { "--format", "google-ads-editor", "--daily-budget", "20", "--without-ads", "--ads",
            "two.tsv", "--eu-political-ads", "no" },
        ExportFormat::GoogleAdsEditor, budget("20", true, plovera::EuPoliticalAds::No), &kTwoAds,
        { "\r\nMy Campaign 01,Search,Paused,20,Manual CPC,No,",
            "\r\nMy Campaign 01,,,,,,AdGroup-My Campaign 0003,,green shoes,Exact," },
        { "Responsive search ad", "Red Shoes Sale" } },
    // Campaigns declared to hold no political advertising say so in the bulk file's column.
    { "MicrosoftDeclaredNotPolitical",
        { "--format", "microsoft-advertising", "--daily-budget", "20", "--ads", "three.tsv",
            "--eu-political-ads", "no" },
        ExportFormat::MicrosoftAdvertising, budget("20", false, plovera::EuPoliticalAds::No),
        &kThreeAds,
        { ",Headline,Description,Is Political\r\n", ",Search,All,EnhancedCpc,,,,,,,,,,False\r\n" },
        {} },
    { "MicrosoftWithoutAdsNorAdsFile",
        { "--format", "microsoft-advertising", "--daily-budget", "5", "--without-ads" },
        ExportFormat::MicrosoftAdvertising, budget("5", true), nullptr,
        { "\r\nKeyword,Active,,,My Campaign 01,AdGroup-My Campaign 0003,,,,,,,,,green "
          "shoes,Exact," },
        { "Responsive Search Ad" } },
};

class ExportFormats : public Export, public ::testing::WithParamInterface<FormatCase> { };

TEST_P(ExportFormats, TheCoresBytesToStandardOutputAndToAFile)
{
    const FormatCase& c = GetParam();
    const std::string expected = coreExport(c.format, c.options, c.ads ? *c.ads : kNoAds);
    for (const std::string& holds : c.holds)
        EXPECT_NE(expected.find(holds), std::string::npos) << holds;
    for (const std::string& lacks : c.lacks)
        EXPECT_EQ(expected.find(lacks), std::string::npos) << lacks;

    // The ads list's destination URLs that lead to no ad are named once the file is written.
    std::vector<plovera::Ad> ads;
    for (const AdTexts& ad : c.ads ? *c.ads : kNoAds)
        ads.push_back(plovera::makeAdWithinLimits({ ad[0], ad[1], ad[2], ad[3], ad[4] }));
    const std::optional<std::string> note = plovera::unusedUrlsNote(c.format, ads, c.options);
    std::string err = note ? "plovera-cli: " + *note + "\n" : std::string();
    // A Google file without the person's EU political advertising declaration says so.
    if (c.format == ExportFormat::GoogleAdsEditor
        && c.options.euPoliticalAds == plovera::EuPoliticalAds::Unknown)
        err += "plovera-cli: " + std::string(text::kCliEuPoliticalUndeclared) + "\n";

    const CliResult toStdout = run(kSettings + c.args);
    EXPECT_EQ(toStdout.status, 0) << toStdout.err;
    EXPECT_EQ(toStdout.err, err);
    EXPECT_EQ(toStdout.out, expected);

    // An existing file is replaced; "-" is standard output too.
    fs::create_directory(dir / "out");
    writeFile(dir / "out" / "file", "old");
    const CliResult toFile
        = run(kSettings + c.args + std::vector<std::string> { "--output", "out/file" });
    EXPECT_EQ(toFile.status, 0) << toFile.err;
    EXPECT_EQ(toFile.err, err + "plovera-cli: wrote 'out/file'\n");
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(readFile(dir / "out" / "file"), expected);
    EXPECT_EQ(namesIn(dir / "out"), std::set<std::string> { "file" });

    const CliResult dash = run(kSettings + c.args + std::vector<std::string> { "--output", "-" });
    EXPECT_EQ(dash.out, expected);
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, ExportFormats, ::testing::ValuesIn(kFormatCases),
    [](const ::testing::TestParamInfo<FormatCase>& c) { return std::string(c.param.name); });

// --- Refusals: exit status 2, nothing written, an existing file left as it was ---------------

struct RefusalCase {
    const char* name;
    std::vector<std::string> args; // besides kSettings
    std::string err; // the whole of standard error
    std::string keywords = kKeywords;
    // Whether the run is refused the same way when it names an existing file with --output.
    bool alsoWithOutput = true;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::string kBudgetHint = std::string(text::kCliDailyBudgetHint) + "\n";
const std::string kWithoutAdsHint = std::string(text::kCliWithoutAdsHint) + "\n";
const std::string kOneFileOnly = "; it writes one file, to --output FILE or standard output\n";
const std::string kLongKeyword(81, 'k');

const RefusalCase kRefusals[] = {
    { "NoDailyBudget", { "--format", "google-ads-editor", "--ads", "three.tsv" },
        "Error: Google Ads needs a daily budget for every new campaign, and none was given.\n"
            + kBudgetHint },
    // The export's settings are checked with the others, before a long input is read.
    { "NoDailyBudgetBeforeTheKeywordsAreRead",
        { "--format", "google-ads-editor", "--ads", "three.tsv", "missing.txt" },
        "Error: Google Ads needs a daily budget for every new campaign, and none was given.\n"
            + kBudgetHint },
    { "EmptyDailyBudget",
        { "--format", "microsoft-advertising", "--daily-budget", " ", "--ads", "three.tsv" },
        "Error: Microsoft Advertising needs a daily budget for every new campaign, and none was "
        "given.\n"
            + kBudgetHint },
    { "DailyBudgetNotAnAmount",
        { "--format", "google-ads-editor", "--daily-budget", "-5", "--ads", "three.tsv" },
        "Error: The daily budget \"-5\" is not an amount: write digits with at most one decimal "
        "mark, such as 25 or 12.50.\n"
            + kBudgetHint },
    { "AdsMakeNoResponsiveSearchAd",
        { "--format", "microsoft-advertising", "--daily-budget", "20", "--ads", "two.tsv" },
        "Error: The ads cannot make a responsive search ad: they give 2 different headlines, and "
        "at least 3 are needed.\n"
            + kWithoutAdsHint },
    // Without --without-ads, a platform file needs ads as the classic lists do.
    { "NoAdsForAPlatformFile", { "--format", "google-ads-editor", "--daily-budget", "20" },
        "Error: " + std::string(text::kMsgIncomplete) + "\n"
            + "plovera-cli: no ads were given; name a file of ads with --ads FILE\n" },
    { "KeywordBeyondTheKeywordBoxes", { "--format", "marked-keywords" },
        "Error: Each platform's keyword box takes keywords of at most 80 characters; the keyword "
        "\"" + kLongKeyword.substr(0, 80)
            + "\u2026\" in ad group \"AdGroup-My Campaign 0002\" has 81.\n",
        "red shoes\n" + kLongKeyword + "\n" },
    { "KeywordOfElevenWords",
        { "--format", "google-ads-editor", "--daily-budget", "20", "--ads", "three.tsv" },
        "Error: Google Ads takes keywords of at most 10 words; the keyword \"a b c d e f g h i j "
        "k\" in ad group \"AdGroup-My Campaign 0001\" has 11.\n",
        "a b c d e f g h i j k\n" },
    { "PoliticalCampaignsForMicrosoft",
        { "--format", "microsoft-advertising", "--daily-budget", "20", "--ads", "three.tsv",
            "--eu-political-ads", "yes" },
        "Error: Microsoft Advertising takes no political campaigns "
        "(PoliticalCampaignsAreNotSupported), and these campaigns are declared to contain EU "
        "political advertising; export them for Google Ads Editor, or change the declaration if "
        "they hold none.\n" },
    { "OutputWithClassic", { "--ads", "three.tsv", "--output", "x.txt" },
        "plovera-cli: --output does not apply to --format classic; the classic lists go to "
        "--output-dir DIR and/or --list NAME\n",
        kKeywords, false },
    { "OutputDirWithAPlatformFile",
        { "--format", "google-ads-editor", "--daily-budget", "20", "--ads", "three.tsv",
            "--output-dir", "out" },
        "plovera-cli: --output-dir does not apply to --format google-ads-editor" + kOneFileOnly,
        kKeywords, false },
    { "ListWithMarkedKeywords", { "--format", "marked-keywords", "--list", "keywords" },
        "plovera-cli: --list does not apply to --format marked-keywords" + kOneFileOnly, kKeywords,
        false },
    { "UnknownFormat", { "--format", "csv", "--ads", "three.tsv" },
        "--format: csv not in {classic,google-ads-editor,microsoft-advertising,marked-keywords}\n"
        "Run with --help for more information.\n" },
};

class ExportRefusals : public Export, public ::testing::WithParamInterface<RefusalCase> { };

TEST_P(ExportRefusals, MessageOnStandardErrorAndNothingWritten)
{
    const RefusalCase& c = GetParam();
    const CliResult r = run(kSettings + c.args, c.keywords);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    if (!c.alsoWithOutput)
        return;
    writeFile(dir / "old.csv", "old");
    const std::set<std::string> before = namesIn(dir.path());
    const CliResult withFile
        = run(kSettings + c.args + std::vector<std::string> { "--output", "old.csv" }, c.keywords);
    EXPECT_EQ(withFile.status, 2);
    EXPECT_EQ(withFile.err, c.err);
    EXPECT_EQ(readFile(dir / "old.csv"), "old");
    EXPECT_EQ(namesIn(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(BadInput, ExportRefusals, ::testing::ValuesIn(kRefusals),
    [](const ::testing::TestParamInfo<RefusalCase>& c) { return std::string(c.param.name); });

// --- Keywords of one ad group and match type that differ only in capitals --------------------

TEST_F(Export, KeywordsThatDifferOnlyInCapitalsAreWrittenOnceAndCounted)
{
    const std::vector<std::string> settings { "--campaign", "My Campaign", "--match", "broad,exact",
        "--keywords-per-ad-group", "4", "--format", "marked-keywords" };
    const CliResult r = run(settings, "Red Shoes\nred shoes\nblue shoes\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Red Shoes\r\n[Red Shoes]\r\nblue shoes\r\n[blue shoes]\r\n");
    EXPECT_NE(r.err.find("plovera-cli: 2 keywords differed from another of their ad group and "
                         "match type only in capitals and were written once, in their first "
                         "spelling (the platforms take them as the same).\n"),
        std::string::npos)
        << r.err;
    // Nothing is said when nothing was merged.
    const CliResult apart = run(settings, "Red Shoes\nblue shoes\n");
    EXPECT_EQ(apart.status, 0) << apart.err;
    EXPECT_EQ(apart.err.find("capitals"), std::string::npos) << apart.err;
}

// --- Write failures: exit status 1, the file already there left as it was --------------------

std::string lines(int n)
{
    std::string out;
    for (int i = 1; i <= n; ++i)
        out += "keyword " + std::to_string(i) + "\n";
    return out;
}

TEST_F(Export, AFailedWriteLeavesTheOldFile)
{
    struct Case {
        const char* output;
        unsigned long fileSizeLimit; // 0: none
        std::string err;
    };
    fs::create_directory(dir / "out");
    fs::create_directory(dir / "out" / "folder");
    for (const Case& c : {
             Case { "out/list.txt", 4096,
                 "plovera-cli: cannot write 'out/list.txt': File too large\n" },
             Case { "out/folder", 0, "plovera-cli: cannot write 'out/folder': Is a directory\n" },
             Case { "out/", 0, "plovera-cli: cannot write 'out/': Is a directory\n" },
             Case { "no/such/list.txt", 0,
                 "plovera-cli: cannot write 'no/such/list.txt': No such file or directory\n" },
         }) {
        writeFile(dir / "out" / "list.txt", "old");
        CliCall call;
        call.args = { "--format", "marked-keywords", "--output", c.output };
        call.input = lines(2000);
        call.fileSizeLimit = c.fileSizeLimit;
        const CliResult r = run(call);
        EXPECT_EQ(r.status, 1) << c.output;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(readFile(dir / "out" / "list.txt"), "old") << c.output;
        EXPECT_EQ(namesIn(dir / "out"), (std::set<std::string> { "folder", "list.txt" }))
            << c.output;
        EXPECT_FALSE(fs::exists(dir / "no"));
    }
}

TEST_F(Export, StandardOutputClosedByItsReaderEndsQuietly)
{
    CliCall call;
    call.args = { "--format", "marked-keywords" };
    call.input = lines(50000);
    call.stdoutBrokenPipe = true;
    const CliResult r = run(call);
    EXPECT_EQ(r.signal, SIGPIPE);
    EXPECT_EQ(r.err, "");
}

// To standard output the check and the write are one bar; to a file, one pass checks as it
// writes. Either way the bar only moves forward and is wiped at the end.
TEST_F(Export, OneProgressBarThatOnlyMovesForward)
{
    for (const bool toFile : { false, true }) {
        CliCall call;
        call.args = { "--format", "marked-keywords", "--keep-duplicates" };
        if (toFile)
            call.args.insert(call.args.end(), { "--output", "list.txt" });
        call.input = lines(200000);
        call.stderrOnTerminal = true;
        const CliResult r = run(call);
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string caption = std::string(text::kExportingCaption) + " [";
        ASSERT_NE(r.err.find(caption), std::string::npos) << r.err;
        // Wiped before the last word, where the file went.
        const std::string wrote = toFile ? "plovera-cli: wrote 'list.txt'\r\n" : "";
        ASSERT_GE(r.err.size(), 4 + wrote.size());
        EXPECT_EQ(r.err.substr(r.err.size() - 4 - wrote.size()), "\r\x1b[K" + wrote);
        int last = -1;
        for (std::size_t at = r.err.find("] "); at != std::string::npos;
             at = r.err.find("] ", at + 1)) {
            const int percent = std::stoi(r.err.substr(at + 2));
            EXPECT_GE(percent, last) << "to a file: " << toFile;
            last = percent;
        }
        const std::string list = toFile ? readFile(dir / "list.txt") : r.out;
        EXPECT_EQ(list.rfind("keyword 1\r\n[keyword 1]\r\n\"keyword 1\"\r\n", 0), 0u);
        std::size_t lineEnds = 0;
        for (std::size_t at = list.find("\r\n"); at != std::string::npos;
             at = list.find("\r\n", at + 2))
            ++lineEnds;
        EXPECT_EQ(lineEnds, 600000u);
    }
}

} // namespace
