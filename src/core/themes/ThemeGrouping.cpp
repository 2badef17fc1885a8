#include "core/themes/ThemeGrouping.h"

#include "core/TextBytes.h"
#include "core/text.h"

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

std::vector<PlannedAdGroup> themedAdGroups(
    const KeywordLines& keywords, const ThemeSettings& settings)
{
    std::vector<ThemedAdGroup> themed = groupByTheme(keywords, settings);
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
