#include "core/negatives/Negatives.h"
#include "core/export/Export.h"
#include "core/keywords/KeywordLines.h"
#include "core/negatives/ConflictIndex.h"
#include "core/negatives/CrossNegatives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace {

using plovera::ExportFormat;
using plovera::NegativeErrorKind;
using plovera::NegativeKeyword;
using plovera::NegativeMatch;

NegativeKeyword negativeOf(const std::string& line)
{
    auto parsed = plovera::parseNegativeLine(line, 1);
    const auto* negative = std::get_if<NegativeKeyword>(&parsed);
    if (!negative) {
        ADD_FAILURE() << "not a negative: " << line;
        return {};
    }
    return *negative;
}

// ---- The match rules, for one negative and one keyword ----

struct RuleCase {
    const char* name;
    std::string keyword;
    std::string negative;
    bool blocked;
};

void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.name;
}

class NegativeRule : public testing::TestWithParam<RuleCase> { };

// The rule alone, and the same question put to the index over a one-keyword box, must agree.
TEST_P(NegativeRule, BlocksExactlyWhenThePlatformsWould)
{
    const RuleCase& c = GetParam();
    const NegativeKeyword negative = negativeOf(c.negative);
    EXPECT_EQ(plovera::negativeBlocks(negative, c.keyword), c.blocked);

    const plovera::StringKeywordLines box("first line\n" + c.keyword);
    const auto conflicts = plovera::findNegativeConflicts({ negative }, box);
    EXPECT_EQ(conflicts.total, c.blocked ? 1 : 0);
    if (c.blocked) {
        ASSERT_EQ(conflicts.first.size(), 1U);
        EXPECT_EQ(conflicts.first[0].keywordLine, 2);
        EXPECT_EQ(conflicts.first[0].negative, plovera::markedNegative(negative));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, NegativeRule,
    testing::Values(
        // Whole words only: no substrings.
        RuleCase { "car_in_green_card", "green card", "car", false },
        RuleCase { "car_in_used_car", "used car", "car", true },
        RuleCase { "no_joined_words", "redshoes", "red shoes", false },
        // Case folded, ASCII and beyond.
        RuleCase { "upper_case_negative", "used car", "CAR", true },
        RuleCase { "upper_case_keyword", "Used Car Prices", "car", true },
        RuleCase { "accented_capitals", "ÉCOLE privée", "école", true },
        RuleCase { "full_case_folding", "STRASSE karte", "straße", true },
        // No close variants: singular, plural and other forms stay apart.
        RuleCase { "plural_negative", "shoe", "shoes", false },
        RuleCase { "singular_negative", "running shoes", "shoe", false },
        RuleCase { "other_form", "running shoes", "run", false },
        // Broad: every word, any order.
        RuleCase { "broad_any_order", "used car prices", "car used", true },
        RuleCase { "broad_needs_all_words", "red shoes", "red shoes kids", false },
        RuleCase { "broad_words_apart", "red running shoes", "red shoes", true },
        // Phrase: the words together, in order.
        RuleCase { "phrase_in_order", "cheap used car prices", "\"used car\"", true },
        RuleCase { "phrase_wrong_order", "used car prices", "\"car used\"", false },
        RuleCase { "phrase_words_apart", "cheap used car", "\"cheap car\"", false },
        RuleCase { "phrase_whole_keyword", "used car", "\"used car\"", true },
        // Exact: the same words and nothing else.
        RuleCase { "exact_same", "used car", "[used car]", true },
        RuleCase { "exact_extra_word", "used car prices", "[used car]", false },
        RuleCase { "exact_missing_word", "car", "[used car]", false },
        RuleCase { "exact_other_order", "car used", "[used car]", false },
        RuleCase { "exact_case_and_spacing", "Used   Car", "[used car]", true },
        // Words split on every kind of white space (here a no-break space and a tab).
        RuleCase { "no_break_space", "red\u00A0shoes", "\"red shoes\"", true },
        RuleCase { "tab", "red\tshoes", "[red shoes]", true }),
    [](const testing::TestParamInfo<RuleCase>& param) { return std::string(param.param.name); });

// ---- Reading the negatives list ----

struct ParseCase {
    const char* name;
    std::string line;
    // For a negative: its match type and words; for an error: its kind.
    bool ok;
    NegativeMatch match;
    std::string text;
    NegativeErrorKind error;
};

ParseCase good(const char* name, std::string line, NegativeMatch match, std::string text)
{
    return { name, std::move(line), true, match, std::move(text), {} };
}
ParseCase bad(const char* name, std::string line, NegativeErrorKind error)
{
    return { name, std::move(line), false, {}, {}, error };
}

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.name;
}

class NegativeParse : public testing::TestWithParam<ParseCase> { };

TEST_P(NegativeParse, ReadsTheMarksOrNamesTheFault)
{
    const ParseCase& c = GetParam();
    auto parsed = plovera::parseNegativeLine(c.line, 7);
    if (c.ok) {
        const auto* negative = std::get_if<NegativeKeyword>(&parsed);
        ASSERT_NE(negative, nullptr);
        EXPECT_EQ(negative->match, c.match);
        EXPECT_EQ(negative->text, c.text);
        EXPECT_EQ(negative->line, 7);
    } else {
        const auto* error = std::get_if<plovera::NegativeError>(&parsed);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->kind, c.error);
        EXPECT_EQ(error->line, 7);
        EXPECT_NE(error->message.find("line 7"), std::string::npos) << error->message;
    }
}

const std::string kTenWords = "a b c d e f g h i j";
const std::string kEightyCharacters(80, 'x');

std::string repeated(std::string_view piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}
const std::string kEightyAccented = repeated("é", 80);

INSTANTIATE_TEST_SUITE_P(Table, NegativeParse,
    testing::Values(good("broad", "shoes", NegativeMatch::Broad, "shoes"),
        good("broad_words", "  cheap  shoes ", NegativeMatch::Broad, "cheap  shoes"),
        good("phrase", "\"red shoes\"", NegativeMatch::Phrase, "red shoes"),
        good("phrase_spaced", " \" red shoes \"\t", NegativeMatch::Phrase, "red shoes"),
        good("exact", "[red shoes]", NegativeMatch::Exact, "red shoes"),
        good("exact_no_break_space", "\u00A0[red shoes]\u3000", NegativeMatch::Exact, "red shoes"),
        good("ten_words", kTenWords, NegativeMatch::Broad, kTenWords),
        good("eighty_characters", "[" + kEightyCharacters + "]", NegativeMatch::Exact,
            kEightyCharacters),
        // Characters, not bytes: 80 two-byte letters are within the limit.
        good("eighty_accented", kEightyAccented, NegativeMatch::Broad, kEightyAccented),
        // The minus the keyword boxes take as the negative mark is not part of the words.
        good("minus_broad", "-cheap", NegativeMatch::Broad, "cheap"),
        good("minus_words", " - cheap shoes", NegativeMatch::Broad, "cheap shoes"),
        good("minus_phrase", "-\"red shoes\"", NegativeMatch::Phrase, "red shoes"),
        good("minus_exact", "-[red shoes]", NegativeMatch::Exact, "red shoes"),
        good("minus_inside_a_word", "t-shirt", NegativeMatch::Broad, "t-shirt"),
        bad("minus_alone", "-", NegativeErrorKind::MinusWithoutWord),
        bad("minus_and_spaces", " -\t ", NegativeErrorKind::MinusWithoutWord),
        bad("minus_empty_phrase", "-\"\"", NegativeErrorKind::Empty),
        bad("minus_unclosed", "-[red", NegativeErrorKind::UnbalancedMarks),
        bad("phrase_unclosed", "\"red shoes", NegativeErrorKind::UnbalancedMarks),
        bad("phrase_unopened", "red shoes\"", NegativeErrorKind::UnbalancedMarks),
        bad("exact_unclosed", "[red shoes", NegativeErrorKind::UnbalancedMarks),
        bad("exact_unopened", "red]", NegativeErrorKind::UnbalancedMarks),
        bad("lone_quote", "\"", NegativeErrorKind::UnbalancedMarks),
        bad("mixed_marks", "\"red shoes]", NegativeErrorKind::UnbalancedMarks),
        bad("quote_inside_broad", "red \"shoes\" sale", NegativeErrorKind::UnbalancedMarks),
        bad("quotes_inside_exact", "[\"red\"]", NegativeErrorKind::UnbalancedMarks),
        bad("empty_phrase", "\"\"", NegativeErrorKind::Empty),
        bad("empty_exact", "[ \t]", NegativeErrorKind::Empty),
        bad("eleven_words", kTenWords + " k", NegativeErrorKind::TooManyWords),
        bad("eleven_words_phrase", "\"" + kTenWords + " k\"", NegativeErrorKind::TooManyWords),
        bad("eighty_one_characters", kEightyCharacters + "x", NegativeErrorKind::TooLong),
        bad("eighty_one_accented", "\"" + kEightyAccented + "é\"", NegativeErrorKind::TooLong)),
    [](const testing::TestParamInfo<ParseCase>& param) { return std::string(param.param.name); });

TEST(NegativeList, SkipsBlankLinesAndKeepsEveryLineNumber)
{
    const plovera::StringKeywordLines box("free\r\n\r\n   \r\n\"red shoes\r\n[cheap boots]\r\n");
    const auto parsed = plovera::parseNegatives(box);
    ASSERT_EQ(parsed.negatives.size(), 2U);
    EXPECT_EQ(parsed.negatives[0].line, 1);
    EXPECT_EQ(parsed.negatives[0].text, "free");
    EXPECT_EQ(parsed.negatives[1].line, 5);
    EXPECT_EQ(plovera::markedNegative(parsed.negatives[1]), "[cheap boots]");
    ASSERT_EQ(parsed.errors.size(), 1U);
    EXPECT_EQ(parsed.errors[0].line, 4);
    EXPECT_EQ(parsed.errors[0].message,
        "Negative keywords, line 4: the quotes or brackets of \"\"red shoes\" do not pair up "
        "(write word, \"phrase\" or [exact]).");
}

TEST(NegativeList, BroadNegativesAreRefusedWhereOnlyPhraseAndExactAreTaken)
{
    const plovera::StringKeywordLines box("[a b]\n\"c d\"\nfree stuff\nmore");
    const auto parsed = plovera::parseNegatives(box);
    const auto refusal
        = plovera::broadNegativeRefusal(parsed.negatives, ExportFormat::MicrosoftAdvertising);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(*refusal,
        "Negative keywords, line 3: free stuff cannot be written as a broad negative keyword for "
        "Microsoft Advertising, which takes phrase and exact negative keywords only. Write it as "
        "\"free stuff\" (phrase) or [free stuff] (exact), or leave it out.");
    EXPECT_FALSE(plovera::broadNegativeRefusal(
        { parsed.negatives[0], parsed.negatives[1] }, ExportFormat::MicrosoftAdvertising));
}

// Which negatives each format refuses, by the one rule the dialog's note, the window's question
// and the export's refusal all ask.
TEST(NegativeList, EachFormatRefusesWhatItsFileCannotTake)
{
    const auto parsed = plovera::parseNegatives(
        plovera::StringKeywordLines("[a b]\nfree\n\"c d\"\n\ncheap stuff"));
    ASSERT_TRUE(parsed.errors.empty());
    struct Case {
        ExportFormat format;
        std::vector<std::int64_t> refusedLines;
        std::string note;
    };
    const std::vector<Case> cases {
        { ExportFormat::Classic, {}, "" },
        { ExportFormat::GoogleAdsEditor, {}, "" },
        { ExportFormat::MarkedKeywords, {}, "" },
        { ExportFormat::MicrosoftAdvertising, { 2, 5 },
            "Microsoft Advertising will refuse 2 broad negative keywords (the first: line 2, "
            "free); the export offers to write them as phrase." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(plovera::exportFormatName(c.format)));
        std::vector<std::int64_t> lines;
        for (const auto& negative : plovera::refusedNegatives(parsed.negatives, c.format))
            lines.push_back(negative.line);
        EXPECT_EQ(lines, c.refusedLines);
        EXPECT_EQ(plovera::refusedNegativesNote(parsed.negatives, c.format), c.note);
        EXPECT_EQ(plovera::broadNegativeRefusal(parsed.negatives, c.format).has_value(),
            !c.refusedLines.empty());
        // Written as phrase: the refused ones become phrase, nothing else changes, and the
        // format then refuses none.
        const auto converted = plovera::broadNegativesAsPhrase(parsed.negatives, c.format);
        ASSERT_EQ(converted.size(), parsed.negatives.size());
        for (std::size_t i = 0; i < converted.size(); ++i) {
            const bool wasRefused
                = std::find(lines.begin(), lines.end(), parsed.negatives[i].line) != lines.end();
            EXPECT_EQ(converted[i].text, parsed.negatives[i].text);
            EXPECT_EQ(converted[i].match,
                wasRefused ? plovera::NegativeMatch::Phrase : parsed.negatives[i].match);
        }
        EXPECT_TRUE(plovera::refusedNegatives(converted, c.format).empty());
    }
    EXPECT_EQ(plovera::broadAsPhraseQuestion(ExportFormat::MicrosoftAdvertising, 2),
        "Microsoft Advertising takes phrase and exact negative keywords only, and 2 of the "
        "negative keywords are broad.\n\nWrite these 2 as phrase negative keywords (\"words\")? "
        "A phrase negative blocks fewer searches than a broad one. Your answer is kept with the "
        "project.");
}

// ---- The conflict index over many keywords ----

TEST(NegativeConflicts, ListsTheFirstInKeywordOrderAndCountsThemAll)
{
    const plovera::StringKeywordLines keywords("red shoes\n"
                                               "green card\n"
                                               "\n"
                                               "cheap red shoes\n"
                                               "used car\n"
                                               "red car\n");
    const auto parsed = plovera::parseNegatives(plovera::StringKeywordLines("car\n"
                                                                            "\"red shoes\"\n"
                                                                            "[used car]\n"
                                                                            "shoes red\n"));
    ASSERT_TRUE(parsed.errors.empty());
    const auto conflicts = plovera::findNegativeConflicts(parsed.negatives, keywords, 4);
    // red shoes: lines 2 and 4; cheap red shoes: 2 and 4; used car: 1 and 3; red car: 1.
    EXPECT_EQ(conflicts.total, 7);
    EXPECT_EQ(conflicts.blockedKeywords, 4);
    const std::vector<plovera::NegativeConflict> expected {
        { 2, "\"red shoes\"", 1, "red shoes" },
        { 4, "shoes red", 1, "red shoes" },
        { 2, "\"red shoes\"", 4, "cheap red shoes" },
        { 4, "shoes red", 4, "cheap red shoes" },
    };
    EXPECT_EQ(conflicts.first, expected);
    const auto lines = plovera::conflictReportLines(conflicts);
    ASSERT_EQ(lines.size(), 5U);
    EXPECT_EQ(lines[0],
        "The negative keyword \"red shoes\" (line 2) blocks the keyword \"red shoes\" "
        "(line 1).");
    EXPECT_EQ(lines[4], "7 conflicts in all: 4 keywords blocked by the negative keywords.");
}

// The conflicts counted with the rule alone, every negative against every keyword: what the
// index must find.
struct PairCounts {
    std::int64_t total = 0;
    std::int64_t blocked = 0;
};

PairCounts countPairsOneByOne(
    const std::vector<NegativeKeyword>& negatives, const std::vector<std::string>& keywords)
{
    PairCounts counts;
    for (const std::string& keyword : keywords) {
        bool any = false;
        for (const NegativeKeyword& negative : negatives)
            if (plovera::negativeBlocks(negative, keyword)) {
                ++counts.total;
                any = true;
            }
        counts.blocked += any ? 1 : 0;
    }
    return counts;
}

// The index files each negative under one word; every pair tested one by one must give the same
// count, whatever words the negatives and keywords share.
TEST(NegativeConflicts, IndexAgreesWithEveryPairTestedOneByOne)
{
    static constexpr const char* kWords[] = { "red", "Shoes", "run", "shoe", "RED", "cheap", "x" };
    std::uint64_t seed = 12345;
    auto next = [&seed](std::uint64_t below) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return (seed >> 33) % below;
    };
    auto phrase = [&](std::uint64_t maxWords) {
        std::string text;
        const std::uint64_t count = 1 + next(maxWords);
        for (std::uint64_t i = 0; i < count; ++i)
            text += (i ? " " : "") + std::string(kWords[next(std::size(kWords))]);
        return text;
    };
    std::string keywordText;
    std::vector<std::string> keywordList;
    for (int i = 0; i < 400; ++i) {
        keywordList.push_back(phrase(4));
        keywordText += keywordList.back() + "\n";
    }
    std::vector<NegativeKeyword> negatives;
    for (int i = 0; i < 60; ++i) {
        NegativeKeyword negative;
        negative.line = i + 1;
        negative.match = static_cast<NegativeMatch>(next(3));
        negative.text = phrase(3);
        negatives.push_back(negative);
    }
    const PairCounts pairs = countPairsOneByOne(negatives, keywordList);
    const auto conflicts = plovera::findNegativeConflicts(
        negatives, plovera::StringKeywordLines(keywordText), 1000000);
    EXPECT_GT(pairs.total, 0);
    EXPECT_EQ(conflicts.total, pairs.total);
    EXPECT_EQ(conflicts.blockedKeywords, pairs.blocked);
    EXPECT_EQ(static_cast<std::int64_t>(conflicts.first.size()), pairs.total);
}

// Negatives are looked up by the runs and the sets of a keyword's words, and a keyword of more
// distinct words than the sets are made for asks the negatives filed under its words: long
// keywords, words repeated (a phrase held at two places counts once) and many negatives of the
// same few words must give the count of every pair tested one by one.
TEST(NegativeConflicts, IndexAgreesOnLongKeywordsAndRepeatedWords)
{
    std::uint64_t seed = 777;
    auto next = [&seed](std::uint64_t below) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return (seed >> 33) % below;
    };
    auto words = [&](std::uint64_t most, std::uint64_t vocabulary) {
        std::string text;
        const std::uint64_t count = 1 + next(most);
        for (std::uint64_t i = 0; i < count; ++i)
            text += (i ? " " : "") + std::string(next(2) ? "W" : "w")
                + std::to_string(next(vocabulary));
        return text;
    };
    std::string keywordText;
    std::vector<std::string> keywordList;
    for (int i = 0; i < 300; ++i) {
        // Up to 20 words of 16: past the sets' limit, and with repeats.
        keywordList.push_back(words(20, 16));
        keywordText += keywordList.back() + "\n";
    }
    std::vector<NegativeKeyword> negatives;
    for (int i = 0; i < 200; ++i) {
        NegativeKeyword negative;
        negative.line = i + 1;
        negative.match = static_cast<NegativeMatch>(next(3));
        negative.text = words(3, 16);
        negatives.push_back(negative);
    }
    const PairCounts pairs = countPairsOneByOne(negatives, keywordList);
    const auto conflicts = plovera::findNegativeConflicts(
        negatives, plovera::StringKeywordLines(keywordText), 1000000);
    EXPECT_GT(pairs.total, 0);
    EXPECT_EQ(conflicts.total, pairs.total);
    EXPECT_EQ(conflicts.blockedKeywords, pairs.blocked);
    EXPECT_EQ(static_cast<std::int64_t>(conflicts.first.size()), pairs.total);
}

// The keyword pass reads ASCII keywords eight bytes at a time: words of every length from one
// byte to past sixteen, starting and ending anywhere in those eight bytes, next to every kind of
// ASCII white space and at either end of lines short and long, must split and match as the
// general way (the rule alone) does.
TEST(NegativeConflicts, IndexAgreesOnWordsOfEveryLengthAndEverySeparator)
{
    static constexpr const char* kWords[]
        = { "a", "Ab", "car", "CARD", "shoes", "Shoes", "runner", "running", "LEATHERS", "x1234567",
              "waterproof", "sixteencharacter", "SuperCaliFragilistic" };
    static constexpr const char* kSeparators[] = { " ", "\t", "\v", "\f", "  ", " \t\v\f " };
    std::uint64_t seed = 777;
    auto next = [&seed](std::uint64_t below) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return (seed >> 33) % below;
    };
    auto words = [&](std::uint64_t maxWords, bool separators) {
        std::string text;
        const std::uint64_t count = 1 + next(maxWords);
        for (std::uint64_t i = 0; i < count; ++i) {
            if (i > 0)
                text += separators ? kSeparators[next(std::size(kSeparators))] : " ";
            text += kWords[next(std::size(kWords))];
        }
        return text;
    };
    std::string keywordText;
    std::vector<std::string> keywordList;
    for (int i = 0; i < 1500; ++i) {
        std::string keyword = words(5, true);
        if (next(4) == 0)
            keyword = kSeparators[next(std::size(kSeparators))] + keyword;
        if (next(4) == 0)
            keyword += kSeparators[next(std::size(kSeparators))];
        keywordList.push_back(keyword);
        keywordText += keyword + "\n";
    }
    std::vector<NegativeKeyword> negatives;
    for (int i = 0; i < 120; ++i) {
        NegativeKeyword negative;
        negative.line = i + 1;
        negative.match = static_cast<NegativeMatch>(next(3));
        negative.text = words(negative.match == NegativeMatch::Exact ? 3 : 2, false);
        negatives.push_back(negative);
    }
    const PairCounts pairs = countPairsOneByOne(negatives, keywordList);
    const auto conflicts = plovera::findNegativeConflicts(
        negatives, plovera::StringKeywordLines(keywordText), 1000000);
    EXPECT_GT(pairs.blocked, 100);
    EXPECT_EQ(conflicts.total, pairs.total);
    EXPECT_EQ(conflicts.blockedKeywords, pairs.blocked);
}

TEST(NegativeConflicts, NoNegativesNoConflicts)
{
    const auto conflicts = plovera::findNegativeConflicts({}, plovera::StringKeywordLines("a\nb"));
    EXPECT_EQ(conflicts.total, 0);
    EXPECT_TRUE(conflicts.first.empty());
}

// ---- Cross-group negatives ----

using plovera::PlanEntry;
constexpr auto kBroad = NegativeMatch::Broad;
constexpr auto kPhrase = NegativeMatch::Phrase;
constexpr auto kExact = NegativeMatch::Exact;

// Two campaigns written out in full, and the exact negatives each ad group must get.
TEST(CrossNegatives, WorkedExample)
{
    const plovera::StringKeywordLines keywords("running shoes\n" // 0
                                               "shoes\n" // 1
                                               "red running shoes\n" // 2
                                               "red shoes\n" // 3
                                               "trail running shoes\n" // 4
                                               "boots\n" // 5
                                               "red boots\n" // 6
                                               "Running Shoes\n"); // 7
    const plovera::NegativePlan plan {
        { "Shoes",
            {
                { "Running", { { 0, kExact }, { 0, kPhrase } } },
                { "Shoes", { { 1, kBroad } } },
                { "Red", { { 2, kExact }, { 3, kPhrase } } },
                { "Trail", { { 4, kBroad } } },
            } },
        { "Boots",
            {
                { "Boots", { { 5, kBroad } } },
                { "Red boots", { { 6, kExact }, { 7, kExact } } },
            } },
    };
    const auto cross = plovera::crossGroupNegatives(plan, keywords);
    // Running (phrase "running shoes") could serve "red running shoes" and "trail running shoes".
    // Shoes (broad "shoes") could serve every search of the campaign but its own.
    // Red holds only an exact keyword and the phrase "red shoes", which no other search holds.
    // Trail (broad "trail running shoes") could serve no other search.
    // Boots (broad "boots") could serve "red boots"; "Running Shoes" is another campaign's
    // business: "shoes" of campaign Shoes never gets it.
    const std::vector<std::vector<std::vector<std::int64_t>>> expected {
        { { 2, 4 }, { 0, 2, 3, 4 }, {}, {} },
        { { 6 }, {} },
    };
    EXPECT_EQ(cross.lines, expected);
    EXPECT_EQ(cross.total, 7);
}

TEST(CrossNegatives, NeverBlocksAnAdGroupsOwnKeywordAndAddsEachOnce)
{
    // "red shoes" is held by A (exact) and B (broad, twice, in two spellings): B never gets it.
    // C (phrase "shoes") gets it once although two ad groups hold it.
    const plovera::StringKeywordLines keywords("red shoes\nRED  SHOES\nshoes\nshoes red");
    const plovera::NegativePlan plan { { "C1",
        {
            { "A", { { 0, kExact } } },
            { "B", { { 0, kBroad }, { 1, kBroad } } },
            { "C", { { 2, kPhrase } } },
            { "D", { { 3, kExact } } },
        } } };
    const auto cross = plovera::crossGroupNegatives(plan, keywords);
    // "shoes red" (D) is matched by B's broad "red shoes" and C's phrase "shoes"; "shoes" (C)
    // by nobody else.
    const std::vector<std::vector<std::int64_t>> expected { {}, { 3 }, { 0, 3 }, {} };
    ASSERT_EQ(cross.lines.size(), 1U);
    EXPECT_EQ(cross.lines[0], expected);
}

// ---- The platforms' limits ----

plovera::NegativePlan planOf(std::size_t campaigns, std::size_t entriesInFirstAdGroup)
{
    plovera::NegativePlan plan;
    for (std::size_t c = 0; c < campaigns; ++c) {
        plovera::PlanCampaign campaign { "Campaign " + std::to_string(c + 1), {} };
        campaign.adGroups.push_back({ "First", {} });
        campaign.adGroups.push_back({ "Second", {} });
        plan.push_back(std::move(campaign));
    }
    plan[0].adGroups[1].entries.assign(entriesInFirstAdGroup, PlanEntry { 0, kBroad });
    return plan;
}

plovera::CrossNegatives crossOf(const plovera::NegativePlan& plan, std::size_t inSecondAdGroup)
{
    plovera::CrossNegatives cross;
    for (const auto& campaign : plan)
        cross.lines.emplace_back(campaign.adGroups.size());
    cross.lines[0][1].assign(inSecondAdGroup, 0);
    return cross;
}

TEST(NegativeLimits, GoogleCountsAnAdGroupsKeywordsWithItsNegatives)
{
    const auto plan = planOf(1, 19'990);
    const auto within = crossOf(plan, 10);
    const auto beyond = crossOf(plan, 11);
    EXPECT_FALSE(plovera::checkNegativeLimits(plan, 5, &within, plovera::kGoogleNegativeLimits));
    EXPECT_EQ(plovera::checkNegativeLimits(plan, 5, &beyond, plovera::kGoogleNegativeLimits),
        "Google Ads takes at most 20000 keywords and negative keywords together per ad group; the "
        "ad group \"Second\" of campaign \"Campaign 1\" would have more.");
}

TEST(NegativeLimits, GoogleCountsCampaignNegativesOverTheAccount)
{
    const auto plan = planOf(50, 0);
    EXPECT_FALSE(
        plovera::checkNegativeLimits(plan, 20'000, nullptr, plovera::kGoogleNegativeLimits));
    EXPECT_EQ(plovera::checkNegativeLimits(plan, 20'001, nullptr, plovera::kGoogleNegativeLimits),
        "Google Ads takes at most 1000000 campaign negative keywords per account; the run's 50 "
        "campaigns would have more.");
}

TEST(NegativeLimits, MicrosoftCountsNegativesPerCampaignAndPerAdGroup)
{
    const auto plan = planOf(2, 19'999);
    const auto& limits = plovera::kMicrosoftNegativeLimits;
    const auto within = crossOf(plan, 20'000);
    const auto beyond = crossOf(plan, 20'001);
    EXPECT_FALSE(plovera::checkNegativeLimits(plan, 20'000, &within, limits));
    EXPECT_EQ(plovera::checkNegativeLimits(plan, 20'001, nullptr, limits),
        "Microsoft Advertising takes at most 20000 negative keywords per campaign; the campaign "
        "\"Campaign 1\" would have more.");
    EXPECT_EQ(plovera::checkNegativeLimits(plan, 1, &beyond, limits),
        "Microsoft Advertising takes at most 20000 negative keywords per ad group; the ad group "
        "\"Second\" of campaign \"Campaign 1\" would have more.");
}

} // namespace
