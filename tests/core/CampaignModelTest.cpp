#include "core/campaign/CampaignModel.h"
#include "core/run/CampaignRun.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using plovera::CampaignModel;

struct EditCase {
    const char* name;
    std::function<void(CampaignModel&)> edit;
};

class CampaignModelEdit : public testing::TestWithParam<EditCase> { };

// Every way of changing the model marks it, and saving clears the mark; a new model starts
// unmarked, as an opened project does.
TEST_P(CampaignModelEdit, MarksTheModelModifiedUntilSaved)
{
    CampaignModel model;
    ASSERT_FALSE(model.isModified());
    GetParam().edit(model);
    EXPECT_TRUE(model.isModified());
    model.markSaved();
    EXPECT_FALSE(model.isModified());
}

INSTANTIATE_TEST_SUITE_P(Setters, CampaignModelEdit,
    testing::Values(EditCase { "settings", [](CampaignModel& m) { m.setSettings({}); } },
        EditCase { "ads", [](CampaignModel& m) { m.setAds({}); } },
        EditCase { "keywords", [](CampaignModel& m) { m.setKeywordText("a"); } },
        EditCase { "keyword_snapshot", [](CampaignModel& m) { m.setKeywords(nullptr); } },
        EditCase { "negatives", [](CampaignModel& m) { m.setNegativesText("x"); } },
        EditCase { "cross_negatives", [](CampaignModel& m) { m.setCrossNegatives(true); } },
        EditCase { "themes", [](CampaignModel& m) { m.setThemes({}); } },
        EditCase { "responsive_ads", [](CampaignModel& m) { m.setResponsiveAdLines({}); } },
        EditCase { "export", [](CampaignModel& m) { m.setExportChoices({}); } },
        EditCase { "last_export", [](CampaignModel& m) { m.setLastExportFileName("a.csv"); } },
        EditCase { "by_hand", [](CampaignModel& m) { m.markModified(); } }),
    [](const testing::TestParamInfo<EditCase>& param) { return std::string(param.param.name); });

TEST(CampaignModel, StartsWithTheWindowsValuesAndOneEmptyLine)
{
    const CampaignModel model;
    const plovera::CampaignSettings window;
    EXPECT_EQ(plovera::campaignSettingsOf(model.settings())->campaignText, window.campaignText);
    EXPECT_EQ(model.settings().keywordsPerAdGroupText, window.keywordsPerAdGroupText);
    EXPECT_EQ(model.settings().cpcText, window.cpcText);
    EXPECT_EQ(model.settings().matchTypeChecked, window.matchTypeChecked);
    EXPECT_EQ(model.keywords()->lineCount(), 1);
    EXPECT_EQ(model.keywordText(), "");
}

TEST(CampaignModel, KeywordTextJoinsTheLinesAsTheBoxDoes)
{
    CampaignModel model;
    model.setKeywordText("a\nb\r\nc\rd\n");
    EXPECT_EQ(model.keywordText(), "a\r\nb\r\nc\r\nd\r\n");
    model.setKeywords(nullptr);
    EXPECT_EQ(model.keywords()->lineCount(), 1);
}

TEST(CampaignModel, SettingsGoToTheRunAndBackUnchanged)
{
    for (const auto naming :
        { plovera::AdGroupNaming::Campaign, plovera::AdGroupNaming::Keyword }) {
        plovera::StepSettings settings;
        settings.campaignText = "Shoes";
        settings.naming = naming;
        settings.keywordsPerAdGroupText = "12x";
        settings.cpcText = "0,5";
        settings.matchTypeChecked = { false, true, false };
        settings.cleanUp = false;
        settings.decimalSeparator = ",";
        const auto run = plovera::campaignSettingsOf(settings);
        ASSERT_TRUE(run.has_value());
        EXPECT_EQ(run->adGroupFromCampaign, naming == plovera::AdGroupNaming::Campaign);
        EXPECT_EQ(plovera::stepSettingsOf(*run), settings);
    }
    plovera::StepSettings theme;
    theme.naming = plovera::AdGroupNaming::Theme;
    EXPECT_FALSE(plovera::campaignSettingsOf(theme).has_value());
}

TEST(CampaignModel, NamesOfChoicesReadBack)
{
    using namespace plovera;
    for (const auto v : { AdGroupNaming::Campaign, AdGroupNaming::Keyword, AdGroupNaming::Theme })
        EXPECT_EQ(parseAdGroupNaming(adGroupNamingName(v)), v);
    for (const auto v : { UnthemedKeywords::OwnAdGroup, UnthemedKeywords::AutomaticThemes })
        EXPECT_EQ(parseUnthemedKeywords(unthemedKeywordsName(v)), v);
    for (const auto v : { ResponsiveAdPart::Headline, ResponsiveAdPart::Description,
             ResponsiveAdPart::Path1, ResponsiveAdPart::Path2, ResponsiveAdPart::FinalUrl })
        EXPECT_EQ(parseResponsiveAdPart(responsiveAdPartName(v)), v);
    for (const auto v : { EuPoliticalAds::Unknown, EuPoliticalAds::Yes, EuPoliticalAds::No })
        EXPECT_EQ(parseEuPoliticalAds(euPoliticalAdsName(v)), v);
    EXPECT_FALSE(parseAdGroupNaming("Campaign").has_value());
    EXPECT_FALSE(parseResponsiveAdPart("").has_value());
}

} // namespace
