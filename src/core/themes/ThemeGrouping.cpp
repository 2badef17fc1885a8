#include "core/themes/ThemeGrouping.h"

#include "core/TextBytes.h"
#include "core/keywords/Keywords.h"
#include "core/text.h"
#include "core/themes/ChosenThemes.h"
#include "core/themes/WordTable.h"

#include <algorithm>
#include <cctype>

namespace plovera::themes {

std::int64_t themeKeywordsPerAdGroup(std::int64_t entriesPerAdGroup, int matchTypeCount)
{
    if (matchTypeCount < 1)
        return std::max<std::int64_t>(entriesPerAdGroup, 1);
    return std::max<std::int64_t>(entriesPerAdGroup / matchTypeCount, 1);
}

std::int64_t themeKeywordLineLimit(int matchTypeCount)
{
    return kThemeKeywordEntryLimit / std::max(matchTypeCount, 1);
}

std::string themeTooManyKeywordsMessage(int matchTypeCount)
{
    std::string message(text::kMsgThemeTooManyKeywordsA);
    appendNumber(message, kThemeKeywordEntryLimit);
    message += text::kMsgThemeTooManyKeywordsB;
    appendNumber(message, themeKeywordLineLimit(matchTypeCount));
    message += text::kMsgThemeTooManyKeywordsC;
    appendNumber(message, std::max(matchTypeCount, 1));
    message += text::kMsgThemeTooManyKeywordsD;
    return message;
}

std::string languageOf(std::string_view name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return isLanguage(lower) ? lower : std::string();
}

std::string languageDisplayName(std::string_view language)
{
    std::string name(language);
    if (!name.empty())
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

namespace {

std::vector<PlannedAdGroup> plannedOf(std::vector<ThemedAdGroup> themed)
{
    std::vector<PlannedAdGroup> planned;
    planned.reserve(themed.size());
    for (ThemedAdGroup& group : themed) {
        if (group.keywords.empty())
            continue;
        for (std::int64_t& k : group.keywords)
            ++k;
        planned.push_back({ std::move(group.name), std::move(group.keywords) });
    }
    return planned;
}

} // namespace

std::vector<PlannedAdGroup> themedAdGroups(
    const KeywordLines& keywords, const ThemeSettings& settings, const GroupingHooks& hooks)
{
    return plannedOf(groupByTheme(keywords, settings, hooks));
}

std::vector<PlannedAdGroup> themedAdGroups(
    KeywordWords&& words, const ThemeSettings& settings, const GroupingHooks& hooks)
{
    return plannedOf(groupByTheme(std::move(words), settings, hooks));
}

std::vector<ThemeCount> proposedThemes(const KeywordLines& keywords, const std::string& language)
{
    ThemeSettings settings;
    settings.language = language;
    settings.keywordsPerAdGroup = 0;
    std::vector<ThemedAdGroup> groups = groupByTheme(keywords, settings);
    // The leftovers' ad group, last, is no theme.
    if (!groups.empty() && groups.back().name == text::kOtherAdGroup)
        groups.pop_back();
    std::vector<ThemeCount> themes;
    for (ThemedAdGroup& group : groups)
        themes.push_back(
            { std::move(group.name), static_cast<std::int64_t>(group.keywords.size()) });
    return themes;
}

std::vector<std::int64_t> chosenThemeCounts(const KeywordLines& keywords,
    const std::vector<std::string>& themes, const std::string& language, std::int64_t& unthemed)
{
    WordTable table(language);
    std::vector<std::uint32_t> words;
    const auto stemsOf = [&](std::string_view text) {
        words.clear();
        table.split(text, words);
        std::vector<std::uint32_t> stems;
        for (const std::uint32_t w : words) {
            const std::uint32_t stem = table.stemOf(w);
            if (std::find(stems.begin(), stems.end(), stem) == stems.end())
                stems.push_back(stem);
        }
        return stems;
    };
    std::vector<std::vector<std::uint32_t>> chosen;
    for (const std::string& theme : themes)
        chosen.push_back(stemsOf(theme));
    const ChosenThemeIndex index(chosen);
    std::vector<std::int64_t> counts(themes.size(), 0);
    unthemed = 0;
    std::string copy;
    for (std::int64_t i = 0; i < keywords.lineCount(); ++i) {
        std::string_view line;
        if (const auto view = keywords.lineView(i)) {
            line = *view;
        } else {
            keywords.readLine(i, copy);
            line = copy;
        }
        if (isBlankKeyword(line))
            continue;
        const std::size_t t = index.firstFitting(stemsOf(line));
        if (t < chosen.size())
            ++counts[t];
        else
            ++unthemed;
    }
    return counts;
}

std::string themeCountCaption(std::string_view theme, std::int64_t keywords)
{
    std::string caption(theme);
    caption += " (";
    appendNumber(caption, keywords);
    caption += keywords == 1 ? text::kThemeKeyword : text::kThemeKeywords;
    return caption;
}

std::string unthemedCaption(std::int64_t keywords)
{
    std::string caption;
    appendNumber(caption, keywords);
    caption += text::kThemesUnthemed;
    return caption;
}

std::vector<std::string> themeLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", from);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(from));
            break;
        }
        lines.emplace_back(text.substr(from, end - from));
        from = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

} // namespace plovera::themes
