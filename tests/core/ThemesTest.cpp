// Ad groups by theme: words and stems, automatic and chosen themes, the split of a large theme,
// names, and that every keyword lands in exactly one ad group.

#include "core/themes/Themes.h"
#include "core/keywords/KeywordLines.h"
#include "core/run/CampaignRun.h"
#include "core/text.h"
#include "core/themes/ChosenThemes.h"
#include "core/themes/Quality.h"
#include "core/themes/ThemeGrouping.h"
#include "core/themes/WordTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using plovera::themes::groupByTheme;
using plovera::themes::Leftovers;
using plovera::themes::ThemedAdGroup;
using plovera::themes::ThemeSettings;
using plovera::themes::WordTable;

std::vector<std::string_view> views(const std::vector<std::string>& keywords)
{
    return { keywords.begin(), keywords.end() };
}

// "name: keyword | keyword" per ad group, the keywords in the group's order.
std::vector<std::string> describe(
    const std::vector<ThemedAdGroup>& groups, const std::vector<std::string>& keywords)
{
    std::vector<std::string> lines;
    for (const ThemedAdGroup& group : groups) {
        std::string line = group.name + ":";
        for (std::size_t i = 0; i < group.keywords.size(); ++i) {
            line += i == 0 ? " " : " | ";
            line += keywords.at(static_cast<std::size_t>(group.keywords[i]));
        }
        lines.push_back(line);
    }
    return lines;
}

// Every keyword in exactly one ad group, indices ascending inside each, names unique once
// case-folded, no group empty or over the limit.
void expectSoundPlan(
    const std::vector<ThemedAdGroup>& groups, std::size_t keywordCount, std::int64_t limit)
{
    std::vector<int> seen(keywordCount, 0);
    std::set<std::string> names;
    for (const ThemedAdGroup& group : groups) {
        EXPECT_FALSE(group.keywords.empty()) << group.name;
        if (limit > 0) {
            EXPECT_LE(static_cast<std::int64_t>(group.keywords.size()), limit) << group.name;
        }
        EXPECT_TRUE(std::is_sorted(group.keywords.begin(), group.keywords.end())) << group.name;
        EXPECT_TRUE(names.insert(WordTable::fold(group.name)).second) << "twice: " << group.name;
        for (const std::int64_t k : group.keywords) {
            ASSERT_GE(k, 0);
            ASSERT_LT(static_cast<std::size_t>(k), keywordCount);
            ++seen[static_cast<std::size_t>(k)];
        }
    }
    for (std::size_t k = 0; k < keywordCount; ++k)
        EXPECT_EQ(seen[k], 1) << "keyword " << k;
}

std::vector<std::string> stemsOf(const std::string& language, const std::string& keyword)
{
    WordTable table(language);
    std::vector<std::uint32_t> words;
    table.split(keyword, words);
    std::vector<std::string> stems;
    for (const std::uint32_t w : words)
        stems.emplace_back(table.stem(table.stemOf(w)));
    return stems;
}

std::vector<std::string> spellingsOf(const std::string& language, const std::string& keyword)
{
    WordTable table(language);
    std::vector<std::uint32_t> words;
    table.split(keyword, words);
    std::vector<std::string> spellings;
    for (const std::uint32_t w : words)
        spellings.emplace_back(table.spelling(w));
    return spellings;
}

struct MeetCase {
    const char* language;
    const char* a;
    const char* b;
    bool meet;
};

class StemsMeet : public testing::TestWithParam<MeetCase> { };

TEST_P(StemsMeet, AcrossInflectionsAndCase)
{
    const MeetCase& c = GetParam();
    const auto a = stemsOf(c.language, c.a);
    const auto b = stemsOf(c.language, c.b);
    ASSERT_EQ(a.size(), 1U) << c.a;
    ASSERT_EQ(b.size(), 1U) << c.b;
    EXPECT_EQ(a == b, c.meet) << c.a << " -> " << a[0] << ", " << c.b << " -> " << b[0];
}

INSTANTIATE_TEST_SUITE_P(Themes, StemsMeet,
    testing::Values(MeetCase { "english", "shoe", "Shoes", true },
        MeetCase { "english", "run", "RUNNING", true },
        MeetCase { "english", "Boots", "boot", true },
        MeetCase { "english", "batteries", "Battery", true },
        MeetCase { "english", "shoe", "boot", false },
        MeetCase { "porter", "connections", "Connected", true },
        MeetCase { "german", "Straße", "STRASSE", true },
        MeetCase { "german", "Schuhe", "schuh", true },
        MeetCase { "french", "Chaussures", "chaussure", true },
        MeetCase { "russian", "КРОССОВКИ", "кроссовка", true },
        MeetCase { "greek", "ΠΑΠΟΥΤΣΙΑ", "παπουτσια", true }));

struct SplitCase {
    const char* language;
    const char* keyword;
    std::vector<std::string> words;
};

class WordSplit : public testing::TestWithParam<SplitCase> { };

TEST_P(WordSplit, UnicodeWordsWithoutStopWords)
{
    const SplitCase& c = GetParam();
    EXPECT_EQ(spellingsOf(c.language, c.keyword), c.words) << c.keyword;
}

INSTANTIATE_TEST_SUITE_P(Themes, WordSplit,
    testing::Values(
        SplitCase { "english", "the best shoes for the men", { "best", "shoes", "men" } },
        SplitCase { "english", "THE Shoes OF Me", { "Shoes" } },
        SplitCase { "english", "  red\tshoes  ", { "red", "shoes" } },
        SplitCase { "english", "men's shoes, size 10.5!", { "men's", "shoes", "size", "10.5" } },
        SplitCase { "english", "e-mail+marketing/tools", { "e", "mail", "marketing", "tools" } },
        SplitCase { "english", "café crème", { "café", "crème" } },
        SplitCase { "french", "chaussures de course pour les femmes",
            { "chaussures", "course", "femmes" } },
        SplitCase { "german", "Schuhe für die Damen", { "Schuhe", "Damen" } },
        // A language without a stop word list keeps every word.
        SplitCase { "turkish", "the shoes", { "the", "shoes" } }, SplitCase { "english", "", {} },
        SplitCase { "english", "!!! ---", {} }));

TEST(Themes, EveryStemmerLanguageIsOffered)
{
    const auto names = plovera::themes::languages();
    for (const char* expected : { "english", "french", "german", "russian", "porter", "turkish" })
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    for (const std::string& name : names) {
        EXPECT_TRUE(plovera::themes::isLanguage(name));
        EXPECT_NO_THROW(WordTable table(name)) << name;
    }
    EXPECT_FALSE(plovera::themes::isLanguage("klingon"));
    ThemeSettings settings;
    settings.language = "klingon";
    const std::vector<std::string> keywords { "red shoes" };
    EXPECT_THROW(groupByTheme(views(keywords), settings), std::invalid_argument);
    EXPECT_FALSE(plovera::themes::stopWords("english").empty());
    EXPECT_EQ(plovera::themes::stopWords("porter"), plovera::themes::stopWords("english"));
}

struct GroupCase {
    const char* what;
    std::vector<std::string> keywords;
    std::vector<std::string> chosen;
    Leftovers leftovers;
    std::int64_t limit;
    std::vector<std::string> expected;
    const char* language = "english";
};

class Grouping : public testing::TestWithParam<GroupCase> { };

TEST_P(Grouping, GivesTheseAdGroups)
{
    const GroupCase& c = GetParam();
    ThemeSettings settings;
    settings.chosenThemes = c.chosen;
    settings.leftovers = c.leftovers;
    settings.keywordsPerAdGroup = c.limit;
    settings.language = c.language;
    const auto groups = groupByTheme(views(c.keywords), settings);
    EXPECT_EQ(describe(groups, c.keywords), c.expected) << c.what;
    expectSoundPlan(groups, c.keywords.size(), c.limit);
}

INSTANTIATE_TEST_SUITE_P(Themes, Grouping,
    testing::Values(
        GroupCase { "inflections and case meet; the name is the most common spelling",
            { "Shoes", "cheap shoe", "boots sale", "shoes online", "leather boot", "hat" }, {},
            Leftovers::Other, 2000,
            { "shoes: Shoes | cheap shoe | shoes online", "boot: boots sale | leather boot",
                "Other: hat" } },
        GroupCase { "stop words make no theme",
            { "the red car", "the blue bike", "a green car", "of the bike" }, {}, Leftovers::Other,
            2000, { "bike: the blue bike | of the bike", "car: the red car | a green car" } },
        GroupCase { "a pair of words side by side is a theme before its single words",
            { "running shoes", "running shoes women", "shoes sale", "trail running shoes",
                "cheap shoes", "running shoes sale", "shoes online", "hat" },
            {}, Leftovers::Other, 2000,
            { "running shoes: running shoes | running shoes women | trail running shoes | running "
              "shoes sale",
                "shoes: shoes sale | cheap shoes | shoes online", "Other: hat" } },
        // "shoes" stands first or last in some keywords and alone in none; "running" begins every
        // keyword it is in, so it weighs nothing and "shoes" goes first although rarer.
        GroupCase { "a word that keeps to one edge weighs less than the thing itself",
            { "running shoes", "running tips", "running socks", "shoes sale", "running club",
                "cheap shoes", "running watch" },
            {}, Leftovers::Other, 2000,
            { "shoes: running shoes | shoes sale | cheap shoes",
                "running: running tips | running socks | running club | running watch" } },
        GroupCase { "the first chosen theme a keyword holds wins",
            { "running shoes", "shoes", "red running shoes", "running socks", "hat" },
            { "shoes", "running shoes" }, Leftovers::Other, 2000,
            { "shoes: running shoes | shoes | red running shoes", "Other: running socks | hat" } },
        GroupCase { "a more special theme first takes its keywords",
            { "running shoes", "shoes", "red running shoes", "running socks", "hat" },
            { "Running Shoe", "shoe", "" }, Leftovers::Other, 2000,
            { "running shoes: running shoes | red running shoes", "shoes: shoes",
                "Other: running socks | hat" } },
        GroupCase { "leftovers themed automatically",
            { "running shoes", "red hat", "blue hat", "shoes", "scarf" }, { "shoe" },
            Leftovers::Automatic, 2000,
            { "shoes: running shoes | shoes", "hat: red hat | blue hat", "Other: scarf" } },
        GroupCase { "a large theme splits by its next word, then in numbered pieces",
            { "shoes 1", "red shoes", "shoes 2", "shoes 3", "red shoe", "shoes 4", "red shoes sale",
                "shoes 5", "shoes 6", "red hat", "red car", "red scarf", "red pen", "hat" },
            {}, Leftovers::Other, 3,
            { "shoes: shoes 1 | shoes 2 | shoes 3", "shoes 2: shoes 4 | shoes 5 | shoes 6",
                "red shoes: red shoes | red shoe | red shoes sale", "hat: red hat | hat",
                "red: red car | red scarf | red pen" } },
        // "other" is an English stop word, so the words are taken as Turkish, which has no list.
        GroupCase { "names stay unique once case-folded", { "other thing", "OTHER stuff", "zebra" },
            { "other" }, Leftovers::Other, 2000,
            { "other: other thing | OTHER stuff", "Other 2: zebra" }, "turkish" }));

TEST(Themes, LargeOtherGroupIsNumbered)
{
    const std::vector<std::string> keywords { "a1", "b2", "c3", "d4", "e5" };
    ThemeSettings settings;
    settings.keywordsPerAdGroup = 2;
    const auto groups = groupByTheme(views(keywords), settings);
    EXPECT_EQ(describe(groups, keywords),
        (std::vector<std::string> { "Other: a1 | b2", "Other 2: c3 | d4", "Other 3: e5" }));
}

// Pairs are found among a few hundred candidate stems as among a few: here each of 300 products
// makes a pair with the word after it in its five keywords.
TEST(Themes, PairsAmongManyStems)
{
    std::vector<std::string> keywords;
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        const std::string product = std::string("zq") + static_cast<char>('a' + i / 26 % 26)
            + static_cast<char>('a' + i % 26) + static_cast<char>('a' + i / 260);
        const std::string pair = product + (i % 2 == 0 ? " kit" : " case");
        std::string line = pair + ":";
        for (const char* after : { "", " red", " blue", " green", " sale" }) {
            keywords.push_back(pair + after);
            line += (line.back() == ':' ? " " : " | ") + keywords.back();
        }
        expected.push_back(line);
    }
    ThemeSettings settings;
    const auto groups = groupByTheme(views(keywords), settings);
    std::vector<std::string> got = describe(groups, keywords);
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
}

// The same keywords in any order give the same ad groups, with the same names, and each keeps
// its keywords in input order.
TEST(Themes, GroupsDoNotDependOnInputOrder)
{
    std::vector<std::string> keywords { "red shoes", "blue boots", "red boots", "blue shoes",
        "Red Hats", "blue hat" };
    std::sort(keywords.begin(), keywords.end());
    std::vector<std::string> first;
    int orders = 0;
    do {
        const auto groups = groupByTheme(views(keywords), ThemeSettings());
        expectSoundPlan(groups, keywords.size(), 2000);
        std::vector<std::string> described;
        for (const ThemedAdGroup& group : groups) {
            std::vector<std::string> members;
            for (std::size_t i = 0; i < group.keywords.size(); ++i) {
                if (i > 0) {
                    EXPECT_LT(group.keywords[i - 1], group.keywords[i]);
                }
                members.push_back(keywords[static_cast<std::size_t>(group.keywords[i])]);
            }
            std::sort(members.begin(), members.end());
            std::string line = group.name + ":";
            for (const std::string& m : members)
                line += " " + m + ";";
            described.push_back(line);
        }
        if (first.empty())
            first = described;
        else
            ASSERT_EQ(described, first) << "order " << orders;
        ++orders;
    } while (std::next_permutation(keywords.begin(), keywords.end()));
    EXPECT_EQ(orders, 720);
    EXPECT_EQ(first.size(), 2U);
}

// A list long enough for the grouping to share its passes between two threads gives the same ad
// groups in input order and reversed, every keyword in one of them. (No size limit: what does
// not fit an ad group is cut in input order.)
TEST(Themes, LongListDoesNotDependOnInputOrder)
{
    const std::vector<std::string> products { "shoe", "shoes", "boot", "boots", "jacket", "jackets",
        "lamp", "lamps", "tent", "tents", "mug", "mugs", "hat", "hats", "sock", "socks" };
    std::vector<std::string> before { "", "cheap", "red", "blue", "green", "kids", "mens" };
    std::vector<std::string> after { "", "sale", "online", "near me", "uk", "deals", "store" };
    for (int n = 0; n < 24; ++n) {
        before.push_back("brand" + std::to_string(n));
        after.push_back("size " + std::to_string(n));
    }
    std::vector<std::string> keywords;
    for (const std::string& b : before) {
        for (const std::string& p : products) {
            for (const std::string& a : after) {
                std::string keyword = b.empty() ? p : b + " " + p;
                if (!a.empty())
                    keyword += " " + a;
                keywords.push_back(std::move(keyword));
            }
        }
    }
    for (int n = 0; static_cast<std::int64_t>(keywords.size()) < 70'000; ++n)
        keywords.push_back("item" + std::to_string(n) + " "
            + products[static_cast<std::size_t>(n) % products.size()]);
    ThemeSettings settings;
    settings.keywordsPerAdGroup = 0;
    const auto described = [&](const std::vector<std::string>& list) {
        const auto groups = groupByTheme(views(list), settings);
        expectSoundPlan(groups, list.size(), 0);
        std::vector<std::string> lines;
        for (const ThemedAdGroup& group : groups) {
            std::vector<std::string> members;
            for (const std::int64_t k : group.keywords)
                members.push_back(list[static_cast<std::size_t>(k)]);
            std::sort(members.begin(), members.end());
            std::string line = group.name + ":";
            for (const std::string& m : members)
                line += " " + m + ";";
            lines.push_back(std::move(line));
        }
        return lines;
    };
    const std::vector<std::string> forward = described(keywords);
    std::reverse(keywords.begin(), keywords.end());
    EXPECT_EQ(described(keywords), forward);
    EXPECT_GT(forward.size(), 20U);
}

// Keyword k is the k-th line that is not blank.
TEST(Themes, KeywordLinesSkipBlankLines)
{
    const plovera::StringKeywordLines lines("red shoes\r\n\r\n   \nblue shoes\nhat\n");
    const auto groups = groupByTheme(lines, ThemeSettings());
    ASSERT_EQ(groups.size(), 2U);
    EXPECT_EQ(groups[0].name, "shoes");
    EXPECT_EQ(groups[0].keywords, (std::vector<std::int64_t> { 0, 1 }));
    EXPECT_EQ(groups[1].name, plovera::text::kOtherAdGroup);
    EXPECT_EQ(groups[1].keywords, (std::vector<std::int64_t> { 2 }));
}

// A larger list of a few words each, with a small limit, in every mode.
TEST(Themes, EveryKeywordInExactlyOneAdGroup)
{
    static const char* const words[] = { "red", "blue", "running", "shoes", "shoe", "cheap", "buy",
        "the", "Online", "women", "men's", "sale", "leather", "boots", "near", "me", "Straße" };
    std::vector<std::string> keywords;
    unsigned seed = 7;
    for (int i = 0; i < 3000; ++i) {
        std::string keyword;
        const int count = 1 + i % 4;
        for (int w = 0; w < count; ++w) {
            seed = seed * 1103515245U + 12345U;
            keyword += words[(seed >> 16) % std::size(words)];
            keyword += ' ';
        }
        if (i % 7 == 0)
            keyword += std::to_string(i);
        keywords.push_back(keyword);
    }
    for (const std::int64_t limit : { 0, 1, 17, 2000 }) {
        for (const bool chosen : { false, true }) {
            for (const Leftovers leftovers : { Leftovers::Other, Leftovers::Automatic }) {
                ThemeSettings settings;
                settings.keywordsPerAdGroup = limit;
                settings.leftovers = leftovers;
                if (chosen)
                    settings.chosenThemes = { "leather boots", "the", "shoes", "women" };
                SCOPED_TRACE(testing::Message() << "limit " << limit << " chosen " << chosen);
                expectSoundPlan(groupByTheme(views(keywords), settings), keywords.size(), limit);
            }
        }
    }
}

// Words split a block of lines at a time while the keywords are read give the ad groups of the
// same lines split afterwards, however the lines come in blocks: blank lines, words beyond
// ASCII, a vocabulary past the ids held in one byte and in two, a large theme split, chosen
// themes with automatic themes for the rest, and a last line without its LF.
std::string mixedKeywordText()
{
    static const char* const products[] = { "shoe", "Shoes", "boot", "boots", "Straße", "crème" };
    static const char* const modifiers[] = { "red", "cheap", "the", "", "waterproof", "bleu" };
    std::string text;
    for (int i = 0; i < 20'000; ++i) {
        // Past 16,384 distinct words: ids of three bytes once packed.
        if (i % 3 == 0)
            text += "w" + std::to_string(i) + " ";
        text += modifiers[i % 6];
        text += ' ';
        text += products[(i / 6) % 6];
        text += i % 50 == 0 ? "\n\n  \n" : "\n";
    }
    return text + "red shoe online";
}

TEST(Themes, WordsSplitWhileReadGiveTheSameGroups)
{
    const std::string text = mixedKeywordText();
    const plovera::StringKeywordLines lines(text);

    struct Blocks {
        const char* name;
        std::size_t lines; // per block; 0: the whole text at once
    };
    for (const Blocks blocks : { Blocks { "whole", 0 }, Blocks { "line by line", 1 },
             Blocks { "a few thousand", 4'093 } }) {
        for (const bool chosen : { false, true }) {
            SCOPED_TRACE(testing::Message() << blocks.name << (chosen ? ", chosen" : ""));
            ThemeSettings settings;
            settings.keywordsPerAdGroup = 500;
            if (chosen) {
                settings.chosenThemes = { "red boots", "crème" };
                settings.leftovers = Leftovers::Automatic;
            }
            plovera::themes::KeywordWords words(settings.language);
            std::string_view rest = text;
            while (!rest.empty()) {
                std::size_t end = blocks.lines == 0 ? rest.size() : 0;
                for (std::size_t n = 0; n < blocks.lines && end < rest.size(); ++n) {
                    const std::size_t lf = rest.find('\n', end);
                    end = lf == std::string_view::npos ? rest.size() : lf + 1;
                }
                words.addLines(rest.substr(0, end));
                rest.remove_prefix(end);
            }
            EXPECT_EQ(words.keywordCount(), 20'001);
            const auto expected = groupByTheme(lines, settings);
            const auto got = groupByTheme(std::move(words), settings);
            ASSERT_EQ(got.size(), expected.size());
            for (std::size_t g = 0; g < got.size(); ++g) {
                EXPECT_EQ(got[g].name, expected[g].name) << g;
                EXPECT_EQ(got[g].keywords, expected[g].keywords) << expected[g].name;
            }
            EXPECT_GT(got.size(), 10U);
        }
    }
}

// Words split as they come, without the count known ahead, fill more than the first blocks the
// words are held in (over half a million keywords, millions of words), and group as the lines
// sized up front do.
TEST(Themes, LongListSplitWhileReadGivesTheSameGroups)
{
    const std::vector<std::string_view> colours { "red", "blue", "green", "black", "white", "navy",
        "grey" };
    const std::vector<std::string_view> products { "shoe", "boots", "jacket", "lamp", "tents",
        "mugs", "hat", "socks", "scarf", "gloves", "belt" };
    std::string text;
    for (std::size_t i = 0; i < 600'000; ++i) {
        text += colours[i % colours.size()];
        text += ' ';
        text += products[(i / 7) % products.size()];
        text += " size ";
        text += std::to_string(i % 23);
        text += i % 3 == 0 ? " sale\n" : "\n";
    }
    const plovera::StringKeywordLines lines(text);
    ThemeSettings settings;
    settings.keywordsPerAdGroup = 2'000;
    plovera::themes::KeywordWords words(settings.language);
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t lf = text.find('\n', std::min(text.size() - 1, from + 100'000));
        const std::size_t end = lf == std::string::npos ? text.size() : lf + 1;
        words.addLines(std::string_view(text).substr(from, end - from));
        from = end;
    }
    EXPECT_EQ(words.keywordCount(), 600'000);
    const auto expected = groupByTheme(lines, settings);
    const auto got = groupByTheme(std::move(words), settings);
    expectSoundPlan(got, 600'000, 2'000);
    // Both ways hold the words in the same kind of blocks: each keyword also holds a word of its
    // theme's ad group name (a number may be the piece's).
    std::string buffer;
    const auto keywordAt = [&](std::int64_t k) {
        return " " + std::string(plovera::lineAt(lines, k, buffer)) + " ";
    };
    for (const ThemedAdGroup& group : got) {
        if (group.name == plovera::text::kOtherAdGroup)
            continue;
        std::vector<std::string> nameWords;
        for (std::size_t from = 0; from <= group.name.size();) {
            const std::size_t space = std::min(group.name.find(' ', from), group.name.size());
            const std::string word = group.name.substr(from, space - from);
            if (word.find_first_not_of("0123456789") != std::string::npos)
                nameWords.push_back(" " + word + " ");
            from = space + 1;
        }
        ASSERT_FALSE(nameWords.empty()) << group.name;
        for (const std::int64_t k : group.keywords) {
            const std::string keyword = keywordAt(k);
            ASSERT_TRUE(std::any_of(nameWords.begin(), nameWords.end(),
                [&](const std::string& word) { return keyword.find(word) != std::string::npos; }))
                << keyword << " in " << group.name;
        }
    }
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t g = 0; g < got.size(); ++g) {
        EXPECT_EQ(got[g].name, expected[g].name) << g;
        EXPECT_EQ(got[g].keywords, expected[g].keywords) << expected[g].name;
    }
}

// A caller that wants the ad groups as they are settled is told every one of the result, in
// its order, each after the work it asked to have done beside the grouping; from the lines and
// from words split while read, with large themes split and with chosen themes.
TEST(Themes, HooksAreToldTheAdGroupsInOrder)
{
    const std::string text = mixedKeywordText();
    const plovera::StringKeywordLines lines(text);
    for (const bool fromWords : { false, true }) {
        for (const bool chosen : { false, true }) {
            SCOPED_TRACE(testing::Message()
                << (fromWords ? "words" : "lines") << (chosen ? ", chosen" : ""));
            ThemeSettings settings;
            settings.keywordsPerAdGroup = 500;
            if (chosen) {
                settings.chosenThemes = { "red boots", "crème" };
                settings.leftovers = Leftovers::Automatic;
            }
            std::atomic<bool> besideDone { false };
            bool toldBeforeBeside = false;
            std::vector<ThemedAdGroup> told;
            plovera::themes::GroupingHooks hooks;
            hooks.beside = [&] { besideDone = true; };
            hooks.onAdGroup = [&](const ThemedAdGroup& group) {
                toldBeforeBeside = toldBeforeBeside || !besideDone;
                told.push_back(group);
            };
            std::vector<ThemedAdGroup> groups;
            if (fromWords) {
                plovera::themes::KeywordWords words(settings.language);
                words.addLines(text);
                groups = groupByTheme(std::move(words), settings, hooks);
            } else {
                groups = groupByTheme(lines, settings, hooks);
            }
            EXPECT_FALSE(toldBeforeBeside);
            ASSERT_EQ(told.size(), groups.size());
            for (std::size_t g = 0; g < groups.size(); ++g) {
                EXPECT_EQ(told[g].name, groups[g].name) << g;
                EXPECT_EQ(told[g].keywords, groups[g].keywords) << groups[g].name;
            }
            EXPECT_GT(groups.size(), 40U);
        }
    }
}

// Words split in one language are not grouped as another's, nor grouped twice.
TEST(Themes, WordsSplitInAnotherLanguageAreRefused)
{
    plovera::themes::KeywordWords words("english");
    words.addLines("red shoes\nblue shoes\n");
    ThemeSettings settings;
    settings.language = "french";
    EXPECT_THROW(groupByTheme(std::move(words), settings), std::invalid_argument);
    EXPECT_THROW(plovera::themes::KeywordWords("klingon"), std::invalid_argument);
    // Grouped once, the words are gone.
    plovera::themes::KeywordWords once("english");
    once.addLines("red shoes\nblue shoes\n");
    EXPECT_EQ(groupByTheme(std::move(once), ThemeSettings()).size(), 1U);
    EXPECT_EQ(once.keywordCount(), -1);
    EXPECT_THROW(groupByTheme(std::move(once), ThemeSettings()), std::invalid_argument);
}

TEST(Themes, NoKeywordsNoAdGroups)
{
    EXPECT_TRUE(groupByTheme(std::vector<std::string_view>(), ThemeSettings()).empty());
    const plovera::StringKeywordLines blank("\n \n");
    EXPECT_TRUE(groupByTheme(blank, ThemeSettings()).empty());
}

} // namespace

namespace {

// Labels a a b b grouped {0 1 2} {3}: precision (2/3 + 2/3 + 1/3 + 1) / 4, recall
// (1 + 1 + 1/2 + 1/2) / 4.
TEST(Themes, BCubedOfAGrouping)
{
    const std::vector<ThemedAdGroup> groups { { "x", { 0, 1, 2 } }, { "y", { 3 } } };
    const auto mixed = plovera::themes::bcubed(groups, { "a", "a", "b", "b" });
    EXPECT_DOUBLE_EQ(mixed.precision, 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(mixed.recall, 3.0 / 4.0);
    const auto perfect = plovera::themes::bcubed(groups, { "a", "a", "a", "b" });
    EXPECT_DOUBLE_EQ(perfect.precision, 1.0);
    EXPECT_DOUBLE_EQ(perfect.recall, 1.0);
    EXPECT_DOUBLE_EQ(perfect.f1(), 1.0);
}

// Theme naming as a run's grouping: the run groups the keywords it keeps once, when the plan is
// first needed, with whole keywords per ad group (the size setting counts keyword entries);
// every list walks that plan.
TEST(ThemeRun, GroupsTheKeptKeywordsIntoThePlan)
{
    plovera::CampaignSettings settings;
    settings.keywordsPerAdGroupText = "4"; // two keywords of two match types
    settings.matchTypeChecked = { true, true, false };
    settings.themes.emplace();
    auto lines = std::make_shared<plovera::StringKeywordLines>(
        "red shoe\r\nblue shoes\r\nred shoe\r\n\r\ngreen shoes\r\nhat\r\n");
    plovera::CampaignRun run(settings, {}, lines);
    // Counted, not yet grouped.
    EXPECT_EQ(run.state().keywordCount, 5);
    EXPECT_EQ(run.state().adGroupCount, 0);
    plovera::NoProgress progress;
    ASSERT_TRUE(run.removeDuplicates(progress));
    ASSERT_FALSE(run.checkKeywords());
    EXPECT_EQ(run.state().keywordCount, 4);
    const plovera::CampaignPlan& plan = run.plan();
    ASSERT_EQ(plan.grouping(), plovera::Grouping::Given);
    ASSERT_EQ(plan.adGroups().size(), 3u);
    EXPECT_EQ(plan.adGroups()[0].name, "shoes");
    EXPECT_EQ(plan.adGroups()[0].keywords, (std::vector<std::int64_t> { 1, 2 }));
    EXPECT_EQ(plan.adGroups()[1].name, "shoes 2");
    EXPECT_EQ(plan.adGroups()[1].keywords, (std::vector<std::int64_t> { 3 }));
    EXPECT_EQ(plan.adGroups()[2].name, plovera::text::kOtherAdGroup);
    EXPECT_EQ(run.state().adGroupCount, 3);
    EXPECT_EQ(run.state().campaignCount, 1);
    EXPECT_EQ(run.buildList(plovera::ListKind::AdGroups, progress),
        "My Campaign 01\tshoes\t0.01\r\nMy Campaign 01\tshoes 2\t0.01\r\n"
        "My Campaign 01\tOther\t0.01\r\n");
}

TEST(ThemeRun, LimitsOfThemeNaming)
{
    // Whole keywords per ad group, at least one.
    const struct {
        std::int64_t entries;
        int matchTypes;
        std::int64_t keywords;
    } sizes[] = { { 2000, 3, 666 }, { 2000, 1, 2000 }, { 4, 2, 2 }, { 2, 3, 1 } };
    for (const auto& size : sizes)
        EXPECT_EQ(
            plovera::themes::themeKeywordsPerAdGroup(size.entries, size.matchTypes), size.keywords);
    EXPECT_EQ(plovera::themes::themeKeywordLineLimit(3), 1'666'666);
    EXPECT_EQ(plovera::themes::themeKeywordLineLimit(1), 5'000'000);

    plovera::CampaignSettings settings;
    settings.themes.emplace();
    plovera::CampaignRun run(settings, {}, std::make_shared<plovera::StringKeywordLines>("a\r\n"));
    EXPECT_EQ(run.state().campaignLimit, plovera::themes::kThemeCampaignLimit);
    EXPECT_EQ(run.keywordLineLimit(), 1'666'666);
}

TEST(ThemeRun, LanguageNamesAndThemeLines)
{
    EXPECT_EQ(plovera::themes::languageOf("English"), "english");
    EXPECT_EQ(plovera::themes::languageOf("FRENCH"), "french");
    EXPECT_EQ(plovera::themes::languageOf("klingon"), "");
    EXPECT_EQ(plovera::themes::themeLines("a b\r\nc\rd\n\ne"),
        (std::vector<std::string> { "a b", "c", "d", "", "e" }));
}

// The Themes dialog's counts agree with where the run puts the keywords: the first theme whose
// every word a keyword holds takes it, after stemming; a line without a word takes none.
TEST(ThemeRun, ChosenThemeCountsFollowThePlacement)
{
    const plovera::StringKeywordLines lines(
        "Hiking Boots\nrain jackets men\n\nboot sale\nbest rain jacket\ngift card\n");
    struct Case {
        std::vector<std::string> themes;
        std::vector<std::int64_t> counts;
        std::int64_t unthemed;
    };
    const Case cases[] = {
        { { "boot", "jacket" }, { 2, 2 }, 1 },
        { { "hiking boots", "boots" }, { 1, 1 }, 3 },
        { { "the", "Jackets Rain", "jacket" }, { 0, 2, 0 }, 3 },
        { {}, {}, 5 },
    };
    for (const Case& c : cases) {
        std::int64_t unthemed = -1;
        EXPECT_EQ(
            plovera::themes::chosenThemeCounts(lines, c.themes, "english", unthemed), c.counts);
        EXPECT_EQ(unthemed, c.unthemed);
    }
    // The proposal, taken as it stands, counts what it proposed.
    const auto proposed = plovera::themes::proposedThemes(lines, "english");
    ASSERT_FALSE(proposed.empty());
    std::vector<std::string> names;
    std::vector<std::int64_t> sizes;
    for (const auto& theme : proposed) {
        names.push_back(theme.theme);
        sizes.push_back(theme.keywords);
    }
    std::int64_t unthemed = -1;
    EXPECT_EQ(plovera::themes::chosenThemeCounts(lines, names, "english", unthemed), sizes);
    EXPECT_EQ(unthemed, 1); // gift card
    EXPECT_EQ(plovera::themes::themeCountCaption("rain jacket", 1), "rain jacket (1 keyword)");
}

// The index of the person's themes gives each keyword the first theme in priority order that it
// fits, as trying every theme in turn does: themes that share stems, repeat, hold no stem, or
// are filed under a stem the keyword lacks.
TEST(ChosenThemes, TheIndexFindsTheFirstFittingThemeAsAScanDoes)
{
    using Stems = std::vector<std::uint32_t>;
    const auto scan = [](const std::vector<Stems>& themes, const Stems& keyword) {
        for (std::size_t t = 0; t < themes.size(); ++t)
            if (!themes[t].empty()
                && std::all_of(themes[t].begin(), themes[t].end(), [&](std::uint32_t s) {
                       return std::find(keyword.begin(), keyword.end(), s) != keyword.end();
                   }))
                return t;
        return themes.size();
    };
    const std::vector<Stems> table { { 5, 1 }, { 1 }, {}, { 1, 2, 3 }, { 2 }, { 5, 1 }, { 9 },
        { 3, 2 }, { 40 } };
    std::vector<Stems> keywords { {}, { 1 }, { 2 }, { 3 }, { 1, 5 }, { 3, 2, 1 }, { 9, 2 }, { 7 },
        { 40, 1 }, { 100 } };
    // And a random mix over few stems, where themes crowd under the same stems.
    std::vector<Stems> crowded;
    std::uint32_t seed = 12345;
    const auto next = [&](std::uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    for (int t = 0; t < 400; ++t) {
        Stems theme;
        for (std::uint32_t n = next(4); n > 0; --n)
            if (const std::uint32_t s = next(12);
                std::find(theme.begin(), theme.end(), s) == theme.end())
                theme.push_back(s);
        crowded.push_back(theme);
    }
    for (int k = 0; k < 400; ++k) {
        Stems keyword;
        for (std::uint32_t n = next(6); n > 0; --n)
            keyword.push_back(next(14));
        keywords.push_back(keyword);
    }
    for (const std::vector<Stems>* themes :
        std::vector<const std::vector<Stems>*> { &table, &crowded }) {
        const plovera::themes::ChosenThemeIndex index(*themes);
        for (const Stems& keyword : keywords)
            EXPECT_EQ(index.firstFitting(keyword), scan(*themes, keyword));
    }
}

} // namespace
