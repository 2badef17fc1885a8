// Every platform file holds exactly the campaigns, ad groups, bids, keywords and match types of
// the classic lists of the same input: both are read back and compared.

#include "ExportTestSupport.h"

#include "core/keywords/Keywords.h"
#include "core/plan/CampaignPlan.h"
#include "core/plan/PlanCounts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using exporttest::Campaign;
using exporttest::parseCsv;
using exporttest::parseTabbed;
using exporttest::Row;
using exporttest::Rows;
using plovera::ExportFormat;

// What both kinds of file must agree on.
struct Content {
    Rows adGroups; // campaign, ad group, bid
    Rows entries; // campaign, ad group, keyword, match type
    std::vector<std::string> campaigns; // in order of first appearance
};

Content classicContent(const Campaign& campaign)
{
    const plovera::StringKeywordLines lines(campaign.keywordText);
    plovera::NoProgress progress;
    Content content;
    content.adGroups = parseTabbed(plovera::generateAdGroupList(campaign.input(lines), progress));
    content.entries = parseTabbed(plovera::generateKeywordList(campaign.input(lines), progress));
    for (const Row& row : content.adGroups) {
        if (std::find(content.campaigns.begin(), content.campaigns.end(), row[0])
            == content.campaigns.end())
            content.campaigns.push_back(row[0]);
    }
    return content;
}

std::size_t column(const Row& header, const std::string& name)
{
    const auto found = std::find(header.begin(), header.end(), name);
    EXPECT_NE(found, header.end()) << name;
    return static_cast<std::size_t>(found - header.begin());
}

Content googleContent(const std::string& file)
{
    const Rows rows = parseCsv(std::string_view(file).substr(3));
    const Row& header = rows.at(0);
    const std::size_t campaignType = column(header, "Campaign Type");
    const std::size_t campaignCol = column(header, "Campaign");
    const std::size_t adGroupCol = column(header, "Ad Group");
    const std::size_t maxCpc = column(header, "Max CPC");
    const std::size_t keyword = column(header, "Keyword");
    const std::size_t criterion = column(header, "Criterion Type");
    Content content;
    std::set<std::pair<std::string, std::string>> seen;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const Row& row = rows[i];
        if (!row[campaignType].empty()) {
            content.campaigns.push_back(row[campaignCol]);
        } else if (!row[maxCpc].empty()) {
            content.adGroups.push_back({ row[campaignCol], row[adGroupCol], row[maxCpc] });
            seen.emplace(row[campaignCol], row[adGroupCol]);
        } else if (!row[criterion].empty()) {
            EXPECT_TRUE(seen.count({ row[campaignCol], row[adGroupCol] })) << "row " << i;
            content.entries.push_back(
                { row[campaignCol], row[adGroupCol], row[keyword], row[criterion] });
        }
    }
    return content;
}

Content microsoftContent(const std::string& file)
{
    const Rows rows = parseCsv(std::string_view(file).substr(3));
    const Row& header = rows.at(0);
    const std::size_t type = column(header, "Type");
    const std::size_t campaignCol = column(header, "Campaign");
    const std::size_t adGroupCol = column(header, "Ad Group");
    const std::size_t cpcBid = column(header, "Cpc Bid");
    const std::size_t keyword = column(header, "Keyword");
    const std::size_t match = column(header, "Match Type");
    EXPECT_EQ(rows.at(1).at(type), "Format Version");
    Content content;
    std::set<std::string> campaigns;
    std::set<std::pair<std::string, std::string>> adGroups;
    for (std::size_t i = 2; i < rows.size(); ++i) {
        const Row& row = rows[i];
        // Each parent comes before its children.
        if (row[type] == "Campaign") {
            content.campaigns.push_back(row[campaignCol]);
            campaigns.insert(row[campaignCol]);
        } else if (row[type] == "Ad Group") {
            EXPECT_TRUE(campaigns.count(row[campaignCol])) << "row " << i;
            content.adGroups.push_back({ row[campaignCol], row[adGroupCol], row[cpcBid] });
            adGroups.emplace(row[campaignCol], row[adGroupCol]);
        } else if (row[type] == "Keyword") {
            EXPECT_TRUE(adGroups.count({ row[campaignCol], row[adGroupCol] })) << "row " << i;
            content.entries.push_back(
                { row[campaignCol], row[adGroupCol], row[keyword], row[match] });
        } else {
            EXPECT_EQ(row[type], "Responsive Search Ad") << "row " << i;
            EXPECT_TRUE(adGroups.count({ row[campaignCol], row[adGroupCol] })) << "row " << i;
        }
    }
    return content;
}

// Keyword and match type of each line of a marked keyword file.
Rows markedEntries(const std::string& file)
{
    Rows entries;
    for (const Row& line : parseTabbed(file)) {
        const std::string& text = line.at(0);
        if (text.size() >= 2 && text.front() == '[' && text.back() == ']')
            entries.push_back({ text.substr(1, text.size() - 2), "Exact" });
        else if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
            entries.push_back({ text.substr(1, text.size() - 2), "Phrase" });
        else
            entries.push_back({ text, "Broad" });
    }
    return entries;
}

struct AgreementCase {
    const char* name;
    bool fromCampaign;
    int keywords;
    int perAdGroup;
    std::vector<std::string> matchTypes;
    int adGroupCount; // 0: as many as the keywords fill (the plan's count)
    // Ad groups given by a grouping (keyword numbers), named "Group <n>"; none: the naming's.
    std::vector<std::vector<std::int64_t>> given = {};
};

void PrintTo(const AgreementCase& c, std::ostream* os)
{
    *os << c.name;
}

class Agreement : public testing::TestWithParam<AgreementCase> { };

TEST_P(Agreement, PlatformFilesHoldTheClassicLists)
{
    const AgreementCase& c = GetParam();
    Campaign campaign(c.fromCampaign);
    std::string keywords;
    for (int k = 1; k <= c.keywords; ++k)
        keywords += "kw " + std::to_string(k) + (k % 7 == 0 ? ", cheap" : "") + "\r\n";
    campaign.keywordText = keywords;
    campaign.state.keywordsPerAdGroup = static_cast<std::int16_t>(c.perAdGroup);
    campaign.matchTypes = c.matchTypes;
    campaign.state.maxCpc = 0.35;
    campaign.countKeywords();
    // Typed on purpose: more ad groups than the keywords fill are written all the same.
    if (c.adGroupCount > 0)
        campaign.state.adGroupCount = c.adGroupCount;
    std::int64_t entries = std::int64_t { c.keywords } * std::ssize(c.matchTypes);
    plovera::CampaignPlan plan;
    if (!c.given.empty()) {
        std::vector<plovera::PlannedAdGroup> groups;
        entries = 0;
        for (const auto& keywordNumbers : c.given) {
            groups.push_back({ "Group " + std::to_string(groups.size() + 1), keywordNumbers });
            entries += std::ssize(keywordNumbers) * std::ssize(c.matchTypes);
        }
        plan = plovera::CampaignPlan::given(
            std::move(groups), c.keywords, campaign.state.adGroupsPerCampaign);
        plovera::setPlanCounts(campaign.state, plan);
        campaign.plan = &plan;
    }

    const Content classic = classicContent(campaign);
    ASSERT_EQ(classic.entries.size(), static_cast<std::size_t>(entries));
    for (const ExportFormat format :
        { ExportFormat::GoogleAdsEditor, ExportFormat::MicrosoftAdvertising }) {
        const std::string file = campaign.file(format);
        const Content platform = format == ExportFormat::GoogleAdsEditor ? googleContent(file)
                                                                         : microsoftContent(file);
        EXPECT_EQ(platform.campaigns, classic.campaigns);
        EXPECT_EQ(platform.adGroups, classic.adGroups);
        EXPECT_EQ(platform.entries, classic.entries);
    }
    Rows classicMarks;
    for (const Row& entry : classic.entries)
        classicMarks.push_back({ entry[2], entry[3] });
    EXPECT_EQ(markedEntries(campaign.file(ExportFormat::MarkedKeywords)), classicMarks);
}

INSTANTIATE_TEST_SUITE_P(Runs, Agreement,
    testing::Values(AgreementCase { "entries_of_a_line_split_over_ad_groups", true, 5, 2,
                        { "Broad", "Exact", "Phrase" }, 0 },
        AgreementCase {
            "campaigns_of_one_hundred_ad_groups", true, 120, 1, { "Broad", "Exact" }, 0 },
        AgreementCase { "more_ad_groups_than_the_keywords_fill", true, 3, 2, { "Phrase" }, 5 },
        AgreementCase { "no_match_types", true, 3, 2, {}, 0 },
        AgreementCase { "keyword_naming_three_campaigns", false, 250, 3, { "Exact", "Phrase" }, 0 },
        AgreementCase { "keyword_naming_no_match_types", false, 4, 3, {}, 0 },
        AgreementCase { "given_ad_groups_out_of_box_order", true, 9, 2, { "Broad", "Phrase" }, 0,
            { { 7, 2, 9 }, {}, { 1 }, { 8, 3, 4, 5, 6 } } }),
    [](const auto& c) { return std::string(c.param.name); });

} // namespace
