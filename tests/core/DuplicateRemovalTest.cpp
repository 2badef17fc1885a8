#include "core/keywords/DuplicateRemoval.h"

#include "core/Progress.h"
#include "core/keywords/Keywords.h"

#include "RecordingProgress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using plovera::StringKeywordLines;
using namespace std::string_literals;

const std::string kLong = std::string(40'001, 'z');

struct RemovalCase {
    const char* name;
    std::string text;
    std::string kept;
    std::int64_t duplicates;
    std::int64_t keptLines;
};

class RemoveDuplicatesTest : public testing::TestWithParam<RemovalCase> { };

TEST_P(RemoveDuplicatesTest, KeepsFirstOccurrencesCleaned)
{
    const auto& c = GetParam();
    const StringKeywordLines box(c.text);
    plovera::NoProgress progress;
    std::vector<std::int64_t> seenCounts;

    const auto result = plovera::removeDuplicateKeywords(
        box, progress, [&](std::int64_t n) { seenCounts.push_back(n); });

    EXPECT_EQ(result.keptText, c.kept);
    EXPECT_EQ(result.duplicates, c.duplicates);
    EXPECT_EQ(result.keptLines, c.keptLines);
    EXPECT_EQ(result.keptLines, plovera::countKeywords(StringKeywordLines(result.keptText)));

    std::vector<std::int64_t> expectedCounts;
    for (std::int64_t n = 1; n <= c.duplicates; ++n)
        expectedCounts.push_back(n);
    EXPECT_EQ(seenCounts, expectedCounts);
}

INSTANTIATE_TEST_SUITE_P(Lists, RemoveDuplicatesTest,
    testing::Values(
        RemovalCase { "case_sensitive_pairs", "a\r\nb\r\na\r\nA\r\nb", "a\r\nb\r\nA\r\n", 2, 3 },
        RemovalCase { "single_line_cleaned", " \tx  ", "x\r\n", 0, 1 },
        RemovalCase {
            "no_duplicates_still_rewritten", " a\r\nb\t\r\nc\r\n\r\n", "a\r\nb\r\nc\r\n", 0, 3 },
        RemovalCase { "blank_lines_dropped_not_counted", "a\r\n\r\nb\r\n \t\r\nc\r\n\r\nd",
            "a\r\nb\r\nc\r\nd\r\n", 0, 4 },
        RemovalCase { "blank_line_between_duplicates", "a\r\n\r\na", "a\r\n", 1, 1 },
        RemovalCase { "only_blank_lines", "\r\n \r\n\t\r\n", "", 0, 0 },
        RemovalCase { "surrounding_blanks_and_controls",
            "  red shoes\r\nred shoes\t\r\n\fred shoes \0\r\nred  shoes"s,
            "red shoes\r\nred  shoes\r\n", 2, 2 },
        RemovalCase { "tab_inside_closes_up", "red\tshoes\r\nredshoes", "redshoes\r\n", 1, 1 },
        RemovalCase { "marker_next_to_tail", "a^;b\r\nb", "a^;b\r\nb\r\n", 0, 2 },
        RemovalCase {
            "marker_keywords_untouched", "^;\r\n^;x\r\nx\r\n^;", "^;\r\n^;x\r\nx\r\n", 1, 3 },
        RemovalCase { "case_sensitive", "Shoes\r\nshoes\r\nSHOES\r\nshoes",
            "Shoes\r\nshoes\r\nSHOES\r\n", 1, 3 },
        RemovalCase {
            "long_lines", kLong + "\r\nb\r\n " + kLong + "\t", kLong + "\r\nb\r\n", 1, 2 },
        RemovalCase { "empty_box", "", "", 0, 0 }),
    [](const auto& c) { return std::string(c.param.name); });

TEST(RemoveDuplicates, ReportsBothPassesLineByLine)
{
    plovera::testing::RecordingProgress progress;
    std::vector<std::string>& log = progress.calls;
    const StringKeywordLines box("a\r\nb\r\na");

    plovera::removeDuplicateKeywords(
        box, progress, [&](std::int64_t n) { log.push_back(plovera::duplicateCaption(n)); });

    const std::vector<std::string> expected { "caption Store keywords to temporary variable..",
        "range 3", "pump", "pump", "value 0", "pump", "value 1", "pump", "value 2",
        "caption Removing any duplicate keywords..", "range 3", "value 0", "pump", "value 1",
        "pump", "value 2", "Found 1 duplicate keywords." };
    EXPECT_EQ(log, expected);
}

class AbandoningProgress final : public plovera::Progress {
public:
    void setCaption(std::string_view) override { }
    void setRange(std::int64_t) override { }
    void setValue(std::int64_t value) override { m_value = value; }
    void pump() override
    {
        if (m_value >= 1)
            throw std::runtime_error("window closed");
    }

private:
    std::int64_t m_value = 0;
};

TEST(RemoveDuplicates, AMessageLoopTurnCanAbandonThePass)
{
    AbandoningProgress progress;
    const StringKeywordLines box("a\r\nb\r\nc");
    EXPECT_THROW(plovera::removeDuplicateKeywords(box, progress), std::runtime_error);
}

} // namespace
