#include "core/generate/ListBuilders.h"

#include "core/Arithmetic.h"
#include "core/generate/FieldText.h"
#include "core/generate/Numbering.h"
#include "core/keywords/Keywords.h"
#include "core/text.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>

namespace plovera {

namespace {

constexpr std::string_view kTab = "\t";
constexpr std::string_view kLineEnd = "\r\n";

// "\t<field>\r\n": the last field of a line and the line's end. Built by appends, since g++ 12
// at -O3 misreads a chain of operator+ on these (-Wrestrict).
std::string lineTail(std::string_view field)
{
    std::string tail(kTab);
    tail += sanitizeField(field);
    tail += kLineEnd;
    return tail;
}

// Every builder runs its loop twice: once through a SizeCounter to learn the exact length of
// the list, then through a Writer into a string of that length. Both passes go through the
// same code, so they cannot disagree about a byte.
class SizeCounter {
public:
    static constexpr bool kWrites = false;
    void put(std::string_view bytes) { m_size += bytes.size(); }
    std::size_t size() const { return m_size; }

private:
    std::size_t m_size = 0;
};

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

// Writes into a string whose capacity is the exact size of the list. The string is lengthened
// a slice at a time, just ahead of the writing, so that the zeros a string must be filled with
// are written into memory that is still in the cache when the list text overwrites them.
class Writer {
public:
    static constexpr bool kWrites = true;
    Writer(std::string& out, std::size_t total)
        : m_out(out)
        , m_total(total)
    {
        m_out.reserve(total);
        m_next = m_end = m_out.data();
    }

    void put(std::string_view bytes)
    {
        if (bytes.size() > static_cast<std::size_t>(m_end - m_next))
            lengthen(bytes.size());
        copyBytes(m_next, bytes.data(), bytes.size());
        m_next += bytes.size();
    }

    bool full() const { return m_next == m_end && m_out.size() == m_total; }

private:
    static constexpr std::size_t kSlice = 64 * 1024;

    void lengthen(std::size_t needed)
    {
        const std::size_t written = static_cast<std::size_t>(m_next - m_out.data());
        // Only a keyword source that changed between the passes could get here.
        if (needed > m_total - written)
            throw std::logic_error("list text grew while it was being written");
        m_out.resize(written + std::max(needed, std::min(kSlice, m_total - written)));
        m_next = m_out.data() + written;
        m_end = m_out.data() + m_out.size();
    }

    std::string& m_out;
    std::size_t m_total;
    char* m_next = nullptr;
    char* m_end = nullptr;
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

template <class Pass>
void streamInPieces(Pass&& pass, Progress& progress, ListSink& sink, std::size_t bufferSize)
{
    ChunkWriter writer(sink, bufferSize);
    pass(writer, progress);
    writer.finish();
}

template <class Pass> std::string buildInTwoPasses(Pass&& pass, Progress& progress)
{
    NoProgress silent;
    SizeCounter counter;
    pass(counter, silent);
    std::string out;
    Writer writer(out, counter.size());
    pass(writer, progress);
    if (!writer.full())
        throw std::logic_error("list text shrank while it was being written");
    return out;
}

// The keywords of the box in their order, each as a field. A blank line is not a keyword and
// is passed over. The view is valid until the next call.
class KeywordFields {
public:
    explicit KeywordFields(const KeywordLines& lines)
        : m_lines(lines)
        , m_count(lines.lineCount())
    {
        fetchAhead();
    }

    // The next keyword; "" once there is none.
    std::string_view next()
    {
        if (m_aheadLine > m_count)
            return {};
        std::swap(m_current, m_ahead);
        // Fetch the next line now and look at this one only afterwards: a line scanned right
        // after it was copied is read back while its bytes are still on their way to the cache,
        // which stalls every word of the scan.
        fetchAhead();
        return sanitizeFieldInPlace(m_current);
    }

private:
    void fetchAhead()
    {
        while (++m_aheadLine <= m_count) {
            m_lines.readLine(m_aheadLine - 1, m_ahead);
            if (!isBlankKeyword(m_ahead))
                return;
        }
    }

    const KeywordLines& m_lines;
    std::int64_t m_count;
    std::string m_current;
    std::string m_ahead;
    std::int64_t m_aheadLine = 0;
};

std::int64_t adGroupsPerCampaign(const WizardState& state)
{
    if (state.adGroupsPerCampaign < 1)
        throw std::invalid_argument("ad groups per campaign must be at least 1");
    return state.adGroupsPerCampaign;
}

// "<campaign field>\t" for the items of one campaign, rebuilt only when the campaign
// changes.
class CampaignPrefix {
public:
    CampaignPrefix(std::string_view campaignName, std::int64_t perCampaign)
        : m_name(campaignName)
        , m_perCampaign(perCampaign)
    {
    }

    std::string_view forItem(std::int64_t item)
    {
        const std::int64_t campaign = ceilDiv(item, m_perCampaign);
        if (campaign != m_campaign) {
            m_campaign = campaign;
            m_text.clear();
            appendCampaignField(m_text, m_name, campaign);
            m_text.append(kTab);
        }
        return m_text;
    }

private:
    std::string_view m_name;
    std::int64_t m_perCampaign;
    std::int64_t m_campaign = 0;
    std::string m_text;
};

// "<campaign field>\t<ad group field>" of numbered ad group g.
void numberedAdGroupPrefix(
    std::string& out, std::string_view name, std::int64_t adGroup, std::int64_t perCampaign)
{
    out.clear();
    appendCampaignField(out, name, ceilDiv(adGroup, perCampaign));
    out.append(kTab);
    appendAdGroupField(out, name, adGroup);
}

// The list's setup and its Progress caption and range; then `run` is given the pass, which
// writes the list through whatever it is handed, to run it once or twice.
template <class Run> auto adGroupListPass(const ListInput& input, Progress& progress, Run&& run)
{
    const WizardState& state = input.state;
    const std::int64_t perCampaign = adGroupsPerCampaign(state);
    const bool fromCampaign = state.adGroupFromCampaign;
    const std::int64_t items = fromCampaign ? state.adGroupCount : state.keywordCount;
    const std::string name = sanitizeField(state.campaignName);
    // The bid closes every line.
    const std::string bidTail = lineTail(bidText(state.maxCpc, input.decimalSeparator));

    progress.setCaption(text::kGeneratingAdGroups);
    progress.setRange(items);
    return run([&](auto& out, Progress& report) {
        KeywordFields keywords(input.keywords);
        CampaignPrefix campaign(name, perCampaign);
        std::string prefix;
        for (std::int64_t i = 1; i <= items; ++i) {
            report.pump();
            report.setValue(i - 1);
            if (fromCampaign) {
                numberedAdGroupPrefix(prefix, name, i, perCampaign);
                out.put(prefix);
            } else {
                out.put(campaign.forItem(i));
                out.put(keywords.next());
            }
            out.put(bidTail);
        }
    });
}

// The list's setup and its Progress caption and range; then `run` is given the pass, which
// writes the list through whatever it is handed, to run it once or twice.
template <class Run> auto keywordListPass(const ListInput& input, Progress& progress, Run&& run)
{
    const WizardState& state = input.state;
    const std::int64_t perCampaign = adGroupsPerCampaign(state);
    const bool fromCampaign = state.adGroupFromCampaign;
    const std::int64_t keywordCount = state.keywordCount;
    const std::int64_t perAdGroup = state.keywordsPerAdGroup;
    if (fromCampaign && perAdGroup < 1)
        throw std::invalid_argument("keywords per ad group must be at least 1");
    const std::string name = sanitizeField(state.campaignName);
    // "\t<match type>\r\n" per checked box: the end of every line of that type.
    std::vector<std::string> typeTails;
    for (const std::string& caption : input.matchTypes)
        typeTails.push_back(lineTail(caption));

    progress.setCaption(text::kGeneratingKeywords);
    progress.setRange(keywordCount);
    return run([&](auto& out, Progress& report) {
        KeywordFields keywords(input.keywords);
        CampaignPrefix campaign(name, perCampaign);
        // Campaign naming: the entries fill ad groups of perAdGroup in turn; the prefix
        // "<campaign>\t<ad group>\t" changes only when a new ad group starts.
        std::int64_t adGroup = 0;
        std::int64_t entriesInAdGroup = perAdGroup;
        std::string prefix;
        std::string lineStart;
        for (std::int64_t k = 1; k <= keywordCount; ++k) {
            report.pump();
            report.setValue(k - 1);
            if (typeTails.empty())
                continue;
            const std::string_view keyword = keywords.next();
            // Keyword naming: every line of a keyword line starts the same, so the writing
            // pass builds that start once; the measuring pass only needs its length.
            constexpr bool writes = std::remove_reference_t<decltype(out)>::kWrites;
            if (!fromCampaign && writes) {
                lineStart.assign(campaign.forItem(k));
                lineStart.append(keyword);
                lineStart.append(kTab);
                lineStart.append(keyword);
            }
            for (const std::string& tail : typeTails) {
                report.pump();
                if (fromCampaign) {
                    if (entriesInAdGroup == perAdGroup) {
                        ++adGroup;
                        entriesInAdGroup = 0;
                        numberedAdGroupPrefix(prefix, name, adGroup, perCampaign);
                        prefix.append(kTab);
                    }
                    ++entriesInAdGroup;
                    out.put(prefix);
                    out.put(keyword);
                } else if constexpr (writes) {
                    out.put(lineStart);
                } else {
                    out.put(campaign.forItem(k));
                    out.put(keyword);
                    out.put(kTab);
                    out.put(keyword);
                }
                out.put(tail);
            }
        }
    });
}

// The list's setup and its Progress caption and range; then `run` is given the pass, which
// writes the list through whatever it is handed, to run it once or twice.
template <class Run> auto adTextListPass(const ListInput& input, Progress& progress, Run&& run)
{
    const WizardState& state = input.state;
    const std::int64_t perCampaign = adGroupsPerCampaign(state);
    const bool fromCampaign = state.adGroupFromCampaign;
    const std::int64_t items = fromCampaign ? state.adGroupCount : state.keywordCount;
    const std::string name = sanitizeField(state.campaignName);
    // "\t<headline>\t...\t<destination URL>\r\n" per ad: everything after the ad group field.
    std::vector<std::string> adTails;
    adTails.reserve(input.ads.size());
    for (const Ad& ad : input.ads) {
        std::string tail;
        for (const std::string& adText : ad.texts) {
            tail.append(kTab);
            tail.append(sanitizeField(adText));
        }
        tail.append(kLineEnd);
        adTails.push_back(std::move(tail));
    }

    progress.setCaption(text::kGeneratingAdTexts);
    progress.setRange(items);
    return run([&](auto& out, Progress& report) {
        KeywordFields keywords(input.keywords);
        CampaignPrefix campaign(name, perCampaign);
        std::string prefix;
        for (std::int64_t i = 1; i <= items; ++i) {
            report.pump();
            report.setValue(i - 1);
            if (adTails.empty())
                continue;
            if (fromCampaign) {
                numberedAdGroupPrefix(prefix, name, i, perCampaign);
            } else {
                prefix.assign(campaign.forItem(i));
                prefix.append(keywords.next());
            }
            for (const std::string& tail : adTails) {
                report.pump();
                out.put(prefix);
                out.put(tail);
            }
        }
    });
}

} // namespace

std::string generateAdGroupList(const ListInput& input, Progress& progress)
{
    return adGroupListPass(
        input, progress, [&](auto&& pass) { return buildInTwoPasses(pass, progress); });
}

std::string generateKeywordList(const ListInput& input, Progress& progress)
{
    return keywordListPass(
        input, progress, [&](auto&& pass) { return buildInTwoPasses(pass, progress); });
}

std::string generateAdTextList(const ListInput& input, Progress& progress)
{
    return adTextListPass(
        input, progress, [&](auto&& pass) { return buildInTwoPasses(pass, progress); });
}

void streamAdGroupList(
    const ListInput& input, Progress& progress, ListSink& sink, std::size_t bufferSize)
{
    adGroupListPass(
        input, progress, [&](auto&& pass) { streamInPieces(pass, progress, sink, bufferSize); });
}

void streamKeywordList(
    const ListInput& input, Progress& progress, ListSink& sink, std::size_t bufferSize)
{
    keywordListPass(
        input, progress, [&](auto&& pass) { streamInPieces(pass, progress, sink, bufferSize); });
}

void streamAdTextList(
    const ListInput& input, Progress& progress, ListSink& sink, std::size_t bufferSize)
{
    adTextListPass(
        input, progress, [&](auto&& pass) { streamInPieces(pass, progress, sink, bufferSize); });
}

std::string generateList(ListKind kind, const ListInput& input, Progress& progress)
{
    switch (kind) {
    case ListKind::AdGroups:
        return generateAdGroupList(input, progress);
    case ListKind::Keywords:
        return generateKeywordList(input, progress);
    case ListKind::AdTexts:
        break;
    }
    return generateAdTextList(input, progress);
}

void streamList(ListKind kind, const ListInput& input, Progress& progress, ListSink& sink,
    std::size_t bufferSize)
{
    switch (kind) {
    case ListKind::AdGroups:
        streamAdGroupList(input, progress, sink, bufferSize);
        return;
    case ListKind::Keywords:
        streamKeywordList(input, progress, sink, bufferSize);
        return;
    case ListKind::AdTexts:
        break;
    }
    streamAdTextList(input, progress, sink, bufferSize);
}

} // namespace plovera
