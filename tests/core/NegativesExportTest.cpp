// Negative keywords in the export files: the campaign negatives in every campaign of each
// format, the cross-group negatives of a worked example, the Microsoft Advertising refusal of
// broad negatives and the limits, all read back from the files as the importers read them.

#include "ExportTestSupport.h"

#include "core/export/Export.h"
#include "core/keywords/KeywordLines.h"
#include "core/negatives/Negatives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using exporttest::Campaign;
using exporttest::Row;
using exporttest::Rows;
using plovera::ExportFormat;
using plovera::ExportProblemKind;

std::vector<plovera::NegativeKeyword> negativesOf(const std::string& text)
{
    const plovera::StringKeywordLines lines(text);
    plovera::ParsedNegatives parsed = plovera::parseNegatives(lines);
    EXPECT_TRUE(parsed.errors.empty());
    return parsed.negatives;
}

std::size_t column(const Row& header, const std::string& name)
{
    for (std::size_t i = 0; i < header.size(); ++i)
        if (header[i] == name)
            return i;
    ADD_FAILURE() << "no column " << name;
    return 0;
}

// The rows of a platform file whose column `kindColumn` holds one of `kinds`, each cut to the
// named columns.
Rows rowsOf(const std::string& file, const std::string& kindColumn,
    const std::vector<std::string>& kinds, const std::vector<std::string>& columns)
{
    const Rows all = exporttest::parseCsv(std::string_view(file).substr(exporttest::kBom.size()));
    Rows picked;
    const std::size_t kind = column(all.at(0), kindColumn);
    for (std::size_t r = 1; r < all.size(); ++r) {
        bool wanted = false;
        for (const std::string& k : kinds)
            wanted = wanted || all[r].at(kind) == k;
        if (!wanted)
            continue;
        Row row;
        for (const std::string& name : columns)
            row.push_back(all[r].at(column(all[0], name)));
        picked.push_back(row);
    }
    return picked;
}

// Three keywords, Broad and Exact, two entries to an ad group, two ad groups to a campaign: ad
// groups 1 and 2 in the first campaign, 3 in the second.
Campaign twoCampaigns()
{
    Campaign campaign(true);
    campaign.state.adGroupsPerCampaign = 2;
    campaign.options.negatives = negativesOf("\"red boots\"\r\n\r\n[cheap shoes]");
    return campaign;
}

TEST(NegativesInFiles, GoogleAdsEditorWritesCampaignNegativesInEveryCampaign)
{
    Campaign campaign = twoCampaigns();
    campaign.options.negatives = negativesOf("free\r\n\"red boots\"\r\n[cheap shoes]");
    const std::string file = campaign.file(ExportFormat::GoogleAdsEditor);
    const Rows negatives = rowsOf(file, "Criterion Type",
        { "Campaign Negative Broad", "Campaign Negative Phrase", "Campaign Negative Exact" },
        { "Campaign", "Ad Group", "Keyword", "Criterion Type" });
    const Rows expected {
        { "My Campaign 01", "", "free", "Campaign Negative Broad" },
        { "My Campaign 01", "", "red boots", "Campaign Negative Phrase" },
        { "My Campaign 01", "", "cheap shoes", "Campaign Negative Exact" },
        { "My Campaign 02", "", "free", "Campaign Negative Broad" },
        { "My Campaign 02", "", "red boots", "Campaign Negative Phrase" },
        { "My Campaign 02", "", "cheap shoes", "Campaign Negative Exact" },
    };
    EXPECT_EQ(negatives, expected);
}

TEST(NegativesInFiles, MicrosoftAdvertisingWritesCampaignNegativeKeywordRecords)
{
    const Campaign campaign = twoCampaigns();
    const std::string file = campaign.file(ExportFormat::MicrosoftAdvertising);
    const Rows negatives = rowsOf(file, "Type", { "Campaign Negative Keyword" },
        { "Type", "Status", "Campaign", "Ad Group", "Keyword", "Match Type" });
    const Rows expected {
        { "Campaign Negative Keyword", "Active", "My Campaign 01", "", "red boots", "Phrase" },
        { "Campaign Negative Keyword", "Active", "My Campaign 01", "", "cheap shoes", "Exact" },
        { "Campaign Negative Keyword", "Active", "My Campaign 02", "", "red boots", "Phrase" },
        { "Campaign Negative Keyword", "Active", "My Campaign 02", "", "cheap shoes", "Exact" },
    };
    EXPECT_EQ(negatives, expected);
    // Each campaign's negatives follow its campaign record, before its first ad group.
    const Rows order = rowsOf(file, "Type", { "Campaign", "Campaign Negative Keyword", "Ad Group" },
        { "Type", "Campaign" });
    ASSERT_GE(order.size(), 4U);
    EXPECT_EQ(order[0], (Row { "Campaign", "My Campaign 01" }));
    EXPECT_EQ(order[1][0], "Campaign Negative Keyword");
    EXPECT_EQ(order[2][0], "Campaign Negative Keyword");
    EXPECT_EQ(order[3], (Row { "Ad Group", "My Campaign 01" }));
}

// The negatives' rows are made from the bytes around their campaign, ad group and keyword cells:
// each of those is still quoted as a field of its own, whatever the other cells hold.
TEST(NegativesInFiles, CommasAndQuotesStayInTheirCellsOfTheNegativeRows)
{
    Campaign campaign(false);
    campaign.state.campaignName = "Shoes, \"Inc\"";
    campaign.keywordText = "say \"hi\"\r\nsay \"hi\" now, please";
    campaign.countKeywords();
    campaign.options.crossNegatives = true;
    campaign.options.negatives = negativesOf("\"red, boots\"\r\n[cheap, shoes]");
    const std::string campaignName = "Shoes, \"Inc\" 01";

    const std::string google = campaign.file(ExportFormat::GoogleAdsEditor);
    const Rows expectedGoogle {
        { campaignName, "", "red, boots", "Campaign Negative Phrase" },
        { campaignName, "", "cheap, shoes", "Campaign Negative Exact" },
        { campaignName, "say \"hi\"", "say \"hi\" now, please", "Negative Exact" },
    };
    EXPECT_EQ(rowsOf(google, "Criterion Type",
                  { "Campaign Negative Phrase", "Campaign Negative Exact", "Negative Exact" },
                  { "Campaign", "Ad Group", "Keyword", "Criterion Type" }),
        expectedGoogle);

    const std::string microsoft = campaign.file(ExportFormat::MicrosoftAdvertising);
    const Rows expectedMicrosoft {
        { "Campaign Negative Keyword", campaignName, "", "red, boots", "Phrase" },
        { "Campaign Negative Keyword", campaignName, "", "cheap, shoes", "Exact" },
        { "Ad Group Negative Keyword", campaignName, "say \"hi\"", "say \"hi\" now, please",
            "Exact" },
    };
    EXPECT_EQ(
        rowsOf(microsoft, "Type", { "Campaign Negative Keyword", "Ad Group Negative Keyword" },
            { "Type", "Campaign", "Ad Group", "Keyword", "Match Type" }),
        expectedMicrosoft);

    // No row has a cell more or less than the header.
    for (const std::string* file : { &google, &microsoft }) {
        const Rows all
            = exporttest::parseCsv(std::string_view(*file).substr(exporttest::kBom.size()));
        for (const Row& row : all)
            EXPECT_EQ(row.size(), all.at(0).size());
    }
}

TEST(NegativesInFiles, MarkedKeywordsWriteEachNegativeOnceAfterAMinusSign)
{
    Campaign campaign = twoCampaigns();
    campaign.options.negatives = negativesOf("free\r\n\"red boots\"\r\n[cheap shoes]");
    const std::string file = campaign.file(ExportFormat::MarkedKeywords);
    EXPECT_EQ(file,
        "-free\r\n-\"red boots\"\r\n-[cheap shoes]\r\n"
        "red shoes\r\n[red shoes]\r\nblue shoes\r\n[blue shoes]\r\ngreen shoes\r\n[green "
        "shoes]\r\n");
}

TEST(NegativesInFiles, MicrosoftRefusesABroadNegativeWithItsLineAndWritesNothing)
{
    Campaign campaign = twoCampaigns();
    campaign.options.negatives = negativesOf("\"red boots\"\r\n\r\nfree delivery\r\n[cheap]");
    const auto problem = campaign.check(ExportFormat::MicrosoftAdvertising);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->kind, ExportProblemKind::BroadNegativesNotTaken);
    EXPECT_EQ(problem->message,
        "Negative keywords, line 3: free delivery cannot be written as a broad negative keyword "
        "for Microsoft Advertising, which takes phrase and exact negative keywords only. Write it "
        "as \"free delivery\" (phrase) or [free delivery] (exact), or leave it out.");

    const plovera::StringKeywordLines lines(campaign.keywordText);
    plovera::NoProgress progress;
    exporttest::StringSink sink;
    EXPECT_THROW(plovera::streamExport(ExportFormat::MicrosoftAdvertising, campaign.input(lines),
                     campaign.options, progress, sink),
        plovera::ExportRefused);
    EXPECT_TRUE(sink.text.empty());
    // The same negatives are fine where broad negatives are taken.
    EXPECT_FALSE(campaign.check(ExportFormat::GoogleAdsEditor));
}

// The person's answer to that refusal: the broad negatives become phrase negatives in every
// campaign of the Microsoft file, the others stay as written; Google's file, which takes broad
// negatives, keeps them broad under the same answer.
TEST(NegativesInFiles, MicrosoftWritesBroadNegativesAsPhraseWhenAskedTo)
{
    Campaign campaign = twoCampaigns();
    campaign.options.negatives = negativesOf("\"red boots\"\r\nfree delivery\r\n[cheap]\r\nused");
    campaign.options.broadNegativesAsPhrase = true;
    EXPECT_FALSE(campaign.check(ExportFormat::MicrosoftAdvertising));
    const Rows negatives = rowsOf(campaign.file(ExportFormat::MicrosoftAdvertising), "Type",
        { "Campaign Negative Keyword" }, { "Campaign", "Keyword", "Match Type" });
    Rows expected;
    for (const char* name : { "My Campaign 01", "My Campaign 02" }) {
        expected.push_back({ name, "red boots", "Phrase" });
        expected.push_back({ name, "free delivery", "Phrase" });
        expected.push_back({ name, "cheap", "Exact" });
        expected.push_back({ name, "used", "Phrase" });
    }
    EXPECT_EQ(negatives, expected);

    const Rows google = rowsOf(campaign.file(ExportFormat::GoogleAdsEditor), "Criterion Type",
        { "Campaign Negative Broad" }, { "Campaign", "Keyword" });
    EXPECT_EQ(google,
        (Rows { { "My Campaign 01", "free delivery" }, { "My Campaign 01", "used" },
            { "My Campaign 02", "free delivery" }, { "My Campaign 02", "used" } }));
}

// The worked example of cross-group negatives: one ad group per keyword, Broad and Exact.
//   "red shoes" is matched by the broad keyword shoes    -> [red shoes] in ad group shoes
//   "red shoes sale" by shoes and by red shoes           -> [red shoes sale] in both
//   "shoes" and "boots" by no other ad group's keyword   -> nothing
// An ad group never gets its own keyword, and only ad groups of the same campaign compete.
struct CrossCase {
    const char* name;
    int adGroupsPerCampaign;
    Rows google;
    Rows microsoft;
};

class CrossNegativesInFiles : public testing::TestWithParam<CrossCase> { };

TEST_P(CrossNegativesInFiles, EveryAdGroupGetsTheSearchesOthersOfItsCampaignHold)
{
    const CrossCase& c = GetParam();
    Campaign campaign(false);
    campaign.keywordText = "shoes\r\nred shoes\r\n\r\nred shoes sale\r\nboots";
    campaign.state.adGroupsPerCampaign = static_cast<std::int16_t>(c.adGroupsPerCampaign);
    campaign.countKeywords();
    campaign.options.crossNegatives = true;

    EXPECT_EQ(rowsOf(campaign.file(ExportFormat::GoogleAdsEditor), "Criterion Type",
                  { "Negative Exact" }, { "Campaign", "Ad Group", "Keyword", "Criterion Type" }),
        c.google);
    EXPECT_EQ(
        rowsOf(campaign.file(ExportFormat::MicrosoftAdvertising), "Type",
            { "Ad Group Negative Keyword" }, { "Campaign", "Ad Group", "Keyword", "Match Type" }),
        c.microsoft);
    // The keyword rows are the same as without cross-group negatives.
    Campaign plain = campaign;
    plain.options.crossNegatives = false;
    const std::vector<std::string> keywordTypes { "Broad", "Exact" };
    EXPECT_EQ(rowsOf(campaign.file(ExportFormat::GoogleAdsEditor), "Criterion Type", keywordTypes,
                  { "Ad Group", "Keyword" }),
        rowsOf(plain.file(ExportFormat::GoogleAdsEditor), "Criterion Type", keywordTypes,
            { "Ad Group", "Keyword" }));
}

INSTANTIATE_TEST_SUITE_P(WorkedExample, CrossNegativesInFiles,
    testing::Values(CrossCase { "OneCampaign", 10,
                        { { "My Campaign 01", "shoes", "red shoes", "Negative Exact" },
                            { "My Campaign 01", "shoes", "red shoes sale", "Negative Exact" },
                            { "My Campaign 01", "red shoes", "red shoes sale", "Negative Exact" } },
                        { { "My Campaign 01", "shoes", "red shoes", "Exact" },
                            { "My Campaign 01", "shoes", "red shoes sale", "Exact" },
                            { "My Campaign 01", "red shoes", "red shoes sale", "Exact" } } },
        // "red shoes sale" is in the second campaign, beside "boots" only.
        CrossCase { "TwoCampaigns", 2,
            { { "My Campaign 01", "shoes", "red shoes", "Negative Exact" } },
            { { "My Campaign 01", "shoes", "red shoes", "Exact" } } }),
    [](const testing::TestParamInfo<CrossCase>& param) { return std::string(param.param.name); });

TEST(CrossNegativesInFiles, MarkedKeywordsHaveNoAdGroupsToHoldThem)
{
    Campaign campaign(false);
    campaign.options.crossNegatives = true;
    const auto problem = campaign.check(ExportFormat::MarkedKeywords);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->kind, ExportProblemKind::NegativesNotTaken);
    EXPECT_NE(problem->message.find("no ad groups"), std::string::npos);
}

TEST(NegativeLimitsInFiles, MicrosoftRefusesMoreThan20000NegativesInACampaign)
{
    Campaign campaign = twoCampaigns();
    std::string text;
    for (int i = 0; i <= 20'000; ++i)
        text += "[word " + std::to_string(i) + "]\r\n";
    campaign.options.negatives = negativesOf(text);
    const auto problem = campaign.check(ExportFormat::MicrosoftAdvertising);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->kind, ExportProblemKind::BeyondPlatformLimit);
    EXPECT_EQ(problem->message,
        "Microsoft Advertising takes at most 20000 negative keywords per campaign; the campaign "
        "\"My Campaign 01\" would have more.");
    // One fewer is within the limit.
    campaign.options.negatives.pop_back();
    EXPECT_FALSE(campaign.check(ExportFormat::MicrosoftAdvertising));
}

} // namespace
