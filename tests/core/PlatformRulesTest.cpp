// The platforms' own rules for what their files hold, beyond the texts' limits: a cell the
// editor reads as a command, names after numbering, the display URL of a Microsoft ad, political
// campaigns, the account's ad group targeting items, and keywords that differ only in capitals.

#include "ExportTestSupport.h"

#include "core/ads/ResponsiveAd.h"
#include "core/generate/ListBuilders.h"
#include "core/keywords/Keywords.h"
#include "core/negatives/CrossNegatives.h"
#include "core/negatives/Negatives.h"
#include "core/plan/CampaignPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using exporttest::Campaign;
using exporttest::parseCsv;
using exporttest::Rows;
using plovera::ExportFormat;
using plovera::ExportProblemKind;

constexpr bool kCampaignNaming = true;
constexpr bool kKeywordNaming = false;

plovera::ads::ResponsiveAd writtenAd()
{
    plovera::ads::ResponsiveAd ad;
    ad.headlines = { { "Red Shoes", 0 }, { "Free Returns", 0 }, { "Order Today", 0 } };
    ad.descriptions = { { "Grip on wet rock.", 0 }, { "Ships today.", 0 } };
    ad.finalUrl = "https://example.com/shoes";
    return ad;
}

// The plan of ad groups as a theme grouping gives them, for the campaign's keywords.
struct GivenPlan {
    plovera::CampaignPlan plan;

    GivenPlan(Campaign& campaign, std::vector<plovera::PlannedAdGroup> groups)
    {
        campaign.countKeywords();
        plan = plovera::CampaignPlan::given(
            std::move(groups), campaign.state.keywordCount, campaign.state.adGroupsPerCampaign);
        plovera::setPlanCounts(campaign.state, plan);
        campaign.plan = &plan;
    }
};

// --- A cell of "[]" is the editor's command to erase a value ----------------------------------

struct CommandCase {
    const char* name;
    std::function<void(Campaign&)> change;
    // Google's refusal; Microsoft Advertising writes the text as it stands.
    std::string refusal;
    ExportProblemKind kind = ExportProblemKind::BeyondPlatformLimit;
};

const std::string kErase = ", which the Google Ads import reads as a command to erase the cell's "
                           "value, not as text; change it or leave it out.";

TEST(CommandCell, RefusedByTheEditorsFileNamingTheField)
{
    const CommandCase cases[] = {
        { "keyword",
            [](Campaign& c) {
                c.keywordText = "red shoes\r\n\r\n[]\r\nblue shoes";
                c.countKeywords();
            },
            "Keyword line 3 is \"[]\"" + kErase },
        { "headline of a written ad",
            [](Campaign& c) {
                auto ad = writtenAd();
                ad.headlines[1].text = "[]";
                c.options.responsiveAds = std::vector { ad };
            },
            "Ad 1, headline 2 is \"[]\"" + kErase },
        { "path of a written ad",
            [](Campaign& c) {
                auto ad = writtenAd();
                ad.path1 = "[]";
                c.options.responsiveAds = std::vector { writtenAd(), ad };
            },
            "Ad 2, path 1 is \"[]\"" + kErase },
        { "headline of the ads list",
            [](Campaign& c) { c.ads[1].texts[plovera::kAdHeadline] = "[]"; },
            "Ad 1, headline 2 is \"[]\"" + kErase },
        { "negative",
            [](Campaign& c) {
                c.options.negatives = { { 1, plovera::NegativeMatch::Phrase, "cheap" },
                    { 4, plovera::NegativeMatch::Exact, "[]" } };
            },
            "Negative keywords, line 4 is \"[]\"" + kErase, ExportProblemKind::NegativesNotTaken },
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        Campaign campaign(kCampaignNaming);
        c.change(campaign);
        const auto problem = campaign.check(ExportFormat::GoogleAdsEditor);
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->message, c.refusal);
        EXPECT_EQ(problem->kind, c.kind);
        const std::string file = campaign.file(ExportFormat::MicrosoftAdvertising);
        EXPECT_NE(file.find("[]"), std::string::npos);
    }
}

TEST(CommandCell, AThemesAdGroupNamedSoIsRefused)
{
    Campaign campaign(kCampaignNaming);
    GivenPlan given(campaign, { { "shoes", { 1, 2 } }, { "[]", { 3 } } });
    const auto problem = campaign.check(ExportFormat::GoogleAdsEditor);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->message, "The name of ad group 2 is \"[]\"" + kErase);
    EXPECT_FALSE(campaign.check(ExportFormat::MicrosoftAdvertising));
}

// --- Campaign and ad group names after numbering ----------------------------------------------

struct NameCase {
    const char* name;
    std::string campaignName;
    // The theme's ad group name, when the ad groups are a theme's.
    std::string adGroupName;
    // Each platform's refusal, or "" when it takes the names.
    std::string google;
    std::string microsoft;
};

TEST(NameLengths, CheckedAfterNumberingInBothFilesWithOneMessage)
{
    const std::string c125(125, 'c');
    const std::string c126(126, 'c');
    const std::string n254(254, 'n');
    const std::string n255(255, 'n');
    const std::string n257(257, 'n');
    const auto quoted = [](const std::string& s) { return s.substr(0, 80) + "\u2026"; };
    const NameCase cases[] = {
        { "campaign of 128 with its number", c125, "", "", "" },
        { "campaign of 129 with its number", c126, "",
            "Google Ads takes campaign names of at most 128 characters; the campaign \""
                + quoted(c126) + "\" has 129.",
            "Microsoft Advertising takes campaign names of at most 128 characters; the campaign \""
                + quoted(c126) + "\" has 129." },
        { "ad group of 254", "Spring", n254, "", "" },
        { "ad group of 255", "Spring", n255,
            "Google Ads takes ad group names of at most 254 characters; the ad group \""
                + quoted(n255) + "\" of campaign \"Spring 01\" has 255.",
            "" },
        { "ad group of 257", "Spring", n257,
            "Google Ads takes ad group names of at most 254 characters; the ad group \""
                + quoted(n257) + "\" of campaign \"Spring 01\" has 257.",
            "Microsoft Advertising takes ad group names of at most 256 characters; the ad group \""
                + quoted(n257) + "\" of campaign \"Spring 01\" has 257." },
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        Campaign campaign(kCampaignNaming);
        campaign.state.campaignName = c.campaignName;
        std::optional<GivenPlan> given;
        if (!c.adGroupName.empty())
            given.emplace(
                campaign, std::vector<plovera::PlannedAdGroup> { { c.adGroupName, { 1 } } });
        for (const auto& [format, refusal] :
            { std::pair { ExportFormat::GoogleAdsEditor, c.google },
                std::pair { ExportFormat::MicrosoftAdvertising, c.microsoft } }) {
            const auto problem = campaign.check(format);
            if (refusal.empty()) {
                EXPECT_FALSE(problem) << problem->message;
                continue;
            }
            ASSERT_TRUE(problem);
            EXPECT_EQ(problem->message, refusal);
        }
    }
}

// --- Microsoft's display URL: the final URL's domain, path 1 and path 2 ------------------------

TEST(DisplayUrl, MicrosoftTakesAtMost67CharactersOfDomainAndPaths)
{
    // 50 characters of domain; the scheme, the port and the page are not counted.
    const std::string domain = "www." + std::string(42, 'd') + ".com";
    const struct {
        const char* name;
        std::string url;
        std::string path1;
        std::string path2;
        std::string refusal;
    } cases[] = {
        { "67", "https://" + domain + ":8080/some/long/page?x=1", "trailshoes", "redsale", "" },
        { "68 with path 2", "https://" + domain + "/", "trailshoes", "redsales",
            "Microsoft Advertising takes display URLs (the final URL's domain, path 1 and path 2 "
            "together) of at most 67 characters; ad 2 has 68." },
        { "68 in the domain alone", "https://" + std::string(64, 'd') + ".com", "", "",
            "Microsoft Advertising takes display URLs (the final URL's domain, path 1 and path 2 "
            "together) of at most 67 characters; ad 2 has 68." },
        { "a keyword's default counted", "https://" + domain, "{KeyWord:trailshoes}", "redsales",
            "Microsoft Advertising takes display URLs (the final URL's domain, path 1 and path 2 "
            "together) of at most 67 characters; ad 2 has 68." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Campaign campaign(kCampaignNaming);
        auto ad = writtenAd();
        ad.finalUrl = c.url;
        ad.path1 = c.path1;
        ad.path2 = c.path2;
        campaign.options.responsiveAds = std::vector { writtenAd(), ad };
        EXPECT_FALSE(campaign.check(ExportFormat::GoogleAdsEditor));
        const auto problem = campaign.check(ExportFormat::MicrosoftAdvertising);
        if (c.refusal.empty()) {
            EXPECT_FALSE(problem) << problem->message;
            continue;
        }
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->message, c.refusal);
    }
}

TEST(DisplayUrl, AnAdGroupsNameInAPathIsCountedForEachAdGroup)
{
    // Slugs "red-shoes", "blue-shoes", "green-shoes" with 50 + 7: 66, 67, 68.
    Campaign campaign(kKeywordNaming);
    auto ad = writtenAd();
    ad.finalUrl = "https://www." + std::string(42, 'd') + ".com/";
    ad.path1 = "{group}";
    ad.path2 = "shoppin";
    campaign.options.responsiveAds = std::vector { ad };
    const auto problem = campaign.check(ExportFormat::MicrosoftAdvertising);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->message,
        "Microsoft Advertising takes display URLs (the final URL's domain, path 1 and path 2 "
        "together) of at most 67 characters; ad 1 of ad group \"green shoes\" has 68.");
    campaign.keywordText = "red shoes\r\nblue shoes";
    campaign.countKeywords();
    EXPECT_FALSE(campaign.check(ExportFormat::MicrosoftAdvertising));
}

// --- Political campaigns ----------------------------------------------------------------------

TEST(PoliticalCampaigns, MicrosoftRefusesThemAndWritesTheDeclarationOfNone)
{
    enum M : std::size_t { mType = 0, mIsPolitical = 22 };
    const struct {
        plovera::EuPoliticalAds declaration;
        const char* cell;
    } cases[]
        = { { plovera::EuPoliticalAds::Unknown, "" }, { plovera::EuPoliticalAds::No, "False" } };
    for (const auto& c : cases) {
        Campaign campaign(kCampaignNaming);
        campaign.options.euPoliticalAds = c.declaration;
        const std::string file = campaign.file(ExportFormat::MicrosoftAdvertising);
        const Rows rows = parseCsv(std::string_view(file).substr(3));
        ASSERT_EQ(rows.at(0).at(mIsPolitical), "Is Political");
        int campaigns = 0;
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const bool campaignRow = rows[i].at(mType) == "Campaign";
            campaigns += campaignRow ? 1 : 0;
            EXPECT_EQ(rows[i].at(mIsPolitical), campaignRow ? c.cell : "") << "row " << i + 1;
        }
        EXPECT_GT(campaigns, 0);
    }
    Campaign campaign(kCampaignNaming);
    campaign.options.euPoliticalAds = plovera::EuPoliticalAds::Yes;
    const auto problem = campaign.check(ExportFormat::MicrosoftAdvertising);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->message,
        "Microsoft Advertising takes no political campaigns (PoliticalCampaignsAreNotSupported), "
        "and these campaigns are declared to contain EU political advertising; export them for "
        "Google Ads Editor, or change the declaration if they hold none.");
    // Google takes the declaration and writes it.
    EXPECT_FALSE(campaign.check(ExportFormat::GoogleAdsEditor));
}

// --- Google's ad group targeting items per account --------------------------------------------

TEST(AdGroupItems, AdGroupNegativesCountWithTheKeywordsInTheAccount)
{
    // Two campaigns of entries 3 + 2 and 4; three cross-group negatives.
    plovera::NegativePlan plan(2);
    plan[0].name = "C1";
    plan[0].adGroups.resize(2);
    plan[0].adGroups[0].entries.resize(3);
    plan[0].adGroups[1].entries.resize(2);
    plan[1].name = "C2";
    plan[1].adGroups.resize(1);
    plan[1].adGroups[0].entries.resize(4);
    plovera::CrossNegatives cross;
    cross.lines = { { { 0, 1 }, { 2 } }, { {} } };
    cross.total = 3;
    plovera::NegativeLimits limits = plovera::kGoogleNegativeLimits;
    limits.adGroupItemsPerAccount = 12;
    EXPECT_FALSE(plovera::checkNegativeLimits(plan, 0, &cross, limits));
    limits.adGroupItemsPerAccount = 11;
    EXPECT_EQ(plovera::checkNegativeLimits(plan, 0, &cross, limits).value_or(""),
        "Google Ads takes at most 11 keywords and ad group negative keywords together in an "
        "account; the run would have 9 keywords and 3 cross-group negatives, 12 in all.");
    // Without ad group negatives the keywords are the pass's own count.
    EXPECT_FALSE(plovera::checkNegativeLimits(plan, 0, nullptr, limits));
}

// --- Keywords that differ only in capitals ----------------------------------------------------

// The keyword entries of a platform file: ad group, keyword and match type, in file order.
Rows googleEntries(const std::string& file)
{
    enum : std::size_t { gAdGroup = 6, gKeyword = 8, gCriterion = 9 };
    Rows entries;
    const Rows rows = parseCsv(std::string_view(file).substr(3));
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::string& type = rows[i].at(gCriterion);
        if (!rows[i].at(gKeyword).empty() && type.find("Negative") == std::string::npos)
            entries.push_back({ rows[i].at(gAdGroup), rows[i].at(gKeyword), type });
    }
    return entries;
}

Rows microsoftEntries(const std::string& file)
{
    enum : std::size_t { mType = 0, mAdGroup = 5, mKeyword = 14, mMatch = 15 };
    Rows entries;
    const Rows rows = parseCsv(std::string_view(file).substr(3));
    for (const auto& row : rows) {
        if (row.at(mType) == "Keyword")
            entries.push_back({ row.at(mAdGroup), row.at(mKeyword), row.at(mMatch) });
    }
    return entries;
}

std::int64_t mergedIn(const Campaign& campaign, ExportFormat format)
{
    const plovera::StringKeywordLines lines(campaign.keywordText);
    plovera::NoProgress progress;
    exporttest::StringSink sink;
    return plovera::streamExport(format, campaign.input(lines), campaign.options, progress, sink)
        .caseMerged;
}

struct CaseCase {
    const char* name;
    std::string keywords;
    std::vector<std::string> matchTypes;
    std::int64_t keywordsPerAdGroup;
    std::vector<plovera::PlannedAdGroup> given;
    // The entries both files write: ad group, keyword, match type.
    Rows entries;
    std::string marked;
    std::int64_t merged;
};

TEST(CapitalsOnly, WrittenOncePerAdGroupAndMatchTypeInTheFirstSpelling)
{
    const CaseCase cases[] = {
        { "a theme's ad group",
            "Nike Running Shoes\nblue shoes\nnike running shoes\nNIKE RUNNING SHOES\n",
            { "Broad", "Exact" }, 1, { { "nike", { 1, 3, 4 } }, { "blue", { 2 } } },
            { { "nike", "Nike Running Shoes", "Broad" }, { "nike", "Nike Running Shoes", "Exact" },
                { "blue", "blue shoes", "Broad" }, { "blue", "blue shoes", "Exact" } },
            "Nike Running Shoes\r\n[Nike Running Shoes]\r\nblue shoes\r\n[blue shoes]\r\n", 4 },
        { "numbered ad groups, each on its own", "Red Shoes\nred shoes\nRED SHOES\n", { "Exact" },
            2, {},
            { { "AdGroup-My Campaign 0001", "Red Shoes", "Exact" },
                { "AdGroup-My Campaign 0002", "RED SHOES", "Exact" } },
            "[Red Shoes]\r\n[RED SHOES]\r\n", 1 },
        { "a line's entries over two ad groups", "shoes\nShoes\n", { "Broad", "Exact" }, 3, {},
            { { "AdGroup-My Campaign 0001", "shoes", "Broad" },
                { "AdGroup-My Campaign 0001", "shoes", "Exact" },
                { "AdGroup-My Campaign 0002", "Shoes", "Exact" } },
            "shoes\r\n[shoes]\r\n[Shoes]\r\n", 1 },
        { "beyond ASCII",
            "\xC3\x89t\xC3\xA9 Shoes\n\xC3\xA9t\xC3\xA9 shoes\nStrasse\nStra\xC3\x9F"
            "e\n",
            { "Phrase" }, 4, {},
            { { "AdGroup-My Campaign 0001", "\xC3\x89t\xC3\xA9 Shoes", "Phrase" },
                { "AdGroup-My Campaign 0001", "Strasse", "Phrase" },
                { "AdGroup-My Campaign 0001",
                    "Stra\xC3\x9F"
                    "e",
                    "Phrase" } },
            "\"\xC3\x89t\xC3\xA9 Shoes\"\r\n\"Strasse\"\r\n\"Stra\xC3\x9F"
            "e\"\r\n",
            1 },
    };
    for (const CaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Campaign campaign(kCampaignNaming);
        campaign.keywordText = c.keywords;
        campaign.matchTypes = c.matchTypes;
        campaign.state.keywordsPerAdGroup = c.keywordsPerAdGroup;
        campaign.countKeywords();
        std::optional<GivenPlan> given;
        if (!c.given.empty())
            given.emplace(campaign, c.given);
        EXPECT_EQ(googleEntries(campaign.file(ExportFormat::GoogleAdsEditor)), c.entries);
        EXPECT_EQ(microsoftEntries(campaign.file(ExportFormat::MicrosoftAdvertising)), c.entries);
        EXPECT_EQ(campaign.file(ExportFormat::MarkedKeywords), c.marked);
        for (const ExportFormat format : { ExportFormat::GoogleAdsEditor,
                 ExportFormat::MicrosoftAdvertising, ExportFormat::MarkedKeywords })
            EXPECT_EQ(mergedIn(campaign, format), c.merged);

        // The classic keyword list keeps every spelling, as the duplicate removal does.
        const plovera::StringKeywordLines lines(campaign.keywordText);
        plovera::NoProgress progress;
        const std::string list = plovera::generateKeywordList(campaign.input(lines), progress);
        const std::size_t lineCount
            = static_cast<std::size_t>(std::count(c.keywords.begin(), c.keywords.end(), '\n'));
        EXPECT_EQ(static_cast<std::size_t>(std::count(list.begin(), list.end(), '\n')),
            lineCount * c.matchTypes.size());
    }
}

// Each ad group compares its own keywords: the same keyword in two ad groups stays in both, and
// one ad group per keyword has nothing to merge.
TEST(CapitalsOnly, OtherAdGroupsKeepTheirSpelling)
{
    Campaign campaign(kKeywordNaming);
    campaign.keywordText = "red shoes\nRed Shoes\n";
    campaign.matchTypes = { "Exact" };
    campaign.countKeywords();
    EXPECT_EQ(mergedIn(campaign, ExportFormat::GoogleAdsEditor), 0);
    EXPECT_EQ(campaign.file(ExportFormat::MarkedKeywords), "[red shoes]\r\n[Red Shoes]\r\n");
}

} // namespace
