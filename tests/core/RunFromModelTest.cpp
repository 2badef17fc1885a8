#include "core/campaign/CampaignModel.h"
#include "core/run/CampaignRun.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using plovera::AdGroupNaming;
using plovera::CampaignModel;
using plovera::CampaignRun;
using plovera::CampaignSettings;
using plovera::UnthemedKeywords;

std::vector<plovera::Ad> oneAd()
{
    return { plovera::Ad {
        "Red Shoes", "Best prices", "Free delivery", "www.example.com", "www.example.com/red" } };
}

constexpr const char* kKeywords = "red shoes\nblue shoes\nred socks\n\nblue socks\nred shoes\n"
                                  "green hat\nwool hat\nred hat\nblue shoes\nsummer dress\n";

struct ModelCase {
    const char* name;
    AdGroupNaming naming;
    const char* keywordsPerAdGroup;
    bool cleanUp;
    // Theme naming: the model's language as a person writes it, the themes as typed, and what
    // the old way handed the run for them.
    const char* language = "English";
    const char* themesText = "";
    UnthemedKeywords unthemed = UnthemedKeywords::OwnAdGroup;
    const char* runLanguage = "english";
    std::vector<std::string> runThemes {};
};

class RunFromModel : public testing::TestWithParam<ModelCase> { };

// A run built from the model reads, counts, plans and writes exactly as one built from the
// settings a front end put together by hand before the model existed.
TEST_P(RunFromModel, MatchesTheRunOfTheSameSettingsByHand)
{
    const ModelCase& c = GetParam();
    CampaignModel model;
    plovera::StepSettings step;
    step.campaignText = "Shoes";
    step.naming = c.naming;
    step.keywordsPerAdGroupText = c.keywordsPerAdGroup;
    step.cpcText = "0,25";
    step.decimalSeparator = ",";
    step.matchTypeChecked = { true, false, true };
    step.cleanUp = c.cleanUp;
    model.setSettings(step);
    plovera::ThemeSettings themes;
    themes.language = c.language;
    themes.themesText = c.themesText;
    themes.unthemed = c.unthemed;
    model.setThemes(themes);
    model.setAds(oneAd());
    model.setKeywordText(kKeywords);

    CampaignSettings byHand;
    byHand.campaignText = "Shoes";
    byHand.adGroupFromCampaign = c.naming == AdGroupNaming::Campaign;
    byHand.keywordsPerAdGroupText = c.keywordsPerAdGroup;
    byHand.cpcText = "0,25";
    byHand.decimalSeparator = ",";
    byHand.matchTypeChecked = { true, false, true };
    byHand.cleanUp = c.cleanUp;
    if (c.naming == AdGroupNaming::Theme) {
        byHand.themes.emplace();
        byHand.themes->language = c.runLanguage;
        byHand.themes->chosenThemes = c.runThemes;
        byHand.themes->leftovers = c.unthemed == UnthemedKeywords::AutomaticThemes
            ? plovera::themes::Leftovers::Automatic
            : plovera::themes::Leftovers::Other;
    }

    CampaignRun fromModel(model);
    CampaignRun old(byHand, oneAd(),
        std::make_shared<const plovera::StringKeywordLines>(std::string(kKeywords)));
    EXPECT_EQ(fromModel.ads(), old.ads());
    EXPECT_EQ(fromModel.settings().adGroupFromCampaign, old.settings().adGroupFromCampaign);
    ASSERT_EQ(fromModel.settings().themes.has_value(), old.settings().themes.has_value());
    if (old.settings().themes) {
        EXPECT_EQ(fromModel.settings().themes->language, old.settings().themes->language);
        EXPECT_EQ(fromModel.settings().themes->chosenThemes, old.settings().themes->chosenThemes);
        EXPECT_EQ(fromModel.settings().themes->leftovers, old.settings().themes->leftovers);
    }

    plovera::NoProgress quiet;
    std::optional<plovera::DuplicateRemovalResult> modelCleaned;
    std::optional<plovera::DuplicateRemovalResult> oldCleaned;
    ASSERT_FALSE(fromModel.prepare(quiet, &modelCleaned).has_value());
    ASSERT_FALSE(old.prepare(quiet, &oldCleaned).has_value());
    ASSERT_EQ(modelCleaned.has_value(), oldCleaned.has_value());
    if (oldCleaned) {
        EXPECT_EQ(modelCleaned->duplicates, oldCleaned->duplicates);
    }

    const plovera::WizardState& a = fromModel.state();
    const plovera::WizardState& b = old.state();
    EXPECT_EQ(a.keywordCount, b.keywordCount);
    EXPECT_EQ(a.adGroupCount, b.adGroupCount);
    EXPECT_EQ(a.campaignCount, b.campaignCount);
    EXPECT_EQ(a.matchTypeCount, b.matchTypeCount);
    EXPECT_EQ(a.campaignName, b.campaignName);
    EXPECT_EQ(a.keywordsPerAdGroup, b.keywordsPerAdGroup);
    EXPECT_EQ(a.maxCpcText, b.maxCpcText);
    EXPECT_EQ(a.adGroupFromCampaign, b.adGroupFromCampaign);
    EXPECT_EQ(a.campaignLimit, b.campaignLimit);
    // Seven keywords of ten kept, in more than one ad group: the lists below have something
    // to differ in.
    EXPECT_GT(a.adGroupCount, 1);
    for (const plovera::ListKind kind : plovera::kAllLists)
        EXPECT_EQ(fromModel.buildList(kind, quiet), old.buildList(kind, quiet))
            << "list " << static_cast<int>(kind);
}

INSTANTIATE_TEST_SUITE_P(Namings, RunFromModel,
    testing::Values(ModelCase { "numbered", AdGroupNaming::Campaign, "3", true },
        ModelCase { "numbered_with_duplicates", AdGroupNaming::Campaign, "2", false },
        ModelCase { "by_keyword", AdGroupNaming::Keyword, "3", true },
        ModelCase { "automatic_themes", AdGroupNaming::Theme, "2", true },
        ModelCase { "chosen_themes", AdGroupNaming::Theme, "5", true, "English",
            "hat\r\nred\n\nshoes", UnthemedKeywords::AutomaticThemes, "english",
            { "hat", "red", "", "shoes" } },
        // A project may name its language in any case; the stemmer's name is lower case.
        ModelCase { "language_as_written", AdGroupNaming::Theme, "3", true, "fRENCH", "",
            UnthemedKeywords::OwnAdGroup, "french" },
        // One the stemmer does not know is the window's start language.
        ModelCase { "unknown_language", AdGroupNaming::Theme, "3", true, "Klingon", "",
            UnthemedKeywords::OwnAdGroup, "english" }),
    [](const testing::TestParamInfo<ModelCase>& param) { return std::string(param.param.name); });

// The rule of at least one ad is the run's argument, not the model's: the same model without
// ads is refused for the window's steps and goes on for an output that holds no ads.
TEST(RunFromModelAds, AdsRequiredIsTheRunsChoice)
{
    CampaignModel model;
    model.setKeywordText("red shoes\n");
    ASSERT_TRUE(model.ads().empty());

    const CampaignRun needsAds(model);
    EXPECT_TRUE(needsAds.settings().adsRequired);
    const auto refused = needsAds.checkSettings();
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->field, plovera::StepField::Ads);

    const CampaignRun noAds(model, false);
    EXPECT_FALSE(noAds.settings().adsRequired);
    EXPECT_FALSE(noAds.checkSettings().has_value());
}

// The run shares the model's snapshot of the keyword lines rather than copying them.
TEST(RunFromModelKeywords, SharesTheModelsSnapshot)
{
    CampaignModel model;
    model.setKeywordText("a\r\nb\r\n");
    const CampaignRun run(model);
    EXPECT_EQ(&run.keywords(), model.keywords().get());
}

} // namespace
