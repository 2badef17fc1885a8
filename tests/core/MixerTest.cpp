#include "core/mix/Mixer.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace plovera;

struct MixCase {
    const char* name;
    std::vector<std::string> lists;
    bool permutations;
    std::vector<std::string> keywords;
    std::int64_t count;
};

class Mixing : public testing::TestWithParam<MixCase> { };

std::vector<std::string> mixedLines(
    const std::vector<mix::Slot>& slots, bool permutations, mix::MixResult* result = nullptr)
{
    std::vector<std::string> lines;
    const mix::MixResult made = mix::mixKeywords(slots, permutations, [&](std::string_view block) {
        EXPECT_EQ(block.back(), '\n');
        for (std::size_t start = 0; start < block.size();) {
            const std::size_t end = block.find('\n', start);
            lines.emplace_back(block.substr(start, end - start));
            start = end + 1;
        }
        return true;
    });
    if (result)
        *result = made;
    return lines;
}

TEST_P(Mixing, MakesEveryCombinationOnceInSlotOrder)
{
    const MixCase& c = GetParam();
    const std::vector<mix::Slot> slots = mix::slotsOf(c.lists);
    EXPECT_EQ(mix::mixCount(slots, c.permutations), c.count);
    mix::MixResult result;
    EXPECT_EQ(mixedLines(slots, c.permutations, &result), c.keywords);
    EXPECT_EQ(result.made, static_cast<std::int64_t>(c.keywords.size()));
    EXPECT_FALSE(result.stopped);
}

INSTANTIATE_TEST_SUITE_P(Lists, Mixing,
    testing::Values(
        MixCase { "two_slots", { "plumber\nelectrician", "london\r\nleeds" }, false,
            { "plumber london", "plumber leeds", "electrician london", "electrician leeds" }, 4 },
        MixCase { "three_slots_white_space_trimmed",
            { "  plumber \t", "emergency\t  24h", "london\n\n  \nleeds\n" }, false,
            { "plumber emergency 24h london", "plumber emergency 24h leeds" }, 2 },
        MixCase { "five_slots", { "a\nb", "c", "d", "e", "f\ng" }, false,
            { "a c d e f", "a c d e g", "b c d e f", "b c d e g" }, 4 },
        MixCase { "optional_first_slot", { "\nplumber", "london\nleeds" }, false,
            { "london", "leeds", "plumber london", "plumber leeds" }, 4 },
        MixCase { "optional_middle_slot_blank_first_line",
            { "plumber", "  \t\nemergency", "london" }, false,
            { "plumber london", "plumber emergency london" }, 2 },
        MixCase { "every_slot_optional_no_empty_keyword", { "\na", "\nb" }, false,
            { "b", "a", "a b" }, 3 },
        MixCase { "permutations", { "a", "b\nc" }, true, { "a b", "a c", "b a", "c a" }, 4 },
        MixCase { "permutations_of_three", { "a", "b", "c" }, true,
            { "a b c", "a c b", "b a c", "b c a", "c a b", "c b a" }, 6 },
        // Leaving the optional slot out gives "b" in both orders: made once.
        MixCase { "permutations_with_optional", { "\na", "b" }, true, { "b", "a b", "b a" }, 3 },
        MixCase { "repeats_case_folded", { "Plumber\nplumber", "London\nLONDON" }, false,
            { "Plumber London" }, 4 },
        MixCase { "repeats_full_case_folding", { "Straße\nSTRASSE", "Köln\nKÖLN" }, false,
            { "Straße Köln" }, 4 },
        MixCase { "repeats_across_slots", { "\nnew", "new york\nyork" }, false,
            { "new york", "york", "new new york" }, 4 },
        MixCase { "shared_word_no_repeat", { "new york\nyork", "city" }, false,
            { "new york city", "york city" }, 2 }),
    [](const testing::TestParamInfo<MixCase>& param) { return std::string(param.param.name); });

std::string numbered(const char* stem, int count, bool optional = false)
{
    std::string text = optional ? "\n" : "";
    for (int i = 0; i < count; ++i)
        text += std::string(stem) + std::to_string(i) + "\n";
    return text;
}

struct LimitCase {
    const char* name;
    std::vector<std::string> lists;
    bool permutations;
    // Empty where the lists are mixed.
    std::string refusal;
};

class MixLimit : public testing::TestWithParam<LimitCase> { };

TEST_P(MixLimit, RefusesBeforeMixingAndSaysHowMany)
{
    const LimitCase& c = GetParam();
    const std::vector<mix::Slot> slots = mix::slotsOf(c.lists);
    const auto refusal = mix::mixRefusal(slots, c.permutations);
    EXPECT_EQ(refusal.value_or(""), c.refusal);
    if (c.refusal.empty())
        return;
    bool fed = false;
    EXPECT_THROW(mix::mixKeywords(slots, c.permutations,
                     [&](std::string_view) {
                         fed = true;
                         return true;
                     }),
        std::invalid_argument);
    EXPECT_FALSE(fed);
}

INSTANTIATE_TEST_SUITE_P(Lists, MixLimit,
    testing::Values(
        LimitCase { "largest_campaign_one_slot_optional",
            { numbered("s", 1000), numbered("m", 50), numbered("c", 100, true) }, false,
            "These lists would mix into 5050000 keywords, more than the largest campaign takes "
            "(5000000). Please shorten a list." },
        LimitCase { "exactly_the_limit",
            { numbered("s", 1000), numbered("m", 50), numbered("c", 100) }, false, "" },
        LimitCase { "permutations_double_it", { numbered("a", 2000), numbered("b", 1251) }, true,
            "These lists would mix into 5004000 keywords, more than the largest campaign takes "
            "(5000000). Please shorten a list." },
        LimitCase { "huge_product_counted_without_overflow",
            { numbered("a", 1000), numbered("b", 1000), numbered("c", 1000), numbered("d", 1000),
                numbered("e", 1000) },
            true,
            "These lists would mix into 120000000000000000 keywords, more than the largest "
            "campaign takes (5000000). Please shorten a list." },
        LimitCase { "one_list", { "a" }, false, "Keywords are mixed from two to five lists." },
        LimitCase { "six_lists", { "a", "b", "c", "d", "e", "f" }, false,
            "Keywords are mixed from two to five lists." }),
    [](const testing::TestParamInfo<LimitCase>& param) { return std::string(param.param.name); });

TEST(Mixer, StopsWhenTheSinkRefusesAndStreamsInBlocks)
{
    const std::vector<mix::Slot> slots
        = mix::slotsOf({ numbered("service", 300), numbered("city", 300) });
    int blocks = 0;
    const mix::MixResult result = mix::mixKeywords(slots, false, [&](std::string_view block) {
        EXPECT_LE(block.size(), 80u * 1024);
        return ++blocks < 2;
    });
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(blocks, 2);
    EXPECT_LT(result.made, 90'000);
}

// With permutations and optional slots every choice comes up in several orders of the slots;
// each keyword is made once all the same, whether the mixer needs to remember what it made
// (a word in two lines) or not.
TEST(Mixer, PermutationsOfOptionalSlotsMakeEachKeywordOnce)
{
    for (const std::vector<std::string>& lists :
        { std::vector<std::string> { "\na", "b\nc", "\nd\ne" },
            std::vector<std::string> { "\na x", "b\nc x", "\nd\ne", "\nf" } }) {
        const std::vector<mix::Slot> slots = mix::slotsOf(lists);
        const std::vector<std::string> lines = mixedLines(slots, true);
        const std::set<std::string> distinct(lines.begin(), lines.end());
        EXPECT_EQ(distinct.size(), lines.size());
        EXPECT_EQ(static_cast<std::int64_t>(lines.size()), mix::mixCount(slots, true));
    }
}

TEST(Mixer, SlotThemesAreTheListsValuesInOrder)
{
    EXPECT_EQ(mix::slotThemesText(mix::slotOf("\n  Plumber\n\nelectrician  \r\n")),
        "Plumber\nelectrician");
}

} // namespace
