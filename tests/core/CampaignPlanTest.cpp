#include "core/plan/CampaignPlan.h"

#include "core/generate/ListBuilders.h"
#include "core/keywords/KeywordLines.h"
#include "core/keywords/Keywords.h"
#include "core/plan/PlanCounts.h"
#include "core/run/CampaignRun.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using plovera::CampaignPlan;
using plovera::Grouping;
using plovera::PlannedAdGroup;

struct ClosedFormCase {
    const char* name;
    bool numbered;
    std::int64_t keywords;
    int matchTypes;
    std::int64_t perAdGroup;
    std::int64_t perCampaign;
    std::int64_t adGroups;
    std::int64_t campaigns;
};

void PrintTo(const ClosedFormCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClosedForm : public testing::TestWithParam<ClosedFormCase> { };

// The counts under the keyword box, the step checks and every list read these numbers.
TEST_P(ClosedForm, CountsAdGroupsAndCampaigns)
{
    const ClosedFormCase& c = GetParam();
    const CampaignPlan plan = c.numbered
        ? CampaignPlan::numbered(c.keywords, c.matchTypes, c.perAdGroup, c.perCampaign)
        : CampaignPlan::perKeyword(c.keywords, c.perCampaign);
    EXPECT_EQ(plan.grouping(), c.numbered ? Grouping::Numbered : Grouping::PerKeyword);
    EXPECT_EQ(plan.keywordCount(), c.keywords);
    EXPECT_EQ(plan.adGroupCount(), c.adGroups);
    EXPECT_EQ(plan.campaignCount(), c.campaigns);
    EXPECT_TRUE(plan.adGroups().empty());

    // The state's counts come from the same plan.
    plovera::WizardState state;
    state.adGroupFromCampaign = c.numbered;
    state.matchTypeCount = c.matchTypes;
    state.keywordsPerAdGroup = static_cast<std::int16_t>(c.perAdGroup);
    state.adGroupsPerCampaign = static_cast<std::int16_t>(c.perCampaign);
    plovera::setKeywordCounts(state, c.keywords);
    EXPECT_EQ(state.adGroupCount, c.adGroups);
    EXPECT_EQ(state.campaignCount, c.campaigns);
}

INSTANTIATE_TEST_SUITE_P(Plans, ClosedForm,
    testing::Values(ClosedFormCase { "numbered_entries_span_ad_groups", true, 5, 3, 2, 100, 8, 1 },
        ClosedFormCase { "numbered_exactly_full", true, 4, 2, 4, 100, 2, 1 },
        ClosedFormCase { "numbered_campaigns_of_one_hundred", true, 201, 1, 1, 100, 201, 3 },
        ClosedFormCase { "numbered_no_match_types", true, 5, 0, 2, 100, 0, 0 },
        ClosedFormCase { "numbered_size_not_positive", true, 5, 3, 0, 100, 0, 0 },
        ClosedFormCase { "numbered_no_keywords", true, 0, 3, 2, 100, 0, 0 },
        ClosedFormCase { "per_keyword", false, 250, 2, 3, 100, 250, 3 },
        ClosedFormCase { "per_keyword_campaign_size_unset", false, 7, 2, 3, 0, 7, 0 }),
    [](const auto& c) { return std::string(c.param.name); });

TEST(GivenPlan, CountsWhatTheGroupingGave)
{
    const CampaignPlan plan = CampaignPlan::given(
        { { "Shoes", { 3, 1 } }, { "Boots", {} }, { "Socks", { 5, 2 } } }, 5, 2);
    EXPECT_EQ(plan.grouping(), Grouping::Given);
    EXPECT_EQ(plan.adGroupCount(), 3);
    EXPECT_EQ(plan.campaignCount(), 2);
    EXPECT_EQ(plan.campaignOf(2), 1);
    EXPECT_EQ(plan.campaignOf(3), 2);
    ASSERT_EQ(plan.adGroups().size(), 3U);
    EXPECT_EQ(plan.adGroups()[2].keywords, (std::vector<std::int64_t> { 5, 2 }));
}

TEST(GivenPlan, RefusesKeywordNumbersTheRunDoesNotHave)
{
    EXPECT_THROW(CampaignPlan::given({ { "A", { 1, 4 } } }, 3, 100), std::invalid_argument);
    EXPECT_THROW(CampaignPlan::given({ { "A", { 0 } } }, 3, 100), std::invalid_argument);
    EXPECT_NO_THROW(CampaignPlan::given({ { "A", { 3 } } }, 3, 100));
}

TEST(GivenPlan, CampaignSizeBelowOneIsRefusedWhenPlacing)
{
    const CampaignPlan plan = CampaignPlan::given({ { "A", { 1 } } }, 1, 0);
    EXPECT_EQ(plan.campaignCount(), 0);
    EXPECT_THROW((void)plan.campaignOf(1), std::invalid_argument);
}

// A grouping's ad groups reach the three lists as given: in their order, each with its
// keywords in the order given (not the box's), an ad group without keywords still listed, two
// ad groups to a campaign here, names cleaned like any field.
struct GivenLists : testing::Test {
    plovera::WizardState state;
    plovera::StringKeywordLines lines { "red shoes\r\n\r\nblue shoes\r\nwool socks\r\nboots\r\n"
                                        "green shoes\r\n" };
    std::vector<std::string> matchTypes { "Broad", "Exact" };
    std::vector<plovera::Ad> ads { plovera::Ad { { "H", "D1", "D2", "show.example", "go" } } };
    CampaignPlan plan = CampaignPlan::given(
        { { "Shoes", { 5, 1 } }, { "Empty", {} }, { "So\tcks", { 3 } } }, 5, 2);

    GivenLists()
    {
        plovera::setStartupLimits(state);
        state.campaignName = "Spring";
        state.adGroupFromCampaign = true;
        state.keywordsPerAdGroup = 1;
        state.maxCpc = 0.5;
        state.matchTypeCount = 2;
        plovera::setPlanCounts(state, plan);
    }

    plovera::ListInput input() const { return { state, lines, matchTypes, ads, ".", &plan }; }
};

TEST_F(GivenLists, AdGroupList)
{
    plovera::NoProgress progress;
    EXPECT_EQ(plovera::generateAdGroupList(input(), progress),
        "Spring 01\tShoes\t0.5\r\n"
        "Spring 01\tEmpty\t0.5\r\n"
        "Spring 02\tSocks\t0.5\r\n");
}

TEST_F(GivenLists, KeywordList)
{
    plovera::NoProgress progress;
    EXPECT_EQ(plovera::generateKeywordList(input(), progress),
        "Spring 01\tShoes\tgreen shoes\tBroad\r\n"
        "Spring 01\tShoes\tgreen shoes\tExact\r\n"
        "Spring 01\tShoes\tred shoes\tBroad\r\n"
        "Spring 01\tShoes\tred shoes\tExact\r\n"
        "Spring 02\tSocks\twool socks\tBroad\r\n"
        "Spring 02\tSocks\twool socks\tExact\r\n");
}

TEST_F(GivenLists, AdTextList)
{
    plovera::NoProgress progress;
    EXPECT_EQ(plovera::generateAdTextList(input(), progress),
        "Spring 01\tShoes\tH\tD1\tD2\tshow.example\tgo\r\n"
        "Spring 01\tEmpty\tH\tD1\tD2\tshow.example\tgo\r\n"
        "Spring 02\tSocks\tH\tD1\tD2\tshow.example\tgo\r\n");
}

TEST_F(GivenLists, StreamedListsAreTheBuiltOnes)
{
    for (const plovera::ListKind kind : plovera::kAllLists) {
        struct Sink final : plovera::ListSink {
            std::string text;
            void write(std::string_view bytes) override { text.append(bytes); }
        } sink;
        plovera::NoProgress progress;
        plovera::streamList(kind, input(), progress, sink, 7);
        EXPECT_EQ(sink.text, plovera::generateList(kind, input(), progress));
    }
}

// Keywords that a plan of given ad groups cannot note in its usual way, reached in ad group
// order all the same: one longer than 65,534 bytes, and lines that can only be read as copies.
TEST(GivenPlanKeywords, LongAndCopiedLinesReachTheirAdGroups)
{
    // The same lines, read only as copies.
    struct CopiedLines final : plovera::KeywordLines {
        explicit CopiedLines(const plovera::StringKeywordLines& given)
            : lines(given)
        {
        }
        std::int64_t lineCount() const override { return lines.lineCount(); }
        void readLine(std::int64_t index, std::string& out) const override
        {
            lines.readLine(index, out);
        }
        const plovera::StringKeywordLines& lines;
    };
    const std::string longKeyword(70000, 'k');
    const plovera::StringKeywordLines inPlace("red shoes\n\n" + longKeyword + "\nwool socks\n");
    const CopiedLines copied(inPlace);
    plovera::WizardState state;
    plovera::setStartupLimits(state);
    state.campaignName = "Spring";
    state.maxCpc = 0.5;
    state.matchTypeCount = 1;
    const CampaignPlan plan = CampaignPlan::given({ { "A", { 3, 2 } }, { "B", { 1 } } }, 3, 5);
    plovera::setPlanCounts(state, plan);
    const std::vector<std::string> matchTypes { "Broad" };
    const std::vector<plovera::Ad> ads;
    const std::vector<const plovera::KeywordLines*> readings { &inPlace, &copied };
    for (const plovera::KeywordLines* lines : readings) {
        const plovera::ListInput input { state, *lines, matchTypes, ads, ".", &plan };
        plovera::NoProgress progress;
        EXPECT_EQ(plovera::generateKeywordList(input, progress),
            "Spring 01\tA\twool socks\tBroad\r\n"
            "Spring 01\tA\t"
                + longKeyword
                + "\tBroad\r\n"
                  "Spring 01\tB\tred shoes\tBroad\r\n");
    }
}

TEST_F(GivenLists, KeywordFeedRefusesAPlanKnownOnlyAfterReading)
{
    struct Sink final : plovera::ListSink {
        void write(std::string_view) override { }
    } sink;
    EXPECT_THROW(plovera::KeywordListFeed(input(), sink), std::invalid_argument);
}

// The run groups the keywords it keeps: after duplicate removal the grouping sees the kept
// lines, and the run's counts are its plan's.
TEST(RunGrouping, GroupsTheKeptKeywords)
{
    plovera::CampaignSettings settings;
    settings.keywordsPerAdGroupText = "2";
    auto lines = std::make_shared<plovera::StringKeywordLines>("a\r\nb\r\na\r\nc\r\n");
    plovera::CampaignRun run(settings, {}, lines);
    EXPECT_EQ(run.plan().grouping(), Grouping::Numbered);
    EXPECT_EQ(run.state().keywordCount, 4);

    std::int64_t seen = 0;
    run.setGrouping([&](const plovera::KeywordLines&, std::int64_t keywordCount) {
        seen = keywordCount;
        std::vector<PlannedAdGroup> groups { { "Odd", {} }, { "Even", {} } };
        for (std::int64_t k = 1; k <= keywordCount; ++k)
            groups[static_cast<std::size_t>((k + 1) % 2)].keywords.push_back(k);
        return groups;
    });
    EXPECT_EQ(seen, 4);
    EXPECT_EQ(run.state().adGroupCount, 2);
    EXPECT_EQ(run.state().campaignCount, 1);

    plovera::NoProgress progress;
    ASSERT_TRUE(run.removeDuplicates(progress));
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(run.plan().keywordCount(), 3);
    EXPECT_EQ(run.plan().adGroups()[0].keywords, (std::vector<std::int64_t> { 1, 3 }));
    EXPECT_EQ(run.buildList(plovera::ListKind::AdGroups, progress),
        "My Campaign 01\tOdd\t0.01\r\nMy Campaign 01\tEven\t0.01\r\n");

    run.setGrouping({});
    EXPECT_EQ(run.plan().grouping(), Grouping::Numbered);
    EXPECT_EQ(run.state().adGroupCount, run.plan().adGroupCount());
}

} // namespace
