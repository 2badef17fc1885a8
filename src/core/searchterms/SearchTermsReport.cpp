#include "core/searchterms/SearchTermsReport.h"

#include "core/Messages.h"
#include "core/keywords/TextDecoding.h"
#include "core/negatives/NegativeText.h"
#include "core/text.h"

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_map>
#include <utility>

namespace plovera::searchterms {

namespace {

// What a column holds. The report's other columns (match type, added/excluded, currency code,
// CTR and the other ratios, which are worked out again from the sums) are passed over.
enum Role : std::size_t {
    Term,
    Campaign,
    AdGroup,
    Impressions,
    Clicks,
    Cost,
    Conversions,
    ConversionValue,
    kRoles,
};

// A column's name as each report writes it, compared without case and without the white space
// around it. Google Ads: https://support.google.com/google-ads/answer/2472708 and the column
// names of its statistics tables; Microsoft Advertising: the web export's column names and the
// reporting API's SearchQueryPerformanceReportColumn values (docs/formats.md cites them).
struct ColumnName {
    std::string_view name;
    Role role;
    ReportShape shape;
};

constexpr ColumnName kColumnNames[] {
    { "search term", Term, ReportShape::GoogleAds },
    { "campaign", Campaign, ReportShape::GoogleAds },
    { "ad group", AdGroup, ReportShape::GoogleAds },
    { "impr.", Impressions, ReportShape::GoogleAds },
    { "clicks", Clicks, ReportShape::GoogleAds },
    { "cost", Cost, ReportShape::GoogleAds },
    { "conversions", Conversions, ReportShape::GoogleAds },
    { "conv. value", ConversionValue, ReportShape::GoogleAds },
    { "search query", Term, ReportShape::MicrosoftWeb },
    { "campaign name", Campaign, ReportShape::MicrosoftWeb },
    { "ad group name", AdGroup, ReportShape::MicrosoftWeb },
    { "impressions", Impressions, ReportShape::MicrosoftWeb },
    { "spend", Cost, ReportShape::MicrosoftWeb },
    { "conv.", Conversions, ReportShape::MicrosoftWeb },
    { "revenue", ConversionValue, ReportShape::MicrosoftWeb },
    { "searchquery", Term, ReportShape::MicrosoftApi },
    { "campaignname", Campaign, ReportShape::MicrosoftApi },
    { "adgroupname", AdGroup, ReportShape::MicrosoftApi },
};

// The columns a report must have, as each shape spells them in the message that refuses a file.
constexpr std::array<Role, 5> kRequired { Term, Impressions, Clicks, Cost, Conversions };
constexpr std::string_view kGoogleNames[kRoles] { "Search term", "Campaign", "Ad group", "Impr.",
    "Clicks", "Cost", "Conversions", "Conv. value" };
constexpr std::string_view kMicrosoftNames[kRoles] { "Search term", "Campaign name",
    "Ad group name", "Impressions", "Clicks", "Spend", "Conversions", "Revenue" };
constexpr std::string_view kApiNames[kRoles] { "SearchQuery", "CampaignName", "AdGroupName",
    "Impressions", "Clicks", "Spend", "Conversions", "Revenue" };

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string lowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Splits a line on the separator. A comma-separated line may quote a field ("a, b", with ""
// for a quote inside); a tab-separated one is taken as it stands but for quotes around a whole
// field. False when a quote is left open.
bool splitFields(std::string_view line, char separator, std::vector<std::string>& fields)
{
    fields.clear();
    std::size_t at = 0;
    while (true) {
        std::string field;
        if (at < line.size() && line[at] == '"') {
            ++at;
            bool closed = false;
            while (at < line.size()) {
                if (line[at] == '"') {
                    if (at + 1 < line.size() && line[at + 1] == '"') {
                        field += '"';
                        at += 2;
                        continue;
                    }
                    ++at;
                    closed = true;
                    break;
                }
                field += line[at++];
            }
            if (!closed)
                return false;
            // Anything between the closing quote and the separator belongs to the field.
            while (at < line.size() && line[at] != separator)
                field += line[at++];
        } else {
            const std::size_t end = std::min(line.find(separator, at), line.size());
            field.assign(line.substr(at, end - at));
            at = end;
        }
        fields.push_back(std::move(field));
        if (at >= line.size())
            return true;
        ++at; // the separator
        if (at == line.size()) {
            fields.emplace_back();
            return true;
        }
    }
}

struct Header {
    // The field index of each role, or npos.
    std::array<std::size_t, kRoles> column {};
    ReportShape shape = ReportShape::GoogleAds;
    std::size_t found = 0;
    std::size_t fields = 0;
};

Header readHeader(const std::vector<std::string>& fields)
{
    Header header;
    header.column.fill(std::string::npos);
    header.fields = fields.size();
    bool api = false;
    bool microsoft = false;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string name = lowerAscii(trim(fields[i]));
        for (const ColumnName& known : kColumnNames) {
            if (known.name != name || header.column[known.role] != std::string::npos)
                continue;
            header.column[known.role] = i;
            ++header.found;
            api = api || known.shape == ReportShape::MicrosoftApi;
            microsoft = microsoft || known.shape == ReportShape::MicrosoftWeb;
            break;
        }
    }
    header.shape = api ? ReportShape::MicrosoftApi
        : microsoft    ? ReportShape::MicrosoftWeb
                       : ReportShape::GoogleAds;
    return header;
}

std::string missingColumns(const Header& header)
{
    const auto& names = header.shape == ReportShape::MicrosoftApi ? kApiNames
        : header.shape == ReportShape::MicrosoftWeb               ? kMicrosoftNames
                                                                  : kGoogleNames;
    std::string list;
    for (const Role role : kRequired) {
        if (header.column[role] != std::string::npos)
            continue;
        list += list.empty() ? "\"" : ", \"";
        list += names[role];
        list += '"';
    }
    return list;
}

bool complete(const Header& header)
{
    return std::all_of(kRequired.begin(), kRequired.end(),
        [&](Role role) { return header.column[role] != std::string::npos; });
}

// The line a report closes with: Google Ads' "Total: ..." rows, a Microsoft "Total" row and its
// copyright line.
bool isClosingLine(const std::vector<std::string>& fields)
{
    const std::string_view first = trim(fields.front());
    return first.starts_with("Total:") || first == "Total" || first.starts_with("\u00A9");
}

// The lines of text, without their breaks (CR LF, LF or CR).
template <typename Visit> void forEachLine(std::string_view text, Visit&& visit)
{
    std::size_t start = 0;
    std::int64_t number = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        if (!visit(++number, text.substr(start, end - start)))
            return;
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size()
            && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

} // namespace

std::uint32_t SearchTerms::campaignIndex(std::string_view name)
{
    const auto [at, added] = m_campaignLookup.try_emplace(
        std::string(name), static_cast<std::uint32_t>(campaigns.size()));
    if (added)
        campaigns.emplace_back(name);
    return at->second;
}

std::uint32_t SearchTerms::adGroupIndex(std::uint32_t campaign, std::string_view name)
{
    std::string key = std::to_string(campaign);
    key += '\0';
    key += name;
    const auto [at, added]
        = m_adGroupLookup.try_emplace(std::move(key), static_cast<std::uint32_t>(adGroups.size()));
    if (added)
        adGroups.push_back({ campaign, std::string(name) });
    return at->second;
}

std::optional<std::int64_t> parseReportNumber(std::string_view field, int decimals)
{
    field = trim(field);
    if (field.empty() || field == "--")
        return 0;
    std::int64_t whole = 0;
    std::int64_t fraction = 0;
    int fractionDigits = 0;
    bool inFraction = false;
    bool digits = false;
    // Where the last group separator stood, to hold "1,23" and "12,3456" to groups of three.
    std::size_t sinceSeparator = std::string::npos;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max() / 10 / 1'000'000;
    for (const char c : field) {
        if (c >= '0' && c <= '9') {
            digits = true;
            if (inFraction) {
                if (++fractionDigits > decimals)
                    return std::nullopt;
                fraction = fraction * 10 + (c - '0');
            } else {
                if (whole > kMax)
                    return std::nullopt;
                whole = whole * 10 + (c - '0');
                if (sinceSeparator != std::string::npos)
                    ++sinceSeparator;
            }
        } else if (c == ',' && !inFraction && digits
            && (sinceSeparator == std::string::npos || sinceSeparator == 3)) {
            sinceSeparator = 0;
        } else if (c == '.' && !inFraction && digits && decimals > 0) {
            inFraction = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits || (sinceSeparator != std::string::npos && sinceSeparator != 3)
        || (inFraction && fractionDigits == 0))
        return std::nullopt;
    std::int64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    for (int i = fractionDigits; i < decimals; ++i)
        fraction *= 10;
    return whole * scale + fraction;
}

std::optional<ReportError> readSearchTermsReport(
    std::string_view bytes, SearchTerms& into, ReportShape* shape)
{
    const std::string text = decodeText(bytes);
    std::vector<std::string> fields;
    std::optional<Header> header;
    // The line most like a header, for the message when there is none.
    Header best = readHeader({});
    char separator = ',';
    std::optional<ReportError> error;
    SearchTerms added;
    std::vector<SearchTermRow> rows;
    std::string lastCampaign;
    std::string lastAdGroup;
    std::pair<std::uint32_t, std::uint32_t> lastIds;
    const auto fail = [&](std::int64_t line, std::string message) {
        error = ReportError { line, std::move(message) };
        return false;
    };
    forEachLine(text, [&](std::int64_t number, std::string_view line) {
        if (trim(line).empty())
            return true;
        if (!header) {
            // A title or date-range line before the header is not an error; a header has the
            // term's column, and the separator it uses is the file's.
            const char lineSeparator = line.find('\t') != std::string_view::npos ? '\t' : ',';
            if (!splitFields(line, lineSeparator, fields))
                return true;
            const Header candidate = readHeader(fields);
            if (candidate.found > best.found)
                best = candidate;
            if (complete(candidate)) {
                header = candidate;
                separator = lineSeparator;
            }
            return true;
        }
        if (!splitFields(line, separator, fields))
            return fail(number, std::string(text::kStUnclosedQuote));
        if (isClosingLine(fields))
            return true;
        if (fields.size() < header->fields)
            return fail(number,
                negatives::fillIn(text::kStFieldCount,
                    { std::to_string(fields.size()), std::to_string(header->fields) }));
        const auto field = [&](Role role) -> std::string_view {
            const std::size_t at = header->column[role];
            return at == std::string::npos ? std::string_view() : std::string_view(fields[at]);
        };
        SearchTermRow row;
        const auto number6 = [&](Role role, int decimals, std::int64_t& out) {
            const auto value = parseReportNumber(field(role), decimals);
            if (!value) {
                const auto& names = header->shape == ReportShape::MicrosoftApi ? kApiNames
                    : header->shape == ReportShape::MicrosoftWeb               ? kMicrosoftNames
                                                                               : kGoogleNames;
                return fail(number, fillQuoted(text::kStBadNumber, { field(role), names[role] }));
            }
            out = *value;
            return true;
        };
        if (!number6(Impressions, 0, row.impressions) || !number6(Clicks, 0, row.clicks)
            || !number6(Cost, 6, row.cost) || !number6(Conversions, 6, row.conversions)
            || !number6(ConversionValue, 6, row.conversionValue))
            return false;
        row.term = std::string(trim(field(Term)));
        // Rows of one ad group come together: the last one's numbers are looked up once.
        const std::string_view campaign = trim(field(Campaign));
        const std::string_view adGroup = trim(field(AdGroup));
        if (rows.empty() || campaign != lastCampaign || adGroup != lastAdGroup) {
            lastCampaign = campaign;
            lastAdGroup = adGroup;
            lastIds = { added.campaignIndex(campaign), 0 };
            lastIds.second = added.adGroupIndex(lastIds.first, adGroup);
        }
        row.campaign = lastIds.first;
        row.adGroup = lastIds.second;
        rows.push_back(std::move(row));
        return true;
    });
    if (error)
        return error;
    if (!header)
        return ReportError { 0, negatives::fillIn(text::kStNotAReport, { missingColumns(best) }) };
    if (shape)
        *shape = header->shape;
    // The report's own campaign and ad group numbers become those of into.
    std::vector<std::uint32_t> campaigns;
    for (const std::string& name : added.campaigns)
        campaigns.push_back(into.campaignIndex(name));
    std::vector<std::uint32_t> adGroups;
    for (const AdGroupName& group : added.adGroups)
        adGroups.push_back(into.adGroupIndex(campaigns[group.campaign], group.name));
    into.rows.reserve(into.rows.size() + rows.size());
    for (SearchTermRow& row : rows) {
        row.campaign = campaigns[row.campaign];
        row.adGroup = adGroups[row.adGroup];
        into.rows.push_back(std::move(row));
    }
    return std::nullopt;
}

} // namespace plovera::searchterms
