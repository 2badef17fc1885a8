#pragma once

// Ad groups by theme: keywords that belong together, in ad groups named after what they share.
//
// The contract of this subsystem, in the order the work is done:
//
// Words. Each keyword is split into words on Unicode word boundaries (ICU); a word is a run of
//   letters, digits or ideographs, so punctuation and blanks never make a word. Each word is
//   case-folded, dropped when it is a stop word of the chosen language, and reduced to its
//   Snowball stem, so "Shoes", "shoe" and "SHOES" meet, and "running" meets "run". The stem
//   of a word is computed once per distinct word as written (a table of distinct words), never
//   once per keyword. (WordTable.h)
//
// Themes, automatic. A theme is a stem, or two stems that stand side by side in several
//   keywords ("running shoes"). Candidates are the stems that at least kMinThemeSize keywords
//   hold, a stem held by more than kBroadShare of the keywords left out as too broad, and the
//   side-by-side pairs that at least kPairMin keywords hold, which are at least kPairShare of
//   the keywords of the pair's rarer stem ("running shoes" when "running" is mostly said of
//   shoes, not "cheap shoes" when "cheap" is said of everything). Pairs come first; then the
//   stems by their weight: the keywords that hold the stem, less those of two words or more
//   that it begins or those that it ends, whichever are more. Modifiers keep to one edge
//   ("cheap ...", "... near me", "... sale") while the thing itself stands anywhere ("shoes",
//   "cheap shoes", "shoes sale", "cheap shoes online"), so the thing weighs more. Ties go to
//   the stem held by more keywords, then to the stem text, so the order never depends on the
//   order of the input. Down that order, each theme takes every keyword not yet taken that
//   holds it. Keywords no theme takes go to the ad group text::kOtherAdGroup.
//
// Themes, chosen. The person's themes (one per line, one or more words, in priority order)
//   go first: a keyword goes to the first theme whose every stem it holds. Keywords no chosen
//   theme takes go to text::kOtherAdGroup or are themed automatically among themselves
//   (Leftovers).
//
// Sizes. A theme that holds more keywords than the keywords-per-ad-group setting is split by
//   its next most telling word: going down the automatic order within the theme, a stem takes
//   its keywords into an ad group of their own until what is left fits; what still does not
//   fit is cut into numbered ad groups in input order.
//
// Names. An ad group is named after its theme as people write it: the theme's words as they
//   most often appear in its keywords (spelling, case and order), ties broken on the text. A
//   name already given in the campaign (compared case-folded) gets the next free number
//   (" 2", " 3", ...), as do the numbered pieces of a theme.
//
// The result lists the ad groups in order (chosen themes, then automatic themes by the order
// above, the pieces of a split theme after it, text::kOtherAdGroup last); each holds the
// indices of its keywords in input order. Every keyword is in exactly one ad group.

#include "core/keywords/KeywordLines.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plovera::themes {

// Where the keywords that fit no chosen theme go.
enum class Leftovers {
    Other, // one ad group, text::kOtherAdGroup
    Automatic, // themed automatically among themselves
};

struct ThemeSettings {
    // A Snowball language name, as languages() lists them.
    std::string language = "english";
    // The person's themes in priority order; empty for automatic themes only. Lines without a
    // word (blank, or only stop words) are ignored.
    std::vector<std::string> chosenThemes;
    Leftovers leftovers = Leftovers::Other;
    // The most keywords an ad group holds; 0 for no limit.
    std::int64_t keywordsPerAdGroup = 2000;
};

// A stem held by more than this share of the keywords being grouped is too broad to be a theme
// (in lists of ten keywords or more).
inline constexpr double kBroadShare = 0.9;
// The fewest keywords that hold a stem that makes an automatic theme.
inline constexpr std::int64_t kMinThemeSize = 2;
// The fewest keywords that hold a pair that makes an automatic theme, and the share of the
// keywords of its rarer stem they must be.
inline constexpr std::int64_t kPairMin = 4;
inline constexpr double kPairShare = 0.8;

struct ThemedAdGroup {
    std::string name;
    // Zero-based indices of the keywords, ascending.
    std::vector<std::int64_t> keywords;
};

// What a caller may have done beside a grouping, for one that wants the ad groups as they come.
struct GroupingHooks {
    // Run on a second thread while the themes are found on the calling one (where no thread is
    // to spare, after them); done before the first ad group is told.
    std::function<void()> beside;
    // Each ad group once it is settled, in the order of the result, on the calling thread, while
    // later themes are still being named and split.
    std::function<void(const ThemedAdGroup&)> onAdGroup;
};

// Every language the stemmer library offers, in its own order ("english", "french", ...).
std::vector<std::string> languages();
// True when the language is one of languages().
bool isLanguage(std::string_view language);

// Groups the keywords. Throws std::invalid_argument for a language languages() does not list.
std::vector<ThemedAdGroup> groupByTheme(
    const std::vector<std::string_view>& keywords, const ThemeSettings& settings);
// The same over the keyword lines: keyword k is the k-th line that is not blank, as everywhere
// else; the lines are read once, in order, and never copied as a whole.
std::vector<ThemedAdGroup> groupByTheme(const KeywordLines& lines, const ThemeSettings& settings);
std::vector<ThemedAdGroup> groupByTheme(
    const KeywordLines& lines, const ThemeSettings& settings, const GroupingHooks& hooks);

// The words of keywords, split as the keyword lines arrive: a reader that takes the input a
// block at a time hands each block's kept lines over (on a thread of its own if it likes) while
// it reads the next, and the grouping then starts from the words. Each non-blank line is split
// exactly as groupByTheme(lines, ...) splits it, so the groups are the same. One thread at a
// time.
class KeywordWords {
public:
    // Throws std::invalid_argument for a language languages() does not list.
    explicit KeywordWords(std::string_view language);
    ~KeywordWords();
    KeywordWords(KeywordWords&&) noexcept;
    KeywordWords& operator=(KeywordWords&&) noexcept;

    // The next keyword lines, each ended by LF (a last one without it is a line too); blank
    // lines are passed over, as the keyword lines pass them over everywhere.
    void addLines(std::string_view lines);
    // The keywords (non-blank lines) split so far; -1 once used up by groupByTheme.
    std::int64_t keywordCount() const;
    // Empty once used up.
    const std::string& language() const;

private:
    friend std::vector<ThemedAdGroup> groupByTheme(
        KeywordWords&&, const ThemeSettings&, const GroupingHooks&);
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Groups keywords already split. The settings' language must be the words' own; throws
// std::invalid_argument when it is not, or when the words were used up before. The words are
// used up.
std::vector<ThemedAdGroup> groupByTheme(KeywordWords&& words, const ThemeSettings& settings);
std::vector<ThemedAdGroup> groupByTheme(
    KeywordWords&& words, const ThemeSettings& settings, const GroupingHooks& hooks);

// The tuning of the automatic themes, for the quality measurement that chose the rule above
// (bench/ThemeQuality.cpp). The defaults are the rule; with pairs, balance and passing over
// turned off it is the plain "common terms" method (each keyword to the most frequent stem it
// holds).
struct ThemeTuning {
    bool pairThemes = true;
    // A stem that would take a single keyword is passed over, the keyword left to later stems.
    // Measured slightly worse on every labelled list, so off.
    bool passOverSingletons = false;
    double broadShare = kBroadShare;
    std::int64_t pairMin = kPairMin;
    double pairShare = kPairShare;
    // Stems weighed by where they stand (above) rather than by their count alone.
    bool balance = true;
};
std::vector<ThemedAdGroup> groupByTheme(const std::vector<std::string_view>& keywords,
    const ThemeSettings& settings, const ThemeTuning& tuning);

} // namespace plovera::themes
