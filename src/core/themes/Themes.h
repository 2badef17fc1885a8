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
//   keywords ("running shoes"). Candidate themes are the stems and side-by-side pairs that at
//   least two keywords hold; a stem held by nearly every keyword (kBroadShare) is left out as
//   too broad. Pairs come first, then single stems, each kind by the number of keywords that
//   hold it (most first), ties broken on the stem text, so the order never depends on the
//   order of the input. Going down that order, a theme takes every keyword not yet taken that
//   holds it, provided it gets at least two; a theme that would get only one keyword is
//   passed over and the keyword waits for a later theme. Keywords no theme takes go to the ad
//   group text::kOtherAdGroup.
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

// A stem held by more than this share of the keywords being grouped is too broad to be a theme.
inline constexpr double kBroadShare = 0.9;
// The fewest keywords that make an automatic theme.
inline constexpr std::int64_t kMinThemeSize = 2;

struct ThemedAdGroup {
    std::string name;
    // Zero-based indices of the keywords, ascending.
    std::vector<std::int64_t> keywords;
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

// The tuning of the automatic themes, for the quality measurement that chose it. The defaults
// are the rule above; turning the improvements off gives the plain "common terms" method.
struct ThemeTuning {
    bool pairThemes = true;
    bool passOverSingletons = true;
    double broadShare = kBroadShare;
};
std::vector<ThemedAdGroup> groupByTheme(const std::vector<std::string_view>& keywords,
    const ThemeSettings& settings, const ThemeTuning& tuning);

} // namespace plovera::themes
