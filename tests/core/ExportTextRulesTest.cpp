// What the platform files refuse in the text they are given: keywords the marked lines would
// read back as another keyword, bytes and control characters no file declared UTF-8 may hold,
// keywords past the word limit however their words are parted, and two ad groups of one name in
// one campaign. The classic lists keep every byte as they always have.

#include "ExportTestSupport.h"

#include "core/Utf8.h"
#include "core/ads/ResponsiveAd.h"
#include "core/keywords/Keywords.h"
#include "core/negatives/Negatives.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using exporttest::Campaign;
using plovera::ExportFormat;
using plovera::ExportProblemKind;

constexpr bool kCampaignNaming = true;
constexpr bool kKeywordNaming = false;

constexpr ExportFormat kPlatformFormats[] { ExportFormat::GoogleAdsEditor,
    ExportFormat::MicrosoftAdvertising, ExportFormat::MarkedKeywords };

// The campaign's keywords and the counts a run holds for them: with either naming of the worked
// example, every keyword makes an ad group of its own.
void setKeywords(Campaign& campaign, const std::string& keywords)
{
    campaign.keywordText = keywords;
    campaign.countKeywords();
}

std::string formatName(ExportFormat format)
{
    return std::string(plovera::exportFormatName(format));
}

// --- Marks: the marked lines cannot write a keyword that holds a mark -----------------------

struct MarkCase {
    const char* name;
    std::string keywords;
    // The refusal of the marked lines; the CSV files, which give the match type a column of its
    // own, write every one of these keywords.
    std::string message;
};

void PrintTo(const MarkCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::string kBracketReason = "which the keyword boxes read as a match type mark; the marked "
                                   "keyword lines cannot hold it as a keyword. Remove the "
                                   "character or choose another format.";

const MarkCase kMarkCases[] {
    { "Exact", "shoes\n[red shoes]\n",
        "Keyword line 2, \"[red shoes]\", holds '[', " + kBracketReason },
    { "Phrase", "\"red shoes\"\n",
        "Keyword line 1, \"\"red shoes\"\", holds '\"', " + kBracketReason },
    { "BracketInside", "shoes\n\nsize 9] shoes\n",
        "Keyword line 3, \"size 9] shoes\", holds ']', " + kBracketReason },
    { "Negative", "-cheap shoes\n",
        "Keyword line 1, \"-cheap shoes\", starts with '-', which the keyword boxes read as a "
        "negative keyword; the marked keyword lines cannot hold it as a keyword. Remove the "
        "character or choose another format." },
};

class Marks : public ::testing::TestWithParam<MarkCase> { };

TEST_P(Marks, RefusedInTheMarkedLinesWrittenInTheCsvFiles)
{
    const MarkCase& c = GetParam();
    Campaign campaign(kCampaignNaming);
    setKeywords(campaign, c.keywords);
    const auto problem = campaign.check(ExportFormat::MarkedKeywords);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->kind, ExportProblemKind::BeyondPlatformLimit);
    EXPECT_EQ(problem->message, c.message);
    // streamExport() refuses the same way, before it writes the keyword.
    const plovera::StringKeywordLines lines(c.keywords);
    plovera::NoProgress progress;
    exporttest::StringSink sink;
    try {
        plovera::streamExport(
            ExportFormat::MarkedKeywords, campaign.input(lines), campaign.options, progress, sink);
        ADD_FAILURE() << "no refusal";
    } catch (const plovera::ExportRefused& refused) {
        EXPECT_EQ(refused.problem().message, c.message);
    }
    for (const ExportFormat format :
        { ExportFormat::GoogleAdsEditor, ExportFormat::MicrosoftAdvertising }) {
        const auto csvProblem = campaign.check(format);
        EXPECT_FALSE(csvProblem) << formatName(format) << ": " << csvProblem->message;
    }
}

INSTANTIATE_TEST_SUITE_P(Keywords, Marks, ::testing::ValuesIn(kMarkCases),
    [](const ::testing::TestParamInfo<MarkCase>& c) { return std::string(c.param.name); });

TEST(Marks, AMarkThatIsNotAtTheStartOrAMarkCharacterStays)
{
    Campaign campaign(kCampaignNaming);
    setKeywords(campaign, "t-shirt\nred shoes -cheap\nshoes + socks\n");
    const std::string file = campaign.file(ExportFormat::MarkedKeywords);
    EXPECT_NE(file.find("[t-shirt]\r\n"), std::string::npos);
    EXPECT_NE(file.find("red shoes -cheap\r\n"), std::string::npos);
}

// --- Text: UTF-8 only, no control characters ---------------------------------------------

struct TextCase {
    const char* name;
    // One of: a keyword line (after "shoes"), an ads list text, a negative, the campaign name.
    enum class Where { Keyword, Ad, Negative, CampaignName } where;
    std::string textValue;
    // The refusal's start, naming where; the rest is the same for every case.
    std::string lead;
    std::string what;
    int byte;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

using Where = TextCase::Where;

const TextCase kTextCases[] {
    { "Latin1", Where::Keyword, "caf\xE9", "Keyword line 2, \"caf<0xE9>\",",
        "a byte that is not UTF-8 (0xE9)", 4 },
    { "LoneSurrogate", Where::Keyword, "a \xED\xA0\x80 b",
        "Keyword line 2, \"a <0xED><0xA0><0x80> b\",", "a byte that is not UTF-8 (0xED)", 3 },
    { "Overlong", Where::Keyword, "x\xC0\xAF", "Keyword line 2, \"x<0xC0><0xAF>\",",
        "a byte that is not UTF-8 (0xC0)", 2 },
    { "CutOffAtTheEnd", Where::Keyword, "caf\xC3", "Keyword line 2, \"caf<0xC3>\",",
        "a byte that is not UTF-8 (0xC3)", 4 },
    { "Escape", Where::Keyword,
        "ca\x1B"
        "fe",
        "Keyword line 2, \"ca<U+001B>fe\",", "the control character U+001B", 3 },
    { "Delete", Where::Keyword, "cafe\x7F", "Keyword line 2, \"cafe<U+007F>\",",
        "the control character U+007F", 5 },
    { "NextLine", Where::Keyword, "caf\xC3\xA9 \xC2\x85shoes",
        "Keyword line 2, \"caf\u00e9 <U+0085>shoes\",", "the control character U+0085", 7 },
    { "C1AfterLongAscii", Where::Keyword, "abcdefghijklmnopqrst\xC2\x9F",
        "Keyword line 2, \"abcdefghijklmnopqrst<U+009F>\",", "the control character U+009F", 21 },
    { "AdHeadline", Where::Ad, "Caf\xE9 Sale", "Ad 2 of the ads list, headline \"Caf<0xE9> Sale\",",
        "a byte that is not UTF-8 (0xE9)", 4 },
    { "Negative", Where::Negative, "\"cheap\x1B\"", "Negative keywords, line 2, \"cheap<U+001B>\",",
        "the control character U+001B", 6 },
    { "CampaignName", Where::CampaignName, "Sale\xC2\x85", "The campaign name \"Sale<U+0085>\"",
        "the control character U+0085", 5 },
};

class Text : public ::testing::TestWithParam<TextCase> { };

Campaign campaignWith(const TextCase& c)
{
    Campaign campaign(kCampaignNaming);
    switch (c.where) {
    case Where::Keyword:
        setKeywords(campaign, "shoes\n" + c.textValue + "\n");
        break;
    case Where::Ad:
        campaign.ads[1].texts[plovera::kAdHeadline] = c.textValue;
        break;
    case Where::Negative: {
        const plovera::StringKeywordLines lines("\"red socks\"\n" + c.textValue + "\n");
        campaign.options.negatives = plovera::parseNegatives(lines).negatives;
        break;
    }
    case Where::CampaignName:
        campaign.state.campaignName = c.textValue;
        break;
    }
    return campaign;
}

TEST_P(Text, RefusedByEveryPlatformFileWithWhereAndTheByte)
{
    const TextCase& c = GetParam();
    const Campaign campaign = campaignWith(c);
    const std::string message = c.lead + " holds " + c.what + " at byte " + std::to_string(c.byte)
        + "; the platform files hold UTF-8 text only, without control characters.";
    for (const ExportFormat format : kPlatformFormats) {
        // The marked lines hold neither ads nor campaign names.
        if (format == ExportFormat::MarkedKeywords
            && (c.where == Where::Ad || c.where == Where::CampaignName))
            continue;
        const auto problem = campaign.check(format);
        ASSERT_TRUE(problem) << formatName(format);
        EXPECT_EQ(problem->message, message) << formatName(format);
    }
}

TEST_P(Text, TheClassicListsKeepTheBytes)
{
    const TextCase& c = GetParam();
    const Campaign campaign = campaignWith(c);
    const plovera::StringKeywordLines lines(campaign.keywordText);
    const plovera::ListInput input = campaign.input(lines);
    plovera::NoProgress progress;
    exporttest::StringSink keywords;
    plovera::streamKeywordList(input, progress, keywords);
    exporttest::StringSink adTexts;
    plovera::streamAdTextList(input, progress, adTexts);
    const std::string all = keywords.text + adTexts.text;
    // The classic lists hold no negatives.
    if (c.where != Where::Negative) {
        EXPECT_NE(all.find(c.textValue), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, Text, ::testing::ValuesIn(kTextCases),
    [](const ::testing::TestParamInfo<TextCase>& c) { return std::string(c.param.name); });

TEST(Text, WrittenAdsRefuseWhatTheFilesCannotHold)
{
    using plovera::ads::AdText;
    const std::vector<AdText> headlines { { "Free Returns", 0 }, { "Caf\xE9 Deals", 0 },
        { "Top Brands", 0 } };
    const std::vector<AdText> descriptions { { "Grip on wet rock.", 0 },
        { "Ships \xC2\x85today.", 0 } };
    const std::vector<plovera::ads::ResponsiveAd> ads { { headlines, descriptions, "", "",
        "https://shop.example/" } };
    std::vector<std::string> messages;
    for (const auto& problem : plovera::ads::checkAds(ads, plovera::ads::AdGroupNaming::Named))
        messages.push_back(problem.message);
    EXPECT_EQ(messages,
        (std::vector<std::string> { "Ad 1, headline 2 holds a byte that is not UTF-8 (0xE9) at "
                                    "byte 4; the platform files hold UTF-8 text only, without "
                                    "control characters.",
            "Ad 1, description 2 holds the control character U+0085 at byte 7; the platform "
            "files hold UTF-8 text only, without control characters." }));
}

TEST(Text, FaultsFoundAtTheirFirstByteAndCleanTextPasses)
{
    struct Case {
        std::string textValue;
        std::optional<std::size_t> at;
    };
    const std::vector<Case> cases {
        { "", std::nullopt },
        { "plain ascii keyword of some length", std::nullopt },
        { "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x9A\x80 \xC2\xA0nbsp", std::nullopt },
        // NUL, TAB, LF, VT, FF and CR are dropped from every field before a file sees them.
        { std::string("tab\there\r\n\v\f") + '\0', std::nullopt },
        { "12345678\x01", 8 },
        { "1234567\x1F"
          "9abcdef",
            7 },
        { "0123456789abcdef\x7F", 16 },
        { "\xC2\x80", 0 },
        { "\xC2\xA0\xC2\x9F", 2 },
        { "abcdefgh\xE9 later \x1B", 8 },
        { "abc \x1B then \xE9", 4 },
        { "\xF4\x90\x80\x80", 0 },
        { "ok\xED\xBF\xBF", 2 },
    };
    for (const Case& c : cases) {
        const auto fault = plovera::findTextFault(c.textValue);
        EXPECT_EQ(fault ? std::optional<std::size_t>(fault->offset) : std::nullopt, c.at)
            << plovera::visibleText(c.textValue);
    }
}

// --- Words: every white space parts words ----------------------------------------------

struct WordsCase {
    const char* name;
    std::string separator;
};

void PrintTo(const WordsCase& c, std::ostream* os)
{
    *os << c.name;
}

const WordsCase kSeparators[] {
    { "Space", " " },
    { "IdeographicSpace", "\xE3\x80\x80" },
    { "NoBreakSpace", "\xC2\xA0" },
    { "EnSpace", "\xE2\x80\x82" },
    { "HairSpace", "\xE2\x80\x8A" },
    { "NarrowNoBreakSpace", "\xE2\x80\xAF" },
    { "MediumMathematicalSpace", "\xE2\x81\x9F" },
    { "OghamSpaceMark", "\xE1\x9A\x80" },
    { "TwoDifferent", "\xE3\x80\x80 " },
};

std::string wordsJoinedBy(int count, const std::string& separator)
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out += separator;
        out += static_cast<char>('a' + i);
    }
    return out;
}

class Words : public ::testing::TestWithParam<WordsCase> { };

TEST_P(Words, ElevenWordsRefusedTenTaken)
{
    const WordsCase& c = GetParam();
    EXPECT_EQ(plovera::countWords(wordsJoinedBy(11, c.separator)), 11u);
    EXPECT_EQ(plovera::countWords(c.separator + wordsJoinedBy(3, c.separator) + c.separator), 3u);
    for (const ExportFormat format :
        { ExportFormat::GoogleAdsEditor, ExportFormat::MarkedKeywords }) {
        Campaign campaign(kCampaignNaming);
        setKeywords(campaign, wordsJoinedBy(11, c.separator) + "\n");
        const auto problem = campaign.check(format);
        ASSERT_TRUE(problem) << formatName(format);
        EXPECT_NE(problem->message.find("keywords of at most 10 words"), std::string::npos)
            << problem->message;
        EXPECT_NE(problem->message.find(" has 11."), std::string::npos) << problem->message;
        setKeywords(campaign, wordsJoinedBy(10, c.separator) + "\n");
        const auto ten = campaign.check(format);
        EXPECT_FALSE(ten) << formatName(format) << ": " << ten->message;
    }
}

INSTANTIATE_TEST_SUITE_P(Separators, Words, ::testing::ValuesIn(kSeparators),
    [](const ::testing::TestParamInfo<WordsCase>& c) { return std::string(c.param.name); });

TEST(Words, CharactersThatAreNotWhiteSpaceJoinWords)
{
    // A zero width space and a word joiner are not white space; a lone A0 byte (Latin-1's
    // no-break space) is not a character at all.
    EXPECT_EQ(plovera::countWords("a\xE2\x80\x8B"
                                  "b\xE2\x81\xA0"
                                  "c"),
        1u);
    EXPECT_EQ(plovera::countWords("a\xA0"
                                  "b"),
        1u);
}

// --- Names: one ad group of a name per campaign ------------------------------------------

struct NamesCase {
    const char* name;
    std::string keywords;
    // The repeated name, or "" when the files are written.
    std::string repeated;
};

void PrintTo(const NamesCase& c, std::ostream* os)
{
    *os << c.name;
}

const NamesCase kNamesCases[] {
    { "RepeatedKeyword", "red shoes\nred shoes\nblue\n", "red shoes" },
    { "RepeatedLater", "red shoes\nblue\ngreen\nblue\n", "blue" },
    // Names differ by case: the platforms keep them apart as the lists do.
    { "OtherCase", "red shoes\nRed Shoes\nblue\n", "" },
    { "AllDifferent", "red shoes\nblue\ngreen\n", "" },
};

class Names : public ::testing::TestWithParam<NamesCase> { };

TEST_P(Names, RepeatedAdGroupNameRefusedInTheFilesWithAdGroups)
{
    const NamesCase& c = GetParam();
    Campaign campaign(kKeywordNaming);
    setKeywords(campaign, c.keywords);
    for (const ExportFormat format :
        { ExportFormat::GoogleAdsEditor, ExportFormat::MicrosoftAdvertising }) {
        const auto problem = campaign.check(format);
        if (c.repeated.empty()) {
            EXPECT_FALSE(problem) << formatName(format) << ": " << problem->message;
            continue;
        }
        const std::string platform
            = format == ExportFormat::GoogleAdsEditor ? "Google Ads" : "Microsoft Advertising";
        ASSERT_TRUE(problem) << formatName(format);
        EXPECT_EQ(problem->message,
            platform
                + " takes no two ad groups of the same name in one campaign; campaign \"My "
                  "Campaign 01\" would hold two named \""
                + c.repeated
                + "\". Keep each keyword once (remove the repeated ones) or name the ad groups by "
                  "number.");
    }
    // The marked lines hold no ad groups.
    EXPECT_FALSE(campaign.check(ExportFormat::MarkedKeywords));
}

INSTANTIATE_TEST_SUITE_P(KeywordNaming, Names, ::testing::ValuesIn(kNamesCases),
    [](const ::testing::TestParamInfo<NamesCase>& c) { return std::string(c.param.name); });

} // namespace
