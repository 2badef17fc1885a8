#include "core/export/ExportPass.h"

#include "core/MessageFill.h"
#include "core/Messages.h"
#include "core/Utf8.h"
#include "core/keywords/Keywords.h"

#include <utility>

namespace plovera::exportpass {

std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    return fillMessage(pattern, values);
}

std::string numberText(std::uint64_t n)
{
    return std::to_string(n);
}

[[noreturn]] void refuse(std::string message)
{
    throw ExportRefused(
        ExportProblem { ExportProblemKind::BeyondPlatformLimit, std::move(message) });
}

std::optional<std::string> textFaultMessage(std::string_view lead, std::string_view textValue)
{
    const std::optional<TextFault> fault = findTextFault(textValue);
    if (!fault)
        return std::nullopt;
    return fillIn(
        text::kExportTextFault, { lead, describeTextFault(*fault), numberText(fault->offset + 1) });
}

std::int64_t keywordLineOf(const KeywordLines& lines, std::int64_t k)
{
    std::string buffer;
    std::int64_t met = 0;
    const std::int64_t count = lines.lineCount();
    for (std::int64_t i = 0; i < count; ++i) {
        if (!isBlankKeyword(lineAt(lines, i, buffer)) && ++met == k)
            return i + 1;
    }
    return k;
}

std::optional<std::string> markConflict(std::string_view keyword)
{
    if (!keyword.empty() && keyword.front() == '-')
        return std::string(text::kExportMarkMinus);
    // A plain loop: find_first_of() looks each byte up in the set, which costs more than the
    // rest of a keyword's line in the largest lists.
    for (std::size_t i = 0; i < keyword.size(); ++i) {
        const char c = keyword[i];
        if (c == '[' || c == ']' || c == '"')
            return fillIn(text::kExportMarkBracket, { keyword.substr(i, 1) });
    }
    return std::nullopt;
}

bool isCommandCell(std::string_view cell, const PlatformLimits& limits)
{
    if (limits.commandCell.empty() || cell.size() < limits.commandCell.size())
        return false;
    while (!cell.empty() && cell.front() == ' ')
        cell.remove_prefix(1);
    while (!cell.empty() && cell.back() == ' ')
        cell.remove_suffix(1);
    return cell == limits.commandCell;
}

std::optional<std::string> commandCellMessage(
    std::string_view where, std::string_view cell, const PlatformLimits& limits)
{
    if (!isCommandCell(cell, limits))
        return std::nullopt;
    return fillIn(text::kExportCellCommand, { where, quotedEntry(cell), limits.platform });
}

std::optional<std::string> displayUrlMessage(std::string_view platform, std::size_t limit,
    const ads::ResponsiveAd& ad, std::size_t a, std::optional<std::string_view> adGroup)
{
    if (limit == 0)
        return std::nullopt;
    const std::size_t length = ads::displayUrlCharacters(ad);
    if (length <= limit)
        return std::nullopt;
    const std::string entity = adGroup
        ? fillQuoted(text::kExportEntityAdOfGroup, { numberText(a + 1), *adGroup })
        : fillIn(text::kExportEntityAdNumber, { numberText(a + 1) });
    return fillIn(text::kExportLimitLength,
        { platform, text::kExportWhatDisplayUrls, numberText(limit), entity, numberText(length) });
}

} // namespace plovera::exportpass
