// The width the platforms count for headlines, descriptions and paths: two for East Asian Wide
// and Fullwidth characters and for emoji in picture form, one for everything else.

#include "core/Utf8.h"
#include "core/ads/ResponsiveAd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

std::string utf8(std::uint32_t c)
{
    std::string out;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return out;
}

struct WidthCase {
    std::uint32_t codePoint;
    std::size_t width;
    const char* what;
};

const WidthCase kCases[] = {
    { 'a', 1, "Latin letter" },
    { 0xE9, 1, "e acute" },
    { 0x44F, 1, "Cyrillic ya" },
    { 0xA9, 1, "copyright sign: an emoji only with U+FE0F after it" },
    { 0x2600, 1, "sun: text by default" },
    { 0x2764, 1, "heavy black heart: text by default" },
    { 0xFE0F, 1, "variation selector 16" },
    { 0xFF61, 1, "halfwidth ideographic full stop" },
    { 0x1100, 2, "Hangul choseong kiyeok" },
    { 0x231A, 2, "watch" },
    { 0x2705, 2, "white heavy check mark" },
    { 0x2B50, 2, "white medium star" },
    { 0x3000, 2, "ideographic space (fullwidth)" },
    { 0x3042, 2, "hiragana a" },
    { 0x4E00, 2, "CJK ideograph one" },
    { 0xAC00, 2, "Hangul syllable ga" },
    { 0xFF21, 2, "fullwidth Latin A" },
    { 0x1F1E6, 2, "regional indicator A" },
    { 0x1F1FF, 2, "regional indicator Z" },
    { 0x1F44D, 2, "thumbs up" },
    { 0x1F680, 2, "rocket" },
    { 0x1F6D2, 2, "shopping trolley" },
    { 0x1F6FC, 2, "roller skate" },
    { 0x1F9FF, 2, "nazar amulet" },
    { 0x1FA70, 2, "ballet shoes" },
    { 0x1FAF8, 2, "rightwards pushing hand" },
    { 0x20000, 2, "CJK extension B ideograph" },
};

TEST(DisplayWidth, CountsEachCodePointAsUnicodeWidthsSay)
{
    for (const WidthCase& c : kCases) {
        const std::string text = utf8(c.codePoint);
        EXPECT_EQ(plovera::countWidth(text), c.width) << c.what;
        EXPECT_EQ(plovera::countWidth("ab" + text + text), 2 + 2 * c.width) << c.what;
        // Cut one short of two of them, one stays; one short of one, none.
        EXPECT_EQ(plovera::cutToWidth(text + text, 2 * c.width - 1), text) << c.what;
        EXPECT_EQ(plovera::cutToWidth(text, c.width - 1), "") << c.what;
        EXPECT_EQ(plovera::cutToWidth(text + text, 2 * c.width + 1), text + text) << c.what;
    }
}

TEST(DisplayWidth, AHeadlineOfSixteenRocketsIsTooWide)
{
    std::string rockets;
    for (int i = 0; i < 16; ++i)
        rockets += utf8(0x1F680);
    EXPECT_EQ(plovera::countWidth(rockets), 32u);
    // The counter the window shows and the check of written ads count alike.
    EXPECT_EQ(plovera::ads::adTextWidth(plovera::ads::AdField::Headline, rockets), 32u);
    plovera::ads::ResponsiveAd ad;
    ad.finalUrl = "https://example.com";
    ad.headlines = { { rockets, 0 }, { "Free Returns", 0 }, { "Order Today", 0 } };
    ad.descriptions = { { "Grip on wet rock.", 0 }, { "Ships today.", 0 } };
    const auto problems = plovera::ads::checkAds({ ad }, plovera::ads::AdGroupNaming::Named);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems.front().message.find("32"), std::string::npos) << problems.front().message;
}

} // namespace

TEST(DisplayWidth, DisplayPathsAreCutWhereAWordEnds)
{
    struct Case {
        std::string_view text;
        std::size_t width;
        std::string_view cut;
    };
    const Case cases[] {
        { "running-trainers", 15, "running" },
        { "running-trainers", 16, "running-trainers" },
        { "red shoes sale", 12, "red shoes" },
        { "red-shoes-", 9, "red-shoes" },
        { "shoes-", 5, "shoes" },
        { "trainers", 7, "" },
        { "caf\u00e9-au-lait", 6, "caf\u00e9" },
        { "a_b", 3, "a_b" },
        { "\u978b\u978b\u978b", 5, "\u978b\u978b" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(plovera::cutAtWordToWidth(c.text, c.width), c.cut) << c.text << " at " << c.width;
}
