// plovera-cli --rsa FILE: the platform files take their ads from the responsive ads file, written
// as the core writes them; the file's faults refused with exit status 2 and the line named; the
// classic ads' unused destination URLs told.

#include "CliRunner.h"
#include "core/Progress.h"
#include "core/ads/RsaText.h"
#include "core/export/Export.h"
#include "core/keywords/KeywordLines.h"
#include "core/run/CampaignRun.h"
#include "core/text.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using plovera::ExportFormat;
using plovera::testing::CliResult;
using plovera::testing::operator+;
using plovera::testing::readFile;
using plovera::testing::writeFile;

const std::string kKeywords = "red shoes\nblue shoes\n";
const std::vector<std::string> kCommon { "--campaign", "Shop", "--match", "exact", "--daily-budget",
    "10" };
const std::vector<std::string> kSettings
    = kCommon + std::vector<std::string> { "--ad-group-names", "keyword" };

// Two ads: the first pinned and holding {group}, the second with keyword insertion.
const std::string kTwoAds = "# Spring\n"
                            "final-url\texample.com/{group}\n"
                            "headline\t{Group} On Sale\t1\n"
                            "headline\tFree Returns\n"
                            "headline\tOrder By 2pm\n"
                            "description\tGrip on wet rock\n"
                            "description\tShips today.\t2\n"
                            "path1\t{group}\n"
                            "\n"
                            "final-url\thttps://example.com/all\n"
                            "headline\tA\n"
                            "headline\tB\n"
                            "headline\t{KeyWord:Shoes}\n"
                            "description\tx\n"
                            "description\ty\n";

class StringSink final : public plovera::ListSink {
public:
    void write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

// The file the core writes for the same run with the ads read by the core's own reader.
std::string coreExport(ExportFormat format, const std::string& rsa)
{
    plovera::CampaignSettings settings;
    settings.campaignText = "Shop";
    settings.adGroupFromCampaign = false;
    settings.matchTypeChecked = { false, true, false };
    plovera::CampaignRun run(
        std::move(settings), {}, std::make_shared<const plovera::StringKeywordLines>(kKeywords));
    EXPECT_FALSE(run.checkKeywords().has_value());
    plovera::ExportOptions options;
    options.dailyBudgetText = "10";
    std::vector<plovera::ads::ResponsiveAd> ads;
    EXPECT_FALSE(plovera::ads::readRsaText(rsa, plovera::ads::AdGroupNaming::Named, ads));
    options.responsiveAds = ads;
    plovera::NoProgress quiet;
    StringSink sink;
    plovera::streamExport(format, run.listInput(), options, quiet, sink);
    return sink.text;
}

class RsaOption : public plovera::testing::CliFixture {
protected:
    void SetUp() override { standardInput = kKeywords; }
};

TEST_F(RsaOption, PlatformFilesTakeTheWrittenAdsWithoutAnAdsFile)
{
    writeFile(dir / "ads.rsa", kTwoAds);
    for (const auto& [name, format] :
        { std::pair { "google-ads-editor", ExportFormat::GoogleAdsEditor },
            std::pair { "microsoft-advertising", ExportFormat::MicrosoftAdvertising } }) {
        const CliResult r = run(kSettings
            + std::vector<std::string> {
                "--format", name, "--rsa", "ads.rsa", "--output", "out.csv" });
        EXPECT_EQ(r.status, 0) << r.err;
        // The Google file says the EU political advertising declaration was not given.
        EXPECT_EQ(r.err,
            (format == ExportFormat::GoogleAdsEditor
                    ? "plovera-cli: " + std::string(plovera::text::kCliEuPoliticalUndeclared) + "\n"
                    : std::string())
                + "plovera-cli: wrote 'out.csv'\n");
        const std::string file = readFile(dir / "out.csv");
        EXPECT_EQ(file, coreExport(format, kTwoAds)) << name;
        // Filled per ad group: each name capitalised in the headline, percent-encoded in the URL.
        EXPECT_NE(file.find("Blue Shoes On Sale"), std::string::npos) << name;
        EXPECT_NE(file.find("https://example.com/red%20shoes"), std::string::npos) << name;
        EXPECT_NE(file.find("{KeyWord:Shoes}"), std::string::npos) << name;
    }
}

struct RsaRefusal {
    const char* name;
    std::string file;
    std::string naming; // --ad-group-names
    std::string err; // the whole of standard error
};

void PrintTo(const RsaRefusal& c, std::ostream* os)
{
    *os << c.name;
}

const std::string kAdTail = "headline\tB\nheadline\tC\ndescription\td\ndescription\te\n";

const RsaRefusal kRefusals[] = {
    { "UnknownKind", "final-url\tx.com\nheadline\tA\ntitle\tB\n", "keyword",
        "Error: ads.rsa, line 3: \"title\" is not a kind of line; the kinds are headline, "
        "description, path1, path2 and final-url.\n" },
    { "PinOutOfRange", "final-url\tx.com\n# comment\ndescription\td\t3\n", "keyword",
        "Error: ads.rsa, line 3: \"3\" is not a position a description pins to; write a number "
        "from 1 to 2.\n" },
    // Never cut: 31 wide is refused on its own line.
    { "HeadlinePastItsLimit",
        "final-url\tx.com\nheadline\t" + std::string(31, 'h') + "\n" + kAdTail, "keyword",
        "Error: ads.rsa, line 2: Ad 1, headline 1 is 31 wide; a headline takes at most 30 (a "
        "wide character counts two).\n" },
    // A shortfall is the ad's: its first line.
    { "TooFewHeadlines", "\nfinal-url\tx.com\nheadline\tA\ndescription\td\ndescription\te\n",
        "keyword", "Error: ads.rsa, line 2: Ad 1 has 1 headlines; an ad needs at least 3.\n" },
    { "GroupWithNumberedAdGroups", "final-url\tx.com\nheadline\t{group}\n" + kAdTail, "campaign",
        "Error: ads.rsa, line 2: Ad 1, headline 1 uses {group}, but the ad groups are numbered "
        "(\"AdGroup-1\") and their names say nothing of the group: name the ad groups after their "
        "keywords or remove the tag.\n" },
    // The export checks every ad group: "red shoes" fits, "blue shoes" makes 31 wide, and
    // there is no default to fall back on.
    { "AdGroupNamePastTheLimitWithoutDefault",
        "final-url\tx.com\nheadline\t{Group} Sales: Up To 50% Off\n" + kAdTail, "keyword",
        "Error: The ad group \"blue shoes\" (10 wide) makes Ad 1, headline 1 31 wide; a headline "
        "takes at most 30. Shorten the text or give the tag a default, as in {group:Shoes}.\n" },
};

class RsaRefusals : public RsaOption, public ::testing::WithParamInterface<RsaRefusal> { };

TEST_P(RsaRefusals, ExitTwoNamingTheLineAndNothingWritten)
{
    const RsaRefusal& c = GetParam();
    writeFile(dir / "ads.rsa", c.file);
    const CliResult r = run(kCommon
        + std::vector<std::string> {
            "--format", "google-ads-editor", "--rsa", "ads.rsa", "--ad-group-names", c.naming });
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(BadFile, RsaRefusals, ::testing::ValuesIn(kRefusals),
    [](const ::testing::TestParamInfo<RsaRefusal>& c) { return std::string(c.param.name); });

// With the default of the tag, the long name gives way and the file is written.
TEST_F(RsaOption, TheDefaultStandsInForANameTooLong)
{
    writeFile(dir / "ads.rsa",
        "final-url\tx.com\nheadline\t{Group:Shoes} Sales: Up To 50% Off\n" + kAdTail);
    const CliResult r = run(kSettings
        + std::vector<std::string> { "--format", "google-ads-editor", "--rsa", "ads.rsa" });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(",Red Shoes Sales: Up To 50% Off,"), std::string::npos);
    EXPECT_NE(r.out.find(",Shoes Sales: Up To 50% Off,"), std::string::npos);
    EXPECT_EQ(r.out.find("Blue Shoes Sales"), std::string::npos);
}

// The classic ads: the destination URL whose ads cannot stand alone is named, and the export
// goes on with the ad of the URL that can.
TEST_F(RsaOption, ClassicAdsNameTheUnusedDestinationUrl)
{
    writeFile(dir / "ads.tsv",
        "A\tone\ttwo\t\tshop.com\nB\tthree\t\t\tshop.com\nC\tfour\t\t\tshop.com\n"
        "D\tfive\t\t\tother.com/x\n");
    const CliResult r = run(kSettings
        + std::vector<std::string> {
            "--format", "google-ads-editor", "--ads", "ads.tsv", "--eu-political-ads", "no" });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
        "plovera-cli: Not in the file: the ads leading to https://other.com/x make no responsive "
        "search ad of their own (an ad needs 3 different headlines and 2 different descriptions, "
        "and an ad group takes at most 3 ads).\n");
    EXPECT_NE(r.out.find(",one. two,"), std::string::npos);
    EXPECT_EQ(r.out.find("other.com"), std::string::npos);
}

// The responsive ads file is an input like the others: it is never the output.
TEST_F(RsaOption, TheOutputCannotBeTheResponsiveAdsFile)
{
    writeFile(dir / "ads.rsa", kTwoAds);
    const CliResult r = run(kSettings
        + std::vector<std::string> {
            "--format", "microsoft-advertising", "--rsa", "ads.rsa", "--output", "ads.rsa" });
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
        "plovera-cli: the output 'ads.rsa' is the responsive ads file 'ads.rsa'; name another "
        "output, or the input would be replaced by what is made of it\n");
    EXPECT_EQ(readFile(dir / "ads.rsa"), kTwoAds);
}

} // namespace
