// plovera-cli given text the platform files cannot take as it stands: keywords the marked lines
// would read back as other keywords, bytes that are not UTF-8 and control characters, keywords
// of more than ten words parted by other white space than the space, and a repeated keyword that
// would make two ad groups of one name. Each is refused with exit status 2 before a byte is
// written; the classic lists keep the bytes as before.

#include "CliRunner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using plovera::testing::CliResult;
using plovera::testing::operator+;
using plovera::testing::readFile;
using plovera::testing::writeFile;

// Three ads that make a responsive search ad.
const std::string kAds = "Red Shoes Sale\tBest prices on red shoes\tFree delivery today\t"
                         "example.com\texample.com/red\n"
                         "Shoe Outlet\tAll colours, all sizes\tOrder by noon\texample.com\t"
                         "example.com/outlet\n"
                         "Shoes For Less\tRunning shoes from 20\tFree returns\texample.com\t"
                         "example.com/less\n";

// The marked lines are given nothing they do not use.
const std::vector<std::string> kGoogle { "--campaign", "My Campaign", "--max-cpc", "0.5",
    "--format", "google-ads-editor", "--daily-budget", "5", "--ads", "ads.tsv" };
const std::vector<std::string> kMicrosoft { "--campaign", "My Campaign", "--max-cpc", "0.5",
    "--format", "microsoft-advertising", "--daily-budget", "5", "--ads", "ads.tsv" };
const std::vector<std::string> kMarked { "--format", "marked-keywords" };

const std::string kUtf8Only
    = "; the platform files hold UTF-8 text only, without control characters.\n";
const std::string kMarkTail = "; the marked keyword lines cannot hold it as a keyword. Remove the "
                              "character or choose another format.\n";

struct RefusalCase {
    const char* name;
    std::vector<std::string> args;
    std::string keywords;
    std::string err;
    // Replaces the ads file when not empty.
    std::string ads = "";
    std::string negatives = "";
    std::string rsa = "";
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

const RefusalCase kRefusals[] {
    { "MarkedExact", kMarked, "[red shoes]\n\"red shoes\"\n-cheap shoes\n",
        "Error: Keyword line 1, \"[red shoes]\", holds '[', which the keyword boxes read as a "
        "match type mark"
            + kMarkTail },
    { "MarkedPhrase", kMarked, "shoes\n\"red shoes\"\n",
        "Error: Keyword line 2, \"\"red shoes\"\", holds '\"', which the keyword boxes read as a "
        "match type mark"
            + kMarkTail },
    { "MarkedNegative", kMarked, "shoes\n-cheap shoes\n",
        "Error: Keyword line 2, \"-cheap shoes\", starts with '-', which the keyword boxes read "
        "as a negative keyword"
            + kMarkTail },
    { "Latin1Keyword", kGoogle, "caf\xE9\n",
        "Error: Keyword line 1, \"caf<0xE9>\", holds a byte that is not UTF-8 (0xE9) at byte 4"
            + kUtf8Only },
    { "EscapeInKeyword", kMicrosoft,
        "shoes\nca\x1B"
        "fe\n",
        "Error: Keyword line 2, \"ca<U+001B>fe\", holds the control character U+001B at byte 3"
            + kUtf8Only },
    { "SurrogateInMarkedKeyword", kMarked, "a\xED\xA0\x80\n",
        "Error: Keyword line 1, \"a<0xED><0xA0><0x80>\", holds a byte that is not UTF-8 (0xED) at "
        "byte 2"
            + kUtf8Only },
    { "OverlongInAnAd", kGoogle, "shoes\n",
        "Error: Ad 3 of the ads list, description 2 \"Free <0xC0><0xAF>returns\", holds a byte "
        "that is not UTF-8 (0xC0) at byte 6"
            + kUtf8Only,
        kAds.substr(0, kAds.rfind("Free returns"))
            + "Free \xC0\xAFreturns\texample.com\t"
              "example.com/less\n" },
    { "DeleteInANegative", kMicrosoft + std::vector<std::string> { "--negatives", "negatives.txt" },
        "shoes\n",
        "Error: Negative keywords, line 2, \"cheap<U+007F>\", holds the control character U+007F "
        "at byte 6"
            + kUtf8Only,
        "", "[free]\n\"cheap\x7F\"\n" },
    { "Latin1InAWrittenAd",
        { "--campaign", "My Campaign", "--max-cpc", "0.5", "--format", "google-ads-editor",
            "--daily-budget", "5", "--rsa", "ads.rsa" },
        "shoes\n",
        "Error: ads.rsa, line 3: Ad 1, headline 2 holds a byte that is not UTF-8 (0xE9) at byte 4"
            + kUtf8Only,
        "", "",
        "final-url\thttps://example.com/\nheadline\tFree Returns\nheadline\tCaf\xE9 Deals\n"
        "headline\tTop Brands\ndescription\tGrip on wet rock.\ndescription\tShips today.\n" },
    { "ElevenWordsByIdeographicSpace", kGoogle,
        "a\xE3\x80\x80"
        "b\xE3\x80\x80"
        "c\xE3\x80\x80"
        "d\xE3\x80\x80"
        "e\xE3\x80\x80"
        "f\xE3\x80\x80"
        "g\xE3\x80\x80"
        "h\xE3\x80\x80"
        "i\xE3\x80\x80"
        "j\xE3\x80\x80"
        "k\n",
        "Error: Google Ads takes keywords of at most 10 words; the keyword \"a\xE3\x80\x80"
        "b\xE3\x80\x80"
        "c\xE3\x80\x80"
        "d\xE3\x80\x80"
        "e\xE3\x80\x80"
        "f\xE3\x80\x80"
        "g\xE3\x80\x80"
        "h\xE3\x80\x80"
        "i\xE3\x80\x80"
        "j\xE3\x80\x80"
        "k\" in ad group "
        "\"AdGroup-My Campaign 0001\" has 11.\n" },
    { "ElevenWordsByNoBreakSpace", kGoogle,
        "a\xC2\xA0"
        "b\xC2\xA0"
        "c\xC2\xA0"
        "d\xC2\xA0"
        "e\xC2\xA0"
        "f\xC2\xA0"
        "g\xC2\xA0"
        "h\xC2\xA0"
        "i\xC2\xA0"
        "j\xC2\xA0"
        "k\n",
        "Error: Google Ads takes keywords of at most 10 words; the keyword "
        "\"a\xC2\xA0"
        "b\xC2\xA0"
        "c\xC2\xA0"
        "d\xC2\xA0"
        "e\xC2\xA0"
        "f\xC2\xA0"
        "g\xC2\xA0"
        "h\xC2\xA0"
        "i\xC2\xA0"
        "j\xC2\xA0"
        "k\" in ad group \"AdGroup-My Campaign 0001\" has "
        "11.\n" },
    { "RepeatedAdGroupNameMicrosoft",
        { "--campaign", "My Campaign", "--max-cpc", "0.5", "--keep-duplicates", "--ad-group-names",
            "keyword", "--format", "microsoft-advertising", "--daily-budget", "5",
            "--without-ads" },
        "red shoes\nred shoes\nblue\n",
        "Error: Microsoft Advertising takes no two ad groups of the same name in one campaign; "
        "campaign \"My Campaign 01\" would hold two named \"red shoes\". Keep each keyword once "
        "(remove the repeated ones) or name the ad groups by number.\n" },
    { "RepeatedAdGroupNameGoogle",
        kGoogle + std::vector<std::string> { "--keep-duplicates", "--ad-group-names", "keyword" },
        "red shoes\nblue\nred shoes\n",
        "Error: Google Ads takes no two ad groups of the same name in one campaign; campaign "
        "\"My Campaign 01\" would hold two named \"red shoes\". Keep each keyword once (remove "
        "the repeated ones) or name the ad groups by number.\n" },
};

class PlatformText : public plovera::testing::CliFixture,
                     public ::testing::WithParamInterface<RefusalCase> { };

TEST_P(PlatformText, RefusedWithExitTwoAndNothingWritten)
{
    const RefusalCase& c = GetParam();
    writeFile(dir / "ads.tsv", c.ads.empty() ? kAds : c.ads);
    writeFile(dir / "negatives.txt", c.negatives);
    writeFile(dir / "ads.rsa", c.rsa);
    const CliResult r = run(c.args, c.keywords);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    writeFile(dir / "old.csv", "old");
    const CliResult toFile
        = run(c.args + std::vector<std::string> { "--output", "old.csv" }, c.keywords);
    EXPECT_EQ(toFile.status, 2);
    EXPECT_EQ(toFile.err, c.err);
    EXPECT_EQ(readFile(dir / "old.csv"), "old");
}

INSTANTIATE_TEST_SUITE_P(BadText, PlatformText, ::testing::ValuesIn(kRefusals),
    [](const ::testing::TestParamInfo<RefusalCase>& c) { return std::string(c.param.name); });

class ClassicText : public plovera::testing::CliFixture { };

TEST_F(ClassicText, TheClassicKeywordListKeepsTheBytes)
{
    writeFile(dir / "ads.tsv", kAds);
    const CliResult r = run({ "--campaign", "My Campaign", "--max-cpc", "0.5", "--ads", "ads.tsv",
                                "--list", "keywords" },
        "caf\xE9\nca\x1B"
        "fe\n[red shoes]\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("caf\xE9\t"), std::string::npos);
    EXPECT_NE(r.out.find("ca\x1B"
                         "fe\t"),
        std::string::npos);
    EXPECT_NE(r.out.find("[red shoes]\t"), std::string::npos);
}

} // namespace
