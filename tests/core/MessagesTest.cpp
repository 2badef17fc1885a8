#include "core/Messages.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using namespace std::string_literals;

struct QuoteCase {
    const char* name;
    std::string entry;
    std::string shown;
};

void PrintTo(const QuoteCase& c, std::ostream* os)
{
    *os << c.name;
}

class QuotedEntryTest : public testing::TestWithParam<QuoteCase> { };

TEST_P(QuotedEntryTest, ShowsAtMostEightyCharactersWithNothingHidden)
{
    EXPECT_EQ(plovera::quotedEntry(GetParam().entry), GetParam().shown);
}

const std::string k80(80, 'a');

std::string repeat(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

INSTANTIATE_TEST_SUITE_P(Entries, QuotedEntryTest,
    testing::Values(QuoteCase { "short", "red shoes", "red shoes" },
        QuoteCase { "eighty_kept_whole", k80, k80 },
        QuoteCase { "eighty_one_cut", k80 + "b", k80 + "\u2026" },
        // Characters, not bytes: 81 two-byte letters are cut after the 80th letter.
        QuoteCase {
            "cut_between_characters", repeat("\u00e9", 81), repeat("\u00e9", 80) + "\u2026" },
        QuoteCase { "tab", "5\t", "5<U+0009>" },
        QuoteCase { "escape", "a\x1b[2Jb", "a<U+001B>[2Jb" },
        QuoteCase { "nul", "a\0b"s, "a<U+0000>b" }, QuoteCase { "delete", "a\x7f", "a<U+007F>" },
        QuoteCase { "next_line", "a\u0085b", "a<U+0085>b" },
        QuoteCase { "line_separator", "a\u2028b", "a<U+2028>b" },
        QuoteCase { "latin1_byte", "caf\xe9", "caf<0xE9>" },
        QuoteCase { "overlong", "\xc0\xaf", "<0xC0><0xAF>" },
        QuoteCase { "lone_surrogate", "\xed\xa0\x80", "<0xED><0xA0><0x80>" },
        QuoteCase { "emoji_kept", "\U0001F680 go", "\U0001F680 go" },
        // A control counts as the one character it is.
        QuoteCase { "controls_count_once", std::string(80, '\t') + "x",
            repeat("<U+0009>", 80) + "\u2026" }),
    [](const auto& c) { return std::string(c.param.name); });

TEST(QuotedEntry, AHugeEntryMakesAShortMessage)
{
    const std::string huge(50'000'000, 'k');
    const std::string message
        = plovera::fillQuoted("the keyword \"{1}\" in ad group \"{2}\"", { huge, "AdGroup-1" });
    EXPECT_EQ(
        message, "the keyword \"" + std::string(80, 'k') + "\u2026\" in ad group \"AdGroup-1\"");
}

} // namespace
