#include "core/themes/Themes.h"

#include "core/PageBlock.h"
#include "core/TwoThreads.h"
#include "core/keywords/Keywords.h"
#include "core/text.h"
#include "core/themes/ChosenThemes.h"
#include "core/themes/WordTable.h"

#include <libstemmer.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace plovera::themes {

namespace {

// Below this many keywords no stem is too broad: in a short list every keyword may well be
// about the same thing, and that thing is then the theme.
constexpr std::size_t kBroadMinKeywords = 10;

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

// From this many keywords on, a pass that finds each keyword's first theme is shared between two
// threads where a core is free for the second; below it the thread would cost more than it
// saves.
constexpr std::size_t kTwoThreadMembers = std::size_t { 1 } << 16;

// The words of one keyword: ids into the word table, in order, stop words left out.
struct Words {
    const std::uint32_t* first;
    const std::uint32_t* last;
    const std::uint32_t* begin() const { return first; }
    const std::uint32_t* end() const { return last; }
    std::size_t size() const { return static_cast<std::size_t>(last - first); }
};

// The words of every keyword: their ids one after the other in one block, and where each
// keyword's ids start (keyword k's end where keyword k + 1's start), about four bytes a word and
// four a keyword. Both blocks grow by having the system move their pages, never their bytes,
// since the keywords may come without their count known ahead.
class Corpus {
public:
    Corpus(std::string_view language, std::size_t expectedKeywords)
        : m_table(language)
    {
        expect(expectedKeywords);
        starts()[0] = 0;
    }

    // Room for this many keywords in all; more may come.
    void expect(std::size_t keywords)
    {
        if (keywords + 1 > m_startRoom)
            growStarts(keywords + 1);
    }

    void add(std::string_view keyword)
    {
        m_scratch.clear();
        m_table.split(keyword, m_scratch);
        addWords(m_scratch.data(), m_scratch.size());
    }

    // A keyword by the ids of its words, as the table gave them.
    void addWords(const std::uint32_t* ids, std::size_t count)
    {
        if (count > m_idRoom - m_next) {
            if (count > std::uint64_t { kNone } - m_next)
                throw std::length_error("too many words to group by theme");
            growIds(std::max<std::uint64_t>(m_next + count, m_idRoom * 2));
        }
        std::copy(ids, ids + count, this->ids() + m_next);
        m_next += count;
        if (m_size + 2 > m_startRoom)
            growStarts(m_startRoom * 2);
        starts()[++m_size] = static_cast<std::uint32_t>(m_next);
    }

    std::size_t size() const { return m_size; }
    // Asks for keyword k's place, and its words where the place is known, ahead of use:
    // themes are walked keyword by keyword out of input order, where every look-up would
    // otherwise wait on memory twice. Always inlined: a function that only prefetches has no
    // effect the compiler sees, and its calls would be dropped.
    [[gnu::always_inline]] void prefetchStart(std::size_t k) const
    {
        __builtin_prefetch(starts() + k);
    }
    [[gnu::always_inline]] void prefetchWords(std::size_t k) const
    {
        __builtin_prefetch(ids() + starts()[k]);
    }
    Words words(std::size_t k) const
    {
        const std::uint32_t* const at = starts() + k;
        return { ids() + at[0], ids() + at[1] };
    }
    WordTable& table() { return m_table; }
    const WordTable& table() const { return m_table; }

    // The distinct stems of keyword k, in the order they first appear.
    void stems(std::size_t k, std::vector<std::uint32_t>& out) const
    {
        out.clear();
        for (const std::uint32_t w : words(k)) {
            const std::uint32_t stem = m_table.stemOf(w);
            if (std::find(out.begin(), out.end(), stem) == out.end())
                out.push_back(stem);
        }
    }

private:
    static constexpr std::size_t kFirstIds = std::size_t { 1 } << 21; // 8 MB
    static constexpr std::size_t kFirstStarts = std::size_t { 1 } << 19; // 2 MB

    std::uint32_t* ids() const { return reinterpret_cast<std::uint32_t*>(m_ids.data()); }
    std::uint32_t* starts() const { return reinterpret_cast<std::uint32_t*>(m_starts.data()); }

    void growIds(std::uint64_t ids)
    {
        m_ids.resize(static_cast<std::size_t>(std::max<std::uint64_t>(ids, kFirstIds))
            * sizeof(std::uint32_t));
        m_idRoom = m_ids.size() / sizeof(std::uint32_t);
    }
    void growStarts(std::size_t entries)
    {
        m_starts.resize(std::max(entries, kFirstStarts) * sizeof(std::uint32_t));
        m_startRoom = m_starts.size() / sizeof(std::uint32_t);
    }

    WordTable m_table;
    PageBlock m_ids;
    std::uint64_t m_idRoom = 0;
    std::uint64_t m_next = 0;
    // Keyword k's words are ids [starts[k], starts[k + 1]).
    PageBlock m_starts;
    std::size_t m_startRoom = 0;
    std::size_t m_size = 0;
    std::vector<std::uint32_t> m_scratch;
};

struct Theme {
    std::vector<std::uint32_t> stems; // empty for the leftovers' ad group
    // Ascending keyword indices, in the grouping's own block of keyword indices.
    std::span<std::uint32_t> members;
};

// A candidate automatic theme: one stem, or two side by side (second != kNone).
struct Candidate {
    std::uint32_t first;
    std::uint32_t second;
    std::uint32_t count;
    std::uint32_t score; // the order: score first, then count, then text
    std::string text; // the stems, for breaking ties
};

// Counts by pair of stems. Among a few hundred stems that may pair (as in a list of products
// crossed with their modifiers), a table of every pair by the stems' places; among more, one
// open-addressed table of the pairs met (a few thousand pairs are looked up millions of times).
class PairCounts {
public:
    static constexpr std::size_t kMostTableSide = 256;

    // The stems that may pair, each at its place: slotOf[stems[i]] == i.
    PairCounts(const std::uint32_t* slotOf, std::vector<std::uint32_t> stems)
        : m_slotOf(slotOf)
        , m_side(stems.size() <= kMostTableSide ? stems.size() : 0)
        , m_table(m_side * m_side, 0)
        , m_stemAt(std::move(stems))
    {
    }

    static std::uint64_t key(std::uint32_t a, std::uint32_t b)
    {
        return (std::uint64_t { a } << 32) | b;
    }

    std::uint32_t& operator()(std::uint32_t a, std::uint32_t b)
    {
        if (m_side != 0)
            return m_table[m_slotOf[a] * m_side + m_slotOf[b]];
        const std::uint64_t pair = key(a, b);
        if ((m_size + 1) * 2 > m_keys.size())
            grow();
        std::size_t at = home(pair);
        while (m_keys[at] != kEmpty) {
            if (m_keys[at] == pair)
                return m_values[at];
            at = (at + 1) & (m_keys.size() - 1);
        }
        ++m_size;
        m_keys[at] = pair;
        return m_values[at];
    }

    // 0 for a pair not counted.
    std::uint32_t find(std::uint32_t a, std::uint32_t b) const
    {
        if (m_side != 0)
            return m_table[m_slotOf[a] * m_side + m_slotOf[b]];
        if (m_keys.empty())
            return 0;
        const std::uint64_t pair = key(a, b);
        for (std::size_t at = home(pair); m_keys[at] != kEmpty;
             at = (at + 1) & (m_keys.size() - 1)) {
            if (m_keys[at] == pair)
                return m_values[at];
        }
        return 0;
    }

    // f(a, b, count) for every pair counted.
    template <class F> void forEach(F&& f)
    {
        for (std::size_t at = 0; at < m_table.size(); ++at) {
            if (m_table[at] != 0)
                f(m_stemAt[at / m_side], m_stemAt[at % m_side], m_table[at]);
        }
        for (std::size_t at = 0; at < m_keys.size(); ++at) {
            if (m_keys[at] != kEmpty)
                f(static_cast<std::uint32_t>(m_keys[at] >> 32),
                    static_cast<std::uint32_t>(m_keys[at] & 0xffffffffU), m_values[at]);
        }
    }

private:
    // No stem id is kNone, so no pair is this.
    static constexpr std::uint64_t kEmpty = ~std::uint64_t { 0 };

    std::size_t home(std::uint64_t key) const
    {
        return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ULL) >> m_shift);
    }

    void grow()
    {
        const std::size_t size = std::max<std::size_t>(m_keys.size() * 2, 256);
        std::vector<std::uint64_t> keys(size, kEmpty);
        std::vector<std::uint32_t> values(size, 0);
        m_shift = static_cast<unsigned>(64 - std::countr_zero(size));
        for (std::size_t at = 0; at < m_keys.size(); ++at) {
            if (m_keys[at] == kEmpty)
                continue;
            std::size_t to = home(m_keys[at]);
            while (keys[to] != kEmpty)
                to = (to + 1) & (size - 1);
            keys[to] = m_keys[at];
            values[to] = m_values[at];
        }
        m_keys = std::move(keys);
        m_values = std::move(values);
    }

    const std::uint32_t* m_slotOf;
    std::size_t m_side;
    std::vector<std::uint32_t> m_table;
    std::vector<std::uint32_t> m_stemAt;
    std::vector<std::uint64_t> m_keys;
    std::vector<std::uint32_t> m_values;
    std::size_t m_size = 0;
    unsigned m_shift = 64;
};

// The keywords a grouping step works on: a list of keyword indices, or every keyword.
class Members {
public:
    explicit Members(std::size_t all)
        : m_size(all)
    {
    }
    explicit Members(std::span<const std::uint32_t> list)
        : m_list(list.data())
        , m_size(list.size())
    {
    }
    std::size_t size() const { return m_size; }
    std::uint32_t operator[](std::size_t at) const
    {
        return m_list ? m_list[at] : static_cast<std::uint32_t>(at);
    }
    // The list's own keyword indices; none for every keyword.
    const std::uint32_t* list() const { return m_list; }
    // Before member at is read: the words of members a little further on are asked for.
    [[gnu::always_inline]] void prefetch(const Corpus& corpus, std::size_t at) const
    {
        if (!m_list)
            return;
        if (at + 2 * kAhead < m_size)
            corpus.prefetchStart(m_list[at + 2 * kAhead]);
        if (at + kAhead < m_size)
            corpus.prefetchWords(m_list[at + kAhead]);
    }

private:
    static constexpr std::size_t kAhead = 24;
    const std::uint32_t* m_list = nullptr;
    std::size_t m_size;
};

class Grouper {
public:
    Grouper(const Corpus& corpus, const ThemeTuning& tuning)
        : m_corpus(corpus)
        , m_tuning(tuning)
        , m_count(corpus.table().stemCount(), 0)
        , m_first(corpus.table().stemCount(), 0)
        , m_last(corpus.table().stemCount(), 0)
        , m_seen(corpus.table().stemCount(), kNone)
        , m_rank(corpus.table().stemCount(), kNone)
        , m_slot(corpus.table().stemCount(), kNone)
    {
    }

    // The automatic themes of members (ascending keyword indices), the stems in `excluded`
    // never a theme. With stopAt > 0, themes are taken only until at most stopAt keywords are
    // left. What no theme takes goes to rest. The themes' keywords, then rest's, are laid out
    // in `into` (room for every member), which may be where the members themselves are.
    // spareCore: no other work of the grouping's is under way, so a second thread may help.
    std::vector<Theme> automatic(const Members& members, const std::vector<std::uint32_t>& excluded,
        std::int64_t stopAt, std::span<std::uint32_t> into, std::span<std::uint32_t>& rest,
        bool spareCore);
    // Gives the scratch by member back: after the grouping of every keyword, a split needs a
    // theme's worth at most.
    void releaseScratch()
    {
        m_firsts = PageBlock();
        m_layout = PageBlock();
    }

private:
    bool isExcluded(std::uint32_t stem, const std::vector<std::uint32_t>& excluded) const
    {
        return std::find(excluded.begin(), excluded.end(), stem) != excluded.end();
    }
    // The pairs of candidate stems side by side in keyword k, each once.
    void pairsOf(std::uint32_t k);
    // The first candidate in the order that keyword k holds, after `after` (kNone: any), passing
    // over those in `passedOver`.
    std::uint32_t firstHeld(std::uint32_t k, std::uint32_t after,
        const std::vector<char>& passedOver, const PairCounts& pairs) const;

    const Corpus& m_corpus;
    const ThemeTuning& m_tuning;
    // Scratch arrays by stem id, left as found after each call.
    std::vector<std::uint32_t> m_count;
    std::vector<std::uint32_t> m_first; // keywords of two words or more that begin with the stem
    std::vector<std::uint32_t> m_last; // ... that end with it
    std::vector<std::uint32_t> m_seen;
    // kNone for a stem that is no candidate; a candidate's place in the order once sorted.
    std::vector<std::uint32_t> m_rank;
    // A candidate stem's place among the candidate stems, for the pairs.
    std::vector<std::uint32_t> m_slot;
    std::vector<std::uint64_t> m_keywordPairs;
    // Scratch by member, kept from one call to the next so that a thread that splits theme
    // after theme maps their pages once: each member's first theme, and the layout of members
    // that are laid out where they stand.
    PageBlock m_firsts;
    PageBlock m_layout;
};

// At least `count` indices in block, which keeps its pages once grown; a new block is mapped in
// one call rather than fault by fault as it is first written.
std::uint32_t* indicesIn(PageBlock& block, std::size_t count)
{
    if (block.size() < count * sizeof(std::uint32_t)) {
        block = PageBlock(count * sizeof(std::uint32_t));
        block.mapNow(0, block.size());
    }
    return reinterpret_cast<std::uint32_t*>(block.data());
}

void Grouper::pairsOf(std::uint32_t k)
{
    const WordTable& table = m_corpus.table();
    m_keywordPairs.clear();
    std::uint32_t previous = kNone;
    for (const std::uint32_t w : m_corpus.words(k)) {
        const std::uint32_t stem = table.stemOf(w);
        if (m_rank[stem] == kNone) {
            previous = kNone;
            continue;
        }
        if (previous != kNone && previous != stem) {
            const std::uint64_t key = PairCounts::key(previous, stem);
            if (std::find(m_keywordPairs.begin(), m_keywordPairs.end(), key)
                == m_keywordPairs.end())
                m_keywordPairs.push_back(key);
        }
        previous = stem;
    }
}

std::uint32_t Grouper::firstHeld(std::uint32_t k, std::uint32_t after,
    const std::vector<char>& passedOver, const PairCounts& pairs) const
{
    const WordTable& table = m_corpus.table();
    std::uint32_t best = kNone;
    const auto consider = [&](std::uint32_t rank) {
        if (rank < best && (after == kNone || rank > after) && !passedOver[rank])
            best = rank;
    };
    std::uint32_t previous = kNone;
    for (const std::uint32_t w : m_corpus.words(k)) {
        const std::uint32_t stem = table.stemOf(w);
        const std::uint32_t rank = m_rank[stem];
        if (rank == kNone) {
            previous = kNone;
            continue;
        }
        consider(rank);
        if (m_tuning.pairThemes && previous != kNone && previous != stem) {
            if (const std::uint32_t pair = pairs.find(previous, stem))
                consider(pair - 1);
        }
        previous = stem;
    }
    return best;
}

std::vector<Theme> Grouper::automatic(const Members& members,
    const std::vector<std::uint32_t>& excluded, std::int64_t stopAt, std::span<std::uint32_t> into,
    std::span<std::uint32_t>& rest, bool spareCore)
{
    const WordTable& table = m_corpus.table();
    const std::size_t memberCount = members.size();
    // How many of the members hold each stem.
    std::vector<std::uint32_t> touched;
    for (std::size_t at = 0; at < memberCount; ++at) {
        members.prefetch(m_corpus, at);
        const std::uint32_t k = members[at];
        const Words words = m_corpus.words(k);
        for (const std::uint32_t w : words) {
            const std::uint32_t stem = table.stemOf(w);
            if (m_seen[stem] == k)
                continue;
            m_seen[stem] = k;
            if (m_count[stem]++ == 0)
                touched.push_back(stem);
        }
        if (words.size() >= 2) {
            ++m_first[table.stemOf(*words.begin())];
            ++m_last[table.stemOf(*(words.end() - 1))];
        }
    }
    const double broad = memberCount >= kBroadMinKeywords
        ? m_tuning.broadShare * static_cast<double>(memberCount)
        : std::numeric_limits<double>::infinity();
    std::vector<Candidate> candidates;
    for (const std::uint32_t stem : touched) {
        if (m_count[stem] >= kMinThemeSize && static_cast<double>(m_count[stem]) <= broad
            && !isExcluded(stem, excluded))
            candidates.push_back({ stem, kNone, m_count[stem],
                m_tuning.balance
                    ? m_count[stem] - std::min(m_count[stem], std::max(m_first[stem], m_last[stem]))
                    : m_count[stem],
                std::string(table.stem(stem)) });
    }
    // Each candidate stem's place among them, for the pairs.
    std::vector<std::uint32_t> single(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        m_rank[candidates[i].first] = 0;
        m_slot[candidates[i].first] = static_cast<std::uint32_t>(i);
        single[i] = candidates[i].first;
    }

    // Pairs of candidate stems side by side, counted once per keyword.
    PairCounts pairs(m_slot.data(), std::move(single));
    if (m_tuning.pairThemes) {
        for (std::size_t at = 0; at < memberCount; ++at) {
            members.prefetch(m_corpus, at);
            pairsOf(members[at]);
            for (const std::uint64_t key : m_keywordPairs)
                ++pairs(static_cast<std::uint32_t>(key >> 32),
                    static_cast<std::uint32_t>(key & 0xffffffffU));
        }
        pairs.forEach([&](std::uint32_t a, std::uint32_t b, std::uint32_t& count) {
            if (count >= m_tuning.pairMin
                && static_cast<double>(count)
                    >= m_tuning.pairShare * std::min(m_count[a], m_count[b])) {
                std::string text(table.stem(a));
                text += ' ';
                text += table.stem(b);
                candidates.push_back({ a, b, count, count, std::move(text) });
            }
            // From here on a pair's value is its place in the order plus one, 0 for no
            // candidate.
            count = 0;
        });
    }
    // Pairs first, then single stems; each kind by count, then by text.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& x, const Candidate& y) {
        const bool xPair = x.second != kNone;
        const bool yPair = y.second != kNone;
        if (xPair != yPair)
            return xPair;
        if (x.score != y.score)
            return x.score > y.score;
        if (x.count != y.count)
            return x.count > y.count;
        return x.text < y.text;
    });
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (candidates[i].second == kNone)
            m_rank[candidates[i].first] = static_cast<std::uint32_t>(i);
        else
            pairs(candidates[i].first, candidates[i].second) = static_cast<std::uint32_t>(i + 1);
    }

    // Down the order, each theme takes every keyword not yet taken that holds it: a keyword
    // goes to the first candidate it holds, so each keyword's first is found once and the
    // candidates take what is theirs, rather than each candidate listing all its keywords.
    std::vector<char> passedOver(candidates.size(), 0);
    std::uint32_t* const first = indicesIn(m_firsts, memberCount);
    std::vector<std::uint32_t> gets(candidates.size(), 0);
    const auto findFirst
        = [&](std::size_t from, std::size_t to, std::vector<std::uint32_t>& counts) {
              for (std::size_t at = from; at < to; ++at) {
                  members.prefetch(m_corpus, at);
                  first[at] = firstHeld(members[at], kNone, passedOver, pairs);
                  if (first[at] != kNone)
                      ++counts[first[at]];
              }
          };
    if (spareCore && memberCount >= kTwoThreadMembers && std::thread::hardware_concurrency() >= 2) {
        // Each keyword's first is its own: the two halves on two threads.
        const std::size_t half = memberCount / 2;
        std::vector<std::uint32_t> otherGets(candidates.size(), 0);
        onTwoThreads(
            [&] { findFirst(0, half, otherGets); }, [&] { findFirst(half, memberCount, gets); });
        for (std::size_t i = 0; i < gets.size(); ++i)
            gets[i] += otherGets[i];
    } else {
        findFirst(0, memberCount, gets);
    }
    const std::uint32_t least = m_tuning.passOverSingletons
        ? static_cast<std::uint32_t>(kMinThemeSize)
        : std::uint32_t { 1 };
    std::int64_t left = static_cast<std::int64_t>(memberCount);
    std::size_t stop = candidates.size();
    std::vector<std::uint32_t> themeOf(candidates.size(), kNone);
    std::vector<Theme> themes;
    // Each theme's keywords where the counts place them in `into`, then the rest.
    std::size_t placed = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (stopAt > 0 && left <= stopAt) {
            stop = i;
            break;
        }
        if (gets[i] == 0)
            continue;
        if (gets[i] < least) {
            // Passed over: its keywords stay for the candidates after it.
            const auto rank = static_cast<std::uint32_t>(i);
            passedOver[i] = 1;
            gets[i] = 0;
            for (std::size_t at = 0; at < memberCount; ++at) {
                if (first[at] != rank)
                    continue;
                first[at] = firstHeld(members[at], rank, passedOver, pairs);
                if (first[at] != kNone)
                    ++gets[first[at]];
            }
            continue;
        }
        themeOf[i] = static_cast<std::uint32_t>(themes.size());
        Theme theme;
        theme.stems.push_back(candidates[i].first);
        if (candidates[i].second != kNone)
            theme.stems.push_back(candidates[i].second);
        theme.members = into.subspan(placed, gets[i]);
        placed += gets[i];
        left -= gets[i];
        themes.push_back(std::move(theme));
    }
    rest = into.subspan(placed, memberCount - placed);
    // The members in their order, each where its theme's next keyword goes.
    std::vector<std::size_t> next;
    for (const Theme& theme : themes)
        next.push_back(static_cast<std::size_t>(theme.members.data() - into.data()));
    std::size_t nextRest = placed;
    std::uint32_t* const out = members.list() == into.data() && memberCount > 0
        ? indicesIn(m_layout, memberCount)
        : into.data();
    for (std::size_t at = 0; at < memberCount; ++at) {
        const std::uint32_t rank = first[at];
        if (rank != kNone && rank < stop && themeOf[rank] != kNone)
            out[next[themeOf[rank]]++] = members[at];
        else
            out[nextRest++] = members[at];
    }
    if (out != into.data())
        std::copy(out, out + memberCount, into.data());
    for (const std::uint32_t stem : touched) {
        m_count[stem] = 0;
        m_first[stem] = 0;
        m_last[stem] = 0;
        m_seen[stem] = kNone;
        m_rank[stem] = kNone;
        m_slot[stem] = kNone;
    }
    return themes;
}

// How many keywords write a theme's words alike: phrases of up to `width` word ids (padded with
// kNone) in one open-addressed table.
class PhraseCounts {
public:
    explicit PhraseCounts(std::size_t width)
        : m_width(std::max<std::size_t>(width, 1))
    {
        m_slots.assign(64, kNone);
    }

    void add(const std::uint32_t* phrase)
    {
        if ((m_counts.size() + 1) * 2 > m_slots.size())
            grow();
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t at = hash(phrase) & mask;; at = (at + 1) & mask) {
            const std::uint32_t index = m_slots[at];
            if (index == kNone) {
                m_slots[at] = static_cast<std::uint32_t>(m_counts.size());
                m_ids.insert(m_ids.end(), phrase, phrase + m_width);
                m_counts.push_back(1);
                return;
            }
            if (std::equal(phrase, phrase + m_width, m_ids.data() + index * m_width)) {
                ++m_counts[index];
                return;
            }
        }
    }

    std::size_t size() const { return m_counts.size(); }
    const std::uint32_t* phrase(std::size_t index) const { return m_ids.data() + index * m_width; }
    std::int64_t count(std::size_t index) const { return m_counts[index]; }
    std::size_t width() const { return m_width; }

private:
    std::size_t hash(const std::uint32_t* phrase) const
    {
        std::uint64_t h = 0;
        for (std::size_t i = 0; i < m_width; ++i)
            h = (h ^ phrase[i]) * 0x9e3779b97f4a7c15ULL;
        return static_cast<std::size_t>(h >> 32);
    }

    void grow()
    {
        std::vector<std::uint32_t> slots(m_slots.size() * 2, kNone);
        const std::size_t mask = slots.size() - 1;
        for (std::size_t index = 0; index < m_counts.size(); ++index) {
            std::size_t at = hash(phrase(index)) & mask;
            while (slots[at] != kNone)
                at = (at + 1) & mask;
            slots[at] = static_cast<std::uint32_t>(index);
        }
        m_slots = std::move(slots);
    }

    std::size_t m_width;
    std::vector<std::uint32_t> m_ids;
    std::vector<std::int64_t> m_counts;
    std::vector<std::uint32_t> m_slots;
};

// The theme's words as its keywords most often write them: for each keyword, its first word of
// each theme stem, in the keyword's order. The phrase most keywords write alike once
// case-folded wins, then its most frequent spelling; ties go to the text first in byte order
// once folded, then to lower case before upper case.
std::string themeName(const Corpus& corpus, const Theme& theme)
{
    const WordTable& table = corpus.table();
    const std::size_t width = theme.stems.size();
    PhraseCounts phrases(width);
    std::vector<std::uint32_t> phrase(std::max<std::size_t>(width, 1));
    std::vector<char> stemSeen(width);
    const Members members(theme.members);
    for (std::size_t at = 0; at < members.size(); ++at) {
        members.prefetch(corpus, at);
        const std::uint32_t k = members[at];
        std::fill(phrase.begin(), phrase.end(), kNone);
        std::fill(stemSeen.begin(), stemSeen.end(), 0);
        std::size_t n = 0;
        for (const std::uint32_t w : corpus.words(k)) {
            const std::uint32_t stem = table.stemOf(w);
            const auto which = static_cast<std::size_t>(
                std::find(theme.stems.begin(), theme.stems.end(), stem) - theme.stems.begin());
            if (which == width || stemSeen[which])
                continue;
            stemSeen[which] = 1;
            phrase[n++] = w;
        }
        phrases.add(phrase.data());
    }
    struct Spelling {
        std::string text;
        std::string folded;
        std::int64_t count;
    };
    std::vector<Spelling> spellings;
    std::unordered_map<std::string, std::int64_t> foldedCounts;
    for (std::size_t index = 0; index < phrases.size(); ++index) {
        std::string text;
        const std::uint32_t* ids = phrases.phrase(index);
        for (std::size_t i = 0; i < phrases.width() && ids[i] != kNone; ++i) {
            if (!text.empty())
                text += ' ';
            text += table.spelling(ids[i]);
        }
        std::string folded = WordTable::fold(text);
        foldedCounts[folded] += phrases.count(index);
        spellings.push_back({ std::move(text), std::move(folded), phrases.count(index) });
    }
    const auto best = std::min_element(
        spellings.begin(), spellings.end(), [&foldedCounts](const Spelling& x, const Spelling& y) {
            const std::int64_t xFolded = foldedCounts[x.folded];
            const std::int64_t yFolded = foldedCounts[y.folded];
            if (xFolded != yFolded)
                return xFolded > yFolded;
            if (x.folded != y.folded)
                return x.folded < y.folded;
            if (x.count != y.count)
                return x.count > y.count;
            return x.text > y.text;
        });
    return best == spellings.end() ? std::string() : best->text;
}

// What naming and splitting made of one theme.
struct ThemeWork {
    std::string name;
    bool split = false;
    // When split: what no part took, and the parts with their names, laid out where the
    // theme's keywords were.
    std::span<std::uint32_t> rest;
    std::vector<Theme> parts;
    std::vector<std::string> partNames;
};

// Names already given, case-folded, and the next free one for a name.
class NameBook {
public:
    // base itself for the first piece when free, else "base N" with the first free N >= piece.
    std::string take(const std::string& base, std::int64_t piece)
    {
        for (std::int64_t n = piece;; ++n) {
            std::string name = n == 1 ? base : base + ' ' + std::to_string(n);
            if (m_used.insert(WordTable::fold(name)).second)
                return name;
        }
    }

private:
    std::unordered_set<std::string> m_used;
};

void addPieces(std::vector<ThemedAdGroup>& out, NameBook& names, const std::string& base,
    std::span<const std::uint32_t> members, std::int64_t limit)
{
    if (members.empty())
        return;
    const std::size_t size = limit > 0 ? static_cast<std::size_t>(limit) : members.size();
    std::int64_t piece = 1;
    for (std::size_t from = 0; from < members.size(); from += size, ++piece) {
        const std::size_t to = std::min(members.size(), from + size);
        out.push_back({ names.take(base, piece),
            std::vector<std::int64_t>(members.begin() + static_cast<std::ptrdiff_t>(from),
                members.begin() + static_cast<std::ptrdiff_t>(to)) });
    }
}

std::vector<ThemedAdGroup> group(Corpus& corpus, const ThemeSettings& settings,
    const ThemeTuning& tuning, const GroupingHooks& hooks = {})
{
    const std::int64_t limit = settings.keywordsPerAdGroup;
    Grouper grouper(corpus, tuning);
    const Members all(corpus.size());
    // Every keyword's index, laid out theme by theme: the themes' keywords are spans of it.
    PageBlock indices(all.size() * sizeof(std::uint32_t));
    const std::span<std::uint32_t> layout(
        reinterpret_cast<std::uint32_t*>(indices.data()), all.size());

    std::vector<Theme> themes;
    std::span<std::uint32_t> other;
    const auto findThemes = [&] {
        if (!settings.chosenThemes.empty()) {
            // The person's themes as stems; a line without a word is no theme.
            std::vector<std::vector<std::uint32_t>> chosen;
            std::vector<std::uint32_t> words;
            for (const std::string& line : settings.chosenThemes) {
                words.clear();
                corpus.table().split(line, words);
                std::vector<std::uint32_t> stems;
                for (const std::uint32_t w : words) {
                    const std::uint32_t stem = corpus.table().stemOf(w);
                    if (std::find(stems.begin(), stems.end(), stem) == stems.end())
                        stems.push_back(stem);
                }
                if (!stems.empty())
                    chosen.push_back(std::move(stems));
            }
            // Each keyword's first chosen theme (chosen.size() for none), then the keywords laid
            // out theme by theme, the leftovers last.
            PageBlock firstChosenBlock;
            std::uint32_t* const firstChosen = indicesIn(firstChosenBlock, all.size());
            std::vector<std::size_t> next(chosen.size() + 1, 0);
            std::vector<std::uint32_t> stems;
            const ChosenThemeIndex index(chosen);
            for (std::size_t at = 0; at < all.size(); ++at) {
                corpus.stems(all[at], stems);
                const std::size_t t = index.firstFitting(stems);
                firstChosen[at] = static_cast<std::uint32_t>(t);
                ++next[t];
            }
            const std::vector<std::size_t> sizes = next;
            std::size_t placed = 0;
            for (std::size_t t = 0; t < next.size(); ++t) {
                next[t] = placed;
                placed += sizes[t];
            }
            for (std::size_t at = 0; at < all.size(); ++at)
                layout[next[firstChosen[at]]++] = all[at];
            placed = 0;
            for (std::size_t t = 0; t <= chosen.size(); ++t) {
                const std::span<std::uint32_t> members = layout.subspan(placed, sizes[t]);
                placed += sizes[t];
                if (t == chosen.size())
                    other = members;
                else if (!members.empty())
                    themes.push_back({ std::move(chosen[t]), members });
            }
            if (settings.leftovers == Leftovers::Automatic) {
                const std::span<std::uint32_t> leftovers = other;
                std::vector<Theme> found
                    = grouper.automatic(Members(leftovers), {}, 0, leftovers, other, true);
                std::move(found.begin(), found.end(), std::back_inserter(themes));
            }
        } else {
            themes = grouper.automatic(all, {}, 0, layout, other, true);
            grouper.releaseScratch();
        }
    };
    if (hooks.beside)
        onTwoThreads(hooks.beside, findThemes);
    else
        findThemes();

    // Each theme is named, and split when too large, on its own: the themes are shared out
    // between two threads, and their ad groups are named unique and listed in order here as
    // soon as every theme before them is named.
    std::vector<ThemeWork> work(themes.size());
    const auto doTheme = [&](Grouper& own, std::size_t t) {
        Theme& theme = themes[t];
        ThemeWork& done = work[t];
        done.name = themeName(corpus, theme);
        if (limit <= 0 || static_cast<std::int64_t>(theme.members.size()) <= limit)
            return;
        // Too large: split by the next most telling words until what is left fits.
        done.split = true;
        done.parts = own.automatic(
            Members(theme.members), theme.stems, limit, theme.members, done.rest, false);
        for (Theme& part : done.parts) {
            std::vector<std::uint32_t> stems = theme.stems;
            stems.insert(stems.end(), part.stems.begin(), part.stems.end());
            part.stems = std::move(stems);
            done.partNames.push_back(themeName(corpus, part));
        }
    };
    const std::unique_ptr<std::atomic<bool>[]> named
        = std::make_unique<std::atomic<bool>[]>(themes.size());
    std::vector<ThemedAdGroup> out;
    NameBook names;
    std::size_t listed = 0;
    constexpr std::size_t kGiveBackStep = std::size_t { 2 } << 20;
    std::size_t givenBack = 0;
    const auto tell = [&](std::size_t from) {
        if (hooks.onAdGroup) {
            for (std::size_t i = from; i < out.size(); ++i)
                hooks.onAdGroup(out[i]);
        }
    };
    // On this thread only, so that names are made unique in the themes' order.
    const auto listNamed = [&] {
        for (; listed < themes.size() && named[listed].load(std::memory_order_acquire); ++listed) {
            const std::size_t from = out.size();
            ThemeWork& done = work[listed];
            addPieces(
                out, names, done.name, done.split ? done.rest : themes[listed].members, limit);
            for (std::size_t p = 0; p < done.parts.size(); ++p)
                addPieces(out, names, done.partNames[p], done.parts[p].members, limit);
            done = ThemeWork();
            // Its keywords are in the ad groups now: the layout's pages before them go back to
            // the system, a huge page at a time.
            const std::span<std::uint32_t> gone = themes[listed].members;
            const std::size_t listedUpTo
                = static_cast<std::size_t>(gone.data() + gone.size() - layout.data())
                * sizeof(std::uint32_t);
            if (listedUpTo >= givenBack + kGiveBackStep) {
                const std::size_t upTo = listedUpTo / kGiveBackStep * kGiveBackStep;
                indices.giveBack(givenBack, upTo - givenBack);
                givenBack = upTo;
            }
            tell(from);
        }
    };
    std::atomic<std::size_t> next { 0 };
    const auto takeThemes = [&](Grouper& own, bool lists) {
        for (std::size_t t = next++; t < themes.size(); t = next++) {
            doTheme(own, t);
            named[t].store(true, std::memory_order_release);
            if (lists)
                listNamed();
        }
    };
    if (themes.size() >= 2 && std::thread::hardware_concurrency() >= 2) {
        onTwoThreads(
            [&] {
                Grouper own(corpus, tuning);
                takeThemes(own, false);
            },
            [&] { takeThemes(grouper, true); });
    } else {
        takeThemes(grouper, true);
    }
    // The themes the other thread named last.
    listNamed();
    const std::size_t from = out.size();
    addPieces(out, names, std::string(text::kOtherAdGroup), other, limit);
    tell(from);
    return out;
}

} // namespace

std::vector<std::string> languages()
{
    std::vector<std::string> names;
    for (const char** name = sb_stemmer_list(); *name; ++name)
        names.emplace_back(*name);
    return names;
}

bool isLanguage(std::string_view language)
{
    for (const char** name = sb_stemmer_list(); *name; ++name) {
        if (language == *name)
            return true;
    }
    return false;
}

std::vector<ThemedAdGroup> groupByTheme(const std::vector<std::string_view>& keywords,
    const ThemeSettings& settings, const ThemeTuning& tuning)
{
    Corpus corpus(settings.language, keywords.size());
    for (const std::string_view keyword : keywords)
        corpus.add(keyword);
    return group(corpus, settings, tuning);
}

std::vector<ThemedAdGroup> groupByTheme(
    const std::vector<std::string_view>& keywords, const ThemeSettings& settings)
{
    return groupByTheme(keywords, settings, ThemeTuning());
}

// The words are split while the keywords are still read, beside the reader's own tables,
// straight into the corpus the grouping starts from.
struct KeywordWords::Impl {
    explicit Impl(std::string_view name)
        : language(name)
        , corpus(name, 0)
    {
    }

    std::string language;
    Corpus corpus;
};

KeywordWords::KeywordWords(std::string_view language)
    : m_impl(std::make_unique<Impl>(language))
{
}

KeywordWords::~KeywordWords() = default;
KeywordWords::KeywordWords(KeywordWords&&) noexcept = default;
KeywordWords& KeywordWords::operator=(KeywordWords&&) noexcept = default;

void KeywordWords::addLines(std::string_view lines)
{
    Impl& words = *m_impl;
    while (!lines.empty()) {
        const std::size_t lf = lines.find('\n');
        const std::string_view line = lines.substr(0, lf);
        lines.remove_prefix(lf == std::string_view::npos ? lines.size() : lf + 1);
        if (!isBlankKeyword(line))
            words.corpus.add(line);
    }
}

std::int64_t KeywordWords::keywordCount() const
{
    return m_impl ? static_cast<std::int64_t>(m_impl->corpus.size()) : -1;
}

const std::string& KeywordWords::language() const
{
    static const std::string none;
    return m_impl ? m_impl->language : none;
}

std::vector<ThemedAdGroup> groupByTheme(KeywordWords&& words, const ThemeSettings& settings)
{
    return groupByTheme(std::move(words), settings, GroupingHooks());
}

std::vector<ThemedAdGroup> groupByTheme(
    KeywordWords&& words, const ThemeSettings& settings, const GroupingHooks& hooks)
{
    if (!words.m_impl || settings.language != words.language())
        throw std::invalid_argument("the keywords were split in another language, or used up");
    // Taken over, so that the words go when the grouping is done with them.
    const std::unique_ptr<KeywordWords::Impl> impl = std::move(words.m_impl);
    return group(impl->corpus, settings, ThemeTuning(), hooks);
}

std::vector<ThemedAdGroup> groupByTheme(const KeywordLines& lines, const ThemeSettings& settings)
{
    return groupByTheme(lines, settings, GroupingHooks());
}

std::vector<ThemedAdGroup> groupByTheme(
    const KeywordLines& lines, const ThemeSettings& settings, const GroupingHooks& hooks)
{
    const std::int64_t count = lines.lineCount();
    Corpus corpus(
        settings.language, static_cast<std::size_t>(lines.knownKeywordCount().value_or(count)));
    std::string copy;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::string_view line = lineAt(lines, i, copy);
        if (!isBlankKeyword(line))
            corpus.add(line);
    }
    return group(corpus, settings, ThemeTuning(), hooks);
}

} // namespace plovera::themes
