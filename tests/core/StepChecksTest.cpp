#include "core/plan/StepChecks.h"

#include "core/WizardState.h"
#include "core/keywords/KeywordLines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

using plovera::kButtonClose;
using plovera::kButtonNext;
using plovera::kButtonProcess;

const std::string kIncomplete
    = "Oops..Ding Dong! Please complete all necessary field before continue..";
const std::string kTooManyPerAdGroup
    = "Oops..Ding Dong! I think you set too many keywords for each AdGroup, please remind you just "
      "can put 2000 adgroup in maximum for each AdGroup. Please fix it..";
const std::string kNoKeywords
    = "Oops..Ding Dong! Please specify your keyword list before continue..";
const std::string kTooManyCampaigns
    = "Oops..Ding Dong! I think you have too many keywords, please remind you just can own 25 "
      "campaigns in one account. Please remove some keywords..";

std::string numberedLines(int n)
{
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += "kw" + std::to_string(i) + "\r\n";
    return text;
}

// The state after start-up and an accepted Next with the default settings, so that every case
// also shows that a press never keeps an older value.
plovera::WizardState acceptedState()
{
    plovera::WizardState state;
    plovera::setStartupLimits(state);
    state.matchTypeCount = 1;
    state.campaignName = "Old Campaign";
    state.keywordsPerAdGroup = 2000;
    state.maxCpc = 0.01;
    state.adGroupFromCampaign = true;
    return state;
}

struct CheckCase {
    const char* name;
    int button = kButtonNext;
    std::string campaign = "My Campaign";
    std::string keyAdGroup = "2000";
    std::string cpc = "0.01";
    bool adGroupFromCampaign = true;
    std::array<bool, 3> matchTypes { true, false, false };
    std::int64_t ads = 1;
    std::string keywords = "red shoes\r\nblue shoes\r\n";
    // Empty when the press goes on.
    std::string message = "";
    // What a refusal is about; set with every message.
    std::optional<plovera::StepField> field = std::nullopt;
};

class StepCheckTest : public testing::TestWithParam<CheckCase> { };

TEST_P(StepCheckTest, FirstFailingCheckOrNone)
{
    const auto& c = GetParam();
    plovera::WizardState state = acceptedState();
    const plovera::StepInputs inputs { c.campaign, c.keyAdGroup, c.cpc, c.adGroupFromCampaign,
        c.matchTypes, c.ads };
    plovera::readStepSettings(state, inputs, plovera::StringKeywordLines(c.keywords));

    const auto failure = plovera::stepCheckMessage(state, c.button, c.ads);
    if (c.message.empty()) {
        EXPECT_FALSE(failure.has_value()) << failure->message;
    } else {
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->message, c.message);
        EXPECT_EQ(failure->step, c.button + 1);
        EXPECT_EQ(std::optional(failure->field), c.field);
    }
}

INSTANTIATE_TEST_SUITE_P(Presses, StepCheckTest,
    testing::Values(CheckCase { .name = "defaults_pass" },
        CheckCase { .name = "campaign_of_spaces",
            .campaign = "   ",
            .message = kIncomplete,
            .field = plovera::StepField::CampaignName },
        CheckCase { .name = "campaign_empty",
            .campaign = "",
            .message = kIncomplete,
            .field = plovera::StepField::CampaignName },
        CheckCase { .name = "campaign_of_controls_is_empty",
            .campaign = " \t \r\n",
            .message = kIncomplete,
            .field = plovera::StepField::CampaignName },
        CheckCase { .name = "campaign_with_tab_inside", .campaign = "\tSale\t" },
        CheckCase { .name = "cpc_zero",
            .cpc = "0",
            .message = kIncomplete,
            .field = plovera::StepField::MaxCpc },
        CheckCase { .name = "cpc_empty",
            .cpc = "",
            .message = kIncomplete,
            .field = plovera::StepField::MaxCpc },
        CheckCase { .name = "cpc_letters",
            .cpc = "abc",
            .message = kIncomplete,
            .field = plovera::StepField::MaxCpc },
        CheckCase { .name = "cpc_negative",
            .cpc = "-1",
            .message = kIncomplete,
            .field = plovera::StepField::MaxCpc },
        CheckCase { .name = "cpc_not_finite",
            .cpc = "1e400",
            .message = kIncomplete,
            .field = plovera::StepField::MaxCpc },
        CheckCase { .name = "cpc_small", .cpc = "0.001" },
        CheckCase { .name = "per_group_limit", .keyAdGroup = "2000" },
        CheckCase { .name = "per_group_over",
            .keyAdGroup = "2001",
            .message = kTooManyPerAdGroup,
            .field = plovera::StepField::KeywordsPerAdGroup },
        CheckCase { .name = "per_group_half_down", .keyAdGroup = "2000.5" },
        CheckCase { .name = "per_group_half_up",
            .keyAdGroup = "2001.5",
            .message = kTooManyPerAdGroup,
            .field = plovera::StepField::KeywordsPerAdGroup },
        CheckCase { .name = "per_group_rounds_to_zero",
            .keyAdGroup = "0.4",
            .message = kIncomplete,
            .field = plovera::StepField::KeywordsPerAdGroup },
        CheckCase { .name = "per_group_past_16_bits",
            .keyAdGroup = "40000",
            .message = kTooManyPerAdGroup,
            .field = plovera::StepField::KeywordsPerAdGroup },
        CheckCase { .name = "per_group_far_past",
            .keyAdGroup = "99999999999",
            .message = kTooManyPerAdGroup,
            .field = plovera::StepField::KeywordsPerAdGroup },
        CheckCase { .name = "per_group_below_16_bits",
            .keyAdGroup = "-40000",
            .message = kIncomplete,
            .field = plovera::StepField::KeywordsPerAdGroup },
        CheckCase { .name = "per_group_empty",
            .keyAdGroup = "",
            .message = kIncomplete,
            .field = plovera::StepField::KeywordsPerAdGroup },
        CheckCase { .name = "incomplete_comes_first",
            .campaign = "",
            .keyAdGroup = "40000",
            .message = kIncomplete,
            .field = plovera::StepField::CampaignName },
        // Several settings wrong: the first of them on the page, whichever message is shown.
        CheckCase { .name = "per_group_over_before_cpc",
            .keyAdGroup = "40000",
            .cpc = "0",
            .message = kIncomplete,
            .field = plovera::StepField::KeywordsPerAdGroup },
        CheckCase { .name = "match_types_before_ads",
            .matchTypes = { false, false, false },
            .ads = 0,
            .message = kIncomplete,
            .field = plovera::StepField::MatchTypes },
        CheckCase {
            .name = "no_ads", .ads = 0, .message = kIncomplete, .field = plovera::StepField::Ads },
        CheckCase { .name = "no_match_type_next",
            .matchTypes = { false, false, false },
            .message = kIncomplete,
            .field = plovera::StepField::MatchTypes },
        CheckCase { .name = "no_match_type_process",
            .button = kButtonProcess,
            .matchTypes = { false, false, false } },
        CheckCase { .name = "next_ignores_keywords", .keywords = "" },
        CheckCase { .name = "process_ignores_settings",
            .button = kButtonProcess,
            .campaign = "",
            .ads = 0 },
        CheckCase { .name = "process_empty_box",
            .button = kButtonProcess,
            .keywords = "",
            .message = kNoKeywords,
            .field = plovera::StepField::Keywords },
        CheckCase { .name = "process_blank_lines",
            .button = kButtonProcess,
            .keywords = " \r\n\t\r\n",
            .message = kNoKeywords,
            .field = plovera::StepField::Keywords },
        CheckCase { .name = "campaign_limit_reached",
            .button = kButtonProcess,
            .keyAdGroup = "1",
            .keywords = numberedLines(2500) },
        CheckCase { .name = "campaign_limit_passed",
            .button = kButtonProcess,
            .keyAdGroup = "1",
            .keywords = numberedLines(2501),
            .message = kTooManyCampaigns,
            .field = plovera::StepField::Keywords },
        CheckCase { .name = "keyword_naming_limit_reached",
            .button = kButtonProcess,
            .keyAdGroup = "3",
            .adGroupFromCampaign = false,
            .keywords = numberedLines(2500) },
        CheckCase { .name = "keyword_naming_limit_passed",
            .button = kButtonProcess,
            .keyAdGroup = "3",
            .adGroupFromCampaign = false,
            .keywords = numberedLines(2501),
            .message = kTooManyCampaigns,
            .field = plovera::StepField::Keywords },
        CheckCase { .name = "close_has_no_checks",
            .button = kButtonClose,
            .campaign = "",
            .keyAdGroup = "0",
            .cpc = "0",
            .ads = 0,
            .keywords = "" }),
    [](const auto& c) { return std::string(c.param.name); });

TEST(ReadStepSettings, StoresTheSettingsThenTheCounts)
{
    plovera::WizardState state = acceptedState();
    const plovera::StepInputs inputs { "  Spring Sale \t ", " 1 ", "0.25", true,
        { true, false, true }, 2 };
    const plovera::StringKeywordLines keywords("a\r\nb\r\nc\r\n\r\n");

    plovera::readStepSettings(state, inputs, keywords);

    EXPECT_EQ(state.matchTypeCount, 2);
    EXPECT_EQ(state.campaignName, "Spring Sale");
    EXPECT_EQ(state.keywordsPerAdGroup, 1);
    EXPECT_EQ(state.maxCpc, 0.25);
    EXPECT_TRUE(state.adGroupFromCampaign);
    // Worked out with the size just read (1), not the 2000 of the earlier press.
    EXPECT_EQ(state.keywordCount, 3);
    EXPECT_EQ(state.adGroupCount, 6);
    EXPECT_EQ(state.campaignCount, 1);
}

TEST(ReadStepSettings, PressingAgainNeverChangesTheKeywordCount)
{
    plovera::WizardState state = acceptedState();
    const plovera::StepInputs inputs { "C", "2000", "0.01", true, { true, true, true }, 1 };
    const plovera::StringKeywordLines keywords("a\r\n\r\nb\r\n\r\n\r\n");
    for (int press = 0; press < 3; ++press) {
        plovera::readStepSettings(state, inputs, keywords);
        EXPECT_EQ(state.keywordCount, 2) << "press " << press;
    }
}

TEST(ReadStepSettings, OutOfRangeSettingsNeverKeepOldValues)
{
    plovera::WizardState state = acceptedState();
    plovera::StepInputs inputs { "C", "40000", "1e999", true, { true, false, false }, 1 };
    const plovera::StringKeywordLines keywords("a");

    plovera::readStepSettings(state, inputs, keywords);
    EXPECT_EQ(state.keywordsPerAdGroup, 32767);
    EXPECT_EQ(state.maxCpc, 0.0);

    inputs.keyAdGroupText = "-1e9";
    plovera::readStepSettings(state, inputs, keywords);
    EXPECT_EQ(state.keywordsPerAdGroup, -32768);
    EXPECT_EQ(state.adGroupCount, 0);
}

} // namespace
