#include "core/export/Export.h"

#include "core/Arithmetic.h"
#include "core/export/CsvText.h"
#include "core/export/ResponsiveSearchAd.h"
#include "core/generate/FieldText.h"
#include "core/generate/ListWalk.h"
#include "core/generate/Numbering.h"

#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace plovera {

namespace {

constexpr std::string_view kCrLf = "\r\n";
// The bulk service takes UTF-8 only with a byte order mark; the editor's import reads it too,
// and with it spreadsheet programs open non-Latin text as UTF-8 instead of a local code page.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The pattern with {1}, {2}, ... replaced by the values in order.
std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}'
            && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (n < values.size()) {
                out.append(values.begin()[n]);
                i += 2;
                continue;
            }
        }
        out.push_back(pattern[i]);
    }
    return out;
}

std::string numberText(std::uint64_t n)
{
    return std::to_string(n);
}

// The published limits a file is checked against; 0 where nothing is published or nothing
// applies.
struct PlatformLimits {
    std::string_view platform;
    std::size_t keywordCharacters;
    std::size_t keywordWords;
    std::size_t campaignNameCharacters;
    std::size_t adGroupNameCharacters;
    std::int64_t keywordsPerAccount;
    std::int64_t keywordsPerAdGroup;
    std::int64_t campaignsPerAccount;
    std::int64_t adGroupsPerCampaign;
    std::int64_t rowsPerFile;
    std::uint64_t bytesPerFile;
    std::size_t finalUrlCharacters;
};

// Keywords of at most 80 characters and 10 words (Google Ads' keyword rules as
// https://experienceleague.adobe.com/en/docs/advertising/search-social-commerce/campaign-management/management/campaigns/keywords/keyword-settings-by-network/keyword-settings-google
// sums them up); 10,000 campaigns, 20,000 ad groups per campaign, 20,000 ad group targeting
// items per ad group and 5 million per account
// (https://support.google.com/google-ads/answer/6372658). The editor publishes no file size or
// row limit.
constexpr PlatformLimits kGoogleLimits { text::kPlatformGoogleAds, 80, 10, 0, 0, 5'000'000, 20'000,
    10'000, 20'000, 0, 0, 0 };

// Keyword text of at most 100 characters (bulk-service/keyword); campaign names of 128 and ad
// group names of 256 characters, 10,000 campaigns per account, 20,000 ad groups per campaign,
// 20,000 keywords per ad group and 5,000,000 per account (guides/entity-hierarchy-limits);
// uploads of at most 100MB and 4 million rows (guides/bulk-download-upload), counted here as
// 100,000,000 bytes and every row of the file; final URLs of 2,048 characters
// (bulk-service/responsive-search-ad). All under
// https://learn.microsoft.com/en-us/advertising/.
constexpr PlatformLimits kMicrosoftLimits { text::kPlatformMicrosoftAdvertising, 100, 0, 128, 256,
    5'000'000, 20'000, 10'000, 20'000, 4'000'000, 100'000'000, 2048 };

// Keywords for either platform's box: the stricter keyword rules of the two.
constexpr PlatformLimits kKeywordBoxLimits { text::kPlatformKeywordBoxes, 80, 10, 0, 0, 0, 0, 0, 0,
    0, 0, 0 };

[[noreturn]] void refuse(std::string message)
{
    throw ExportRefused(
        ExportProblem { ExportProblemKind::BeyondPlatformLimit, std::move(message) });
}

// Checks each entry against the limits as the pass meets it.
class Guard {
public:
    explicit Guard(const PlatformLimits& limits)
        : m_limits(limits)
    {
    }

    void campaign(std::string_view name)
    {
        ++m_campaigns;
        m_adGroupsInCampaign = 0;
        const auto entity = [&] { return fillIn(text::kExportEntityCampaign, { name }); };
        countWithin(m_campaigns, m_limits.campaignsPerAccount, text::kExportCountCampaigns, entity);
        lengthWithin(name, m_limits.campaignNameCharacters, text::kExportWhatCampaignNames, entity);
    }

    void adGroup(std::string_view campaign, std::string_view name)
    {
        ++m_adGroupsInCampaign;
        m_keywordsInAdGroup = 0;
        const auto entity = [&] { return fillIn(text::kExportEntityAdGroup, { name, campaign }); };
        countWithin(m_adGroupsInCampaign, m_limits.adGroupsPerCampaign,
            text::kExportCountAdGroupsInCampaign, entity);
        lengthWithin(name, m_limits.adGroupNameCharacters, text::kExportWhatAdGroupNames, entity);
    }

    // Once per keyword line.
    void keywordText(std::string_view keyword, std::string_view adGroup)
    {
        const auto entity = [&] {
            return fillIn(text::kExportEntityKeyword, { keyword, adGroup });
        };
        lengthWithin(keyword, m_limits.keywordCharacters, text::kExportWhatKeywords, entity);
        if (m_limits.keywordWords > 0) {
            const std::size_t words = countWords(keyword);
            if (words > m_limits.keywordWords)
                refuse(fillIn(text::kExportLimitWords,
                    { m_limits.platform, numberText(m_limits.keywordWords), entity(),
                        numberText(words) }));
        }
    }

    // Once per keyword entry.
    void keywordEntry(std::string_view keyword, std::string_view adGroup)
    {
        ++m_keywords;
        ++m_keywordsInAdGroup;
        const auto entity = [&] {
            return fillIn(text::kExportEntityKeyword, { keyword, adGroup });
        };
        countWithin(
            m_keywords, m_limits.keywordsPerAccount, text::kExportCountKeywordsInAccount, entity);
        countWithin(m_keywordsInAdGroup, m_limits.keywordsPerAdGroup,
            text::kExportCountKeywordsInAdGroup, entity);
    }

    // After each entry's rows are written, with the bytes of the file so far.
    template <class Entity> void wrote(int rows, std::uint64_t bytes, Entity&& entity)
    {
        m_rows += rows;
        countWithin(m_rows, m_limits.rowsPerFile, text::kExportCountRows, entity);
        if (m_limits.bytesPerFile > 0 && bytes > m_limits.bytesPerFile)
            refuse(fillIn(text::kExportLimitBytes,
                { m_limits.platform, numberText(m_limits.bytesPerFile), entity() }));
    }

private:
    template <class Entity>
    void countWithin(std::int64_t count, std::int64_t limit, std::string_view what, Entity&& entity)
    {
        if (limit > 0 && count > limit)
            refuse(fillIn(text::kExportLimitCount,
                { m_limits.platform, numberText(static_cast<std::uint64_t>(limit)), what, entity(),
                    numberText(static_cast<std::uint64_t>(count)) }));
    }

    template <class Entity>
    void lengthWithin(
        std::string_view textValue, std::size_t limit, std::string_view what, Entity&& entity)
    {
        // A text can have no more characters than bytes: most never need counting.
        if (limit == 0 || textValue.size() <= limit)
            return;
        const std::size_t length = countCharacters(textValue);
        if (length > limit)
            refuse(fillIn(text::kExportLimitLength,
                { m_limits.platform, what, numberText(limit), entity(), numberText(length) }));
    }

    const PlatformLimits& m_limits;
    std::int64_t m_campaigns = 0;
    std::int64_t m_adGroupsInCampaign = 0;
    std::int64_t m_keywords = 0;
    std::int64_t m_keywordsInAdGroup = 0;
    std::int64_t m_rows = 0;
};

// Counts the bytes on their way to the writer.
template <class Out> class Tally {
public:
    explicit Tally(Out& out)
        : m_out(out)
    {
    }
    void put(std::string_view bytes)
    {
        m_bytes += bytes.size();
        m_out.put(bytes);
    }
    std::uint64_t bytes() const { return m_bytes; }

private:
    Out& m_out;
    std::uint64_t m_bytes = 0;
};

enum class MatchKind { Broad, Exact, Phrase };

// The checked match type boxes' captions, which are also both platforms' words for them.
std::vector<MatchKind> matchKindsOf(const std::vector<std::string>& captions)
{
    std::vector<MatchKind> kinds;
    for (const std::string& caption : captions) {
        if (caption == text::kMatchBroad)
            kinds.push_back(MatchKind::Broad);
        else if (caption == text::kMatchExact)
            kinds.push_back(MatchKind::Exact);
        else if (caption == text::kMatchPhrase)
            kinds.push_back(MatchKind::Phrase);
        else
            throw std::invalid_argument("unknown match type: " + caption);
    }
    return kinds;
}

std::string_view platformWord(MatchKind kind)
{
    switch (kind) {
    case MatchKind::Broad:
        return text::kMatchBroad;
    case MatchKind::Exact:
        return text::kMatchExact;
    case MatchKind::Phrase:
        return text::kMatchPhrase;
    }
    return {};
}

// Everything a format needs besides the walk, worked out once before it.
struct Prepared {
    std::string dailyBudget;
    std::string bid;
    std::optional<ResponsiveSearchAd> ad;
    std::vector<MatchKind> matchKinds;
    std::string timeZone;
};

// A row of a CSV file with a fixed set of columns; cells not set stay empty.
class CsvRow {
public:
    explicit CsvRow(std::size_t columns)
        : m_cells(columns)
    {
    }
    CsvRow& set(std::size_t column, std::string_view value)
    {
        m_cells.at(column) = value;
        return *this;
    }
    // Cells [from, to) joined by commas.
    void append(std::string& out, std::size_t from, std::size_t to) const
    {
        for (std::size_t i = from; i < to; ++i) {
            if (i > from)
                out.push_back(',');
            appendCsvField(out, m_cells[i]);
        }
    }
    std::string line() const
    {
        std::string out;
        append(out, 0, m_cells.size());
        out.append(kCrLf);
        return out;
    }
    std::size_t size() const { return m_cells.size(); }

private:
    std::vector<std::string_view> m_cells;
};

// Keyword rows differ only in the keyword and match type cells: the cells before the keyword
// are made once per ad group, those after it once per match type, and the keyword cell once
// per keyword line.
class KeywordRows {
public:
    // row: a keyword row of the ad group with every cell but keyword and match type set.
    void startAdGroup(const CsvRow& row, std::size_t keywordColumn)
    {
        m_prefix.clear();
        row.append(m_prefix, 0, keywordColumn);
        m_prefix.push_back(',');
    }
    // rowTails[t]: "," and the cells after the keyword for match type t, and CR LF.
    void setTails(std::vector<std::string> tails) { m_tails = std::move(tails); }
    void startLine(std::string_view keyword)
    {
        m_keyword.clear();
        appendCsvField(m_keyword, keyword);
    }
    template <class Out> void put(Out& out, std::size_t type) const
    {
        out.put(m_prefix);
        out.put(m_keyword);
        out.put(m_tails[type]);
    }

private:
    std::string m_prefix;
    std::string m_keyword;
    std::vector<std::string> m_tails;
};

// The tails of keyword rows: "," + cells [keywordColumn + 1, end) + CR LF, with the match type
// cell set to each type's word.
std::vector<std::string> keywordTails(CsvRow row, std::size_t keywordColumn,
    std::size_t matchColumn, const std::vector<MatchKind>& kinds)
{
    std::vector<std::string> tails;
    for (const MatchKind kind : kinds) {
        row.set(matchColumn, platformWord(kind));
        std::string tail(",");
        row.append(tail, keywordColumn + 1, row.size());
        tail.append(kCrLf);
        tails.push_back(std::move(tail));
    }
    return tails;
}

namespace google {

enum Column : std::size_t {
    kCampaign,
    kCampaignType,
    kCampaignStatus,
    kDailyBudget,
    kBidStrategy,
    kAdGroup,
    kMaxCpc,
    kKeyword,
    kCriterionType,
    kAdType,
    kHeadline1,
    kDescription1 = kHeadline1 + kMaxHeadlines,
    kFinalUrl = kDescription1 + kMaxDescriptions,
    kPath1,
    kPath2,
    kColumns,
};

class Format {
public:
    explicit Format(const Prepared& prepared)
        : m_prepared(prepared)
    {
        for (std::size_t i = 1; i <= kMaxHeadlines; ++i)
            m_names.push_back(std::string(text::kGoogleColHeadline) + std::to_string(i));
        for (std::size_t i = 1; i <= kMaxDescriptions; ++i)
            m_names.push_back(std::string(text::kGoogleColDescription) + std::to_string(i));
        m_keywordRows.setTails(
            keywordTails(CsvRow(kColumns), kKeyword, kCriterionType, prepared.matchKinds));
    }

    template <class Out> int begin(Out& out)
    {
        CsvRow header(kColumns);
        header.set(kCampaign, text::kGoogleColCampaign)
            .set(kCampaignType, text::kGoogleColCampaignType)
            .set(kCampaignStatus, text::kGoogleColCampaignStatus)
            .set(kDailyBudget, text::kGoogleColDailyBudget)
            .set(kBidStrategy, text::kGoogleColBidStrategy)
            .set(kAdGroup, text::kGoogleColAdGroup)
            .set(kMaxCpc, text::kGoogleColMaxCpc)
            .set(kKeyword, text::kGoogleColKeyword)
            .set(kCriterionType, text::kGoogleColCriterionType)
            .set(kAdType, text::kGoogleColAdType)
            .set(kFinalUrl, text::kGoogleColFinalUrl)
            .set(kPath1, text::kGoogleColPath1)
            .set(kPath2, text::kGoogleColPath2);
        for (std::size_t i = 0; i < m_names.size(); ++i)
            header.set(kHeadline1 + i, m_names[i]);
        out.put(kUtf8Bom);
        out.put(header.line());
        return 1;
    }

    template <class Out> int campaign(Out& out, std::string_view name)
    {
        CsvRow row(kColumns);
        row.set(kCampaign, name)
            .set(kCampaignType, text::kGoogleSearch)
            .set(kCampaignStatus, text::kGooglePaused)
            .set(kDailyBudget, m_prepared.dailyBudget)
            .set(kBidStrategy, text::kGoogleManualCpc);
        out.put(row.line());
        return 1;
    }

    template <class Out> int adGroup(Out& out, std::string_view campaign, std::string_view name)
    {
        CsvRow row(kColumns);
        row.set(kCampaign, campaign).set(kAdGroup, name);
        m_keywordRows.startAdGroup(row, kKeyword);
        row.set(kMaxCpc, m_prepared.bid);
        out.put(row.line());
        if (!m_prepared.ad)
            return 1;
        const ResponsiveSearchAd& ad = *m_prepared.ad;
        CsvRow adRow(kColumns);
        adRow.set(kCampaign, campaign)
            .set(kAdGroup, name)
            .set(kAdType, text::kGoogleResponsiveSearchAd)
            .set(kFinalUrl, ad.finalUrl)
            .set(kPath1, ad.path1)
            .set(kPath2, ad.path2);
        for (std::size_t i = 0; i < ad.headlines.size(); ++i)
            adRow.set(kHeadline1 + i, ad.headlines[i]);
        for (std::size_t i = 0; i < ad.descriptions.size(); ++i)
            adRow.set(kDescription1 + i, ad.descriptions[i]);
        out.put(adRow.line());
        return 2;
    }

    void keywordLine(std::string_view keyword) { m_keywordRows.startLine(keyword); }
    template <class Out> void keyword(Out& out, std::size_t type) { m_keywordRows.put(out, type); }

private:
    const Prepared& m_prepared;
    std::vector<std::string> m_names;
    KeywordRows m_keywordRows;
};

} // namespace google

namespace microsoft {

enum Column : std::size_t {
    kType,
    kStatus,
    kId,
    kParentId,
    kCampaign,
    kAdGroup,
    kName,
    kTimeZone,
    kBudget,
    kBudgetType,
    kCampaignType,
    kLanguage,
    kBidStrategy,
    kCpcBid,
    kKeyword,
    kMatchType,
    kBid,
    kFinalUrl,
    kPath1,
    kPath2,
    kHeadline,
    kDescription,
    kColumns,
};

// [{"text":"..."},...]: the asset list a Headline or Description cell holds.
std::string assetList(const std::vector<std::string>& texts)
{
    std::string json("[");
    for (const std::string& asset : texts) {
        if (json.size() > 1)
            json.push_back(',');
        json.push_back('{');
        appendJsonString(json, text::kMsJsonText);
        json.push_back(':');
        appendJsonString(json, asset);
        json.push_back('}');
    }
    json.push_back(']');
    return json;
}

class Format {
public:
    explicit Format(const Prepared& prepared)
        : m_prepared(prepared)
    {
        if (prepared.ad) {
            m_headlines = assetList(prepared.ad->headlines);
            m_descriptions = assetList(prepared.ad->descriptions);
        }
        CsvRow keywordRow(kColumns);
        keywordRow.set(kType, text::kMsTypeKeyword).set(kStatus, text::kMsActive);
        m_keywordRows.setTails(keywordTails(keywordRow, kKeyword, kMatchType, prepared.matchKinds));
    }

    template <class Out> int begin(Out& out)
    {
        CsvRow header(kColumns);
        header.set(kType, text::kMsColType)
            .set(kStatus, text::kMsColStatus)
            .set(kId, text::kMsColId)
            .set(kParentId, text::kMsColParentId)
            .set(kCampaign, text::kMsColCampaign)
            .set(kAdGroup, text::kMsColAdGroup)
            .set(kName, text::kMsColName)
            .set(kTimeZone, text::kMsColTimeZone)
            .set(kBudget, text::kMsColBudget)
            .set(kBudgetType, text::kMsColBudgetType)
            .set(kCampaignType, text::kMsColCampaignType)
            .set(kLanguage, text::kMsColLanguage)
            .set(kBidStrategy, text::kMsColBidStrategy)
            .set(kCpcBid, text::kMsColCpcBid)
            .set(kKeyword, text::kMsColKeyword)
            .set(kMatchType, text::kMsColMatchType)
            .set(kBid, text::kMsColBid)
            .set(kFinalUrl, text::kMsColFinalUrl)
            .set(kPath1, text::kMsColPath1)
            .set(kPath2, text::kMsColPath2)
            .set(kHeadline, text::kMsColHeadline)
            .set(kDescription, text::kMsColDescription);
        CsvRow version(kColumns);
        version.set(kType, text::kMsTypeFormatVersion).set(kName, text::kMsFormatVersion);
        out.put(kUtf8Bom);
        out.put(header.line());
        out.put(version.line());
        return 2;
    }

    template <class Out> int campaign(Out& out, std::string_view name)
    {
        CsvRow row(kColumns);
        row.set(kType, text::kMsTypeCampaign)
            .set(kStatus, text::kMsPaused)
            .set(kCampaign, name)
            .set(kTimeZone, m_prepared.timeZone)
            .set(kBudget, m_prepared.dailyBudget)
            .set(kBudgetType, text::kMsDailyBudgetStandard)
            .set(kCampaignType, text::kMsSearch)
            .set(kLanguage, text::kMsAllLanguages)
            .set(kBidStrategy, text::kMsManualCpc);
        out.put(row.line());
        return 1;
    }

    template <class Out> int adGroup(Out& out, std::string_view campaign, std::string_view name)
    {
        CsvRow keywordRow(kColumns);
        keywordRow.set(kType, text::kMsTypeKeyword)
            .set(kStatus, text::kMsActive)
            .set(kCampaign, campaign)
            .set(kAdGroup, name);
        m_keywordRows.startAdGroup(keywordRow, kKeyword);
        CsvRow row(kColumns);
        row.set(kType, text::kMsTypeAdGroup)
            .set(kStatus, text::kMsActive)
            .set(kCampaign, campaign)
            .set(kAdGroup, name)
            .set(kCpcBid, m_prepared.bid);
        out.put(row.line());
        if (!m_prepared.ad)
            return 1;
        const ResponsiveSearchAd& ad = *m_prepared.ad;
        CsvRow adRow(kColumns);
        adRow.set(kType, text::kMsTypeResponsiveSearchAd)
            .set(kStatus, text::kMsActive)
            .set(kCampaign, campaign)
            .set(kAdGroup, name)
            .set(kFinalUrl, ad.finalUrl)
            .set(kPath1, ad.path1)
            .set(kPath2, ad.path2)
            .set(kHeadline, m_headlines)
            .set(kDescription, m_descriptions);
        out.put(adRow.line());
        return 2;
    }

    void keywordLine(std::string_view keyword) { m_keywordRows.startLine(keyword); }
    template <class Out> void keyword(Out& out, std::size_t type) { m_keywordRows.put(out, type); }

private:
    const Prepared& m_prepared;
    std::string m_headlines;
    std::string m_descriptions;
    KeywordRows m_keywordRows;
};

} // namespace microsoft

namespace marked {

class Format {
public:
    explicit Format(const Prepared& prepared)
        : m_kinds(prepared.matchKinds)
    {
    }

    template <class Out> int begin(Out&) { return 0; }
    template <class Out> int campaign(Out&, std::string_view) { return 0; }
    template <class Out> int adGroup(Out&, std::string_view, std::string_view) { return 0; }

    void keywordLine(std::string_view keyword)
    {
        m_broad.assign(keyword);
        m_broad.append(kCrLf);
        m_exact.assign("[");
        m_exact.append(keyword);
        m_exact.append("]\r\n");
        m_phrase.assign("\"");
        m_phrase.append(keyword);
        m_phrase.append("\"\r\n");
    }

    template <class Out> void keyword(Out& out, std::size_t type)
    {
        switch (m_kinds[type]) {
        case MatchKind::Broad:
            out.put(m_broad);
            break;
        case MatchKind::Exact:
            out.put(m_exact);
            break;
        case MatchKind::Phrase:
            out.put(m_phrase);
            break;
        }
    }

private:
    const std::vector<MatchKind>& m_kinds;
    std::string m_broad;
    std::string m_exact;
    std::string m_phrase;
};

} // namespace marked

// The run in one format through out: the format's opening rows, then each campaign before its
// first ad group, each ad group (with its ad) before its keywords, in the order of the classic
// lists, every entry checked against the limits as it is met.
template <class Format, class Out>
void runPass(const ListInput& input, Format& format, const PlatformLimits& limits, Out& out,
    Progress& report)
{
    const WizardState& state = input.state;
    const std::int64_t perCampaign = listwalk::adGroupsPerCampaign(state);
    const bool fromCampaign = state.adGroupFromCampaign;
    const std::string name = sanitizeField(state.campaignName);

    Tally<Out> tally(out);
    Guard guard(limits);
    guard.wrote(format.begin(tally), tally.bytes(), [] { return std::string(); });

    std::int64_t campaign = 0;
    std::string campaignName;
    std::string adGroupName;
    std::int64_t line = 0;
    const auto startAdGroup = [&](std::int64_t adGroup, std::string_view keyword) {
        const std::int64_t number = ceilDiv(adGroup, perCampaign);
        if (number != campaign) {
            campaign = number;
            campaignName.clear();
            appendCampaignField(campaignName, name, campaign);
            guard.campaign(campaignName);
            guard.wrote(format.campaign(tally, campaignName), tally.bytes(),
                [&] { return fillIn(text::kExportEntityCampaign, { campaignName }); });
        }
        adGroupName.clear();
        if (fromCampaign)
            appendAdGroupField(adGroupName, name, adGroup);
        else
            adGroupName.assign(keyword);
        guard.adGroup(campaignName, adGroupName);
        guard.wrote(format.adGroup(tally, campaignName, adGroupName), tally.bytes(), [&] {
            return fillIn(text::kExportEntityAdGroup, { adGroupName, campaignName });
        });
    };
    const std::int64_t lastAdGroup = listwalk::walkKeywordEntries(input, report, true, startAdGroup,
        [&](std::int64_t k, std::string_view keyword, std::size_t type) {
            if (k != line) {
                line = k;
                guard.keywordText(keyword, adGroupName);
                format.keywordLine(keyword);
            }
            guard.keywordEntry(keyword, adGroupName);
            format.keyword(tally, type);
            guard.wrote(1, tally.bytes(), [&] {
                return fillIn(text::kExportEntityKeyword, { keyword, adGroupName });
            });
        });
    // Ad groups past those the keywords fill, as the classic ad group list has them.
    if (fromCampaign) {
        for (std::int64_t adGroup = lastAdGroup + 1; adGroup <= state.adGroupCount; ++adGroup)
            startAdGroup(adGroup, {});
    }
}

// The pass of one format, reporting as a list pass over the keyword lines.
template <class Out>
void runFormat(ExportFormat format, const ListInput& input, const Prepared& prepared, Out& out,
    Progress& report)
{
    report.setCaption(text::kExportingCaption);
    report.setRange(input.state.keywordCount);
    switch (format) {
    case ExportFormat::GoogleAdsEditor: {
        google::Format writer(prepared);
        runPass(input, writer, kGoogleLimits, out, report);
        return;
    }
    case ExportFormat::MicrosoftAdvertising: {
        microsoft::Format writer(prepared);
        runPass(input, writer, kMicrosoftLimits, out, report);
        return;
    }
    case ExportFormat::MarkedKeywords: {
        marked::Format writer(prepared);
        runPass(input, writer, kKeywordBoxLimits, out, report);
        return;
    }
    case ExportFormat::Classic:
        break;
    }
    throw std::invalid_argument("the classic lists are not a one-file export");
}

const PlatformLimits& limitsOf(ExportFormat format)
{
    return format == ExportFormat::MicrosoftAdvertising ? kMicrosoftLimits : kGoogleLimits;
}

std::optional<ExportProblem> checkAdTexts(
    const ResponsiveSearchAd& ad, const PlatformLimits& limits)
{
    const auto widthWithin = [&](const std::string& value, std::size_t limit, std::string_view what,
                                 std::string_view entity) -> std::optional<ExportProblem> {
        const std::size_t width = countWidth(value);
        if (width <= limit)
            return std::nullopt;
        return ExportProblem { ExportProblemKind::BeyondPlatformLimit,
            fillIn(text::kExportLimitWidth,
                { limits.platform, what, numberText(limit), fillIn(entity, { value }),
                    numberText(width) }) };
    };
    for (const std::string& headline : ad.headlines) {
        if (auto problem = widthWithin(
                headline, kHeadlineWidth, text::kExportWhatHeadlines, text::kExportEntityHeadline))
            return problem;
    }
    for (const std::string& description : ad.descriptions) {
        if (auto problem = widthWithin(description, kDescriptionWidth,
                text::kExportWhatDescriptions, text::kExportEntityDescription))
            return problem;
    }
    if (limits.finalUrlCharacters > 0) {
        const std::size_t length = countCharacters(ad.finalUrl);
        if (length > limits.finalUrlCharacters)
            return ExportProblem { ExportProblemKind::BeyondPlatformLimit,
                fillIn(text::kExportLimitLength,
                    { limits.platform, text::kExportWhatFinalUrls,
                        numberText(limits.finalUrlCharacters),
                        fillIn(text::kExportEntityFinalUrl, { ad.finalUrl }),
                        numberText(length) }) };
    }
    return std::nullopt;
}

// The checks that need no pass over the keywords, and what the pass needs.
std::optional<ExportProblem> prepare(
    ExportFormat format, const ListInput& input, const ExportOptions& options, Prepared& prepared)
{
    prepared.matchKinds = matchKindsOf(input.matchTypes);
    prepared.bid = bidText(input.state.maxCpc, ".");
    prepared.timeZone = sanitizeField(options.microsoftTimeZone);
    const PlatformLimits& limits = limitsOf(format);
    if (exportNeedsDailyBudget(format)) {
        const std::string typed = options.dailyBudgetText.value_or(std::string());
        if (typed.find_first_not_of(' ') == std::string::npos)
            return ExportProblem { ExportProblemKind::DailyBudgetMissing,
                fillIn(text::kExportNeedsDailyBudget, { limits.platform }) };
        const std::optional<std::string> amount = dailyBudgetAmount(typed);
        if (!amount)
            return ExportProblem { ExportProblemKind::DailyBudgetInvalid,
                fillIn(text::kExportBadDailyBudget, { sanitizeField(typed) }) };
        prepared.dailyBudget = *amount;
    }
    if (exportHoldsAds(format) && !options.withoutAds) {
        ResponsiveSearchAd ad = responsiveSearchAdFrom(input.ads);
        if (std::optional<std::string> shortfall = responsiveSearchAdShortfall(ad))
            return ExportProblem { ExportProblemKind::AdsCannotMakeResponsiveSearchAd,
                std::move(*shortfall) };
        if (auto problem = checkAdTexts(ad, limits))
            return problem;
        prepared.ad = std::move(ad);
    }
    return std::nullopt;
}

} // namespace

ExportRefused::ExportRefused(ExportProblem problem)
    : std::runtime_error(problem.message)
    , m_problem(std::move(problem))
{
}

namespace {

// What a front end shows and writes for each format, in the order of ExportFormat.
struct FormatWords {
    std::string_view name;
    std::string_view filter;
    std::string_view suffix;
};

constexpr std::array<FormatWords, kExportFormats.size()> kFormatWords { {
    { text::kFormatClassic, text::kSaveFilterName, text::kSuffixTxt },
    { text::kFormatGoogleAdsEditor, text::kFilterGoogleAdsEditor, text::kSuffixCsv },
    { text::kFormatMicrosoftAdvertising, text::kFilterMicrosoftAdvertising, text::kSuffixCsv },
    { text::kFormatMarkedKeywords, text::kFilterMarkedKeywords, text::kSuffixTxt },
} };

const FormatWords& wordsOf(ExportFormat format)
{
    return kFormatWords[static_cast<std::size_t>(format)];
}

} // namespace

std::string_view exportFormatName(ExportFormat format)
{
    return wordsOf(format).name;
}

std::optional<ExportFormat> parseExportFormat(std::string_view name)
{
    for (const ExportFormat format : kExportFormats) {
        if (exportFormatName(format) == name)
            return format;
    }
    return std::nullopt;
}

std::string_view exportFilterName(ExportFormat format)
{
    return wordsOf(format).filter;
}

std::string_view exportSuffix(ExportFormat format)
{
    return wordsOf(format).suffix;
}

bool exportNeedsDailyBudget(ExportFormat format)
{
    return format == ExportFormat::GoogleAdsEditor || format == ExportFormat::MicrosoftAdvertising;
}

bool exportHoldsAds(ExportFormat format)
{
    return format == ExportFormat::GoogleAdsEditor || format == ExportFormat::MicrosoftAdvertising;
}

std::optional<std::string> dailyBudgetAmount(std::string_view typed)
{
    const std::size_t first = typed.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    typed = typed.substr(first, typed.find_last_not_of(' ') - first + 1);
    std::string number;
    bool separator = false;
    bool digitsAfter = false;
    for (const char c : typed) {
        if (c >= '0' && c <= '9') {
            number.push_back(c);
            digitsAfter = true;
        } else if ((c == '.' || c == ',') && !separator && !number.empty()) {
            number.push_back('.');
            separator = true;
            digitsAfter = false;
        } else {
            return std::nullopt;
        }
    }
    if (!digitsAfter || number.size() > 30)
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size() || !(value > 0)
        || value >= 1e12)
        return std::nullopt;
    return bidText(value, ".");
}

std::optional<ExportProblem> checkExport(
    ExportFormat format, const ListInput& input, const ExportOptions& options, Progress& progress)
{
    if (format == ExportFormat::Classic)
        return std::nullopt;
    Prepared prepared;
    if (std::optional<ExportProblem> problem = prepare(format, input, options, prepared))
        return problem;
    try {
        listwalk::SizeCounter counter;
        runFormat(format, input, prepared, counter, progress);
    } catch (const ExportRefused& refused) {
        return refused.problem();
    }
    return std::nullopt;
}

void streamExport(ExportFormat format, const ListInput& input, const ExportOptions& options,
    Progress& progress, ListSink& sink, std::size_t bufferSize)
{
    if (format == ExportFormat::Classic)
        throw std::invalid_argument("the classic lists are not a one-file export");
    Prepared prepared;
    if (std::optional<ExportProblem> problem = prepare(format, input, options, prepared))
        throw ExportRefused(std::move(*problem));
    listwalk::ChunkWriter writer(sink, bufferSize);
    runFormat(format, input, prepared, writer, progress);
    writer.finish();
}

} // namespace plovera
