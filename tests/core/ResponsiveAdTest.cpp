// The responsive search ad as written: widths, the checks and their refusals, the per-group
// tags, the ads made from the classic ads list.

#include "core/ads/ResponsiveAd.h"
#include "core/ads/AdPlaceholders.h"
#include "core/ads/AdPreview.h"
#include "core/ads/ClassicAds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace plovera;
using namespace plovera::ads;

namespace {

ResponsiveAd validAd()
{
    ResponsiveAd ad;
    ad.headlines = { { "Trail Shoes", 0 }, { "Free Returns", 0 }, { "Order By 2pm", 0 } };
    ad.descriptions = { { "Grip on wet rock.", 0 }, { "Ships today.", 0 } };
    ad.path1 = "shoes";
    ad.finalUrl = "https://example.com/trail";
    return ad;
}

std::string repeat(std::string_view s, std::size_t n)
{
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out.append(s);
    return out;
}

const std::string kHan = "\xE6\xBC\xA2"; // U+6F22, wide
const std::string kEmoji = "\xF0\x9F\x98\x80"; // U+1F600, wide
const std::string kEAcute = "\xC3\xA9"; // U+00E9, narrow

} // namespace

struct WidthCase {
    const char* name;
    AdField field;
    std::string text;
    std::size_t width;
};

TEST(AdTextWidth, CountsAsThePlatformsDo)
{
    const std::vector<WidthCase> cases {
        { "ascii", AdField::Headline, "Trail Shoes", 11 },
        { "latin accent counts one", AdField::Headline, "Caf" + kEAcute, 4 },
        { "han counts two", AdField::Headline, kHan + kHan + "A", 5 },
        { "emoji counts two", AdField::Description, "Go " + kEmoji, 5 },
        { "keyword insertion counts its default", AdField::Headline, "Buy {KeyWord:Trail Shoes}",
            15 },
        { "keyword insertion without default counts nothing", AdField::Headline, "Buy {keyword}",
            4 },
        { "group without default counts nothing", AdField::Headline, "{Group} Deals", 6 },
        { "group default counts", AdField::Headline, "{group:Shoes} Deals", 11 },
        { "an unclosed brace is text", AdField::Headline, "{group", 6 },
        { "braces around no identifier are text", AdField::Headline, "{1 off}", 7 },
        { "final URL counts characters", AdField::FinalUrl, "https://x.jp/" + kHan, 14 },
    };
    for (const WidthCase& c : cases)
        EXPECT_EQ(adTextWidth(c.field, c.text), c.width) << c.name;
}

struct CheckCase {
    const char* name;
    std::function<void(std::vector<ResponsiveAd>&)> change;
    AdGroupNaming naming;
    // Empty: no refusal expected.
    std::string message;
    AdPlace place;
};

TEST(CheckAds, RefusalsNameTheFieldAndTheRule)
{
    using A = std::vector<ResponsiveAd>;
    const auto named = AdGroupNaming::Named;
    const std::vector<CheckCase> cases {
        { "valid", [](A&) {}, named, "", {} },
        { "fifteen wide characters fit a headline",
            [](A& a) { a[0].headlines[0].text = repeat(kHan, 15); }, named, "", {} },
        { "two headlines", [](A& a) { a[0].headlines.pop_back(); }, named,
            "Ad 1 has 2 headlines; an ad needs at least 3.", { 0, AdField::Headline, 2 } },
        { "sixteen headlines",
            [](A& a) {
                for (int i = 0; i < 13; ++i)
                    a[0].headlines.push_back({ "Extra " + std::to_string(i), 0 });
            },
            named, "Ad 1 has 16 headlines; an ad takes at most 15.", { 0, AdField::Headline, 15 } },
        { "one description", [](A& a) { a[0].descriptions.pop_back(); }, named,
            "Ad 1 has 1 descriptions; an ad needs at least 2.", { 0, AdField::Description, 1 } },
        { "duplicate headline",
            [](A& a) {
                a[0].headlines.push_back({ "Free Returns", 2 });
            },
            named,
            "Ad 1, headline 4 repeats headline 2; the platforms refuse the same headline twice in "
            "one ad.",
            { 0, AdField::Headline, 3 } },
        { "headline of 31", [](A& a) { a[0].headlines[1].text = repeat("x", 31); }, named,
            "Ad 1, headline 2 is 31 wide; a headline takes at most 30 (a wide character counts "
            "two).",
            { 0, AdField::Headline, 1 } },
        { "sixteen wide characters", [](A& a) { a[0].headlines[0].text = repeat(kHan, 16); }, named,
            "Ad 1, headline 1 is 32 wide", { 0, AdField::Headline, 0 } },
        { "emoji past a description",
            [](A& a) { a[0].descriptions[1].text = repeat("x", 89) + kEmoji; }, named,
            "Ad 1, description 2 is 91 wide; a description takes at most 90",
            { 0, AdField::Description, 1 } },
        { "path of 16", [](A& a) { a[0].path1 = repeat("p", 16); }, named,
            "Ad 1, path 1 is 16 wide; a path 1 takes at most 15", { 0, AdField::Path1, 0 } },
        { "path with a slash", [](A& a) { a[0].path1 = "shoes/red"; }, named,
            "Ad 1, path 1 holds a '/'", { 0, AdField::Path1, 0 } },
        { "path 2 without path 1",
            [](A& a) {
                a[0].path1.clear();
                a[0].path2 = "red";
            },
            named, "Ad 1 has a path 2 but no path 1", { 0, AdField::Path2, 0 } },
        { "headline pinned to 4", [](A& a) { a[0].headlines[2].pin = 4; }, named,
            "Ad 1, headline 3 is pinned to position 4; a headline pins to a position from 1 to 3.",
            { 0, AdField::Headline, 2 } },
        { "description pinned to 3", [](A& a) { a[0].descriptions[0].pin = 3; }, named,
            "Ad 1, description 1 is pinned to position 3; a description pins to a position from 1 "
            "to 2.",
            { 0, AdField::Description, 0 } },
        { "no final URL", [](A& a) { a[0].finalUrl.clear(); }, named, "Ad 1 has no final URL.",
            { 0, AdField::FinalUrl, 0 } },
        { "final URL with a space", [](A& a) { a[0].finalUrl = "https://x.com/a b"; }, named,
            "Ad 1, final URL holds a space", { 0, AdField::FinalUrl, 0 } },
        { "final URL past 2048", [](A& a) { a[0].finalUrl = "https://x.com/" + repeat("a", 2035); },
            named, "Ad 1, final URL is 2049 characters long; a final URL takes at most 2048.",
            { 0, AdField::FinalUrl, 0 } },
        { "keyword insertion default too wide",
            [](A& a) { a[0].headlines[0].text = "Buy {KeyWord:" + repeat("k", 27) + "}"; }, named,
            "Ad 1, headline 1 is 31 wide", { 0, AdField::Headline, 0 } },
        { "group default too wide",
            [](A& a) { a[0].headlines[0].text = "{group:" + repeat("g", 25) + "} Deals"; }, named,
            "Ad 1, headline 1 is 31 wide", { 0, AdField::Headline, 0 } },
        { "group in numbered naming", [](A& a) { a[0].headlines[0].text = "{Group} Deals"; },
            AdGroupNaming::Numbered,
            "Ad 1, headline 1 uses {group}, but the ad groups are numbered",
            { 0, AdField::Headline, 0 } },
        { "group tag in another capitalisation",
            [](A& a) { a[0].descriptions[0].text = "All {GROUP} here"; }, named,
            "Ad 1, description 1 holds the tag \"{GROUP}\"; the ad group's name is written "
            "{group} or {Group}.",
            { 0, AdField::Description, 0 } },
        { "control character", [](A& a) { a[0].headlines[1].text = "Free\tReturns"; }, named,
            "Ad 1, headline 2 holds a control character", { 0, AdField::Headline, 1 } },
        { "empty headline",
            [](A& a) {
                a[0].headlines.push_back({ "", 0 });
            },
            named, "Ad 1, headline 4 is empty.", { 0, AdField::Headline, 3 } },
        { "every headline pinned to one position",
            [](A& a) {
                for (AdText& headline : a[0].headlines)
                    headline.pin = 1;
            },
            named,
            "Ad 1 pins every headline to position 1; at least one headline must be left unpinned "
            "or pinned to another position, so that every position can be filled.",
            { 0, AdField::Headline, 0 } },
        { "every description pinned to position 2",
            [](A& a) {
                for (AdText& description : a[0].descriptions)
                    description.pin = 2;
            },
            named, "Ad 1 pins every description to position 2", { 0, AdField::Description, 0 } },
        { "pins spread over the positions",
            [](A& a) {
                for (std::size_t i = 0; i < a[0].headlines.size(); ++i)
                    a[0].headlines[i].pin = static_cast<int>(i) + 1;
                a[0].descriptions[0].pin = 1;
            },
            named, "", {} },
        { "two pinned to one position, one left free",
            [](A& a) {
                a[0].headlines[0].pin = 1;
                a[0].headlines[2].pin = 1;
            },
            named, "", {} },
        { "keyword insertion without a default",
            [](A& a) { a[0].headlines[1].text = "{KeyWord} Deals"; }, named,
            "Ad 1, headline 2 holds \"{KeyWord}\" without a default text; keyword insertion needs "
            "one for searches the keyword cannot stand for, as in {KeyWord:Shoes}.",
            { 0, AdField::Headline, 1 } },
        { "keyword insertion with an empty default",
            [](A& a) { a[0].descriptions[0].text = "All {keyword:} here."; }, named,
            "Ad 1, description 1 holds \"{keyword:}\" without a default text",
            { 0, AdField::Description, 0 } },
        { "keyword insertion in a path", [](A& a) { a[0].path2 = "{KEYWORD}"; }, named,
            "Ad 1, path 2 holds \"{KEYWORD}\" without a default text", { 0, AdField::Path2, 0 } },
        { "keyword parameter in a final URL is no insertion",
            [](A& a) { a[0].finalUrl = "https://example.com/?k={keyword}"; }, named, "", {} },
        { "four ads", [](A& a) { a.resize(4, validAd()); }, named,
            "There are 4 ads; an ad group takes at most 3 responsive search ads.",
            { 3, AdField::FinalUrl, 0 } },
    };
    for (const CheckCase& c : cases) {
        std::vector<ResponsiveAd> ads { validAd() };
        c.change(ads);
        const std::vector<AdProblem> problems = checkAds(ads, c.naming);
        if (c.message.empty()) {
            EXPECT_TRUE(problems.empty()) << c.name << ": " << problems.front().message;
            continue;
        }
        ASSERT_EQ(problems.size(), 1u) << c.name << ": " << problems.front().message;
        EXPECT_EQ(problems[0].message.substr(0, c.message.size()), c.message) << c.name;
        EXPECT_EQ(problems[0].place, c.place) << c.name;
    }
}

TEST(CheckAds, ThreeAdsAreTheLimitAndEachIsChecked)
{
    std::vector<ResponsiveAd> ads(3, validAd());
    EXPECT_TRUE(checkAds(ads, AdGroupNaming::Named).empty());
    ads[2].descriptions.clear();
    const auto problems = checkAds(ads, AdGroupNaming::Named);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].message, "Ad 3 has 0 descriptions; an ad needs at least 2.");
}

struct FillCase {
    const char* name;
    AdField field;
    std::string text;
    std::string adGroup;
    // The filled text, or the start of the refusal when refused is set.
    std::string expected;
    bool refused = false;
};

TEST(AdGroupAds, FillsEachAdGroupsName)
{
    const std::vector<FillCase> cases {
        { "group as it stands", AdField::Headline, "{group} Deals", "trail shoes",
            "trail shoes Deals" },
        { "Group capitalises each word", AdField::Headline, "{Group} Deals",
            "waterproof trail shoes", "Waterproof Trail Shoes Deals" },
        { "capitalises beyond ASCII", AdField::Headline, "{Group}", kEAcute + "lan vital",
            "\xC3\x89lan Vital" },
        { "keyword insertion passes through", AdField::Headline, "{KeyWord:Shoes} For {group}",
            "trail", "{KeyWord:Shoes} For trail" },
        { "default when the name would pass the limit", AdField::Headline,
            "Best {Group:Trail Shoes} 2025", "waterproof trail running shoes",
            "Best Trail Shoes 2025" },
        { "name kept while it fits, default or not", AdField::Headline,
            "Best {Group:Trail Shoes} 2025", "hiking boots", "Best Hiking Boots 2025" },
        { "refused without a default", AdField::Headline, "Best {Group} Deals",
            "waterproof trail running shoes",
            "The ad group \"waterproof trail running shoes\" (30 wide) makes Ad 1, headline 1 41 "
            "wide; a headline takes at most 30.",
            true },
        { "wide names measured as two each", AdField::Headline, "{group} " + repeat("x", 10),
            repeat(kHan, 10),
            "The ad group \"" + repeat(kHan, 10)
                + "\" (20 wide) makes Ad 1, "
                  "headline 1 31 wide",
            true },
        { "path gets a slug", AdField::Path1, "{group}", "Trail & Road shoes", "Trail-Road" },
        { "path slug of Group", AdField::Path2, "{Group}", "red  shoes!", "Red-Shoes" },
        { "path slug cut to what fixed text leaves", AdField::Path1, "best-{group}",
            "trail running", "best-trail" },
        { "path slug of wide characters", AdField::Path1, "{group}", repeat(kHan, 9),
            repeat(kHan, 7) },
        { "path with nothing to show takes the default", AdField::Path1, "{group:shoes}", "!!!",
            "shoes" },
        { "path with nothing to show and no default", AdField::Path1, "{group}", "!!!",
            "The ad group \"!!!\" has no letter or digit to show in Ad 1, path 1.", true },
        { "final URL percent-encodes", AdField::FinalUrl, "https://example.com/s?q={group}",
            "trail shoes & " + kEAcute, "https://example.com/s?q=trail%20shoes%20%26%20%C3%A9" },
        { "final URL keeps the platforms' tags", AdField::FinalUrl,
            "https://example.com/{group}?k={keyword}", "trail",
            "https://example.com/trail?k={keyword}" },
    };
    for (const FillCase& c : cases) {
        ResponsiveAd ad = validAd();
        switch (c.field) {
        case AdField::Headline:
            ad.headlines[0].text = c.text;
            break;
        case AdField::Path1:
            ad.path1 = c.text;
            break;
        case AdField::Path2:
            ad.path2 = c.text;
            break;
        case AdField::FinalUrl:
            ad.finalUrl = c.text;
            break;
        case AdField::Description:
            break;
        }
        ASSERT_TRUE(checkAds({ ad }, AdGroupNaming::Named).empty()) << c.name;
        const AdGroupAds templates({ ad });
        EXPECT_TRUE(templates.usesGroupName()) << c.name;
        std::vector<ResponsiveAd> out;
        const auto refusal = templates.fill(c.adGroup, out);
        if (c.refused) {
            ASSERT_TRUE(refusal) << c.name;
            EXPECT_EQ(refusal->substr(0, c.expected.size()), c.expected) << c.name;
            continue;
        }
        ASSERT_FALSE(refusal) << c.name << ": " << *refusal;
        ASSERT_EQ(out.size(), 1u);
        const std::string& filled = c.field == AdField::Headline ? out[0].headlines[0].text
            : c.field == AdField::Path1                          ? out[0].path1
            : c.field == AdField::Path2                          ? out[0].path2
                                                                 : out[0].finalUrl;
        EXPECT_EQ(filled, c.expected) << c.name;
        // The texts without a tag are the ones written.
        EXPECT_EQ(out[0].headlines[1], ad.headlines[1]) << c.name;
        EXPECT_EQ(out[0].descriptions, ad.descriptions) << c.name;
    }
}

// Each ad group's final URL is checked again once its name is in it, whatever was checked
// before, and a refusal names the ad group.
TEST(AdGroupAds, EveryFilledFinalUrlIsCheckedForItsAdGroup)
{
    const struct {
        const char* url;
        const char* adGroup;
        const char* refusal;
    } cases[] = {
        { "https://{group}.example.com/", "red shoes",
            "Ad 1, final URL as filled for the ad group \"red shoes\" does not start with a site's "
            "name" },
        { "https://example.com{group}", "x:1",
            "Ad 1, final URL as filled for the ad group \"x:1\"" },
        { "https://example.com/{group}", "red shoes", nullptr },
        { "https://example.com/?q={Group}", "blue.boots", nullptr },
    };
    for (const auto& c : cases) {
        ResponsiveAd ad = validAd();
        ad.finalUrl = c.url;
        const AdGroupAds templates({ ad });
        std::vector<ResponsiveAd> out;
        const auto refusal = templates.fill(c.adGroup, out);
        if (!c.refusal) {
            EXPECT_FALSE(refusal) << c.url << ": " << *refusal;
            continue;
        }
        ASSERT_TRUE(refusal) << c.url << " became " << out.at(0).finalUrl;
        EXPECT_EQ(refusal->rfind(c.refusal, 0), 0u) << *refusal;
    }
}

TEST(AdGroupAds, WithoutTagsEveryAdGroupGetsTheAdsAsWritten)
{
    std::vector<ResponsiveAd> ads { validAd(), validAd() };
    ads[1].headlines[0] = { "{KeyWord:Shoes}", 1 };
    const AdGroupAds templates(ads);
    EXPECT_FALSE(templates.usesGroupName());
    std::vector<ResponsiveAd> out;
    EXPECT_FALSE(templates.fill("anything at all", out));
    EXPECT_EQ(out, ads);
}

TEST(AdGroupAds, PinsStayWithTheirTexts)
{
    ResponsiveAd ad = validAd();
    ad.headlines[2] = { "{Group} Sale", 1 };
    ad.descriptions[1].pin = 2;
    std::vector<ResponsiveAd> out;
    ASSERT_FALSE(AdGroupAds({ ad }).fill("red shoes", out));
    EXPECT_EQ(out[0].headlines[2], (AdText { "Red Shoes Sale", 1 }));
    EXPECT_EQ(out[0].descriptions[1].pin, 2);
}

TEST(JoinDescriptionLines, ReadsAsASentencePair)
{
    const std::vector<std::array<std::string, 3>> cases {
        { "Top brands, free returns", "Order by 2pm, ships today",
            "Top brands, free returns. Order by 2pm, ships today" },
        { "Top brands!", "Order now", "Top brands! Order now" },
        { "Top brands.", "Order now", "Top brands. Order now" },
        { "Save 20%", "Order now", "Save 20%. Order now" },
        { "Top brands, free returns;", "order now", "Top brands, free returns; order now" },
        { "Get a \"free gift.\"", "Order now", "Get a \"free gift.\" Order now" },
        { "Get a \"free gift\"", "Order now", "Get a \"free gift\". Order now" },
        { "\xE5\x85\x8D\xE8\xB4\xB9\xE3\x80\x82", "Order",
            "\xE5\x85\x8D\xE8\xB4\xB9\xE3\x80\x82 Order" },
        { "Only the first", "", "Only the first" },
        { "", "Only the second", "Only the second" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(joinDescriptionLines(c[0], c[1]), c[2]) << c[0] << " + " << c[1];
}

namespace {

Ad classic(std::string headline, std::string d1, std::string d2, std::string display,
    std::string destination)
{
    Ad ad;
    ad.texts = { std::move(headline), std::move(d1), std::move(d2), std::move(display),
        std::move(destination) };
    return ad;
}

// Three ads with different texts leading to url: they can stand alone.
std::vector<Ad> standingAlone(const std::string& tag, const std::string& url)
{
    return { classic(tag + " one", tag + " d1", "Line two", "www.x.com/" + tag, url),
        classic(tag + " two", tag + " d2", "", "", url),
        classic(tag + " three", tag + " d1", "Line two", "", url) };
}

} // namespace

TEST(ResponsiveAdsFromClassic, OneUrlMakesOneAdWithJoinedDescriptions)
{
    const std::vector<Ad> ads { classic("Waterproof Trail Shoes", "Top brands, free returns",
                                    "Order by 2pm, ships today", "www.example.com/trail/shoes?x=1",
                                    "example.com/trail"),
        classic("Free Returns", "Top brands, free returns", "Order by 2pm, ships today", "", ""),
        classic("Order By 2pm", "Grip on wet rock", "", "", "example.com/trail") };
    const ClassicAdsResult result = responsiveAdsFromClassic(ads);
    ASSERT_EQ(result.ads.size(), 1u);
    EXPECT_TRUE(result.unusedUrls.empty());
    const ResponsiveAd& ad = result.ads[0];
    EXPECT_EQ(ad.finalUrl, "https://example.com/trail");
    ASSERT_EQ(ad.headlines.size(), 3u);
    EXPECT_EQ(ad.headlines[0].text, "Waterproof Trail Shoes");
    ASSERT_EQ(ad.descriptions.size(), 2u);
    EXPECT_EQ(ad.descriptions[0].text, "Top brands, free returns. Order by 2pm, ships today");
    EXPECT_EQ(ad.descriptions[1].text, "Grip on wet rock");
    EXPECT_EQ(ad.path1, "trail");
    EXPECT_EQ(ad.path2, "shoes");
    EXPECT_TRUE(checkAds(result.ads, AdGroupNaming::Numbered).empty());
}

TEST(ResponsiveAdsFromClassic, EachUrlThatStandsAloneMakesItsOwnAd)
{
    std::vector<Ad> ads;
    for (const auto& [tag, url] : std::vector<std::pair<std::string, std::string>> {
             { "en", "https://x.com/en" }, { "de", "https://x.com/de" },
             { "fr", "https://x.com/fr" }, { "it", "https://x.com/it" } }) {
        const std::vector<Ad> some = standingAlone(tag, url);
        ads.insert(ads.end(), some.begin(), some.end());
    }
    // A URL with one ad only cannot make an ad of its own.
    ads.insert(ads.begin() + 1, classic("Lonely", "Alone", "", "", "https://x.com/lone"));
    const ClassicAdsResult result = responsiveAdsFromClassic(ads);
    ASSERT_EQ(result.ads.size(), 3u);
    EXPECT_EQ(result.ads[0].finalUrl, "https://x.com/en");
    EXPECT_EQ(result.ads[1].finalUrl, "https://x.com/de");
    EXPECT_EQ(result.ads[2].finalUrl, "https://x.com/fr");
    EXPECT_EQ(result.ads[1].headlines.front().text, "de one");
    EXPECT_EQ(result.ads[1].headlines.size(), 3u);
    EXPECT_EQ(
        result.unusedUrls, (std::vector<std::string> { "https://x.com/lone", "https://x.com/it" }));
    EXPECT_TRUE(checkAds(result.ads, AdGroupNaming::Numbered).empty());
}

TEST(ResponsiveAdsFromClassic, WhenNoUrlStandsAloneOneAdTakesTheFirst)
{
    const std::vector<Ad> ads { classic("One", "D one", "", "", "https://x.com/a"),
        classic("Two", "D two", "", "", "https://x.com/b"),
        classic("Three", "D three", "", "", "https://x.com/c") };
    const ClassicAdsResult result = responsiveAdsFromClassic(ads);
    ASSERT_EQ(result.ads.size(), 1u);
    EXPECT_EQ(result.ads[0].finalUrl, "https://x.com/a");
    EXPECT_EQ(result.ads[0].headlines.size(), 3u);
    EXPECT_EQ(
        result.unusedUrls, (std::vector<std::string> { "https://x.com/b", "https://x.com/c" }));
}

TEST(PreviewAd, HonoursThePins)
{
    ResponsiveAd ad = validAd();
    ad.headlines = { { "Free Returns", 0 }, { "{KeyWord:Trail Shoes}", 0 }, { "Order Now", 3 },
        { "{Group:Shoes} Sale", 1 }, { "Ships Today", 0 } };
    ad.descriptions = { { "Grip on wet rock.", 0 }, { "Top brands.", 1 } };
    ad.finalUrl = "https://www.example.com/trail?x=1";
    ad.path1 = "{group}";
    ad.path2 = "sale";
    const AdPreview preview = previewAd(ad);
    EXPECT_EQ(preview.headlines,
        (std::vector<std::string> { "Shoes Sale", "Free Returns", "Order Now" }));
    EXPECT_EQ(
        preview.descriptions, (std::vector<std::string> { "Top brands.", "Grip on wet rock." }));
    EXPECT_EQ(preview.displayUrl, "example.com/{group}/sale");

    // A position nothing is pinned to and nothing unpinned is left for stays empty.
    ad.headlines = { { "One", 1 }, { "Two", 1 }, { "Three", 2 } };
    EXPECT_EQ(previewAd(ad).headlines, (std::vector<std::string> { "One", "Three" }));
}
