#include "core/campaign/Ads.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using plovera::kAdFieldCount;
using plovera::kAdTypingLimits;

struct TrimCase {
    const char* name;
    std::string text;
    std::string trimmed;
};

void PrintTo(const TrimCase& c, std::ostream* os)
{
    *os << c.name;
}

class AdTextTrim : public testing::TestWithParam<TrimCase> { };

TEST_P(AdTextTrim, RemovesOnlySurroundingSpaces)
{
    EXPECT_EQ(plovera::trimAdText(GetParam().text), GetParam().trimmed);
}

INSTANTIATE_TEST_SUITE_P(Texts, AdTextTrim,
    testing::Values(TrimCase { "plain", "Headline", "Headline" },
        TrimCase { "both_sides", "  Red Shoes Sale   ", "Red Shoes Sale" },
        TrimCase { "inner_spaces_stay", " a  b ", "a  b" },
        TrimCase { "tabs_stay", "\t Sale \t", "\t Sale \t" },
        TrimCase { "only_spaces", "     ", "" }, TrimCase { "empty", "", "" },
        TrimCase { "non_breaking_space_stays", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0" }),
    [](const auto& c) { return std::string(c.param.name); });

struct TruncateCase {
    const char* name;
    std::string text;
    std::size_t limit;
    std::string kept;
};

void PrintTo(const TruncateCase& c, std::ostream* os)
{
    *os << c.name;
}

class CodePointTruncate : public testing::TestWithParam<TruncateCase> { };

TEST_P(CodePointTruncate, KeepsWholeCodePoints)
{
    EXPECT_EQ(plovera::truncateToCodePoints(GetParam().text, GetParam().limit), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Texts, CodePointTruncate,
    testing::Values(TruncateCase { "shorter", "abc", 5, "abc" },
        TruncateCase { "exact", "abcde", 5, "abcde" },
        TruncateCase { "longer", "abcdef", 5, "abcde" }, TruncateCase { "zero", "abc", 0, "" },
        // é is two bytes, € three, the clef four: each counts as one character.
        TruncateCase { "two_byte", "\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9" },
        TruncateCase { "three_byte",
            "a\xE2\x82\xAC"
            "b",
            2, "a\xE2\x82\xAC" },
        TruncateCase { "four_byte", "\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E", 1, "\xF0\x9D\x84\x9E" },
        TruncateCase { "multi_byte_fits", "\xC3\xA9t\xC3\xA9", 3, "\xC3\xA9t\xC3\xA9" }),
    [](const auto& c) { return std::string(c.param.name); });

TEST(MakeAd, TrimsEveryTextAndKeepsItsPlace)
{
    const plovera::Ad ad = plovera::makeAd(
        { " Red Shoes Sale ", "  Best prices", "Free delivery  ", "  www.example.com ", " u1 " });
    EXPECT_EQ(ad.headline(), "Red Shoes Sale");
    EXPECT_EQ(ad.desc1(), "Best prices");
    EXPECT_EQ(ad.desc2(), "Free delivery");
    EXPECT_EQ(ad.displayUrl(), "www.example.com");
    EXPECT_EQ(ad.destinationUrl(), "u1");
}

TEST(MakeAd, KeepsOverlongTextsAndEmptyFields)
{
    const std::string longText(2000, 'x');
    const plovera::Ad ad = plovera::makeAd({ longText, "", "   ", longText, longText });
    EXPECT_EQ(ad.headline(), longText);
    EXPECT_EQ(ad.desc1(), "");
    EXPECT_EQ(ad.desc2(), "");
}

TEST(MakeAdWithinLimits, CutsEachTextToItsEditorsLimit)
{
    EXPECT_EQ(kAdTypingLimits, (std::array<std::size_t, kAdFieldCount> { 25, 35, 35, 256, 1024 }));
    // Two-byte characters, so that a byte count would cut at half the limit.
    std::string longText;
    for (int i = 0; i < 1100; ++i)
        longText += "\xC3\xA9";
    const plovera::Ad ad
        = plovera::makeAdWithinLimits({ longText, longText, longText, longText, longText });
    for (std::size_t f = 0; f < kAdFieldCount; ++f)
        EXPECT_EQ(ad.texts[f], longText.substr(0, 2 * kAdTypingLimits[f])) << "field " << f;
}

TEST(MakeAdWithinLimits, CutsBeforeTrimming)
{
    // The editor holds the first 25 characters (3 spaces, 22 letters) and the list trims those.
    const std::string headline = "   " + std::string(30, 'a');
    // A description whose 35th character is a space: the space goes, the word after it too.
    const std::string desc = std::string(34, 'b') + " cut";
    const plovera::Ad ad = plovera::makeAdWithinLimits({ headline, desc, " short ", "d", "u" });
    EXPECT_EQ(ad.headline(), std::string(22, 'a'));
    EXPECT_EQ(ad.desc1(), std::string(34, 'b'));
    EXPECT_EQ(ad.desc2(), "short");
}

} // namespace
