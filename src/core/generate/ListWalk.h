#pragma once

// The pieces every list pass is made of, shared by the classic lists and the platform exports
// so that both walk the same keyword lines into the same campaigns and ad groups: the keyword
// line reader, the walk over keyword entries, and the writers a pass puts its bytes through.
// Internal to the core's list code; front ends use ListBuilders.h and export/Export.h.

#include "core/FieldText.h"
#include "core/PageBlock.h"
#include "core/Progress.h"
#include "core/TextBytes.h"
#include "core/WizardState.h"
#include "core/generate/ListBuilders.h"
#include "core/keywords/KeywordLines.h"
#include "core/keywords/Keywords.h"
#include "core/plan/CampaignPlan.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plovera::listwalk {

// Copies n bytes. The fields of a list line are a few dozen bytes long, where a call into the
// library's memcpy costs more than the copy itself: up to 128 bytes are moved by two overlapping
// fixed-size copies, which the compiler turns into plain loads and stores.
inline void copyBytes(char* to, const char* from, std::size_t n)
{
    if (n >= 16) {
        if (n > 128) {
            std::memcpy(to, from, n);
        } else if (n > 64) {
            std::memcpy(to, from, 64);
            std::memcpy(to + n - 64, from + n - 64, 64);
        } else if (n > 32) {
            std::memcpy(to, from, 32);
            std::memcpy(to + n - 32, from + n - 32, 32);
        } else {
            std::memcpy(to, from, 16);
            std::memcpy(to + n - 16, from + n - 16, 16);
        }
    } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else {
        for (std::size_t i = 0; i < n; ++i)
            to[i] = from[i];
    }
}

// Counts the bytes a pass would write, for passes run once to learn a list's size.
class SizeCounter {
public:
    static constexpr bool kWrites = false;
    void put(std::string_view bytes) { m_size += bytes.size(); }
    std::size_t size() const { return m_size; }

private:
    std::size_t m_size = 0;
};

// Gathers the list in a buffer of fixed size and hands it to the sink each time it is full,
// then once more at the end for what is left.
class ChunkWriter {
public:
    static constexpr bool kWrites = true;
    ChunkWriter(ListSink& sink, std::size_t bufferSize)
        : m_sink(sink)
        , m_buffer(std::max<std::size_t>(bufferSize, 1), '\0')
    {
        m_next = m_buffer.data();
        m_end = m_next + m_buffer.size();
    }

    void put(std::string_view bytes)
    {
        if (bytes.size() <= static_cast<std::size_t>(m_end - m_next)) {
            copyBytes(m_next, bytes.data(), bytes.size());
            m_next += bytes.size();
            return;
        }
        spill(bytes);
    }

    void finish()
    {
        if (m_next != m_buffer.data())
            handOver();
    }

private:
    // The piece does not fit: fill the buffer, hand it over and go on with the rest.
    void spill(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const std::size_t room = static_cast<std::size_t>(m_end - m_next);
            const std::size_t take = std::min(room, bytes.size());
            std::memcpy(m_next, bytes.data(), take);
            m_next += take;
            bytes.remove_prefix(take);
            if (m_next == m_end)
                handOver();
        }
    }

    void handOver()
    {
        const std::size_t filled = static_cast<std::size_t>(m_next - m_buffer.data());
        // Reset first: a sink that throws leaves the writer empty, not half-handed-over.
        m_next = m_buffer.data();
        m_sink.write(std::string_view(m_buffer.data(), filled));
    }

    ListSink& m_sink;
    std::string m_buffer;
    char* m_next = nullptr;
    char* m_end = nullptr;
};

// A keyword line as a field: the line where it stands unless it must lose bytes, else a
// cleaned copy in scratch (which the line may already be).
inline std::string_view asField(std::string_view line, std::string& scratch)
{
    const char* const end = line.data() + line.size();
    if (findStrippedControl(line.data(), end) == end)
        return line;
    if (line.data() != scratch.data())
        scratch.assign(line);
    return sanitizeFieldInPlace(scratch);
}

// Keyword k (from 1) as a field: the k-th line of the box that is not blank, since a blank line
// is not a keyword; "" beyond the last keyword. Keywords are read forwards only (k may skip
// ahead, never back). The view is valid until the next call (a line held in memory is used
// where it stands, which is why a view of it must outlive the next look-up).
class KeywordFields {
public:
    explicit KeywordFields(const KeywordLines& lines)
        : m_lines(lines)
        , m_count(lines.lineCount())
    {
        fetchAhead();
    }

    std::string_view field(std::int64_t k)
    {
        while (m_aheadKeyword < k && m_aheadLine <= m_count)
            fetchAhead();
        if (m_aheadLine > m_count || m_aheadKeyword != k)
            return {};
        std::string_view line = m_aheadView;
        if (m_aheadCopied) {
            std::swap(m_current, m_ahead);
            line = m_current;
        }
        // Fetch the next keyword now and look at this one only afterwards: a line scanned right
        // after it was copied is read back while its bytes are still on their way to the cache,
        // which stalls every word of the scan.
        fetchAhead();
        return asField(line, m_current);
    }

private:
    // Finds the next line that is not blank: a view of it where the lines give one, else a
    // copy in m_ahead.
    void fetchAhead()
    {
        while (++m_aheadLine <= m_count) {
            if (const auto view = m_lines.lineView(m_aheadLine - 1)) {
                m_aheadView = *view;
                m_aheadCopied = false;
            } else {
                m_lines.readLine(m_aheadLine - 1, m_ahead);
                m_aheadView = m_ahead;
                m_aheadCopied = true;
            }
            if (!isBlankKeyword(m_aheadView)) {
                ++m_aheadKeyword;
                return;
            }
        }
    }

    const KeywordLines& m_lines;
    std::int64_t m_count;
    std::string m_current;
    std::string m_ahead;
    std::string_view m_aheadView;
    bool m_aheadCopied = false;
    std::int64_t m_aheadLine = 0;
    std::int64_t m_aheadKeyword = 0;
};

// The plan a pass walks: the one the input carries, or the closed-form plan of its state's
// settings and counts.
class PassPlan {
public:
    explicit PassPlan(const ListInput& input)
        : m_own(input.plan ? CampaignPlan() : CampaignPlan::fromCounts(input.state))
        , m_plan(input.plan ? input.plan : &m_own)
    {
    }
    PassPlan(const PassPlan&) = delete;
    PassPlan& operator=(const PassPlan&) = delete;

    const CampaignPlan& operator*() const { return *m_plan; }
    const CampaignPlan* operator->() const { return m_plan; }

private:
    CampaignPlan m_own;
    const CampaignPlan* m_plan;
};

// Keyword k (from 1) as a field, in any order: for plans whose ad groups take keywords out of
// box order. Learns where each keyword's line is once, then reads a line per look-up.
class KeywordsByNumber {
public:
    explicit KeywordsByNumber(const KeywordLines& lines)
        : m_lines(lines)
    {
        const std::int64_t count = lines.lineCount();
        // Room for every keyword at once, on huge pages where the system has them: millions of
        // places would otherwise be copied at each doubling and fault in page by page.
        const auto expected = static_cast<std::size_t>(lines.knownKeywordCount().value_or(count));
        m_places.reserve(expected);
        adviseHugePages(m_places.data(), m_places.capacity() * sizeof(std::uint64_t));
        std::string line;
        for (std::int64_t i = 0; i < count; ++i) {
            if (const auto view = lines.lineView(i)) {
                if (isBlankKeyword(*view))
                    continue;
                const auto address = reinterpret_cast<std::uintptr_t>(view->data());
                if (view->size() < kOdd && address >> (64 - kSizeBits) == 0)
                    m_places.push_back((std::uint64_t { address } << kSizeBits) | view->size());
                else
                    addOdd(view->data(), view->size());
            } else {
                lines.readLine(i, line);
                if (!isBlankKeyword(line))
                    addOdd(nullptr, static_cast<std::size_t>(i));
            }
        }
    }

    // Asks for where keyword k is, or for its text where that is known, ahead of field(k): a
    // plan that takes keywords out of box order would otherwise wait on memory twice for each.
    // Always inlined: a function that only prefetches has no effect the compiler sees, and its
    // calls would be dropped.
    [[gnu::always_inline]] void prefetchPlace(std::int64_t k) const
    {
        if (k >= 1 && k <= static_cast<std::int64_t>(m_places.size()))
            __builtin_prefetch(m_places.data() + (k - 1));
    }
    [[gnu::always_inline]] void prefetchText(std::int64_t k) const
    {
        if (k >= 1 && k <= static_cast<std::int64_t>(m_places.size()))
            __builtin_prefetch(reinterpret_cast<const char*>(
                m_places[static_cast<std::size_t>(k - 1)] >> kSizeBits));
    }

    // The view is valid until scratch changes.
    std::string_view field(std::int64_t k, std::string& scratch) const
    {
        if (k < 1 || k > static_cast<std::int64_t>(m_places.size()))
            return {};
        const std::uint64_t place = m_places[static_cast<std::size_t>(k - 1)];
        const std::size_t size = place & kOdd;
        if (size != kOdd)
            return asField(
                std::string_view(reinterpret_cast<const char*>(place >> kSizeBits), size), scratch);
        const Odd& odd = m_odd[static_cast<std::size_t>(place >> kSizeBits)];
        if (odd.data)
            return asField(std::string_view(odd.data, odd.sizeOrLine), scratch);
        m_lines.readLine(static_cast<std::int64_t>(odd.sizeOrLine), scratch);
        return asField(scratch, scratch);
    }

private:
    // A keyword held elsewhere than in m_places: its text in place, or (with a null pointer) the
    // number of its line.
    struct Odd {
        const char* data;
        std::size_t sizeOrLine;
    };

    static constexpr unsigned kSizeBits = 16;
    static constexpr std::size_t kOdd = (std::size_t { 1 } << kSizeBits) - 1;

    void addOdd(const char* data, std::size_t sizeOrLine)
    {
        m_places.push_back((std::uint64_t { m_odd.size() } << kSizeBits) | kOdd);
        m_odd.push_back({ data, sizeOrLine });
    }

    const KeywordLines& m_lines;
    // Where keyword k is, learnt in the one pass above so that lines that find a line by
    // scanning from the last one read are not scanned once per keyword: eight bytes a keyword,
    // the address of its text in place (held memory, which stays where it is while the lines
    // live) above its size; or, where the text is not in place, is longer than the size bits
    // hold or lies beyond the address bits, kOdd above its index in m_odd.
    std::vector<std::uint64_t> m_places;
    std::vector<Odd> m_odd;
};

// The keyword entries of a run under a closed-form plan (every keyword line with every checked
// match type, in box order) and the ad groups they go into, in list order, told one keyword at
// a time: for keyword k (from 1, in turn), unless there are no match types, the line is read
// and for each match type t: report.pump() and onEntry(k, keyword, t).
//
// onAdGroup(adGroup, name) is called before the first entry of each ad group. One ad group per
// keyword: ad group k is line k, called for every line with its keyword as the name (also for a
// line without entries when everyLine is set, so that each line still makes its ad group).
// Numbered: the entries fill ad groups of the plan's entriesPerAdGroup() in turn, numbered from
// 1 over the whole run; the name is "" then.
//
// Throws std::invalid_argument when entriesPerAdGroup() is below 1 in a numbered plan, and for
// a plan of given ad groups, which is walked ad group by ad group (walkPlan).
class EntryWalk {
public:
    EntryWalk(const CampaignPlan& plan, std::size_t typeCount, bool everyLine)
        : m_fromCampaign(plan.grouping() == Grouping::Numbered)
        , m_perAdGroup(plan.entriesPerAdGroup())
        , m_typeCount(typeCount)
        , m_readsKeywords(m_typeCount != 0 || (everyLine && !m_fromCampaign))
        , m_entriesInAdGroup(m_perAdGroup)
    {
        if (plan.grouping() == Grouping::Given)
            throw std::invalid_argument("given ad groups are walked ad group by ad group");
        if (m_fromCampaign && m_perAdGroup < 1)
            throw std::invalid_argument("keywords per ad group must be at least 1");
    }

    // Whether the keywords' text is wanted at all; keyword() need not be called when not.
    bool readsKeywords() const { return m_readsKeywords; }
    // The number of the last ad group started.
    std::int64_t adGroup() const { return m_adGroup; }

    template <class OnAdGroup, class OnEntry>
    void keyword(std::int64_t k, std::string_view keyword, Progress& report, OnAdGroup&& onAdGroup,
        OnEntry&& onEntry)
    {
        if (!m_fromCampaign) {
            m_adGroup = k;
            onAdGroup(m_adGroup, keyword);
        }
        for (std::size_t t = 0; t < m_typeCount; ++t) {
            report.pump();
            if (m_fromCampaign) {
                if (m_entriesInAdGroup == m_perAdGroup) {
                    ++m_adGroup;
                    m_entriesInAdGroup = 0;
                    onAdGroup(m_adGroup, std::string_view {});
                }
                ++m_entriesInAdGroup;
            }
            onEntry(k, keyword, t);
        }
    }

private:
    bool m_fromCampaign;
    std::int64_t m_perAdGroup;
    std::size_t m_typeCount;
    bool m_readsKeywords;
    std::int64_t m_adGroup = 0;
    std::int64_t m_entriesInAdGroup;
};

// The entries of one given ad group: for each of its keywords (their numbers from first, so
// that zero-based indices serve as well), report.pump() and onKeyword(), then, unless there are
// no match types, the keyword read through keywords and for each match type t report.pump()
// and onEntry(k, keyword, t), k the keyword's number from 1.
template <class Report, class OnKeyword, class OnEntry>
void walkGivenKeywords(std::span<const std::int64_t> numbers, std::int64_t first,
    std::size_t typeCount, const KeywordsByNumber& keywords, std::string& scratch, Report& report,
    OnKeyword&& onKeyword, OnEntry&& onEntry)
{
    // How many keywords ahead their text is asked for.
    constexpr std::size_t kLookAhead = 16;
    const std::int64_t shift = 1 - first;
    const std::size_t size = numbers.size();
    for (std::size_t at = 0; at < size; ++at) {
        const std::int64_t k = numbers[at] + shift;
        if (typeCount != 0) {
            if (at + 2 * kLookAhead < size)
                keywords.prefetchPlace(numbers[at + 2 * kLookAhead] + shift);
            if (at + kLookAhead < size)
                keywords.prefetchText(numbers[at + kLookAhead] + shift);
        }
        report.pump();
        onKeyword();
        if (typeCount == 0)
            continue;
        const std::string_view keyword = keywords.field(k, scratch);
        for (std::size_t t = 0; t < typeCount; ++t) {
            report.pump();
            onEntry(k, keyword, t);
        }
    }
}

// The ad groups and keyword entries of a plan, in list order: onAdGroup(adGroup, name) before
// each ad group's entries, onEntry(k, keyword, t) for each entry, with report.pump() before
// each keyword and each entry and report.setValue() counting the keywords met (range: the
// plan's keyword count). Returns the number of the last ad group started.
//
// Closed-form plans as EntryWalk tells them (name: the keyword, or "" when numbered; the
// numbered ad groups that no entry fills are not walked: see CampaignPlan::adGroupCount()).
// Given ad groups: every one in order, also one without keywords, with its name as a field,
// then its keywords in the order given.
template <class OnAdGroup, class OnEntry>
std::int64_t walkPlan(const ListInput& input, const CampaignPlan& plan, Progress& report,
    bool everyLine, OnAdGroup&& onAdGroup, OnEntry&& onEntry)
{
    const std::int64_t keywordCount = plan.keywordCount();
    if (plan.grouping() != Grouping::Given) {
        EntryWalk walk(plan, input.matchTypes.size(), everyLine);
        KeywordFields keywords(input.keywords);
        for (std::int64_t k = 1; k <= keywordCount; ++k) {
            report.pump();
            report.setValue(k - 1);
            if (walk.readsKeywords())
                walk.keyword(k, keywords.field(k), report, onAdGroup, onEntry);
        }
        return walk.adGroup();
    }
    std::optional<KeywordsByNumber> own;
    const KeywordsByNumber& keywords
        = input.keywordsByNumber ? *input.keywordsByNumber : own.emplace(input.keywords);
    std::string scratch;
    std::string name;
    std::int64_t adGroup = 0;
    std::int64_t met = 0;
    for (const PlannedAdGroup& group : plan.adGroups()) {
        ++adGroup;
        name = sanitizeField(group.name);
        onAdGroup(adGroup, std::string_view(name));
        walkGivenKeywords(
            group.keywords, 1, input.matchTypes.size(), keywords, scratch, report,
            [&] {
                // A keyword may be in more than one ad group; the value never reaches the
                // range's end.
                report.setValue(std::min(met++, keywordCount - 1));
            },
            onEntry);
    }
    return adGroup;
}

} // namespace plovera::listwalk
