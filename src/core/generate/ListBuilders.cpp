#include "core/generate/ListBuilders.h"

#include "core/FieldText.h"
#include "core/PageBlock.h"
#include "core/generate/ListWalk.h"
#include "core/generate/Numbering.h"
#include "core/plan/CampaignPlan.h"
#include "core/text.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>

namespace plovera {

namespace {

using listwalk::ChunkWriter;
using listwalk::copyBytes;
using listwalk::KeywordFields;
using listwalk::PassPlan;
using listwalk::SizeCounter;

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
//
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
        adviseHugePages(m_out.data(), m_out.capacity());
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

// "<campaign field>\t" for the ad groups of one campaign, rebuilt only when the campaign
// changes.
class CampaignPrefix {
public:
    CampaignPrefix(std::string_view campaignName, const CampaignPlan& plan)
        : m_name(campaignName)
        , m_plan(plan)
    {
    }

    std::string_view forItem(std::int64_t adGroup)
    {
        const std::int64_t campaign = m_plan.campaignOf(adGroup);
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
    const CampaignPlan& m_plan;
    std::int64_t m_campaign = 0;
    std::string m_text;
};

// "<campaign field>\t<ad group field>" of numbered ad group g.
void numberedAdGroupPrefix(
    std::string& out, std::string_view name, std::int64_t adGroup, const CampaignPlan& plan)
{
    out.clear();
    appendCampaignField(out, name, plan.campaignOf(adGroup));
    out.append(kTab);
    appendAdGroupField(out, name, adGroup);
}

// The names of a plan's given ad groups as fields; none for a closed-form plan.
std::vector<std::string> givenAdGroupNames(const CampaignPlan& plan)
{
    std::vector<std::string> names;
    names.reserve(plan.adGroups().size());
    for (const PlannedAdGroup& adGroup : plan.adGroups())
        names.push_back(sanitizeField(adGroup.name));
    return names;
}

// The list's setup and its Progress caption and range; then `run` is given the pass, which
// writes the list through whatever it is handed, to run it once or twice.
template <class Run> auto adGroupListPass(const ListInput& input, Progress& progress, Run&& run)
{
    const PassPlan plan(input);
    plan->requireCampaignSize();
    const Grouping grouping = plan->grouping();
    const std::int64_t items = plan->adGroupCount();
    const std::string name = sanitizeField(input.state.campaignName);
    const std::vector<std::string> givenNames = givenAdGroupNames(*plan);
    // The bid closes every line.
    const std::string bidTail = lineTail(bidText(input.state.maxCpc, input.decimalSeparator));

    progress.setCaption(text::kGeneratingAdGroups);
    progress.setRange(items);
    return run([&](auto& out, Progress& report) {
        KeywordFields keywords(input.keywords);
        CampaignPrefix campaign(name, *plan);
        std::string prefix;
        for (std::int64_t i = 1; i <= items; ++i) {
            report.pump();
            report.setValue(i - 1);
            switch (grouping) {
            case Grouping::Numbered:
                numberedAdGroupPrefix(prefix, name, i, *plan);
                out.put(prefix);
                break;
            case Grouping::PerKeyword:
                out.put(campaign.forItem(i));
                out.put(keywords.field(i));
                break;
            case Grouping::Given:
                out.put(campaign.forItem(i));
                out.put(givenNames[static_cast<std::size_t>(i - 1)]);
                break;
            }
            out.put(bidTail);
        }
    });
}

// The keyword list's lines: what the settings make of them is built once, then the lines are
// written an ad group and an entry at a time, so that a pass over the plan (listwalk::walkPlan)
// and a feed of keywords as they are read (KeywordListFeed) write the same bytes.
class KeywordListLines {
public:
    KeywordListLines(const ListInput& input, const CampaignPlan& plan)
        : m_plan(plan)
        , m_grouping(plan.grouping())
        , m_name(sanitizeField(input.state.campaignName))
        , m_campaign(m_name, plan)
    {
        plan.requireCampaignSize();
        // "\t<match type>\r\n" per checked box: the end of every line of that type.
        for (const std::string& caption : input.matchTypes)
            m_typeTails.push_back(lineTail(caption));
    }
    KeywordListLines(const KeywordListLines&) = delete;
    KeywordListLines& operator=(const KeywordListLines&) = delete;

    // Before the first entry of each ad group.
    template <class Out> void adGroup(std::int64_t adGroup, std::string_view adGroupName)
    {
        // Numbered and given ad groups: "<campaign>\t<ad group>\t", rebuilt when a new ad group
        // starts. One per keyword: every line of a keyword line starts the same, so the
        // writing pass builds that start once; the measuring pass only needs its length.
        switch (m_grouping) {
        case Grouping::Numbered:
            numberedAdGroupPrefix(m_prefix, m_name, adGroup, m_plan);
            m_prefix.append(kTab);
            break;
        case Grouping::PerKeyword:
            if constexpr (Out::kWrites) {
                m_prefix.assign(m_campaign.forItem(adGroup));
                m_prefix.append(adGroupName);
                m_prefix.append(kTab);
                m_prefix.append(adGroupName);
            }
            break;
        case Grouping::Given:
            m_prefix.assign(m_campaign.forItem(adGroup));
            m_prefix.append(adGroupName);
            m_prefix.append(kTab);
            break;
        }
    }

    // The line of keyword k's entry of match type index type.
    template <class Out>
    void entry(Out& out, std::int64_t k, std::string_view text, std::size_t type)
    {
        if (m_grouping != Grouping::PerKeyword) {
            out.put(m_prefix);
            out.put(text);
        } else if constexpr (Out::kWrites) {
            out.put(m_prefix);
        } else {
            out.put(m_campaign.forItem(k));
            out.put(text);
            out.put(kTab);
            out.put(text);
        }
        out.put(m_typeTails[type]);
    }

private:
    const CampaignPlan& m_plan;
    Grouping m_grouping;
    std::string m_name;
    CampaignPrefix m_campaign;
    std::vector<std::string> m_typeTails;
    std::string m_prefix;
};

// The list's setup and its Progress caption and range; then `run` is given the pass, which
// writes the list through whatever it is handed, to run it once or twice.
template <class Run> auto keywordListPass(const ListInput& input, Progress& progress, Run&& run)
{
    const PassPlan plan(input);
    progress.setCaption(text::kGeneratingKeywords);
    progress.setRange(plan->keywordCount());
    return run([&](auto& out, Progress& report) {
        using Out = std::remove_reference_t<decltype(out)>;
        KeywordListLines lines(input, *plan);
        listwalk::walkPlan(
            input, *plan, report, false,
            [&](std::int64_t adGroup, std::string_view name) {
                lines.template adGroup<Out>(adGroup, name);
            },
            [&](std::int64_t k, std::string_view text, std::size_t type) {
                lines.entry(out, k, text, type);
            });
    });
}

// The list's setup and its Progress caption and range; then `run` is given the pass, which
// writes the list through whatever it is handed, to run it once or twice.
template <class Run> auto adTextListPass(const ListInput& input, Progress& progress, Run&& run)
{
    const PassPlan plan(input);
    plan->requireCampaignSize();
    const Grouping grouping = plan->grouping();
    const std::int64_t items = plan->adGroupCount();
    const std::string name = sanitizeField(input.state.campaignName);
    const std::vector<std::string> givenNames = givenAdGroupNames(*plan);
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
        CampaignPrefix campaign(name, *plan);
        std::string prefix;
        for (std::int64_t i = 1; i <= items; ++i) {
            report.pump();
            report.setValue(i - 1);
            if (adTails.empty())
                continue;
            switch (grouping) {
            case Grouping::Numbered:
                numberedAdGroupPrefix(prefix, name, i, *plan);
                break;
            case Grouping::PerKeyword:
                prefix.assign(campaign.forItem(i));
                prefix.append(keywords.field(i));
                break;
            case Grouping::Given:
                prefix.assign(campaign.forItem(i));
                prefix.append(givenNames[static_cast<std::size_t>(i - 1)]);
                break;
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

namespace {

// The plan a feed walks: closed-form, since its keywords are not known yet.
CampaignPlan feedPlan(const ListInput& input)
{
    if (input.plan && input.plan->grouping() == Grouping::Given)
        throw std::invalid_argument("given ad groups are known only once the keywords are read");
    CampaignPlan plan = CampaignPlan::ofState(input.state, 0);
    plan.requireCampaignSize();
    return plan;
}

} // namespace

struct KeywordListFeed::Lines {
    Lines(const ListInput& input, ListSink& sink, std::size_t bufferSize)
        : plan(feedPlan(input))
        , walk(plan, input.matchTypes.size(), false)
        , lines(input, plan)
        , writer(sink, bufferSize)
    {
    }
    CampaignPlan plan;
    listwalk::EntryWalk walk;
    KeywordListLines lines;
    ChunkWriter writer;
    NoProgress quiet;
    std::string scratch;
    std::int64_t keywordCount = 0;
};

KeywordListFeed::KeywordListFeed(const ListInput& input, ListSink& sink, std::size_t bufferSize)
    : m_lines(std::make_unique<Lines>(input, sink, bufferSize))
{
}

KeywordListFeed::~KeywordListFeed() = default;

void KeywordListFeed::addLines(std::string_view lines)
{
    Lines& list = *m_lines;
    while (!lines.empty()) {
        const std::size_t lf = lines.find('\n');
        const std::string_view line = lines.substr(0, lf);
        lines.remove_prefix(lf == std::string_view::npos ? lines.size() : lf + 1);
        if (isBlankKeyword(line))
            continue;
        ++list.keywordCount;
        if (list.walk.readsKeywords())
            list.walk.keyword(
                list.keywordCount, listwalk::asField(line, list.scratch), list.quiet,
                [&](std::int64_t adGroup, std::string_view name) {
                    list.lines.adGroup<ChunkWriter>(adGroup, name);
                },
                [&](std::int64_t k, std::string_view text, std::size_t type) {
                    list.lines.entry(list.writer, k, text, type);
                });
    }
}

void KeywordListFeed::finish()
{
    m_lines->writer.finish();
}

struct GivenKeywordListFeed::Lines {
    Lines(const ListInput& input, std::int64_t adGroupsPerCampaign, ListSink& sink,
        std::size_t bufferSize)
        // Campaigns follow from the ad groups' numbers alone, so no ad group need be known yet.
        : plan(CampaignPlan::given({}, 0, adGroupsPerCampaign))
        , typeCount(input.matchTypes.size())
        , lines(input, plan)
        , writer(sink, bufferSize)
    {
    }
    CampaignPlan plan;
    std::size_t typeCount;
    KeywordListLines lines;
    ChunkWriter writer;
    NoProgress quiet;
    std::string name;
    std::string scratch;
    std::int64_t adGroup = 0;
    std::exception_ptr failed;
};

GivenKeywordListFeed::GivenKeywordListFeed(const ListInput& input, std::int64_t adGroupsPerCampaign,
    ListSink& sink, std::size_t bufferSize)
    : m_lines(std::make_unique<Lines>(input, adGroupsPerCampaign, sink, bufferSize))
{
}

GivenKeywordListFeed::~GivenKeywordListFeed() = default;

void GivenKeywordListFeed::addAdGroup(std::string_view name, std::span<const std::int64_t> numbers,
    std::int64_t first, const listwalk::KeywordsByNumber& keywords)
{
    Lines& list = *m_lines;
    if (list.failed)
        return;
    try {
        list.name = sanitizeField(name);
        list.lines.adGroup<ChunkWriter>(++list.adGroup, list.name);
        listwalk::walkGivenKeywords(
            numbers, first, list.typeCount, keywords, list.scratch, list.quiet, [] {},
            [&](std::int64_t k, std::string_view text, std::size_t type) {
                list.lines.entry(list.writer, k, text, type);
            });
    } catch (...) {
        list.failed = std::current_exception();
    }
}

void GivenKeywordListFeed::finish()
{
    if (m_lines->failed)
        std::rethrow_exception(m_lines->failed);
    m_lines->writer.finish();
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
