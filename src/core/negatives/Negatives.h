#pragma once

// Negative keywords: the campaign's own list, the conflicts it has with the run's keywords, and
// the exact negatives that route a search to the ad group holding it as a keyword.
//
// The contract of this folder, as the front ends and the export formats use it:
//
//   1. parseNegatives() reads the negatives box (or file), one negative a line, marked as people
//      write them in the platforms' keyword boxes: `word` broad, `"phrase"`, `[exact]`, each
//      with or without the minus that marks a negative there (`-word`, `-"phrase"`). Blank
//      lines are skipped. Every line that breaks a rule (unbalanced marks, empty marks, more
//      words or characters than the platforms take) is an error naming its line; a front end
//      shows the errors and writes nothing while there are any.
//   2. findNegativeConflicts() (ConflictIndex.h) lists the negatives that would block one of the
//      run's own keywords, matched word by word after case folding, the way the platforms
//      match negatives: no close variants, no substrings. The front end asks (window) or
//      refuses (command line) before anything is written.
//   3. crossGroupNegatives() (CrossNegatives.h) works out, for a campaign plan, which exact
//      negatives each ad group gets so that a search equal to one of the campaign's keywords is
//      served by the ad group holding that keyword; checkNegativeLimits() refuses a run that
//      would pass a platform's limits, naming the ad group or campaign.
//   4. The export formats write campaign negatives (the parsed list, in every campaign of the
//      run) and ad group negatives (the cross-group ones) as rows of their own.
//
// Words: a negative's and a keyword's words are what lies between runs of Unicode white space,
// case folded (Words.h). Everything here is UTF-8 std::string and no Qt.

#include "core/campaign/ExportKinds.h"
#include "core/keywords/KeywordLines.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace plovera {

enum class NegativeMatch : std::uint8_t {
    Broad,
    Phrase,
    Exact,
};

// "Broad", "Phrase", "Exact": the words the platforms' files use for the match types.
std::string_view negativeMatchName(NegativeMatch match);

struct NegativeKeyword {
    // The line it came from, counted from 1.
    std::int64_t line = 0;
    NegativeMatch match = NegativeMatch::Broad;
    // The words as written, without the marks and the white space around them.
    std::string text;
};

// The negative as the platforms' keyword boxes take it: text, "text" or [text].
std::string markedNegative(const NegativeKeyword& negative);

// The most words and characters (code points) a negative may have: the stricter of the two
// platforms. Google Ads takes keywords of at most 10 words and 80 characters (keyword rules as
// https://experienceleague.adobe.com/en/docs/advertising/search-social-commerce/campaign-management/management/campaigns/keywords/keyword-settings-by-network/keyword-settings-google
// sums them up; the same 80 characters and 10 words are published for negative keywords in
// https://developers.google.com/display-video/api/reference/rest/current/advertisers.negativeKeywordLists.negativeKeywords);
// Microsoft Advertising takes negative keyword text of at most 100 characters
// (https://learn.microsoft.com/en-us/advertising/bulk-service/campaign-negative-keyword and
// .../ad-group-negative-keyword).
inline constexpr std::size_t kNegativeMaxWords = 10;
inline constexpr std::size_t kNegativeMaxCharacters = 80;

enum class NegativeErrorKind {
    // A quote or bracket without its partner, or a mark inside the words.
    UnbalancedMarks,
    // "" or [] with nothing (or only white space) inside.
    Empty,
    TooManyWords,
    TooLong,
    // A minus, the negative mark, and nothing after it.
    MinusWithoutWord,
};

struct NegativeError {
    std::int64_t line = 0;
    NegativeErrorKind kind = NegativeErrorKind::UnbalancedMarks;
    // One sentence for the person, naming the line and what is wrong with it.
    std::string message;
};

struct ParsedNegatives {
    std::vector<NegativeKeyword> negatives;
    std::vector<NegativeError> errors;
};

// Reads every line. Blank lines are not negatives; every other line is a negative or an error.
ParsedNegatives parseNegatives(const KeywordLines& lines);
// One line (without its break), numbered `line` in the messages: nothing when it is blank, else
// the negative or the error.
std::variant<std::monostate, NegativeKeyword, NegativeError> parseNegativeLine(
    std::string_view text, std::int64_t line);

// "Negative keywords: 3 (1 broad, 1 phrase, 1 exact)", and when lines break the rules how many
// and the first of them: the counts under the negatives box.
std::string negativeCountCaption(const ParsedNegatives& parsed);
// The caption of the button that opens the negatives: "Negative keywords (3)..." or, with none,
// "Negative keywords...".
std::string negativesButtonCaption(std::size_t count);

// What each format's file takes, decided here once: Microsoft Advertising's negative keyword
// records take phrase and exact match only, so its file refuses broad negatives; Google Ads
// Editor's file and the marked keywords take all three. The classic lists write no negatives,
// so they refuse none (they say so beside the saved list).
bool formatTakesNegative(ExportFormat format, NegativeMatch match);
// The negatives of the list the format's file refuses as they stand, in list order.
std::vector<NegativeKeyword> refusedNegatives(
    const std::vector<NegativeKeyword>& negatives, ExportFormat format);
// The list with the broad negatives the format refuses written as phrase negatives instead:
// the person's answer to the question below, never done without it.
std::vector<NegativeKeyword> broadNegativesAsPhrase(
    std::vector<NegativeKeyword> negatives, ExportFormat format);
// The platform as the refusals and questions name it ("Microsoft Advertising").
std::string_view negativesPlatformName(ExportFormat format);

// The first negative the format refuses, with its line and a hint ("Write it as "..." (phrase)
// or [...] (exact)"), or nothing. Broad negatives are never turned into another match type
// silently.
std::optional<std::string> broadNegativeRefusal(
    const std::vector<NegativeKeyword>& negatives, ExportFormat format);
// The window's one question for all of them: the platform and how many.
std::string broadAsPhraseQuestion(ExportFormat format, std::size_t count);
// The note under the negatives box for a format that refuses some of what was typed: the
// platform, how many and the first of them; empty when the format takes them all.
std::string refusedNegativesNote(
    const std::vector<NegativeKeyword>& negatives, ExportFormat format);

} // namespace plovera
