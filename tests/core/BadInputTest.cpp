// Input nobody should paste, but someone will: NUL bytes, invalid UTF-8, a huge line, control
// characters, mixed line breaks, odd numbers and two million lines. Each must end in the usual
// message or an exact list, never a crash or a silently different list.

#include "core/Progress.h"
#include "core/TextBytes.h"
#include "core/WizardState.h"
#include "core/campaign/Ads.h"
#include "core/generate/ListBuilders.h"
#include "core/keywords/DuplicateRemoval.h"
#include "core/keywords/KeywordLines.h"
#include "core/keywords/Keywords.h"
#include "core/plan/PlanCounts.h"
#include "core/plan/StepChecks.h"
#include "core/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_literals;
using plovera::Ad;
using plovera::ListInput;
using plovera::NoProgress;
using plovera::StringKeywordLines;
using plovera::WizardState;

WizardState settings(bool adGroupFromCampaign, std::int16_t perAdGroup = 2000)
{
    WizardState state;
    plovera::setStartupLimits(state);
    state.campaignName = "Shoes";
    state.adGroupFromCampaign = adGroupFromCampaign;
    state.keywordsPerAdGroup = perAdGroup;
    state.matchTypeCount = 1;
    state.maxCpc = 0.5;
    return state;
}

std::vector<std::string> splitCrLf(std::string_view list)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < list.size()) {
        const std::size_t end = list.find("\r\n", start);
        EXPECT_NE(end, std::string_view::npos) << "list does not end in CR LF";
        if (end == std::string_view::npos)
            break;
        lines.emplace_back(list.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Line count and last line of a big list, without a copy of every line.
struct ListShape {
    std::int64_t lines = 0;
    std::string first;
    std::string last;
};

ListShape shapeOf(std::string_view list)
{
    ListShape shape;
    std::size_t start = 0;
    while (start < list.size()) {
        const std::size_t end = list.find("\r\n", start);
        if (end == std::string_view::npos) {
            ADD_FAILURE() << "list does not end in CR LF";
            break;
        }
        if (shape.lines++ == 0)
            shape.first = list.substr(start, end - start);
        if (end + 2 == list.size())
            shape.last = list.substr(start, end - start);
        start = end + 2;
    }
    return shape;
}

std::vector<std::string> keptLines(const StringKeywordLines& box)
{
    NoProgress progress;
    return splitCrLf(plovera::removeDuplicateKeywords(box, progress).keptText);
}

struct LinesCase {
    const char* name;
    std::string text;
    std::int64_t keywordCount;
    // What duplicate removal writes back, line by line.
    std::vector<std::string> kept;
};

class BadLinesTest : public testing::TestWithParam<LinesCase> { };

TEST_P(BadLinesTest, CountAndDuplicateRemoval)
{
    const auto& c = GetParam();
    const StringKeywordLines box(c.text);
    EXPECT_EQ(plovera::countKeywords(box), c.keywordCount);
    EXPECT_EQ(keptLines(box), c.kept);
}

INSTANTIATE_TEST_SUITE_P(Pastes, BadLinesTest,
    testing::Values(
        // NUL is dropped like the other control characters that would break a list line.
        LinesCase { "nul_bytes", "red\0 shoes\r\n\0\0\r\nred shoes\r\nblue\0\r\n"s, 3,
            { "red shoes", "blue" } },
        // Bytes are not decoded: invalid UTF-8 passes through unchanged and compares bytewise.
        LinesCase { "invalid_utf8",
            "caf\xc3\xa9\r\n\xff\xfe shoes\r\ncaf\xe9\r\n\xff\xfe shoes\r\n", 4,
            { "caf\xc3\xa9", "\xff\xfe shoes", "caf\xe9" } },
        // TAB, VT, FF and NUL are blank; other control characters are ordinary keyword text.
        LinesCase { "only_blank_controls", "\t\v\f\r\n\0\t\r\n \t \r\n"s, 0, {} },
        LinesCase {
            "other_controls_are_text", "\x01\x02\r\n\x1b\r\n\t\v\r\n", 2, { "\x01\x02", "\x1b" } },
        // CR LF, LF and a lone CR each end one line; CR CR LF is an empty line in between.
        LinesCase { "mixed_breaks", "a\r\nb\nc\rd\r\r\ne\n\ra", 6, { "a", "b", "c", "d", "e" } }),
    [](const testing::TestParamInfo<LinesCase>& c) { return std::string(c.param.name); });

TEST(BadInputTest, ControlCharactersNeverBreakAListLine)
{
    // Keyword naming writes the line as it stands, so its stray bytes reach the fields.
    const StringKeywordLines box("a\0b\tc\v\x01\xff\r\n"s);
    WizardState state = settings(false);
    plovera::updateKeywordCounts(state, box);
    const std::vector<Ad> ads { Ad { { "H\tx", "D1\0"s, "D2", "u\x1b", "http://\xff" } } };
    const ListInput input { state, box, { "Broad" }, ads, "." };
    NoProgress progress;

    EXPECT_EQ(plovera::generateAdGroupList(input, progress), "Shoes 01\tabc\x01\xff\t0.5\r\n");
    EXPECT_EQ(plovera::generateKeywordList(input, progress),
        "Shoes 01\tabc\x01\xff\tabc\x01\xff\tBroad\r\n");
    EXPECT_EQ(plovera::generateAdTextList(input, progress),
        "Shoes 01\tabc\x01\xff\tHx\tD1\tD2\tu\x1b\thttp://\xff\r\n");
}

TEST(BadInputTest, TenMegabyteSingleLine)
{
    const std::string keyword(10 * 1024 * 1024, 'k');
    const StringKeywordLines box("  " + keyword + "  \r\n");
    EXPECT_EQ(plovera::countKeywords(box), 1);
    EXPECT_EQ(keptLines(box), std::vector<std::string> { keyword });

    WizardState state = settings(false);
    plovera::updateKeywordCounts(state, box);
    const std::vector<Ad> ads { Ad { { "H", "D1", "D2", "u", "v" } } };
    const ListInput input { state, box, { "Exact" }, ads, "." };
    NoProgress progress;
    // The keyword list keeps the line's spaces, as the box holds them.
    const std::string field = "  " + keyword + "  ";
    EXPECT_EQ(plovera::generateKeywordList(input, progress),
        "Shoes 01\t" + field + "\t" + field + "\tExact\r\n");
    EXPECT_EQ(plovera::generateAdGroupList(input, progress).size(),
        std::string_view("Shoes 01\t\t0.5\r\n").size() + field.size());
}

std::string numberedLines(std::int64_t n, std::int64_t distinct)
{
    std::string text;
    text.reserve(static_cast<std::size_t>(n) * 12);
    for (std::int64_t i = 0; i < n; ++i) {
        text += "kw";
        plovera::appendNumber(text, i % distinct);
        text += "\r\n";
    }
    return text;
}

TEST(BadInputTest, TwoMillionLines)
{
    constexpr std::int64_t kLines = 2'000'000;
    const StringKeywordLines box(numberedLines(kLines, kLines / 2));
    ASSERT_EQ(box.lineCount(), kLines + 1);

    // Campaign naming at 2000 a group: 1000 ad groups in 10 campaigns, which Process accepts.
    WizardState state = settings(true);
    plovera::updateKeywordCounts(state, box);
    EXPECT_EQ(state.keywordCount, kLines);
    EXPECT_EQ(state.adGroupCount, 1000);
    EXPECT_EQ(state.campaignCount, 10);
    EXPECT_FALSE(plovera::stepCheckMessage(state, plovera::kButtonProcess, 1).has_value());

    NoProgress progress;
    const std::vector<Ad> ads { Ad { { "H", "D1", "D2", "u", "v" } } };
    const ListInput input { state, box, { "Broad" }, ads, "." };
    const ListShape keywordList = shapeOf(plovera::generateKeywordList(input, progress));
    EXPECT_EQ(keywordList.lines, kLines);
    EXPECT_EQ(keywordList.first, "Shoes 01\tAdGroup-Shoes 0001\tkw0\tBroad");
    EXPECT_EQ(keywordList.last, "Shoes 10\tAdGroup-Shoes 1000\tkw999999\tBroad");
    EXPECT_EQ(shapeOf(plovera::generateAdTextList(input, progress)).lines, 1000);

    // Every keyword twice: duplicate removal halves the list.
    const plovera::DuplicateRemovalResult result = plovera::removeDuplicateKeywords(box, progress);
    EXPECT_EQ(result.duplicates, kLines / 2);
    EXPECT_EQ(result.keptLines, kLines / 2);
    EXPECT_EQ(result.keptText, numberedLines(kLines / 2, kLines / 2));

    // Keyword naming gives 20000 campaigns: Process refuses with the campaign limit.
    WizardState perKeyword = settings(false);
    plovera::updateKeywordCounts(perKeyword, box);
    EXPECT_EQ(perKeyword.campaignCount, 20000);
    const auto refusal = plovera::stepCheckMessage(perKeyword, plovera::kButtonProcess, 1);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->message, plovera::tooManyCampaignsMessage(perKeyword));
    // The builders themselves still hold to their line counts at that size.
    const ListInput perKeywordInput { perKeyword, box, { "Broad" }, ads, "." };
    const ListShape adGroupList = shapeOf(plovera::generateAdGroupList(perKeywordInput, progress));
    EXPECT_EQ(adGroupList.lines, kLines);
    EXPECT_EQ(adGroupList.last, "Shoes 20000\tkw999999\t0.5");
}

enum class Outcome { Accepted, Incomplete, TooManyPerAdGroup };

struct NumberCase {
    const char* name;
    std::string text;
    // The text in the keywords-per-ad-group box, the cost-per-click box holding "0.5".
    Outcome asPerAdGroup;
    std::int16_t storedPerAdGroup;
    // The text in the cost-per-click box, the other box holding "100".
    Outcome asCpc;
    double storedCpc;
};

class BadNumberTest : public testing::TestWithParam<NumberCase> { };

Outcome nextPress(WizardState& state, const std::string& perAdGroup, const std::string& cpc)
{
    const plovera::StepInputs inputs { "Shoes", perAdGroup, cpc, true, { true, false, false }, 1 };
    plovera::readStepSettings(state, inputs, StringKeywordLines("red shoes"));
    const auto failure = plovera::stepCheckMessage(state, plovera::kButtonNext, 1);
    if (!failure)
        return Outcome::Accepted;
    EXPECT_EQ(failure->step, 1);
    if (failure->message == plovera::text::kMsgIncomplete)
        return Outcome::Incomplete;
    EXPECT_EQ(failure->message, plovera::tooManyPerAdGroupMessage(state));
    return Outcome::TooManyPerAdGroup;
}

TEST_P(BadNumberTest, NextEndsInAMessageOrAccepts)
{
    const auto& c = GetParam();
    WizardState state = settings(true);
    EXPECT_EQ(nextPress(state, c.text, "0.5"), c.asPerAdGroup);
    EXPECT_EQ(state.keywordsPerAdGroup, c.storedPerAdGroup);

    state = settings(true);
    EXPECT_EQ(nextPress(state, "100", c.text), c.asCpc);
    EXPECT_EQ(state.maxCpc, c.storedCpc);
}

INSTANTIATE_TEST_SUITE_P(Texts, BadNumberTest,
    testing::Values(
        // Too large for a double: the group size is above any limit; a cost must be finite.
        NumberCase {
            "overflow", "1e400", Outcome::TooManyPerAdGroup, 32767, Outcome::Incomplete, 0.0 },
        // Hexadecimal past 32 bits is read unsigned, never as a wrapped negative value.
        NumberCase { "wide_hex", "&HFFFFFFFFFF", Outcome::TooManyPerAdGroup, 32767,
            Outcome::Accepted, 1099511627775.0 },
        NumberCase { "eleven_nines", "99999999999", Outcome::TooManyPerAdGroup, 32767,
            Outcome::Accepted, 99999999999.0 },
        NumberCase { "negative_zero", "-0", Outcome::Incomplete, 0, Outcome::Incomplete, 0.0 },
        // Blanks inside a number are skipped: 12.5, rounded half to even for the group size.
        NumberCase { "spaced_digits", "  1 2 . 5", Outcome::Accepted, 12, Outcome::Accepted, 12.5 },
        NumberCase { "nul_ends_the_number",
            "3\0"
            "7"s,
            Outcome::Accepted, 3, Outcome::Accepted, 3.0 }),
    [](const testing::TestParamInfo<NumberCase>& c) { return std::string(c.param.name); });

} // namespace
