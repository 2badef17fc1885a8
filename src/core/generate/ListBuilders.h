#pragma once

#include "core/Progress.h"
#include "core/WizardState.h"
#include "core/campaign/Ads.h"
#include "core/campaign/ExportKinds.h"
#include "core/keywords/KeywordLines.h"

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plovera {

class CampaignPlan;
namespace listwalk {
class KeywordsByNumber;
}

// Everything that holds one of each list sizes itself by kAllLists.
inline constexpr std::array<ListKind, 3> kAllLists { ListKind::AdGroups, ListKind::Keywords,
    ListKind::AdTexts };

// Everything the three lists are made of. The references must outlive the builder call.
struct ListInput {
    const WizardState& state;
    // The keyword box. Its lines that are not blank are the keywords, in their order.
    const KeywordLines& keywords;
    // Captions of the checked match type boxes, in box order ("Broad", "Exact", "Phrase").
    std::vector<std::string> matchTypes;
    const std::vector<Ad>& ads;
    // The decimal separator of the user's regional settings, for the bid.
    std::string decimalSeparator;
    // Which keyword goes into which ad group of which campaign (core/plan/CampaignPlan.h); when
    // null, the closed-form plan of state's settings and counts (CampaignPlan::fromCounts).
    const CampaignPlan* plan = nullptr;
    // Where each of keywords' keywords stands, for a plan that takes them out of box order,
    // where the run has learnt it already; when null, a pass that needs it learns it itself.
    const listwalk::KeywordsByNumber* keywordsByNumber = nullptr;
};

// Each builder returns its whole list as UTF-8: fields joined by TAB, every line (the last one
// too) ending in CR LF, no header; "" when the pass has no entries. Field texts lose NUL, TAB,
// LF, VT, FF and CR so that every line keeps its field count (3, 4 and 7); nothing else in them
// changes.
//
// Progress: the pass's caption, the range (the number of outer items: ad groups in campaign
// naming, keyword lines otherwise; keyword lines for the keyword list in both modes), then for
// each outer item i from 1 a pump() and setValue(i - 1); the keyword and ad text lists also
// pump() before every line they write. The value is never set to the range's end. A pump() that
// throws abandons the pass; nothing is returned then.
//
// The result is allocated once at its exact size (a first, silent pass measures it), so memory
// stays at the list's own size plus one keyword line. Throws std::invalid_argument when
// adGroupsPerCampaign, or keywordsPerAdGroup where it is used, is below 1.

// One line per ad group: campaign, ad group, bid.
std::string generateAdGroupList(const ListInput& input, Progress& progress);

// One line per keyword and checked match type: campaign, ad group, keyword, match type.
// Keywords are written as the box holds them, spaces and all; blank lines are passed over.
std::string generateKeywordList(const ListInput& input, Progress& progress);

// One line per ad group and ad, every ad in every ad group: campaign, ad group, headline,
// description lines 1 and 2, display URL, destination URL.
std::string generateAdTextList(const ListInput& input, Progress& progress);

// Where a streamed list goes. write() is handed the list's bytes in order, a piece at a time
// (never an empty piece); the pieces joined are the bytes the string builders return. An
// exception from write() abandons the pass.
class ListSink {
public:
    virtual ~ListSink() = default;
    virtual void write(std::string_view bytes) = 0;
};

// How many bytes a streaming builder gathers before handing them on: big enough that a write
// to a file or pipe is cheap per byte, small enough to stay in the cache between the builder
// filling it and the sink reading it.
inline constexpr std::size_t kListStreamBuffer = std::size_t { 256 } * 1024;

// The same lists, with the same Progress calls, handed to sink in pieces of bufferSize bytes
// (at least 1; the last piece may be shorter) instead of being held whole. There is no
// measuring pass, so a list costs one buffer of memory, not its own size. When a pump() or the
// sink throws, the pieces already written stay written and the rest never comes.
void streamAdGroupList(const ListInput& input, Progress& progress, ListSink& sink,
    std::size_t bufferSize = kListStreamBuffer);
void streamKeywordList(const ListInput& input, Progress& progress, ListSink& sink,
    std::size_t bufferSize = kListStreamBuffer);
void streamAdTextList(const ListInput& input, Progress& progress, ListSink& sink,
    std::size_t bufferSize = kListStreamBuffer);

// The keyword list of streamKeywordList written while the keywords are still being read, for
// a reader that takes them in order: input gives everything but the keywords (neither
// input.keywords nor the state's keyword counts are read, and input is not kept), and the
// keyword lines are handed over as they come. The sink must outlive the feed. Throws
// std::invalid_argument as the builders do.
class KeywordListFeed {
public:
    KeywordListFeed(
        const ListInput& input, ListSink& sink, std::size_t bufferSize = kListStreamBuffer);
    KeywordListFeed(const KeywordListFeed&) = delete;
    KeywordListFeed& operator=(const KeywordListFeed&) = delete;
    ~KeywordListFeed();

    // The next keyword lines, each ended by LF; blank lines are passed over as the builders
    // pass them over. Hands the sink every buffer it fills.
    void addLines(std::string_view lines);
    // Hands the sink what is left; no more lines may come.
    void finish();

private:
    struct Lines;
    std::unique_ptr<Lines> m_lines;
};

// The keyword list of a plan of given ad groups written while the ad groups are still being
// decided, for a grouping that settles them in order: input gives everything but the plan and
// the keywords' places (neither input.plan nor the state's counts are read, and input is not
// kept); each ad group is handed over once settled, with its keywords' places. Writes the bytes
// streamKeywordList writes for the plan of those ad groups in that order, campaigns of
// adGroupsPerCampaign ad groups each.
//
// A failure of the sink (or anything else thrown while writing) ends the writing: later ad
// groups are passed over, and finish() throws it. The sink must outlive the feed. Throws
// std::invalid_argument as the builders do.
class GivenKeywordListFeed {
public:
    GivenKeywordListFeed(const ListInput& input, std::int64_t adGroupsPerCampaign, ListSink& sink,
        std::size_t bufferSize = kListStreamBuffer);
    GivenKeywordListFeed(const GivenKeywordListFeed&) = delete;
    GivenKeywordListFeed& operator=(const GivenKeywordListFeed&) = delete;
    ~GivenKeywordListFeed();

    // The next ad group: its name as given, and its keywords by number, counted from first (1
    // as in a plan, 0 for zero-based indices), found through keywords.
    void addAdGroup(std::string_view name, std::span<const std::int64_t> numbers,
        std::int64_t first, const listwalk::KeywordsByNumber& keywords);
    // Hands the sink what is left, or throws what ended the writing; no more ad groups may come.
    void finish();

private:
    struct Lines;
    std::unique_ptr<Lines> m_lines;
};

// The builder of one list by its kind.
std::string generateList(ListKind kind, const ListInput& input, Progress& progress);
void streamList(ListKind kind, const ListInput& input, Progress& progress, ListSink& sink,
    std::size_t bufferSize = kListStreamBuffer);

} // namespace plovera
