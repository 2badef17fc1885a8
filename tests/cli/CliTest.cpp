// plovera-cli run as a program: lists, options, line ends, refusals and write failures.

#include "CliRunner.h"
#include "core/Title.h"
#include "core/text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using plovera::testing::CliCall;
using plovera::testing::CliResult;
using plovera::testing::operator+;
using plovera::testing::readFile;
using plovera::testing::TempDir;
using plovera::testing::writeFile;
namespace text = plovera::text;

// Rows of fields as list text: TAB between fields, CR LF after every row.
std::string rows(std::initializer_list<std::vector<std::string>> lines)
{
    std::string out;
    for (const auto& fields : lines) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0)
                out += '\t';
            out += fields[i];
        }
        out += "\r\n";
    }
    return out;
}

// The two ads of the worked example, as a header-less TSV.
const std::string kWorkedAds
    = "Red Shoes Sale\tBest prices on red shoes\tFree delivery today\tD1\tU1\n"
      "Shoe Outlet\tAll colours, all sizes\tOrder by noon\tD2\tU2\n";
const std::string kWorkedKeywords = "red shoes\r\nblue shoes\r\ngreen shoes";
const std::vector<std::string> kWorkedSettings { "--campaign", "My Campaign", "--match",
    "broad,exact", "--keywords-per-ad-group", "2", "--max-cpc", "0.01", "--ads", "ads.tsv" };

const std::string kC = "My Campaign 01";
const std::string kAd1 = "Red Shoes Sale\tBest prices on red shoes\tFree delivery today\tD1\tU1";
const std::string kAd2 = "Shoe Outlet\tAll colours, all sizes\tOrder by noon\tD2\tU2";

class CliTest : public plovera::testing::CliFixture {
protected:
    void SetUp() override { writeFile(dir / "ads.tsv", kWorkedAds); }
};

// --- The worked example, byte for byte, every list in both naming modes -------------------------

struct WorkedCase {
    const char* name;
    const char* naming;
    const char* list;
    std::string expected;
};

// Cases are named in test output by their name, not their bytes.
void PrintTo(const WorkedCase& c, std::ostream* os)
{
    *os << c.name;
}

const WorkedCase kWorkedCases[] = {
    { "CampaignAdGroups", "campaign", "adgroups",
        rows({ { kC, "AdGroup-My Campaign 0001", "0.01" },
            { kC, "AdGroup-My Campaign 0002", "0.01" },
            { kC, "AdGroup-My Campaign 0003", "0.01" } }) },
    { "CampaignKeywords", "campaign", "keywords",
        rows({ { kC, "AdGroup-My Campaign 0001", "red shoes", "Broad" },
            { kC, "AdGroup-My Campaign 0001", "red shoes", "Exact" },
            { kC, "AdGroup-My Campaign 0002", "blue shoes", "Broad" },
            { kC, "AdGroup-My Campaign 0002", "blue shoes", "Exact" },
            { kC, "AdGroup-My Campaign 0003", "green shoes", "Broad" },
            { kC, "AdGroup-My Campaign 0003", "green shoes", "Exact" } }) },
    { "CampaignAdTexts", "campaign", "adtexts",
        rows({ { kC, "AdGroup-My Campaign 0001", kAd1 }, { kC, "AdGroup-My Campaign 0001", kAd2 },
            { kC, "AdGroup-My Campaign 0002", kAd1 }, { kC, "AdGroup-My Campaign 0002", kAd2 },
            { kC, "AdGroup-My Campaign 0003", kAd1 }, { kC, "AdGroup-My Campaign 0003", kAd2 } }) },
    { "KeywordAdGroups", "keyword", "adgroups",
        rows({ { kC, "red shoes", "0.01" }, { kC, "blue shoes", "0.01" },
            { kC, "green shoes", "0.01" } }) },
    { "KeywordKeywords", "keyword", "keywords",
        rows({ { kC, "red shoes", "red shoes", "Broad" }, { kC, "red shoes", "red shoes", "Exact" },
            { kC, "blue shoes", "blue shoes", "Broad" },
            { kC, "blue shoes", "blue shoes", "Exact" },
            { kC, "green shoes", "green shoes", "Broad" },
            { kC, "green shoes", "green shoes", "Exact" } }) },
    { "KeywordAdTexts", "keyword", "adtexts",
        rows({ { kC, "red shoes", kAd1 }, { kC, "red shoes", kAd2 }, { kC, "blue shoes", kAd1 },
            { kC, "blue shoes", kAd2 }, { kC, "green shoes", kAd1 },
            { kC, "green shoes", kAd2 } }) },
};

class WorkedExample : public CliTest, public ::testing::WithParamInterface<WorkedCase> { };

TEST_P(WorkedExample, ListComesOutByteForByte)
{
    const WorkedCase& c = GetParam();
    // Clean-up on (the default) and off give the same lists for these three distinct keywords,
    // and blank lines among them are not keywords.
    const std::string withBlankLines = "red shoes\n\n \t\nblue shoes\n\ngreen shoes\n";
    for (const std::string& keywords : { kWorkedKeywords, withBlankLines }) {
        for (const std::vector<std::string>& cleanUp :
            { std::vector<std::string> {}, std::vector<std::string> { "--keep-duplicates" } }) {
            const CliResult r = run(kWorkedSettings + cleanUp
                    + std::vector<std::string> { "--ad-group-names", c.naming, "--list", c.list },
                keywords);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(r.out, c.expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, WorkedExample, ::testing::ValuesIn(kWorkedCases),
    [](const ::testing::TestParamInfo<WorkedCase>& c) { return std::string(c.param.name); });

TEST_F(CliTest, OutputDirHoldsTheSameThreeListsAsStandardOutput)
{
    fs::create_directory(dir / "out");
    const CliResult r = run(
        kWorkedSettings + std::vector<std::string> { "--output-dir", "out" }, kWorkedKeywords);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    for (const WorkedCase& c : kWorkedCases) {
        if (std::string(c.naming) != "campaign")
            continue;
        const std::string file = std::string(c.list) + ".txt";
        EXPECT_EQ(readFile(dir / "out" / file), c.expected) << file;
    }
    // Nothing but the three lists is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), fs::directory_iterator()), 3);
}

// --- Keyword input: where it comes from and how its lines end ---------------------------------

struct InputCase {
    const char* name;
    std::string keywords;
};

void PrintTo(const InputCase& c, std::ostream* os)
{
    *os << c.name;
}

// ASCII text as UTF-16 with its byte order mark.
std::string utf16(std::string_view ascii, bool littleEndian)
{
    std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char c : ascii) {
        out += littleEndian ? c : '\0';
        out += littleEndian ? '\0' : c;
    }
    return out;
}

const InputCase kInputCases[] = {
    { "Utf16LittleEndian", utf16("red shoes\r\nblue shoes\r\ngreen shoes\r\n", true) },
    { "Utf16BigEndian", utf16("red shoes\nblue shoes\ngreen shoes", false) },
    { "CrLf", "red shoes\r\nblue shoes\r\ngreen shoes\r\n" },
    { "LfOnly", "red shoes\nblue shoes\ngreen shoes\n" },
    { "CrOnly", "red shoes\rblue shoes\rgreen shoes\r" },
    { "Mixed", "red shoes\rblue shoes\ngreen shoes\r\n" },
    { "NoFinalBreak", "red shoes\nblue shoes\ngreen shoes" },
    { "ByteOrderMark", "\xEF\xBB\xBFred shoes\nblue shoes\ngreen shoes\n" },
    { "UnicodeSeparators", "red shoes\u2028blue shoes\u2029green shoes" },
};

class KeywordInput : public CliTest, public ::testing::WithParamInterface<InputCase> { };

TEST_P(KeywordInput, EveryLineEndAndSourceGivesTheSameList)
{
    const std::string expected = kWorkedCases[1].expected;
    writeFile(dir / "keywords.txt", GetParam().keywords);
    const auto settings = kWorkedSettings + std::vector<std::string> { "--list", "keywords" };
    // A file, "-" for standard input, and no argument at all.
    const CliResult fromFile = run(settings + std::vector<std::string> { "keywords.txt" });
    const CliResult fromDash
        = run(settings + std::vector<std::string> { "-" }, GetParam().keywords);
    const CliResult fromNone = run(settings, GetParam().keywords);
    for (const CliResult* r : { &fromFile, &fromDash, &fromNone }) {
        EXPECT_EQ(r->status, 0) << r->err;
        EXPECT_EQ(r->out, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(LineEnds, KeywordInput, ::testing::ValuesIn(kInputCases),
    [](const ::testing::TestParamInfo<InputCase>& c) { return std::string(c.param.name); });

// --- Defaults and each option -----------------------------------------------------------------

struct OptionCase {
    const char* name;
    std::vector<std::string> args; // besides --ads ads.tsv
    std::string keywords;
    std::string expected;
    std::string err = "";
};

void PrintTo(const OptionCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::string kDefaultGroup = "AdGroup-My Campaign 0001";

const OptionCase kOptionCases[] = {
    { "DefaultsAdGroups", { "--list", "adgroups" }, "a\nb\n",
        rows({ { kC, kDefaultGroup, "0.01" } }) },
    { "DefaultsKeywords", { "--list", "keywords" }, "a\nb\n",
        rows({ { kC, kDefaultGroup, "a", "Broad" }, { kC, kDefaultGroup, "a", "Exact" },
            { kC, kDefaultGroup, "a", "Phrase" }, { kC, kDefaultGroup, "b", "Broad" },
            { kC, kDefaultGroup, "b", "Exact" }, { kC, kDefaultGroup, "b", "Phrase" } }) },
    { "CampaignTrimmedOfSpaces", { "--campaign", "  Shoe Shop ", "--list", "adgroups" }, "a",
        rows({ { "Shoe Shop 01", "AdGroup-Shoe Shop 0001", "0.01" } }) },
    { "CampaignCutTo256Characters", { "--campaign", std::string(300, 'x'), "--list", "adgroups" },
        "a",
        rows({ { std::string(256, 'x') + " 01", "AdGroup-" + std::string(256, 'x') + " 0001",
            "0.01" } }) },
    { "MaxCpc", { "--max-cpc", "1.25", "--list", "adgroups" }, "a",
        rows({ { kC, kDefaultGroup, "1.25" } }) },
    { "MaxCpcReadLikeTheBox", { "--max-cpc", " 2abc", "--list", "adgroups" }, "a",
        rows({ { kC, kDefaultGroup, "2" } }) },
    { "DecimalSeparator", { "--max-cpc", "0.5", "--decimal-separator", ",", "--list", "adgroups" },
        "a", rows({ { kC, kDefaultGroup, "0,5" } }) },
    { "DecimalSeparatorArabic",
        { "--max-cpc", "0.5", "--decimal-separator", "\xD9\xAB", "--list", "adgroups" }, "a",
        rows({ { kC, kDefaultGroup,
            "0\xD9\xAB"
            "5" } }) },
    { "DecimalSeparatorMiddleDot",
        { "--max-cpc", "0.5", "--decimal-separator", "\xC2\xB7", "--list", "adgroups" }, "a",
        rows({ { kC, kDefaultGroup,
            "0\xC2\xB7"
            "5" } }) },
    { "MatchPhraseOnly", { "--match", "phrase", "--list", "keywords" }, "a\nb",
        rows({ { kC, kDefaultGroup, "a", "Phrase" }, { kC, kDefaultGroup, "b", "Phrase" } }) },
    { "MatchInBoxOrderAnyCase", { "--match", "PHRASE,Broad", "--list", "keywords" }, "a",
        rows({ { kC, kDefaultGroup, "a", "Broad" }, { kC, kDefaultGroup, "a", "Phrase" } }) },
    { "BlankLinesAreNotKeywords", { "--match", "exact", "--keep-duplicates", "--list", "keywords" },
        "a\n\n \t\nb\n",
        rows({ { kC, kDefaultGroup, "a", "Exact" }, { kC, kDefaultGroup, "b", "Exact" } }) },
    { "OneKeywordPerAdGroup",
        { "--keywords-per-ad-group", "1", "--match", "exact", "--list", "keywords" }, "a\nb",
        rows({ { kC, "AdGroup-My Campaign 0001", "a", "Exact" },
            { kC, "AdGroup-My Campaign 0002", "b", "Exact" } }) },
    { "PerAdGroupRoundsHalfToEven",
        { "--keywords-per-ad-group", "2000.5", "--match", "exact", "--list", "adgroups" }, "a",
        rows({ { kC, kDefaultGroup, "0.01" } }) },
    { "KeywordNamingIgnoresPerAdGroup",
        { "--ad-group-names", "keyword", "--keywords-per-ad-group", "40000", "--match", "broad",
            "--list", "keywords" },
        "a\nb", rows({ { kC, "a", "a", "Broad" }, { kC, "b", "b", "Broad" } }) },
    { "CleanUpDropsRepeatsAndCleans", { "--match", "broad", "--list", "keywords" },
        "a\n  b \na\n\tb\n",
        rows({ { kC, kDefaultGroup, "a", "Broad" }, { kC, kDefaultGroup, "b", "Broad" } }),
        "Found 2 duplicate keywords.\n" },
    { "OtherUnicodeKept", { "--match", "broad", "--list", "keywords" },
        "caf\u00e9 10 \u20ac\u2029\u2030 off\u2028\u2026",
        rows({ { kC, kDefaultGroup, "caf\u00e9 10 \u20ac", "Broad" },
            { kC, kDefaultGroup, "\u2030 off", "Broad" },
            { kC, kDefaultGroup, "\u2026", "Broad" } }) },
    { "KeepDuplicatesWritesLinesAsGiven",
        { "--keep-duplicates", "--match", "broad", "--list", "keywords" }, "a\n  b \na\n",
        rows({ { kC, kDefaultGroup, "a", "Broad" }, { kC, kDefaultGroup, "  b ", "Broad" },
            { kC, kDefaultGroup, "a", "Broad" } }) },
};

class Options : public CliTest, public ::testing::WithParamInterface<OptionCase> { };

TEST_P(Options, ListFollowsTheOption)
{
    const OptionCase& c = GetParam();
    const CliResult r = run(std::vector<std::string> { "--ads", "ads.tsv" } + c.args, c.keywords);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.expected);
    EXPECT_EQ(r.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(Each, Options, ::testing::ValuesIn(kOptionCases),
    [](const ::testing::TestParamInfo<OptionCase>& c) { return std::string(c.param.name); });

// --- The ads file -----------------------------------------------------------------------------

struct AdsCase {
    const char* name;
    std::string ads;
    std::string expected; // the ad text list for the one keyword "a"
};

void PrintTo(const AdsCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::string kLongText(40, 'y');

const AdsCase kAdsCases[] = {
    { "CrLfAndBlankLinesSkipped", "\r\nH1\tA1\tB1\tD1\tU1\r\n\r\nH2\tA2\tB2\tD2\tU2\r\n",
        rows({ { kC, kDefaultGroup, "H1", "A1", "B1", "D1", "U1" },
            { kC, kDefaultGroup, "H2", "A2", "B2", "D2", "U2" } }) },
    { "TrimmedOfSpaces", "  H \t A\tB  \t D\tU \n",
        rows({ { kC, kDefaultGroup, "H", "A", "B", "D", "U" } }) },
    { "CutToTheEditorsLimits", kLongText + "\t" + kLongText + "\t" + kLongText + "\tD\tU\n",
        rows({ { kC, kDefaultGroup, std::string(25, 'y'), std::string(35, 'y'),
            std::string(35, 'y'), "D", "U" } }) },
    { "EmptyFieldsAllowed", "\t\tB\t\t\n", rows({ { kC, kDefaultGroup, "", "", "B", "", "" } }) },
    { "ByteOrderMark", "\xEF\xBB\xBFH\tA\tB\tD\tU",
        rows({ { kC, kDefaultGroup, "H", "A", "B", "D", "U" } }) },
};

class AdsFile : public CliTest, public ::testing::WithParamInterface<AdsCase> { };

TEST_P(AdsFile, AdsAreReadAsTheEditorStoresThem)
{
    writeFile(dir / "ads.tsv", GetParam().ads);
    const CliResult r = run({ "--ads", "ads.tsv", "--list", "adtexts" }, "a");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, AdsFile, ::testing::ValuesIn(kAdsCases),
    [](const ::testing::TestParamInfo<AdsCase>& c) { return std::string(c.param.name); });

// --- Refusals: the window's messages and the command line's own, exit status 2 -----------------

std::string lines(std::int64_t n)
{
    std::string out;
    for (std::int64_t i = 1; i <= n; ++i)
        out += "keyword " + std::to_string(i) + "\n";
    return out;
}

// n lines cycling through `distinct` different keywords.
std::string repeated(std::int64_t n, std::int64_t distinct)
{
    std::string out;
    for (std::int64_t i = 0; i < n; ++i)
        out += "keyword " + std::to_string(i % distinct) + "\n";
    return out;
}

const std::string kIncomplete = "Error: " + std::string(text::kMsgIncomplete) + "\n";
const std::string kTooManyPerAdGroup = "Error: " + std::string(text::kMsgTooManyPerAdGroupA)
    + "2000" + std::string(text::kMsgTooManyPerAdGroupB) + "\n";
const std::string kNoKeywords = "Error: " + std::string(text::kMsgNoKeywords) + "\n";
const std::string kTooManyCampaigns = "Error: " + std::string(text::kMsgTooManyCampaignsA) + "25"
    + std::string(text::kMsgTooManyCampaignsB) + "\n";
const std::string kBadSeparator
    = "--decimal-separator: " + std::string(text::kCliDecimalSeparatorRule) + "\n<any>";
const std::string kNoAdsHint
    = "plovera-cli: no ads were given; name a file of ads with --ads FILE\n";

// "<any>" in a pattern stands for any run of characters; the rest must match exactly.
bool matchesPattern(const std::string& text, const std::string& pattern)
{
    constexpr std::string_view kAny = "<any>";
    std::size_t at = 0;
    std::size_t from = 0;
    for (bool first = true;; first = false) {
        const std::size_t any = pattern.find(kAny, from);
        const std::string piece = pattern.substr(from, any - from);
        if (any == std::string::npos) // the last piece ends the text
            return text.size() >= at + piece.size()
                && text.compare(text.size() - piece.size(), piece.size(), piece) == 0
                && (!first || text.size() == piece.size());
        const std::size_t found = first
            ? (text.compare(0, piece.size(), piece) == 0 ? 0 : std::string::npos)
            : text.find(piece, at);
        if (found == std::string::npos)
            return false;
        at = found + piece.size();
        from = any + kAny.size();
    }
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> args; // --list keywords is added
    std::string keywords;
    std::string err; // the whole of standard error, as a pattern of matchesPattern
    int status = 2;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

const RefusalCase kRefusals[] = {
    { "NoAdsOption", {}, "a", kIncomplete + kNoAdsHint },
    { "AdsFileWithoutAds", { "--ads", "empty.tsv" }, "a", kIncomplete + kNoAdsHint },
    { "CampaignOfSpaces", { "--ads", "ads.tsv", "--campaign", "   " }, "a", kIncomplete },
    { "CampaignOfControls", { "--ads", "ads.tsv", "--campaign", "\t \t" }, "a", kIncomplete },
    { "NoMatchType", { "--ads", "ads.tsv", "--match", "" }, "a", kIncomplete },
    { "CpcZero", { "--ads", "ads.tsv", "--max-cpc", "0" }, "a", kIncomplete },
    { "CpcEmpty", { "--ads", "ads.tsv", "--max-cpc", "" }, "a", kIncomplete },
    { "CpcNotANumber", { "--ads", "ads.tsv", "--max-cpc", "abc" }, "a", kIncomplete },
    { "PerAdGroupRoundsToZero", { "--ads", "ads.tsv", "--keywords-per-ad-group", "0.4" }, "a",
        kIncomplete },
    { "PerAdGroup2001", { "--ads", "ads.tsv", "--keywords-per-ad-group", "2001" }, "a",
        kTooManyPerAdGroup },
    { "PerAdGroup2001Point5", { "--ads", "ads.tsv", "--keywords-per-ad-group", "2001.5" }, "a",
        kTooManyPerAdGroup },
    { "PerAdGroupBeyond16Bits", { "--ads", "ads.tsv", "--keywords-per-ad-group", "40000" }, "a",
        kTooManyPerAdGroup },
    { "NoKeywords", { "--ads", "ads.tsv" }, "", kNoKeywords },
    { "OnlyBlankLines", { "--ads", "ads.tsv" }, " \r\n\t\r\n\r\n", kNoKeywords },
    { "Campaigns26AtOnePerAdGroup",
        { "--ads", "ads.tsv", "--match", "exact", "--keywords-per-ad-group", "1" }, lines(2501),
        kTooManyCampaigns },
    { "Campaigns26WhenDuplicatesAreKept",
        { "--ads", "ads.tsv", "--match", "exact", "--keywords-per-ad-group", "1",
            "--keep-duplicates" },
        repeated(2501, 10), kTooManyCampaigns },
    { "Campaigns26InKeywordNaming",
        { "--ads", "ads.tsv", "--match", "exact", "--ad-group-names", "keyword" }, lines(2501),
        kTooManyCampaigns },
    { "UnknownMatchType", { "--ads", "ads.tsv", "--match", "broad,fuzzy" }, "a",
        "--match: unknown match type 'fuzzy' (use broad, exact, phrase, comma-separated)\n<any>" },
    { "UnknownNaming", { "--ads", "ads.tsv", "--ad-group-names", "both" }, "a",
        "--ad-group-names: both not in {campaign,keyword,theme}\n<any>" },
    { "UnknownOption", { "--ads", "ads.tsv", "--colour", "red" }, "a",
        "The following argument was not expected: --colour\n<any>" },
    { "SeparatorOfTwoCharacters", { "--ads", "ads.tsv", "--decimal-separator", ".." }, "a",
        "--decimal-separator: the decimal separator must be one character<any>" },
    { "SeparatorLetter", { "--ads", "ads.tsv", "--decimal-separator", "e" }, "a", kBadSeparator },
    { "SeparatorAccentedLetter", { "--ads", "ads.tsv", "--decimal-separator", "\xC3\x89" }, "a",
        kBadSeparator },
    { "SeparatorArabicDigit", { "--ads", "ads.tsv", "--decimal-separator", "\xD9\xA3" }, "a",
        kBadSeparator },
    { "SeparatorMinusSign", { "--ads", "ads.tsv", "--decimal-separator", "\xE2\x88\x92" }, "a",
        kBadSeparator },
    { "SeparatorLineSeparator", { "--ads", "ads.tsv", "--decimal-separator", "\xE2\x80\xA8" }, "a",
        kBadSeparator },
    { "SeparatorNextLine", { "--ads", "ads.tsv", "--decimal-separator", "\xC2\x85" }, "a",
        kBadSeparator },
    { "SeparatorInvalidUtf8", { "--ads", "ads.tsv", "--decimal-separator", "\xFF" }, "a",
        kBadSeparator },
    { "SeparatorOverlongUtf8", { "--ads", "ads.tsv", "--decimal-separator", "\xC0\xAE" }, "a",
        kBadSeparator },
    { "AdsLineOfEmptyFields", { "--ads", "blank.tsv" }, "a",
        "plovera-cli: blank.tsv:2: an ad needs at least one text, all 5 fields of this line are "
        "empty\n" },
    { "AdsAndKeywordsBothFromStdin", { "--ads", "-" }, "a",
        "plovera-cli: the ads (--ads -) and the keywords cannot both come from standard input; "
        "give one of them a file\n" },
    { "MissingKeywordFile", { "--ads", "ads.tsv", "missing.txt" }, "",
        "plovera-cli: cannot read the keywords from 'missing.txt': No such file or directory\n" },
    { "MissingAdsFile", { "--ads", "missing.tsv" }, "a",
        "plovera-cli: cannot read the ads file 'missing.tsv': No such file or directory\n" },
    { "AdsLineWithFourFields", { "--ads", "bad.tsv" }, "a",
        "plovera-cli: bad.tsv:3: an ad needs 5 tab-separated fields (headline, description 1, "
        "description 2, display URL, destination URL), this line has 4\n" },
    { "AdsLineWithSixFields", { "--ads", "six.tsv" }, "a",
        "plovera-cli: six.tsv:1: an ad needs 5 tab-separated fields<any>this line has 6\n" },
};

class Refusals : public CliTest, public ::testing::WithParamInterface<RefusalCase> { };

TEST_P(Refusals, MessageOnStandardErrorAndExitStatus2)
{
    const RefusalCase& c = GetParam();
    writeFile(dir / "empty.tsv", "\n\n");
    writeFile(dir / "bad.tsv", "H\tA\tB\tD\tU\n\nH\tA\tB\tD\n");
    writeFile(dir / "six.tsv", "H\tA\tB\tD\tU\tX\n");
    writeFile(dir / "blank.tsv", "H\tA\tB\tD\tU\n \t\t  \t\t\n");
    const CliResult r = run(c.args + std::vector<std::string> { "--list", "keywords" }, c.keywords);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    const bool matches = matchesPattern(r.err, c.err);
    EXPECT_TRUE(matches) << "standard error was:\n" << r.err << "\nexpected:\n" << c.err;
}

INSTANTIATE_TEST_SUITE_P(BadInput, Refusals, ::testing::ValuesIn(kRefusals),
    [](const ::testing::TestParamInfo<RefusalCase>& c) { return std::string(c.param.name); });

TEST_F(CliTest, CampaignLimitIsReachedExactly)
{
    // 2500 keywords at one per ad group with one match type fill exactly 25 campaigns.
    const CliResult r = run({ "--ads", "ads.tsv", "--match", "exact", "--keywords-per-ad-group",
                                "1", "--list", "adgroups" },
        lines(2500));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("My Campaign 25\tAdGroup-My Campaign 2500\t0.01\r\n"), std::string::npos);
    EXPECT_EQ(r.out.find("My Campaign 26"), std::string::npos);
}

TEST_F(CliTest, WithCleanUpTheLimitsHoldForTheKeywordsThatRemain)
{
    // 2501 lines of 10 keywords at one per ad group: 10 ad groups once the repeats are gone.
    const CliResult r = run({ "--ads", "ads.tsv", "--match", "exact", "--keywords-per-ad-group",
                                "1", "--list", "adgroups" },
        repeated(2501, 10));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("AdGroup-My Campaign 0010\t0.01\r\n"), std::string::npos);
    EXPECT_EQ(r.out.find("AdGroup-My Campaign 0011"), std::string::npos);
}

TEST_F(CliTest, NothingToDoIsRefused)
{
    const CliResult r = run({ "--ads", "ads.tsv" }, "a");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "plovera-cli: nothing to write; give --output-dir DIR and/or --list NAME\n");
}

TEST_F(CliTest, HelpAndVersion)
{
    const CliResult version = run({ "--version" });
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "plovera-cli " + plovera::versionText() + "\n");

    const CliResult help = run({ "--help" });
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Turns a keyword list", 0), 0u);
    for (const char* option : { "--campaign", "--ad-group-names", "--keywords-per-ad-group",
             "--max-cpc", "--match", "--keep-duplicates", "--decimal-separator", "--ads",
             "--output-dir", "--list", "--format", "--output", "--daily-budget", "--without-ads",
             "google-ads-editor", "--version", "Exit status" })
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

// --- Write failures: exit status 1, the files already there stay as they were ------------------

TEST_F(CliTest, MissingOutputFolderFailsWithoutCreatingIt)
{
    const CliResult r = run({ "--ads", "ads.tsv", "--output-dir", "no/such/folder" }, "a");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
        "plovera-cli: cannot write 'no/such/folder/adgroups.txt': No such file or directory\n");
    EXPECT_FALSE(fs::exists(dir / "no"));
}

struct WriteFailureCase {
    const char* name;
    unsigned long fileSizeLimit; // 0: none
    const char* folderInPlaceOf; // a folder where this list's file would go, or nullptr
    std::string err;
};

void PrintTo(const WriteFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

const WriteFailureCase kWriteFailures[] = {
    // The keyword list is far larger than the other two and than the limit.
    { "FileTooLarge", 4096, nullptr,
        "plovera-cli: cannot write 'out/keywords.txt': File too large\n" },
    { "FolderInTheWay", 0, "adtexts.txt",
        "plovera-cli: cannot write 'out/adtexts.txt': Is a directory\n" },
};

class WriteFailures : public CliTest, public ::testing::WithParamInterface<WriteFailureCase> { };

TEST_P(WriteFailures, ExistingListsAreLeftUntouched)
{
    const WriteFailureCase& c = GetParam();
    fs::create_directory(dir / "out");
    const std::vector<std::string> names { "adgroups.txt", "keywords.txt", "adtexts.txt" };
    for (const std::string& name : names) {
        if (c.folderInPlaceOf && name == c.folderInPlaceOf)
            fs::create_directory(dir / "out" / name);
        else
            writeFile(dir / "out" / name, "old " + name);
    }
    CliCall call;
    call.args = { "--ads", "ads.tsv", "--output-dir", "out" };
    call.input = lines(2000);
    call.fileSizeLimit = c.fileSizeLimit;
    const CliResult r = run(call);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    for (const std::string& name : names) {
        if (c.folderInPlaceOf && name == c.folderInPlaceOf)
            continue;
        EXPECT_EQ(readFile(dir / "out" / name), "old " + name);
    }
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), fs::directory_iterator()), 3);
}

INSTANTIATE_TEST_SUITE_P(Output, WriteFailures, ::testing::ValuesIn(kWriteFailures),
    [](const ::testing::TestParamInfo<WriteFailureCase>& c) { return std::string(c.param.name); });

// --- The progress bar: on a terminal, for large inputs only -----------------------------------

TEST_F(CliTest, ProgressBarOnlyOnATerminalAndForLargeInput)
{
    struct Case {
        bool terminal;
        std::int64_t keywords;
        bool barExpected;
    };
    for (const Case& c : { Case { true, 200000, true }, Case { true, 1000, false },
             Case { false, 200000, false } }) {
        CliCall call;
        call.args = { "--ads", "ads.tsv", "--list", "keywords", "--keep-duplicates" };
        call.input = lines(c.keywords);
        call.stderrOnTerminal = c.terminal;
        const CliResult r = run(call);
        EXPECT_EQ(r.status, 0) << r.err;
        const bool bar
            = r.err.find(std::string(text::kGeneratingKeywords) + " [") != std::string::npos;
        EXPECT_EQ(bar, c.barExpected) << "terminal " << c.terminal << ", " << c.keywords;
        if (bar) {
            // The line is wiped at the end, so the terminal is left clean.
            EXPECT_EQ(r.err.substr(r.err.size() - 4), "\r\x1b[K");
        }
        // The bar never reaches standard output: three whole lines per keyword.
        std::int64_t lineEnds = 0;
        for (std::size_t at = r.out.find("\r\n"); at != std::string::npos;
             at = r.out.find("\r\n", at + 2))
            ++lineEnds;
        EXPECT_EQ(lineEnds, c.keywords * 3);
        EXPECT_EQ(r.out.substr(0, kC.size() + 1), kC + "\t");
    }
}

} // namespace
