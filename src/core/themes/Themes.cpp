#include "core/themes/Themes.h"

#include "core/keywords/Keywords.h"
#include "core/text.h"
#include "core/themes/WordTable.h"

#include <libstemmer.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace plovera::themes {

namespace {

// Below this many keywords no stem is too broad: in a short list every keyword may well be
// about the same thing, and that thing is then the theme.
constexpr std::size_t kBroadMinKeywords = 10;

// The words of every keyword, flat: keyword k's word ids are words[starts[k]] up to
// words[starts[k + 1]].
class Corpus {
public:
    explicit Corpus(std::string_view language)
        : m_table(language)
    {
        m_starts.push_back(0);
    }

    void add(std::string_view keyword)
    {
        m_table.split(keyword, m_words);
        m_starts.push_back(m_words.size());
    }

    std::size_t size() const { return m_starts.size() - 1; }
    const std::uint32_t* begin(std::size_t k) const { return m_words.data() + m_starts[k]; }
    const std::uint32_t* end(std::size_t k) const { return m_words.data() + m_starts[k + 1]; }
    WordTable& table() { return m_table; }
    const WordTable& table() const { return m_table; }

    // The distinct stems of keyword k, in the order they first appear.
    void stems(std::size_t k, std::vector<std::uint32_t>& out) const
    {
        out.clear();
        for (const std::uint32_t* w = begin(k); w != end(k); ++w) {
            const std::uint32_t stem = m_table.stemOf(*w);
            if (std::find(out.begin(), out.end(), stem) == out.end())
                out.push_back(stem);
        }
    }

private:
    WordTable m_table;
    std::vector<std::uint32_t> m_words;
    std::vector<std::size_t> m_starts;
};

struct Theme {
    std::vector<std::uint32_t> stems; // empty for the leftovers' ad group
    std::vector<std::int64_t> members; // ascending
};

// A candidate automatic theme: one stem, or two side by side (second != kNone).
struct Candidate {
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t first;
    std::uint32_t second;
    std::uint32_t count;
    std::uint32_t score; // the order: score first, then count, then text
    std::string text; // the stems, for breaking ties
};

class Grouper {
public:
    Grouper(Corpus& corpus, const ThemeTuning& tuning)
        : m_corpus(corpus)
        , m_tuning(tuning)
        , m_count(corpus.table().stemCount(), 0)
        , m_first(corpus.table().stemCount(), 0)
        , m_last(corpus.table().stemCount(), 0)
        , m_seen(corpus.table().stemCount(), -1)
        , m_rank(corpus.table().stemCount(), -1)
    {
    }

    // The automatic themes of members (ascending keyword indices), the stems in `excluded`
    // never a theme. With stopAt > 0, themes are taken only until at most stopAt keywords are
    // left. What no theme takes goes to rest.
    std::vector<Theme> automatic(const std::vector<std::int64_t>& members,
        const std::vector<std::uint32_t>& excluded, std::int64_t stopAt,
        std::vector<std::int64_t>& rest);

private:
    bool isExcluded(std::uint32_t stem, const std::vector<std::uint32_t>& excluded) const
    {
        return std::find(excluded.begin(), excluded.end(), stem) != excluded.end();
    }

    Corpus& m_corpus;
    const ThemeTuning& m_tuning;
    // Scratch arrays by stem id, left as found after each call.
    std::vector<std::uint32_t> m_count;
    std::vector<std::uint32_t> m_first; // keywords of two words or more that begin with the stem
    std::vector<std::uint32_t> m_last; // ... that end with it
    std::vector<std::int64_t> m_seen;
    std::vector<std::int32_t> m_rank;
    std::vector<std::uint32_t> m_stems;
};

std::vector<Theme> Grouper::automatic(const std::vector<std::int64_t>& members,
    const std::vector<std::uint32_t>& excluded, std::int64_t stopAt,
    std::vector<std::int64_t>& rest)
{
    const WordTable& table = m_corpus.table();
    // How many of the members hold each stem.
    std::vector<std::uint32_t> touched;
    for (const std::int64_t k : members) {
        for (const std::uint32_t* w = m_corpus.begin(static_cast<std::size_t>(k));
             w != m_corpus.end(static_cast<std::size_t>(k)); ++w) {
            const std::uint32_t stem = table.stemOf(*w);
            if (m_seen[stem] == k)
                continue;
            m_seen[stem] = k;
            if (m_count[stem]++ == 0)
                touched.push_back(stem);
        }
        if (m_corpus.end(static_cast<std::size_t>(k)) - m_corpus.begin(static_cast<std::size_t>(k))
            >= 2) {
            ++m_first[table.stemOf(*m_corpus.begin(static_cast<std::size_t>(k)))];
            ++m_last[table.stemOf(*(m_corpus.end(static_cast<std::size_t>(k)) - 1))];
        }
    }
    const double broad = members.size() >= kBroadMinKeywords
        ? m_tuning.broadShare * static_cast<double>(members.size())
        : std::numeric_limits<double>::infinity();
    std::vector<Candidate> candidates;
    for (const std::uint32_t stem : touched) {
        if (m_count[stem] >= kMinThemeSize && static_cast<double>(m_count[stem]) <= broad
            && !isExcluded(stem, excluded))
            candidates.push_back({ stem, Candidate::kNone, m_count[stem],
                m_tuning.balance
                    ? m_count[stem] - std::min(m_count[stem], std::max(m_first[stem], m_last[stem]))
                    : m_count[stem],
                std::string(table.stem(stem)) });
    }
    for (const Candidate& c : candidates)
        m_rank[c.first] = 0;

    // Pairs of candidate stems side by side, counted once per keyword.
    std::unordered_map<std::uint64_t, std::uint32_t> pairs;
    auto pairKey = [](std::uint32_t a, std::uint32_t b) { return (std::uint64_t { a } << 32) | b; };
    std::vector<std::uint64_t> keywordPairs;
    auto pairsOf = [&](std::int64_t k) {
        keywordPairs.clear();
        std::uint32_t previous = Candidate::kNone;
        for (const std::uint32_t* w = m_corpus.begin(static_cast<std::size_t>(k));
             w != m_corpus.end(static_cast<std::size_t>(k)); ++w) {
            const std::uint32_t stem = table.stemOf(*w);
            if (m_rank[stem] < 0) {
                previous = Candidate::kNone;
                continue;
            }
            if (previous != Candidate::kNone && previous != stem) {
                const std::uint64_t key = pairKey(previous, stem);
                if (std::find(keywordPairs.begin(), keywordPairs.end(), key) == keywordPairs.end())
                    keywordPairs.push_back(key);
            }
            previous = stem;
        }
    };
    if (m_tuning.pairThemes) {
        for (const std::int64_t k : members) {
            pairsOf(k);
            for (const std::uint64_t key : keywordPairs)
                ++pairs[key];
        }
        for (const auto& [key, count] : pairs) {
            const auto a = static_cast<std::uint32_t>(key >> 32);
            const auto b = static_cast<std::uint32_t>(key & 0xffffffffU);
            if (count >= m_tuning.pairMin
                && static_cast<double>(count)
                    >= m_tuning.pairShare * std::min(m_count[a], m_count[b])) {
                std::string text(table.stem(a));
                text += ' ';
                text += table.stem(b);
                candidates.push_back({ a, b, count, count, std::move(text) });
            }
        }
        // From here on a pair's value is its place in the order plus one, 0 for no candidate.
        for (auto& entry : pairs)
            entry.second = 0;
    }
    // Pairs first, then single stems; each kind by count, then by text.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& x, const Candidate& y) {
        const bool xPair = x.second != Candidate::kNone;
        const bool yPair = y.second != Candidate::kNone;
        if (xPair != yPair)
            return xPair;
        if (x.score != y.score)
            return x.score > y.score;
        if (x.count != y.count)
            return x.count > y.count;
        return x.text < y.text;
    });
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (candidates[i].second == Candidate::kNone)
            m_rank[candidates[i].first] = static_cast<std::int32_t>(i);
        else
            pairs[pairKey(candidates[i].first, candidates[i].second)]
                = static_cast<std::uint32_t>(i + 1);
    }

    // Which members hold each candidate (positions in members, ascending).
    std::vector<std::size_t> starts(candidates.size() + 1, 0);
    for (std::size_t i = 0; i < candidates.size(); ++i)
        starts[i + 1] = starts[i] + candidates[i].count;
    std::vector<std::uint32_t> postings(starts.back());
    std::vector<std::size_t> fill(starts.begin(), starts.end() - 1);
    for (std::size_t at = 0; at < members.size(); ++at) {
        const std::int64_t k = members[at];
        m_corpus.stems(static_cast<std::size_t>(k), m_stems);
        for (const std::uint32_t stem : m_stems) {
            if (m_rank[stem] >= 0)
                postings[fill[static_cast<std::size_t>(m_rank[stem])]++]
                    = static_cast<std::uint32_t>(at);
        }
        if (m_tuning.pairThemes) {
            pairsOf(k);
            for (const std::uint64_t key : keywordPairs) {
                const auto found = pairs.find(key);
                if (found != pairs.end() && found->second > 0)
                    postings[fill[found->second - 1]++] = static_cast<std::uint32_t>(at);
            }
        }
    }

    // Down the order, each theme takes the keywords not yet taken.
    const std::size_t least
        = m_tuning.passOverSingletons ? static_cast<std::size_t>(kMinThemeSize) : 1;
    std::vector<char> taken(members.size(), 0);
    std::int64_t left = static_cast<std::int64_t>(members.size());
    std::vector<Theme> themes;
    std::vector<std::uint32_t> gets;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (stopAt > 0 && left <= stopAt)
            break;
        gets.clear();
        for (std::size_t p = starts[i]; p < starts[i + 1]; ++p) {
            if (!taken[postings[p]])
                gets.push_back(postings[p]);
        }
        if (gets.empty() || gets.size() < least)
            continue;
        Theme theme;
        theme.stems.push_back(candidates[i].first);
        if (candidates[i].second != Candidate::kNone)
            theme.stems.push_back(candidates[i].second);
        theme.members.reserve(gets.size());
        for (const std::uint32_t at : gets) {
            taken[at] = 1;
            theme.members.push_back(members[at]);
        }
        left -= static_cast<std::int64_t>(gets.size());
        themes.push_back(std::move(theme));
    }
    rest.clear();
    for (std::size_t at = 0; at < members.size(); ++at) {
        if (!taken[at])
            rest.push_back(members[at]);
    }

    for (const std::uint32_t stem : touched) {
        m_count[stem] = 0;
        m_first[stem] = 0;
        m_last[stem] = 0;
        m_rank[stem] = -1;
    }
    for (const std::int64_t k : members) {
        for (const std::uint32_t* w = m_corpus.begin(static_cast<std::size_t>(k));
             w != m_corpus.end(static_cast<std::size_t>(k)); ++w)
            m_seen[table.stemOf(*w)] = -1;
    }
    return themes;
}

// The theme's words as its keywords most often write them: for each keyword, its first word of
// each theme stem, in the keyword's order. The phrase most keywords write alike once
// case-folded wins, then its most frequent spelling; ties go to the text first in byte order
// once folded, then to lower case before upper case.
std::string themeName(const Corpus& corpus, const Theme& theme)
{
    const WordTable& table = corpus.table();
    std::unordered_map<std::string, std::int64_t> phrases;
    std::string key;
    std::vector<std::uint32_t> stemsSeen;
    for (const std::int64_t k : theme.members) {
        key.clear();
        stemsSeen.clear();
        for (const std::uint32_t* w = corpus.begin(static_cast<std::size_t>(k));
             w != corpus.end(static_cast<std::size_t>(k)); ++w) {
            const std::uint32_t stem = table.stemOf(*w);
            if (std::find(theme.stems.begin(), theme.stems.end(), stem) == theme.stems.end()
                || std::find(stemsSeen.begin(), stemsSeen.end(), stem) != stemsSeen.end())
                continue;
            stemsSeen.push_back(stem);
            key.append(reinterpret_cast<const char*>(w), sizeof *w);
        }
        ++phrases[key];
    }
    struct Spelling {
        std::string text;
        std::string folded;
        std::int64_t count;
    };
    std::vector<Spelling> spellings;
    std::unordered_map<std::string, std::int64_t> foldedCounts;
    for (const auto& [ids, count] : phrases) {
        std::string text;
        for (std::size_t at = 0; at + sizeof(std::uint32_t) <= ids.size();
             at += sizeof(std::uint32_t)) {
            std::uint32_t word = 0;
            std::copy_n(ids.data() + at, sizeof word, reinterpret_cast<char*>(&word));
            if (!text.empty())
                text += ' ';
            text += table.spelling(word);
        }
        std::string folded = WordTable::fold(text);
        foldedCounts[folded] += count;
        spellings.push_back({ std::move(text), std::move(folded), count });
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
    const std::vector<std::int64_t>& members, std::int64_t limit)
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

std::vector<ThemedAdGroup> group(
    Corpus& corpus, const ThemeSettings& settings, const ThemeTuning& tuning)
{
    const std::int64_t limit = settings.keywordsPerAdGroup;
    Grouper grouper(corpus, tuning);
    std::vector<std::int64_t> all(corpus.size());
    for (std::size_t k = 0; k < all.size(); ++k)
        all[k] = static_cast<std::int64_t>(k);

    std::vector<Theme> themes;
    std::vector<std::int64_t> other;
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
        std::vector<Theme> chosenThemes(chosen.size());
        for (std::size_t t = 0; t < chosen.size(); ++t)
            chosenThemes[t].stems = chosen[t];
        std::vector<std::uint32_t> stems;
        std::vector<std::int64_t> leftovers;
        for (const std::int64_t k : all) {
            corpus.stems(static_cast<std::size_t>(k), stems);
            bool placed = false;
            for (std::size_t t = 0; t < chosen.size() && !placed; ++t) {
                const bool holds
                    = std::all_of(chosen[t].begin(), chosen[t].end(), [&](std::uint32_t s) {
                          return std::find(stems.begin(), stems.end(), s) != stems.end();
                      });
                if (holds) {
                    chosenThemes[t].members.push_back(k);
                    placed = true;
                }
            }
            if (!placed)
                leftovers.push_back(k);
        }
        for (Theme& theme : chosenThemes) {
            if (!theme.members.empty())
                themes.push_back(std::move(theme));
        }
        if (settings.leftovers == Leftovers::Automatic) {
            std::vector<Theme> found = grouper.automatic(leftovers, {}, 0, other);
            std::move(found.begin(), found.end(), std::back_inserter(themes));
        } else {
            other = std::move(leftovers);
        }
    } else {
        themes = grouper.automatic(all, {}, 0, other);
    }

    std::vector<ThemedAdGroup> out;
    NameBook names;
    std::vector<std::int64_t> rest;
    for (const Theme& theme : themes) {
        const std::string name = themeName(corpus, theme);
        if (limit <= 0 || static_cast<std::int64_t>(theme.members.size()) <= limit) {
            addPieces(out, names, name, theme.members, limit);
            continue;
        }
        // Too large: split by the next most telling words until what is left fits.
        std::vector<Theme> parts = grouper.automatic(theme.members, theme.stems, limit, rest);
        addPieces(out, names, name, rest, limit);
        for (Theme& part : parts) {
            std::vector<std::uint32_t> stems = theme.stems;
            stems.insert(stems.end(), part.stems.begin(), part.stems.end());
            part.stems = std::move(stems);
            addPieces(out, names, themeName(corpus, part), part.members, limit);
        }
    }
    addPieces(out, names, std::string(text::kOtherAdGroup), other, limit);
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
    Corpus corpus(settings.language);
    for (const std::string_view keyword : keywords)
        corpus.add(keyword);
    return group(corpus, settings, tuning);
}

std::vector<ThemedAdGroup> groupByTheme(
    const std::vector<std::string_view>& keywords, const ThemeSettings& settings)
{
    return groupByTheme(keywords, settings, ThemeTuning());
}

std::vector<ThemedAdGroup> groupByTheme(const KeywordLines& lines, const ThemeSettings& settings)
{
    Corpus corpus(settings.language);
    std::string copy;
    const std::int64_t count = lines.lineCount();
    for (std::int64_t i = 0; i < count; ++i) {
        std::string_view line;
        if (const auto view = lines.lineView(i)) {
            line = *view;
        } else {
            lines.readLine(i, copy);
            line = copy;
        }
        if (!isBlankKeyword(line))
            corpus.add(line);
    }
    return group(corpus, settings, ThemeTuning());
}

} // namespace plovera::themes
