// The responsive search ads as written, in both platform files: the pins in their columns,
// {group} filled per ad group (capitalised, slugged, percent-encoded), the default and the
// refusal, {KeyWord:...} passed through, up to three ads an ad group, texts never cut; and the
// note that names the classic ads' unused destination URLs.

#include "ExportTestSupport.h"

#include "core/ads/ResponsiveAd.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using exporttest::Campaign;
using exporttest::parseCsv;
using exporttest::Row;
using exporttest::Rows;
using plovera::ExportFormat;
using plovera::ads::AdText;
using plovera::ads::ResponsiveAd;

constexpr bool kKeywordNaming = false;
constexpr bool kCampaignNaming = true;

// Columns of the files (see their header rows).
constexpr std::size_t gAdGroup = 6;
constexpr std::size_t gAdType = 10;
constexpr std::size_t gHeadline1 = 11; // each text followed by its position
constexpr std::size_t gDescription1 = gHeadline1 + 30;
constexpr std::size_t gFinalUrl = gDescription1 + 8;
constexpr std::size_t gPath1 = gFinalUrl + 1;
constexpr std::size_t mType = 0;
constexpr std::size_t mAdGroup = 5;
constexpr std::size_t mFinalUrl = 17;
constexpr std::size_t mPath1 = 18;
constexpr std::size_t mHeadline = 20;
constexpr std::size_t mDescription = 21;

ResponsiveAd ad(std::vector<AdText> headlines, std::vector<AdText> descriptions,
    std::string finalUrl = "https://shop.example/", std::string path1 = "")
{
    return ResponsiveAd { std::move(headlines), std::move(descriptions), std::move(path1), "",
        std::move(finalUrl) };
}

const std::vector<AdText> kHeadlines { { "Free Returns", 0 }, { "Order By 2pm", 0 },
    { "Top Brands", 0 } };
const std::vector<AdText> kDescriptions { { "Grip on wet rock.", 0 }, { "Ships today.", 0 } };

// The ad rows of a file, each ad group's in order.
Rows adRows(const std::string& file, ExportFormat format)
{
    Rows rows;
    for (Row& row : parseCsv(std::string_view(file).substr(3))) {
        const bool isAd = format == ExportFormat::GoogleAdsEditor
            ? row[gAdType] == "Responsive search ad"
            : row[mType] == "Responsive Search Ad";
        if (isAd)
            rows.push_back(std::move(row));
    }
    return rows;
}

// One keyword a campaign, so one ad group named after it.
Campaign oneAdGroup(const std::string& keyword, std::vector<ResponsiveAd> ads)
{
    Campaign campaign(kKeywordNaming);
    campaign.keywordText = keyword;
    campaign.matchTypes = { "Exact" };
    campaign.countKeywords();
    campaign.options.responsiveAds = std::move(ads);
    return campaign;
}

TEST(WrittenAds, PinsInBothFiles)
{
    const Campaign campaign = oneAdGroup("shoes",
        { ad({ { "Free Returns", 1 }, { "Order By 2pm", 0 }, { "Top Brands", 3 } },
            { { "Grip on wet rock.", 0 }, { "Ships today.", 2 } }) });

    const Rows google
        = adRows(campaign.file(ExportFormat::GoogleAdsEditor), ExportFormat::GoogleAdsEditor);
    ASSERT_EQ(google.size(), 1u);
    const Row& g = google[0];
    EXPECT_EQ((Row { g[gHeadline1], g[gHeadline1 + 1], g[gHeadline1 + 2], g[gHeadline1 + 3],
                  g[gHeadline1 + 4], g[gHeadline1 + 5] }),
        (Row { "Free Returns", "1", "Order By 2pm", "", "Top Brands", "3" }));
    EXPECT_EQ((Row { g[gDescription1], g[gDescription1 + 1], g[gDescription1 + 2],
                  g[gDescription1 + 3] }),
        (Row { "Grip on wet rock.", "", "Ships today.", "2" }));

    const Rows microsoft = adRows(
        campaign.file(ExportFormat::MicrosoftAdvertising), ExportFormat::MicrosoftAdvertising);
    ASSERT_EQ(microsoft.size(), 1u);
    EXPECT_EQ(microsoft[0][mHeadline],
        R"([{"text":"Free Returns","pinnedField":"Headline1"},{"text":"Order By 2pm"},)"
        R"({"text":"Top Brands","pinnedField":"Headline3"}])");
    EXPECT_EQ(microsoft[0][mDescription],
        R"([{"text":"Grip on wet rock."},{"text":"Ships today.","pinnedField":"Description2"}])");
}

// Three ads, each in every ad group as written: a headline 30 wide in wide characters is not
// cut, and the final URL gets its scheme.
TEST(WrittenAds, UpToThreeAdsInEveryAdGroupAsWritten)
{
    const std::string wide = "防水トレイルシューズ防水トレイ"; // 15 wide characters, 30 wide
    Campaign campaign(kKeywordNaming);
    campaign.matchTypes = { "Exact" };
    campaign.options.responsiveAds = std::vector<ResponsiveAd> {
        ad({ { wide, 0 }, { "B", 0 }, { "C", 0 } }, kDescriptions, "one.example"),
        ad(kHeadlines, kDescriptions, "https://two.example"),
        ad(kHeadlines, kDescriptions, "https://three.example"),
    };
    for (const ExportFormat format :
        { ExportFormat::GoogleAdsEditor, ExportFormat::MicrosoftAdvertising }) {
        const Rows rows = adRows(campaign.file(format), format);
        ASSERT_EQ(rows.size(), 9u);
        const std::size_t group = format == ExportFormat::GoogleAdsEditor ? gAdGroup : mAdGroup;
        const std::size_t url = format == ExportFormat::GoogleAdsEditor ? gFinalUrl : mFinalUrl;
        const std::vector<std::string> adGroups = { "red shoes", "blue shoes", "green shoes" };
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i][group], adGroups[i / 3]);
            EXPECT_EQ(rows[i][url],
                (std::vector<std::string> { "https://one.example", "https://two.example",
                    "https://three.example" })[i % 3]);
        }
        if (format == ExportFormat::GoogleAdsEditor)
            EXPECT_EQ(rows[0][gHeadline1], wide);
        else
            EXPECT_EQ(rows[0][mHeadline].find(R"([{"text":")" + wide + "\"}"), 0u);
    }
}

// --- {group} as the files write it -------------------------------------------------------

struct GroupCase {
    const char* name;
    const char* keyword; // the one ad group's name
    ResponsiveAd ad;
    // What the Google file holds in the column, and the Microsoft file in its own (for
    // headlines, the asset list).
    std::size_t googleColumn;
    std::size_t microsoftColumn;
    std::string google;
    std::string microsoft;
};

void PrintTo(const GroupCase& c, std::ostream* os)
{
    *os << c.name;
}

class GroupInTheFiles : public testing::TestWithParam<GroupCase> { };

TEST_P(GroupInTheFiles, FilledPerAdGroup)
{
    const GroupCase& c = GetParam();
    const Campaign campaign = oneAdGroup(c.keyword, { c.ad });
    const Rows google
        = adRows(campaign.file(ExportFormat::GoogleAdsEditor), ExportFormat::GoogleAdsEditor);
    ASSERT_EQ(google.size(), 1u);
    EXPECT_EQ(google[0][c.googleColumn], c.google);
    const Rows microsoft = adRows(
        campaign.file(ExportFormat::MicrosoftAdvertising), ExportFormat::MicrosoftAdvertising);
    ASSERT_EQ(microsoft.size(), 1u);
    EXPECT_EQ(microsoft[0][c.microsoftColumn], c.microsoft);
}

std::vector<AdText> withFirst(const char* headline)
{
    std::vector<AdText> headlines = kHeadlines;
    headlines[0].text = headline;
    return headlines;
}

std::string assetsWithFirst(const std::string& first)
{
    return R"([{"text":")" + first + R"("},{"text":"Order By 2pm"},{"text":"Top Brands"}])";
}

INSTANTIATE_TEST_SUITE_P(Tags, GroupInTheFiles,
    testing::Values(GroupCase { "capitalised_in_a_headline", "trail running",
                        ad(withFirst("{Group} Shoes"), kDescriptions), gHeadline1, mHeadline,
                        "Trail Running Shoes", assetsWithFirst("Trail Running Shoes") },
        GroupCase { "slug_in_a_path", "trail & road, wet!",
            ad(kHeadlines, kDescriptions, "https://shop.example/", "{group}"), gPath1, mPath1,
            "trail-road-wet", "trail-road-wet" },
        GroupCase { "slug_cut_to_15", "waterproof trail shoes",
            ad(kHeadlines, kDescriptions, "https://shop.example/", "{group}"), gPath1, mPath1,
            "waterproof", "waterproof" },
        GroupCase { "percent_encoded_in_the_final_url", "red shoes & socks/2",
            ad(kHeadlines, kDescriptions, "shop.example/s?q={group}"), gFinalUrl, mFinalUrl,
            "https://shop.example/s?q=red%20shoes%20%26%20socks%2F2",
            "https://shop.example/s?q=red%20shoes%20%26%20socks%2F2" },
        // 19 + 12 = 31 wide: the default takes the name's place.
        GroupCase { "default_when_the_name_would_pass_the_limit", "waterproof trail shoes",
            ad(withFirst("{Group:Shoes} For Every Trail"), kDescriptions), gHeadline1, mHeadline,
            "Shoes For Every Trail", assetsWithFirst("Shoes For Every Trail") },
        GroupCase { "name_when_it_fits", "trail shoes",
            ad(withFirst("{Group:Shoes} For Every Trail"), kDescriptions), gHeadline1, mHeadline,
            "Trail Shoes For Every Trail", assetsWithFirst("Trail Shoes For Every Trail") },
        GroupCase { "keyword_insertion_passed_through", "trail shoes",
            ad(withFirst("{KeyWord:Trail Shoes} Sale"), kDescriptions), gHeadline1, mHeadline,
            "{KeyWord:Trail Shoes} Sale", assetsWithFirst("{KeyWord:Trail Shoes} Sale") }),
    [](const auto& c) { return std::string(c.param.name); });

// --- Refusals ----------------------------------------------------------------------------------

struct RefusalCase {
    const char* name;
    bool numbered;
    std::string keywords;
    ResponsiveAd ad;
    std::string message;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class WrittenAdRefusals : public testing::TestWithParam<RefusalCase> { };

// checkExport() refuses, and streamExport() refuses the same way on its own.
TEST_P(WrittenAdRefusals, NamedBeforeAnythingIsWritten)
{
    const RefusalCase& c = GetParam();
    Campaign campaign(c.numbered ? kCampaignNaming : kKeywordNaming);
    campaign.keywordText = c.keywords;
    campaign.options.responsiveAds = std::vector<ResponsiveAd> { c.ad };
    for (const ExportFormat format :
        { ExportFormat::GoogleAdsEditor, ExportFormat::MicrosoftAdvertising }) {
        const std::optional<plovera::ExportProblem> problem = campaign.check(format);
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->message, c.message);
        const plovera::StringKeywordLines lines(campaign.keywordText);
        plovera::NoProgress progress;
        exporttest::StringSink sink;
        EXPECT_THROW(
            plovera::streamExport(format, campaign.input(lines), campaign.options, progress, sink),
            plovera::ExportRefused);
    }
}

INSTANTIATE_TEST_SUITE_P(Ads, WrittenAdRefusals,
    testing::Values(
        RefusalCase { "group_with_numbered_ad_groups", kCampaignNaming,
            "red shoes\r\nblue shoes\r\ngreen shoes", ad(withFirst("{group}"), kDescriptions),
            "Ad 1, headline 1 uses {group}, but the ad groups are numbered (\"AdGroup-1\") and "
            "their names say nothing of the group: name the ad groups after their keywords or "
            "remove the tag." },
        // Every ad group is checked: the first two fit, the third does not.
        RefusalCase { "the_one_ad_group_past_the_limit_without_default", kKeywordNaming,
            "red shoes\r\nblue shoes\r\nwaterproof trail shoes",
            ad(withFirst("{Group} For Every Trail"), kDescriptions),
            "The ad group \"waterproof trail shoes\" (22 wide) makes Ad 1, headline 1 38 wide; a "
            "headline takes at most 30. Shorten the text or give the tag a default, as in "
            "{group:Shoes}." },
        RefusalCase { "a_text_past_its_limit_is_refused_not_cut", kKeywordNaming,
            "red shoes\r\nblue shoes\r\ngreen shoes",
            ad(withFirst("Waterproof Trail Shoes For 2025"), kDescriptions),
            "Ad 1, headline 1 is 31 wide; a headline takes at most 30 (a wide character counts "
            "two)." }),
    [](const auto& c) { return std::string(c.param.name); });

// --- The classic ads' destination URLs ---------------------------------------------------------

TEST(UnusedUrlsNote, NamesTheUrlsWithoutAnAdOnlyWhenTheFileHoldsAdsFromTheList)
{
    const std::vector<plovera::Ad> ads {
        plovera::Ad { { "A", "one", "two", "", "shop.example/a" } },
        plovera::Ad { { "B", "three", "", "", "shop.example/a" } },
        plovera::Ad { { "C", "four", "", "", "shop.example/a" } },
        plovera::Ad { { "D", "five", "", "", "shop.example/d" } },
    };
    const std::string note = "Not in the file: the ads leading to https://shop.example/d make no "
                             "responsive search ad of their own (an ad needs 3 different "
                             "headlines and 2 different descriptions, and an ad group takes at "
                             "most 3 ads).";
    plovera::ExportOptions options;
    EXPECT_EQ(plovera::unusedUrlsNote(ExportFormat::GoogleAdsEditor, ads, options), note);
    EXPECT_EQ(plovera::unusedUrlsNote(ExportFormat::MicrosoftAdvertising, ads, options), note);
    EXPECT_FALSE(plovera::unusedUrlsNote(ExportFormat::MarkedKeywords, ads, options));
    options.withoutAds = true;
    EXPECT_FALSE(plovera::unusedUrlsNote(ExportFormat::GoogleAdsEditor, ads, options));
    options.withoutAds = false;
    options.responsiveAds = std::vector<ResponsiveAd> { ad(kHeadlines, kDescriptions) };
    EXPECT_FALSE(plovera::unusedUrlsNote(ExportFormat::GoogleAdsEditor, ads, options));
}

} // namespace
