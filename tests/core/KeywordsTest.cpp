#include "core/keywords/Keywords.h"

#include "core/WizardState.h"
#include "core/plan/PlanCounts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using plovera::StringKeywordLines;
using namespace std::string_literals;

// "kw1" CR LF "kw2" ... "kwN", with or without a break after the last line.
std::string numberedLines(int n, bool finalBreak)
{
    std::string text;
    for (int i = 1; i <= n; ++i) {
        text += "kw" + std::to_string(i);
        if (i < n || finalBreak)
            text += "\r\n";
    }
    return text;
}

// ---- keywordLine

struct LineCase {
    const char* name;
    std::string text;
    std::int64_t lineNumber;
    std::string expected;
};

class GetTextboxLineTest : public testing::TestWithParam<LineCase> { };

TEST_P(GetTextboxLineTest, GivesTheLineWholeOrNothing)
{
    const StringKeywordLines box(GetParam().text);
    EXPECT_EQ(plovera::keywordLine(box, GetParam().lineNumber), GetParam().expected);

    std::string reused = "left over from an earlier line";
    plovera::keywordLine(box, GetParam().lineNumber, reused);
    EXPECT_EQ(reused, GetParam().expected);
}

const std::string kLongLine = std::string(40'000, 'k') + " tail";

INSTANTIATE_TEST_SUITE_P(Lines, GetTextboxLineTest,
    testing::Values(LineCase { "zero", "a\r\nbc", 0, "" },
        LineCase { "minus_one", "a\r\nbc", -1, "" }, LineCase { "past_last", "a\r\nbc", 3, "" },
        LineCase { "first", "a\r\nbc", 1, "a" }, LineCase { "second", "a\r\nbc", 2, "bc" },
        LineCase { "empty_last", "a\r\n", 2, "" }, LineCase { "one_char", "x", 1, "x" },
        LineCase { "empty_box", "", 1, "" },
        LineCase { "not_cleaned", "  red shoes\t ", 1, "  red shoes\t " },
        LineCase { "longer_than_16_bits", "a\r\n" + kLongLine + "\r\nb", 2, kLongLine }),
    [](const auto& c) { return std::string(c.param.name); });

// ---- cleanKeyword

struct CleanCase {
    const char* name;
    std::string keyword;
    std::string expected;
};

class CleanKeywordTest : public testing::TestWithParam<CleanCase> { };

TEST_P(CleanKeywordTest, StripsControlsAndOuterSpaces)
{
    const auto& c = GetParam();
    EXPECT_EQ(plovera::cleanKeyword(c.keyword), c.expected);

    std::string inPlace = c.keyword;
    plovera::cleanKeywordInPlace(inPlace);
    EXPECT_EQ(inPlace, c.expected);

    EXPECT_EQ(plovera::isBlankKeyword(c.keyword), c.expected.empty());
}

INSTANTIATE_TEST_SUITE_P(Keywords, CleanKeywordTest,
    testing::Values(CleanCase { "outer_blanks", "  red shoes\t ", "red shoes" },
        CleanCase { "tab_closes_up", "red\tshoes", "redshoes" },
        CleanCase { "all_six_controls", "a\0b\tc\nd\ve\ff\rg"s, "abcdefg" },
        CleanCase { "only_controls_and_spaces", " \0\t\n\v\f\r  "s, "" },
        CleanCase { "empty", "", "" }, CleanCase { "inner_spaces_kept", " a  b ", "a  b" },
        CleanCase { "spaces_freed_by_controls", "\t a \r\n", "a" },
        CleanCase { "other_controls_kept",
            "\x1f"
            "a\x7f",
            "\x1f"
            "a\x7f" },
        CleanCase { "marker_kept", "a^;b", "a^;b" },
        CleanCase { "utf8_kept", " caf\xc3\xa9 ", "caf\xc3\xa9" },
        CleanCase { "nbsp_is_not_a_space", "\xc2\xa0x", "\xc2\xa0x" }),
    [](const auto& c) { return std::string(c.param.name); });

// ---- Keyword count

struct CountCase {
    const char* name;
    std::string text;
    std::int64_t expected;
};

class CountKeywordsTest : public testing::TestWithParam<CountCase> { };

TEST_P(CountKeywordsTest, IsTheNumberOfLinesThatAreNotBlank)
{
    EXPECT_EQ(plovera::countKeywords(StringKeywordLines(GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, CountKeywordsTest,
    testing::Values(CountCase { "empty_box", "", 0 }, CountCase { "one_line", "a", 1 },
        CountCase { "final_break", "a\r\n", 1 }, CountCase { "two_then_break", "a\r\nb\r\n", 2 },
        CountCase { "three_final_breaks", "a\r\n\r\n\r\n", 1 },
        CountCase { "leading_empty_lines_not_counted", "\r\n\r\na", 1 },
        CountCase { "inner_blank_lines_not_counted", "a\r\n\r\n \t\r\nb\r\n", 2 },
        CountCase { "trailing_blank_and_control_lines", "a\r\nb\r\n  \t\r\n\v\f \0\r\n"s, 2 },
        CountCase { "only_blank_lines", " \r\n\t\r\n", 0 },
        CountCase { "lf_breaks", "a\nb\n\n", 2 },
        CountCase { "4000_lines", numberedLines(4000, false), 4000 },
        CountCase { "4000_lines_final_break", numberedLines(4000, true), 4000 }),
    [](const auto& c) { return std::string(c.param.name); });

// ---- The count kept through edits

// Lines held one string each, as an editor's store: an edit replaces some lines by others and
// tells the tally before and after, as the keyword box does.
class EditedLines final : public plovera::KeywordLines {
public:
    explicit EditedLines(std::vector<std::string> lines)
        : m_lines(std::move(lines))
    {
    }
    std::int64_t lineCount() const override { return std::int64_t(m_lines.size()); }
    void readLine(std::int64_t index, std::string& out) const override
    {
        ++reads;
        out = m_lines[std::size_t(index)];
    }
    void replace(plovera::KeywordTally& tally, std::int64_t first, std::int64_t removed,
        const std::vector<std::string>& added)
    {
        tally.beforeReplace(*this, first, removed);
        const auto at = m_lines.begin() + first;
        m_lines.insert(m_lines.erase(at, at + removed), added.begin(), added.end());
        tally.afterReplace(*this, first, std::int64_t(added.size()));
    }
    std::string text() const
    {
        std::string joined;
        for (std::size_t i = 0; i < m_lines.size(); ++i)
            joined += (i ? "\n" : "") + m_lines[i];
        return joined;
    }
    mutable std::int64_t reads = 0;

private:
    std::vector<std::string> m_lines;
};

struct TallyEdit {
    std::int64_t first;
    std::int64_t removed;
    std::vector<std::string> added;
};

struct TallyCase {
    const char* name;
    std::vector<TallyEdit> edits;
};

class KeywordTallyTest : public testing::TestWithParam<TallyCase> { };

// Keywords: "red", " blue ", "x\t"; blank: "", "  ", "\t\v", "".
TEST_P(KeywordTallyTest, FollowsEveryEditAsAFullCountWould)
{
    EditedLines lines({ "red", "", "  ", " blue ", "\t\v", "x\t", "" });
    plovera::KeywordTally tally;
    ASSERT_EQ(tally.count(lines), 3);
    for (const TallyEdit& edit : GetParam().edits) {
        lines.replace(tally, edit.first, edit.removed, edit.added);
        const StringKeywordLines fresh(lines.text());
        ASSERT_EQ(tally.count(lines), plovera::countKeywords(fresh)) << lines.text();
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, KeywordTallyTest,
    testing::Values(TallyCase { "letter_on_blank_line", { { 1, 1, { "a" } } } },
        TallyCase { "spaces_on_blank_line", { { 1, 1, { "   " } } } },
        TallyCase { "keyword_emptied", { { 0, 1, { "" } } } },
        TallyCase { "keyword_to_whitespace", { { 3, 1, { " \t " } } } },
        TallyCase { "line_split", { { 0, 1, { "r", "ed" } } } },
        TallyCase { "line_split_into_blank", { { 0, 1, { "red", "" } } } },
        TallyCase { "lines_joined", { { 2, 2, { "   blue " } } } },
        TallyCase { "delete_across_lines", { { 0, 5, { "rx\t" } } } },
        TallyCase { "multi_line_paste", { { 3, 1, { " b", "", "c", "  ", "lue " } } } },
        TallyCase { "replace_all", { { 0, 7, { "one" } } } },
        TallyCase { "everything_deleted", { { 0, 7, { "" } } } },
        TallyCase { "insert_before_first", { { 0, 0, { "new" } } } },
        TallyCase { "edit_then_undo", { { 0, 2, { "a", "b", "c" } }, { 0, 3, { "red", "" } } } },
        TallyCase { "many_edits",
            { { 6, 1, { "tail" } }, { 1, 1, { "" } }, { 0, 3, { "", "" } },
                { 2, 2, { "z", " ", "y" } }, { 0, 0, { "" } } } }),
    [](const auto& c) { return std::string(c.param.name); });

TEST(KeywordTally, ReadsOnlyTheLinesAnEditTouches)
{
    EditedLines lines(std::vector<std::string>(10'000, "keyword"));
    plovera::KeywordTally tally;
    EXPECT_EQ(tally.count(lines), 10'000);
    lines.reads = 0;
    lines.replace(tally, 5000, 2, { "", "a", "b" });
    EXPECT_EQ(tally.count(lines), 10'000);
    EXPECT_EQ(lines.reads, 5);
}

TEST(KeywordTally, CountsAgainAfterAReset)
{
    EditedLines lines({ "a", "b" });
    plovera::KeywordTally tally;
    // Edits before the first count are not needed: the first count reads the text as it is.
    lines.replace(tally, 0, 1, { "" });
    EXPECT_EQ(tally.count(lines), 1);
    lines = EditedLines({ "a", "b", "c" });
    tally.reset();
    EXPECT_EQ(tally.count(lines), 3);
}

// ---- Ad group and campaign counts

struct FiguresCase {
    const char* name;
    bool adGroupFromCampaign;
    int matchTypes;
    std::int16_t maxPerAdGroup;
    std::int64_t keywords;
    std::int64_t adGroups;
    std::int64_t campaigns;
};

class KeywordFiguresTest : public testing::TestWithParam<FiguresCase> { };

TEST_P(KeywordFiguresTest, FollowFromTheKeywordCount)
{
    const auto& c = GetParam();
    plovera::WizardState state;
    plovera::setStartupLimits(state);
    state.adGroupFromCampaign = c.adGroupFromCampaign;
    state.matchTypeCount = c.matchTypes;
    state.keywordsPerAdGroup = c.maxPerAdGroup;

    plovera::setKeywordCounts(state, c.keywords);
    EXPECT_EQ(state.keywordCount, c.keywords);
    EXPECT_EQ(state.adGroupCount, c.adGroups);
    EXPECT_EQ(state.campaignCount, c.campaigns);
}

INSTANTIATE_TEST_SUITE_P(Formulas, KeywordFiguresTest,
    testing::Values(FiguresCase { "no_keywords", true, 3, 2000, 0, 0, 0 },
        FiguresCase { "two_full_groups", true, 1, 2000, 4000, 2, 1 },
        FiguresCase { "one_over_two_groups", true, 1, 2000, 4001, 3, 1 },
        FiguresCase { "three_types_pack", true, 3, 2000, 1000, 2, 1 },
        FiguresCase { "hundred_groups_one_campaign", true, 1, 1, 100, 100, 1 },
        FiguresCase { "hundred_one_groups_two_campaigns", true, 1, 1, 101, 101, 2 },
        FiguresCase { "no_match_type", true, 0, 2000, 5000, 0, 0 },
        FiguresCase { "no_group_size_yet", true, 3, 0, 5000, 0, 0 },
        FiguresCase { "negative_group_size", true, 3, -5, 5000, 0, 0 },
        FiguresCase { "campaign_limit_reached", true, 1, 1, 2500, 2500, 25 },
        FiguresCase { "campaign_limit_passed", true, 1, 1, 2501, 2501, 26 },
        FiguresCase { "three_types_limit_reached", true, 3, 2000, 1666666, 2500, 25 },
        FiguresCase { "three_types_limit_passed", true, 3, 2000, 1666667, 2501, 26 },
        FiguresCase { "past_32_bits", true, 3, 1, 1'000'000'000, 3'000'000'000, 30'000'000 },
        FiguresCase { "keyword_naming_one_type", false, 1, 3, 300, 300, 3 },
        FiguresCase { "keyword_naming_limit_reached", false, 1, 3, 2500, 2500, 25 },
        FiguresCase { "keyword_naming_limit_passed", false, 1, 3, 2501, 2501, 26 },
        FiguresCase { "keyword_naming_no_type", false, 0, 3, 7, 7, 1 },
        FiguresCase { "keyword_naming_no_keywords", false, 2, 3, 0, 0, 0 }),
    [](const auto& c) { return std::string(c.param.name); });

TEST(KeywordFigures, UpdateCountsFromTheBox)
{
    plovera::WizardState state;
    plovera::setStartupLimits(state);
    state.adGroupFromCampaign = true;
    state.matchTypeCount = 3;
    state.keywordsPerAdGroup = 2000;

    plovera::updateKeywordCounts(state, StringKeywordLines(""));
    EXPECT_EQ(state.keywordCount, 0);
    EXPECT_EQ(state.adGroupCount, 0);
    EXPECT_EQ(state.campaignCount, 0);

    state.matchTypeCount = 1;
    plovera::updateKeywordCounts(state, StringKeywordLines(numberedLines(4000, true) + " \t\r\n"));
    EXPECT_EQ(state.keywordCount, 4000);
    EXPECT_EQ(state.adGroupCount, 2);
    EXPECT_EQ(state.campaignCount, 1);
}

// ---- Captions

struct CaptionCase {
    const char* name;
    std::string (*compose)(std::int64_t);
    std::int64_t n;
    std::string expected;
};

class CaptionTest : public testing::TestWithParam<CaptionCase> { };

TEST_P(CaptionTest, WritesThePlainNumber)
{
    EXPECT_EQ(GetParam().compose(GetParam().n), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Captions, CaptionTest,
    testing::Values(
        CaptionCase { "keywords", plovera::keywordCountCaption, 4000, "Keywords Count: 4000" },
        CaptionCase { "keywords_negative", plovera::keywordCountCaption, -1, "Keywords Count: -1" },
        CaptionCase {
            "ad_groups_zero", plovera::adGroupCountCaption, 0, "Total Adgroup Will Be Created: 0" },
        CaptionCase { "ad_groups_large", plovera::adGroupCountCaption, 3'000'000'000,
            "Total Adgroup Will Be Created: 3000000000" },
        CaptionCase {
            "campaigns", plovera::campaignCountCaption, 26, "Total Campaign Will Be Created: 26" },
        CaptionCase { "duplicates", plovera::duplicateCaption, 2, "Found 2 duplicate keywords." },
        CaptionCase { "duplicates_many", plovera::duplicateCaption, 1234567,
            "Found 1234567 duplicate keywords." }),
    [](const auto& c) { return std::string(c.param.name); });

} // namespace
