#pragma once

// Theme naming as a run's grouping: the themes of the kept keyword lines (Themes.h) handed to
// the campaign plan as given ad groups (plan/CampaignPlan.h), and the limits theme naming is
// bound by.
//
// Limits. The classic limits (25 campaigns of 100 ad groups) were made for numbered ad groups
// of up to 2,000 keyword entries; themed ad groups are many and small, so theme naming is bound
// by the ad platforms' own account limits instead, the stricter of the two where they differ:
//   - campaigns per account: 10,000 (Google Ads, https://support.google.com/google-ads/answer/
//     6372658; Microsoft Advertising, https://learn.microsoft.com/en-us/advertising/guides/
//     entity-hierarchy-limits);
//   - keywords per account: 5,000,000 keyword entries (one per keyword and match type; the
//     same pages);
//   - ad groups per campaign: 100, as in the other namings (both platforms take 20,000);
//   - keywords per ad group: the keywords-per-ad-group setting, 1 to 2,000 keyword entries as
//     in campaign naming (both platforms take 20,000). A themed ad group holds whole keywords,
//     so it holds the setting divided by the number of match types (at least one keyword).

#include "core/keywords/KeywordLines.h"
#include "core/plan/CampaignPlan.h"
#include "core/themes/Themes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plovera::themes {

inline constexpr std::int16_t kThemeCampaignLimit = 10'000;
inline constexpr std::int64_t kThemeKeywordEntryLimit = 5'000'000;

// The keywords a themed ad group holds for a keywords-per-ad-group setting (keyword entries)
// and the number of match types.
std::int64_t themeKeywordsPerAdGroup(std::int64_t entriesPerAdGroup, int matchTypeCount);

// The most keyword lines theme naming takes with this many match types.
std::int64_t themeKeywordLineLimit(int matchTypeCount);

// The refusal of a keyword list beyond the account's keyword limit (themeKeywordLineLimit).
std::string themeTooManyKeywordsMessage(int matchTypeCount);

// The language name as a person writes it ("English", "french") as languages() lists it;
// empty when the stemmer library has no such language.
std::string languageOf(std::string_view name);
// A language of languages() as a person writes it ("English").
std::string languageDisplayName(std::string_view language);

// The themes of the keyword lines as the plan's ad groups: keyword numbers from 1, the ad
// groups in the order of groupByTheme, none without keywords. The ad groups the hooks are told
// of (groupByTheme) have the same names, with zero-based keyword indices.
std::vector<PlannedAdGroup> themedAdGroups(const KeywordLines& keywords,
    const ThemeSettings& settings, const GroupingHooks& hooks = GroupingHooks());
// The same of keywords split while they were read (the lines' own words, split in the
// settings' language).
std::vector<PlannedAdGroup> themedAdGroups(KeywordWords&& words, const ThemeSettings& settings,
    const GroupingHooks& hooks = GroupingHooks());

// A theme as the Themes dialog shows it: its name and how many keywords it takes.
struct ThemeCount {
    std::string theme;
    std::int64_t keywords = 0;
};
// The automatic themes of the keywords, in their order, each with the keywords it takes before
// any split by size: what the Themes dialog proposes. "Other" is not among them.
std::vector<ThemeCount> proposedThemes(const KeywordLines& keywords, const std::string& language);
// How many keywords each chosen theme takes, in the themes' order (a keyword goes to the first
// theme whose every word it holds, after stemming; a line without a word takes none), and in
// unthemed how many fit none.
std::vector<std::int64_t> chosenThemeCounts(const KeywordLines& keywords,
    const std::vector<std::string>& themes, const std::string& language, std::int64_t& unthemed);
// "running shoes (120 keywords)".
std::string themeCountCaption(std::string_view theme, std::int64_t keywords);
// "12 keywords fit no theme."
std::string unthemedCaption(std::int64_t keywords);

// The chosen themes of a text, one per line (CR LF, LF or CR), as ThemeSettings holds them.
std::vector<std::string> themeLines(std::string_view text);

} // namespace plovera::themes
