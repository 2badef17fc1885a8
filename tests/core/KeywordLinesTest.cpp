#include "core/keywords/KeywordLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    plovera::StringKeywordLines lines(text);
    std::vector<std::string> out(static_cast<std::size_t>(lines.lineCount()));
    for (std::int64_t i = 0; i < lines.lineCount(); ++i)
        lines.readLine(i, out[static_cast<std::size_t>(i)]);
    return out;
}

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

class StringKeywordLinesSplit : public testing::TestWithParam<SplitCase> { };

TEST_P(StringKeywordLinesSplit, SplitsOnEveryKindOfLineEnd)
{
    EXPECT_EQ(linesOf(GetParam().text), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(LineEnds, StringKeywordLinesSplit,
    testing::Values(SplitCase { "empty", "", { "" } },
        SplitCase { "crlf", "a\r\nbc", { "a", "bc" } },
        SplitCase { "final_crlf", "a\r\n", { "a", "" } },
        SplitCase { "lf_only", "a\nb\n", { "a", "b", "" } },
        SplitCase { "cr_only", "a\rb", { "a", "b" } },
        SplitCase { "mixed", "a\r\nb\nc\rd", { "a", "b", "c", "d" } },
        SplitCase { "lf_cr_is_two_breaks", "a\n\rb", { "a", "", "b" } },
        SplitCase { "final_lone_cr", "a\r", { "a", "" } },
        SplitCase { "cr_then_crlf", "\r\r\nx", { "", "", "x" } },
        SplitCase { "blank_lines", "\r\n\r\n", { "", "", "" } },
        SplitCase { "tabs_kept", "  red shoes\t ", { "  red shoes\t " } }),
    [](const auto& c) { return std::string(c.param.name); });

} // namespace
