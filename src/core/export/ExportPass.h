#pragma once

// The one pass every platform format is written by, and what it checks as it goes. Internal to
// core/export (see FormatDescriptor.h).
//
// A row writer gets the rows' bytes to put through a RowOut: put() for bytes inside a row (or
// outside any, like a byte order mark), endRow() for the bytes that end a row. The RowOut counts
// the rows and bytes for the file limits, so no writer counts its own.

#include "core/FieldText.h"
#include "core/Messages.h"
#include "core/Utf8.h"
#include "core/ads/AdPlaceholders.h"
#include "core/export/Export.h"
#include "core/export/FormatDescriptor.h"
#include "core/generate/ListWalk.h"
#include "core/generate/Numbering.h"
#include "core/text.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace plovera::exportpass {

// The pattern with {1}, {2}, ... replaced by the values in order.
std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> values);
std::string numberText(std::uint64_t n);

// Throws ExportRefused for a limit the run breaks.
[[noreturn]] void refuse(std::string message);

// When text holds what no platform file can carry (findTextFault in core/Utf8.h), the refusal: lead
// (which names the entry and quotes it), what it holds and the byte where that starts. Nothing for
// clean text.
std::optional<std::string> textFaultMessage(std::string_view lead, std::string_view textValue);

// The line (from 1) of lines that holds keyword k (from 1): the k-th line that is not blank.
// Looked for only when a keyword is refused, so the pass keeps no line numbers.
std::int64_t keywordLineOf(const KeywordLines& lines, std::int64_t k);

// Why the marked keyword lines cannot write the keyword as itself (it starts with '-' or holds
// '[', ']' or '"'), or nothing.
std::optional<std::string> markConflict(std::string_view keyword);

// Whether a cell's text is what the platform's importer reads as a command
// (limits.commandCell, spaces around it aside).
bool isCommandCell(std::string_view cell, const PlatformLimits& limits);
// When it is, the refusal naming where it stands; nothing otherwise. The pass asks
// isCommandCell() first, so that naming a keyword's line is never paid for a clean one.
std::optional<std::string> commandCellMessage(
    std::string_view where, std::string_view cell, const PlatformLimits& limits);

// When the ad's display URL (its final URL's domain, path 1 and path 2) is longer than the
// platform takes (PreparedExport::displayUrlCharacters, 0 for no limit), the refusal naming the
// ad (a from 0) and, when the ads differ by ad group, the ad group.
std::optional<std::string> displayUrlMessage(std::string_view platform, std::size_t limit,
    const ads::ResponsiveAd& ad, std::size_t a, std::optional<std::string_view> adGroup);

// Keywords of one ad group and match type that differ only in capitals: both platforms take
// them as one keyword and flag the second as a duplicate on import, so the files write the
// first spelling once. Told each ad group, each keyword line and each entry in the order of the
// pass; the case-folded texts of an ad group live in memory of their own, dropped at the next.
class CaseMerge {
public:
    // Whether an ad group can hold two lines at all (not with one ad group per keyword).
    explicit CaseMerge(bool active)
        : m_active(active)
    {
    }

    void startAdGroup()
    {
        if (!m_active)
            return;
        m_seen.reset();
        m_memory.release();
        m_seen.emplace(&m_memory);
        // A line whose entries go on into this ad group is met anew here.
        m_types = m_lineStarted ? &find(m_key) : nullptr;
    }
    void startLine(std::string_view keyword)
    {
        if (!m_active)
            return;
        m_key.clear();
        appendSimpleCaseFold(m_key, keyword);
        if (!m_seen)
            m_seen.emplace(&m_memory);
        m_types = &find(m_key);
        m_lineStarted = true;
    }
    // Whether the line's entry of match type `type` is written: false (and counted) when an
    // earlier line of the ad group wrote the same text, capitals aside, in that type.
    bool first(std::size_t type)
    {
        if (!m_active)
            return true;
        const std::uint32_t bit = std::uint32_t { 1 } << type;
        if ((*m_types & bit) != 0) {
            ++m_merged;
            return false;
        }
        *m_types |= bit;
        return true;
    }
    std::int64_t merged() const { return m_merged; }

private:
    // The match types written so far of the folded text, one bit each; looked up once a line.
    std::uint32_t& find(std::string_view folded)
    {
        return m_seen
            ->emplace(
                std::piecewise_construct, std::forward_as_tuple(folded), std::forward_as_tuple(0U))
            .first->second;
    }

    bool m_active;
    bool m_lineStarted = false;
    std::string m_key;
    std::uint32_t* m_types = nullptr;
    std::int64_t m_merged = 0;
    std::pmr::monotonic_buffer_resource m_memory;
    std::optional<std::pmr::unordered_map<std::pmr::string, std::uint32_t>> m_seen;
};

// The ads of each ad group as a row writer writes them: the written ones as they stand, or with
// {group} filled from the ad group's name. An ad group whose name cannot fit a text refuses the
// run, so the pass that measures the file checks every ad group's ads on its way.
class AdGroupAdsOut {
public:
    explicit AdGroupAdsOut(const PreparedExport& prepared)
        : m_ads(prepared.ads ? &*prepared.ads : nullptr)
        , m_platform(prepared.platform)
        , m_displayUrlCharacters(prepared.displayUrlCharacters)
    {
    }

    // Whether the file holds ads at all.
    bool any() const { return m_ads != nullptr; }
    // Whether the ads differ from one ad group to the next.
    bool perAdGroup() const { return m_ads && m_ads->usesGroupName(); }
    const std::vector<ads::ResponsiveAd>& written() const { return m_ads->written(); }

    // The ads of the ad group; valid until the next call.
    const std::vector<ads::ResponsiveAd>& of(std::string_view adGroup)
    {
        if (!m_ads->usesGroupName())
            return m_ads->written();
        if (std::optional<std::string> refusal = m_ads->fill(adGroup, m_filled))
            refuse(std::move(*refusal));
        // The ads as written were checked before the pass; filled, each ad group's are.
        for (std::size_t a = 0; a < m_filled.size(); ++a) {
            if (auto refusal
                = displayUrlMessage(m_platform, m_displayUrlCharacters, m_filled[a], a, adGroup))
                refuse(std::move(*refusal));
        }
        return m_filled;
    }

private:
    const ads::AdGroupAds* m_ads;
    std::string_view m_platform;
    std::size_t m_displayUrlCharacters;
    std::vector<ads::ResponsiveAd> m_filled;
};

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
        // The names of a campaign live in memory of their own, dropped at once at the next one:
        // no allocation and no free per ad group.
        m_adGroupNames.reset();
        m_namesMemory.release();
        m_adGroupNames.emplace(&m_namesMemory);
        const auto entity = [&] { return fillQuoted(text::kExportEntityCampaign, { name }); };
        countWithin(m_campaigns, m_limits.campaignsPerAccount, text::kExportCountCampaigns, entity);
        lengthWithin(name, m_limits.campaignNameCharacters, text::kExportWhatCampaignNames, entity);
    }

    // nameIsCheckedKeyword: the name is a keyword the pass checks against the keywords' own,
    // stricter length, which is the refusal that tells the person what to change.
    void adGroup(std::string_view campaign, std::string_view name, bool nameIsCheckedKeyword)
    {
        ++m_adGroupsInCampaign;
        m_keywordsInAdGroup = 0;
        const auto entity = [&] {
            return fillQuoted(text::kExportEntityAdGroup, { name, campaign });
        };
        countWithin(m_adGroupsInCampaign, m_limits.adGroupsPerCampaign,
            text::kExportCountAdGroupsInCampaign, entity);
        if (!nameIsCheckedKeyword || m_limits.keywordCharacters == 0
            || m_limits.keywordCharacters > m_limits.adGroupNameCharacters)
            lengthWithin(
                name, m_limits.adGroupNameCharacters, text::kExportWhatAdGroupNames, entity);
    }

    // Named ad groups (not numbered ones, which never repeat): both platforms tell an ad group
    // by its name within its campaign, so a second of the same name would be read as the first
    // (or refused) on import. A file without ad groups (no limit on them) needs no check. Before
    // adGroup(), whose count keeps the set within the platform's limit.
    void adGroupNameOnce(std::string_view campaign, std::string_view name)
    {
        if (m_limits.adGroupsPerCampaign <= 0)
            return;
        if (!m_adGroupNames)
            m_adGroupNames.emplace(&m_namesMemory);
        if (m_adGroupNames->emplace(name).second)
            return;
        refuse(fillIn(text::kExportRepeatedAdGroup, { m_limits.platform, name, campaign }));
    }

    // Once per keyword line.
    void keywordText(std::string_view keyword, std::string_view adGroup)
    {
        const auto entity = [&] {
            return fillQuoted(text::kExportEntityKeyword, { keyword, adGroup });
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
            return fillQuoted(text::kExportEntityKeyword, { keyword, adGroup });
        };
        countWithin(
            m_keywords, m_limits.keywordsPerAccount, text::kExportCountKeywordsInAccount, entity);
        countWithin(m_keywordsInAdGroup, m_limits.keywordsPerAdGroup,
            text::kExportCountKeywordsInAdGroup, entity);
    }

    // After each entry's rows are written, with the rows and bytes of the file so far.
    template <class Entity> void wrote(std::int64_t rows, std::uint64_t bytes, Entity&& entity)
    {
        countWithin(rows, m_limits.rowsPerFile, text::kExportCountRows, entity);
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
    std::pmr::monotonic_buffer_resource m_namesMemory;
    std::optional<std::pmr::unordered_set<std::pmr::string>> m_adGroupNames;
};

// Counts the rows and bytes on their way to the writer.
template <class Out> class RowOut {
public:
    explicit RowOut(Out& out)
        : m_out(out)
    {
    }
    void put(std::string_view bytes)
    {
        m_bytes += bytes.size();
        m_out.put(bytes);
    }
    // The last bytes of a row (CR LF included).
    void endRow(std::string_view bytes)
    {
        put(bytes);
        ++m_rows;
    }
    std::uint64_t bytes() const { return m_bytes; }
    std::int64_t rows() const { return m_rows; }

private:
    Out& m_out;
    std::uint64_t m_bytes = 0;
    std::int64_t m_rows = 0;
};

// What the pass asks of a format's row writer, for each kind of row it walks: the rows that
// open the file, a campaign's, each campaign negative of a campaign (after the campaign's rows),
// an ad group's (with its ad), each ad group negative of an ad group (after the ad group's rows:
// the keyword text written as an exact negative), and a keyword entry's (the line's text first,
// once per keyword line, then one call per match type index).
template <class Writer>
concept RowWriter = requires(Writer& writer, RowOut<listwalk::SizeCounter>& counted,
    RowOut<listwalk::ChunkWriter>& written, std::string_view name, std::size_t type,
    const NegativeKeyword& negative)
{
    writer.begin(counted);
    writer.begin(written);
    writer.campaign(counted, name);
    writer.campaign(written, name);
    writer.campaignNegative(counted, name, negative);
    writer.campaignNegative(written, name, negative);
    writer.adGroup(counted, name, name);
    writer.adGroup(written, name, name);
    writer.adGroupNegative(counted, name, name, name);
    writer.adGroupNegative(written, name, name, name);
    writer.keywordLine(name);
    writer.keyword(counted, type);
    writer.keyword(written, type);
    requires std::constructible_from<Writer, const PreparedExport&>;
};

// The run in one format through out: the format's opening rows, then each campaign before its
// first ad group, each ad group (with its ad) before its keywords, in the order of the classic
// lists, every entry checked against the limits as it is met.
// Returns how many keyword entries were merged into another of their ad group (CaseMerge).
template <RowWriter Writer, class Out>
std::int64_t runPass(const ListInput& input, const PreparedExport& prepared, Writer& format,
    const PlatformLimits& limits, Out& out, Progress& report)
{
    const listwalk::PassPlan plan(input);
    plan->requireCampaignSize();
    const bool numbered = plan->grouping() == Grouping::Numbered;
    const std::string name = sanitizeField(input.state.campaignName);

    RowOut<Out> counted(out);
    Guard guard(limits);
    CaseMerge caseMerge(plan->grouping() != Grouping::PerKeyword);
    format.begin(counted);
    guard.wrote(counted.rows(), counted.bytes(), [] { return std::string(); });

    std::int64_t campaign = 0;
    std::string campaignName;
    std::string adGroupName;
    std::string negativeText;
    std::int64_t line = 0;
    const auto startAdGroup = [&](std::int64_t adGroup, std::string_view keyword) {
        const std::int64_t number = plan->campaignOf(adGroup);
        if (number != campaign) {
            campaign = number;
            campaignName.clear();
            appendCampaignField(campaignName, name, campaign);
            if (isCommandCell(campaignName, limits))
                refuse(*commandCellMessage(text::kExportCellCampaign, campaignName, limits));
            guard.campaign(campaignName);
            format.campaign(counted, campaignName);
            guard.wrote(counted.rows(), counted.bytes(),
                [&] { return fillQuoted(text::kExportEntityCampaign, { campaignName }); });
            for (const NegativeKeyword& negative : prepared.negatives) {
                format.campaignNegative(counted, campaignName, negative);
                guard.wrote(counted.rows(), counted.bytes(),
                    [&] { return fillQuoted(text::kExportEntityCampaign, { campaignName }); });
            }
        }
        adGroupName.clear();
        if (numbered)
            appendAdGroupField(adGroupName, name, adGroup);
        else
            adGroupName.assign(keyword);
        // A keyword's name is checked as its keyword, a theme's here.
        if (plan->grouping() == Grouping::Given) {
            if (auto fault = textFaultMessage(
                    fillIn(text::kExportTextAdGroup, { visibleText(adGroupName) }), adGroupName))
                refuse(std::move(*fault));
            if (isCommandCell(adGroupName, limits))
                refuse(*commandCellMessage(fillIn(text::kExportCellAdGroup,
                                               { numberText(static_cast<std::uint64_t>(adGroup)) }),
                    adGroupName, limits));
        }
        caseMerge.startAdGroup();
        if (!numbered)
            guard.adGroupNameOnce(campaignName, adGroupName);
        guard.adGroup(campaignName, adGroupName,
            plan->grouping() == Grouping::PerKeyword && !input.matchTypes.empty());
        format.adGroup(counted, campaignName, adGroupName);
        guard.wrote(counted.rows(), counted.bytes(), [&] {
            return fillQuoted(text::kExportEntityAdGroup, { adGroupName, campaignName });
        });
        const auto c = static_cast<std::size_t>(campaign - 1);
        const auto g = static_cast<std::size_t>((adGroup - 1) % plan->adGroupsPerCampaign());
        if (c < prepared.cross.lines.size() && g < prepared.cross.lines[c].size()) {
            for (const std::int64_t k : prepared.cross.lines[c][g]) {
                prepared.keywordsByNumber->readLine(k, negativeText);
                format.adGroupNegative(
                    counted, campaignName, adGroupName, sanitizeFieldInPlace(negativeText));
                guard.wrote(counted.rows(), counted.bytes(), [&] {
                    return fillQuoted(text::kExportEntityAdGroup, { adGroupName, campaignName });
                });
            }
        }
    };
    const std::int64_t lastAdGroup = listwalk::walkPlan(input, *plan, report, true, startAdGroup,
        [&](std::int64_t k, std::string_view keyword, std::size_t type) {
            if (k != line) {
                line = k;
                const auto lead = [&](std::string_view pattern, std::string_view what) {
                    return fillIn(pattern,
                        { numberText(static_cast<std::uint64_t>(keywordLineOf(input.keywords, k))),
                            visibleText(keyword), what });
                };
                if (findTextFault(keyword))
                    refuse(*textFaultMessage(lead(text::kExportTextKeyword, {}), keyword));
                if (isCommandCell(keyword, limits))
                    refuse(*commandCellMessage(fillIn(text::kExportCellKeyword,
                                                   { numberText(static_cast<std::uint64_t>(
                                                       keywordLineOf(input.keywords, k))) }),
                        keyword, limits));
                // A writer that marks the match type in the keyword's own text says so.
                if constexpr (requires { requires Writer::kWritesMarks; }) {
                    if (const std::optional<std::string> conflict = markConflict(keyword))
                        refuse(lead(text::kExportKeywordMarks, *conflict));
                }
                guard.keywordText(keyword, adGroupName);
                format.keywordLine(keyword);
                caseMerge.startLine(keyword);
            }
            if (!caseMerge.first(type))
                return;
            guard.keywordEntry(keyword, adGroupName);
            format.keyword(counted, type);
            guard.wrote(counted.rows(), counted.bytes(), [&] {
                return fillQuoted(text::kExportEntityKeyword, { keyword, adGroupName });
            });
        });
    // Numbered ad groups past those the keywords fill, as the classic ad group list has them.
    if (numbered) {
        for (std::int64_t adGroup = lastAdGroup + 1; adGroup <= plan->adGroupCount(); ++adGroup)
            startAdGroup(adGroup, {});
    }
    return caseMerge.merged();
}

// The pass of one format, reporting as a list pass over the keyword lines.
template <RowWriter Writer, class Out>
std::int64_t runFormat(const PlatformLimits& limits, const ListInput& input,
    const PreparedExport& prepared, Out& out, Progress& report)
{
    report.setCaption(text::kExportingCaption);
    report.setRange(listwalk::PassPlan(input)->keywordCount());
    Writer writer(prepared);
    return runPass(input, prepared, writer, limits, out, report);
}

// A platform format's descriptor: its facts, and its row writer's two passes checked against its
// limits.
template <RowWriter Writer, const PlatformLimits& kLimits>
constexpr FormatDescriptor describeFormat(ExportFormat format, std::string_view name,
    std::string_view filter, std::string_view suffix, bool needsDailyBudget, bool holdsAds,
    NegativeFacts negatives)
{
    return FormatDescriptor { format, name, filter, suffix, needsDailyBudget, holdsAds, &kLimits,
        [](const ListInput& input, const PreparedExport& prepared, Progress& report) {
            listwalk::SizeCounter counter;
            return runFormat<Writer>(kLimits, input, prepared, counter, report);
        },
        [](const ListInput& input, const PreparedExport& prepared, Progress& report,
            listwalk::ChunkWriter& out) {
            return runFormat<Writer>(kLimits, input, prepared, out, report);
        },
        negatives };
}

} // namespace plovera::exportpass
