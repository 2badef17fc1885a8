#include "core/negatives/ConflictIndex.h"
#include "core/Messages.h"

#include "core/keywords/Keywords.h"
#include "core/negatives/NegativeText.h"
#include "core/negatives/WordIndex.h"
#include "core/negatives/Words.h"
#include "core/text.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>
#include <unordered_map>

namespace plovera {

namespace {

using negatives::kOtherWord;
using negatives::Words;

// How many keywords pass between two pump() calls.
constexpr std::int64_t kPumpEvery = 4096;
// How many keywords at most are read to learn how common each word of the negatives is.
constexpr std::int64_t kSampledKeywords = 65'536;
// The most distinct words of a keyword whose sets are looked up one by one (4,096 sets);
// keywords hold ten words at most on the platforms.
constexpr std::size_t kMostSubsetWords = 12;
// What a look-up of a run or a set costs, in negatives checked one by one (measured within a
// factor of two on the negatives benchmarks).
constexpr std::size_t kLookUpCost = 4;

// The negatives as word numbers, filed for the keyword pass.
struct NegativeIndex {
    negatives::Vocabulary vocabulary;
    // The words of negative i: words[offsets[i], offsets[i + 1]).
    std::vector<std::uint32_t> words;
    std::vector<std::size_t> offsets { 0 };
    // Broad and phrase negatives by the word they are filed under: the keywords that hold none
    // of these words are passed over by their hashes, and the others look them up here where
    // that is the shorter way.
    std::vector<std::vector<std::uint32_t>> filed;
    using ByWords = std::unordered_map<std::string, std::vector<std::uint32_t>, negatives::WordHash,
        std::equal_to<>>;
    // Exact negatives by their whole sequence of words, phrase negatives the same way (a
    // keyword looks up each run of its words), broad ones by their distinct words in order of
    // number (a keyword looks up each set of its words). So a keyword meets only the negatives
    // its own words could satisfy, however common their words are.
    ByWords exact;
    ByWords phrase;
    ByWords broad;
    std::size_t longestPhrase = 0;
    std::size_t longestBroad = 0;

    Words wordsOf(std::size_t negative) const
    {
        return Words(words).subspan(offsets[negative], offsets[negative + 1] - offsets[negative]);
    }
};

// What a keyword must hold to be blocked at all: the word a broad or phrase negative is filed
// under, or exactly the words of an exact negative. Most keywords hold neither, which their words'
// hashes tell without a look-up.
struct KeywordFilter {
    negatives::HashFilter filedWords;
    negatives::HashFilter exactSequences;
};

// The words of an ASCII keyword as numbers, folded, split and hashed in one go (hashAsciiWords):
// the common case, which the keyword pass spends its time on. With a filter, a keyword that
// cannot be blocked is told by its words' hashes alone, before any look-up. Returns whether the
// keyword holds a known word, or nothing when the keyword is not ASCII (the caller then takes
// the general way).
std::optional<bool> numberAsciiWords(std::string_view keyword,
    const negatives::Vocabulary& vocabulary, const KeywordFilter* filter,
    std::vector<negatives::HashedWord>& hashed, std::vector<std::uint32_t>& numbers)
{
    if (!negatives::hashAsciiWords(keyword, hashed))
        return std::nullopt;
    if (filter) {
        bool mayBlock = false;
        std::uint64_t sequence = 0;
        for (const negatives::HashedWord& word : hashed) {
            mayBlock = mayBlock || filter->filedWords.mayHold(word.hash);
            sequence = negatives::sequenceHash(sequence, word.hash);
        }
        if (!mayBlock && !filter->exactSequences.mayHold(sequence))
            return false;
    }
    bool known = false;
    for (const negatives::HashedWord& word : hashed) {
        const std::uint32_t id
            = vocabulary.findAscii(keyword.substr(word.from, word.length), word.hash);
        numbers.push_back(id);
        known = known || id != kOtherWord;
    }
    return known;
}

bool blocks(NegativeMatch match, Words negative, Words keyword)
{
    switch (match) {
    case NegativeMatch::Broad:
        return negatives::holdsAll(negative, keyword);
    case NegativeMatch::Phrase:
        return negatives::holdsRun(negative, keyword);
    case NegativeMatch::Exact:
        return negatives::sameWords(negative, keyword);
    }
    return false;
}

} // namespace

NegativeConflicts findNegativeConflicts(const std::vector<NegativeKeyword>& negativeList,
    const KeywordLines& keywords, Progress& progress, std::size_t firstCount)
{
    NegativeConflicts result;
    if (negativeList.empty())
        return result;

    NegativeIndex index;
    std::string folded;
    std::vector<std::string_view> words;
    for (const NegativeKeyword& negative : negativeList) {
        negatives::foldedWords(negative.text, folded, words);
        for (const std::string_view word : words)
            index.words.push_back(index.vocabulary.intern(word));
        index.offsets.push_back(index.words.size());
    }

    // How many keywords hold each word decides where a negative is filed. It is learnt from a
    // sample of the keywords (all of them in a short list): any word of a broad or phrase
    // negative would find every keyword it blocks, the rarest one finds them among the fewest.
    const std::size_t vocabularySize = index.vocabulary.size();
    std::vector<std::int64_t> keywordsHolding(vocabularySize, 0);
    std::vector<std::int64_t> lastSeen(vocabularySize, -1);
    std::vector<std::uint32_t> numbers;
    std::string buffer;
    const std::int64_t lineCount = keywords.lineCount();
    const std::int64_t stride = std::max<std::int64_t>(1, lineCount / kSampledKeywords);
    std::vector<negatives::HashedWord> hashed;
    const KeywordFilter* filter = nullptr;
    const auto numberWords = [&](std::int64_t line) {
        const std::string_view keyword = lineAt(keywords, line, buffer);
        numbers.clear();
        if (const auto known = numberAsciiWords(keyword, index.vocabulary, filter, hashed, numbers))
            return *known;
        negatives::foldedWords(keyword, folded, words);
        numbers.clear();
        bool known = false;
        for (const std::string_view word : words) {
            const std::uint32_t id = index.vocabulary.find(word);
            numbers.push_back(id);
            known = known || id != kOtherWord;
        }
        return known;
    };
    for (std::int64_t line = 0; line < lineCount; line += stride) {
        if ((line / stride) % kPumpEvery == 0)
            progress.pump();
        if (!numberWords(line))
            continue;
        for (const std::uint32_t id : numbers)
            if (id != kOtherWord && lastSeen[id] != line) {
                lastSeen[id] = line;
                ++keywordsHolding[id];
            }
    }

    // Each broad or phrase negative under its rarest word, each exact one under its words.
    index.filed.resize(vocabularySize);
    for (std::size_t n = 0; n < negativeList.size(); ++n) {
        const Words negativeWords = index.wordsOf(n);
        if (negativeWords.empty())
            continue;
        if (negativeList[n].match == NegativeMatch::Exact) {
            index.exact[std::string(negatives::wordsKey(negativeWords))].push_back(
                static_cast<std::uint32_t>(n));
            continue;
        }
        std::uint32_t rarest = negativeWords.front();
        for (const std::uint32_t word : negativeWords)
            if (keywordsHolding[word] < keywordsHolding[rarest])
                rarest = word;
        index.filed[rarest].push_back(static_cast<std::uint32_t>(n));
        if (negativeList[n].match == NegativeMatch::Phrase) {
            index.phrase[std::string(negatives::wordsKey(negativeWords))].push_back(
                static_cast<std::uint32_t>(n));
            index.longestPhrase = std::max(index.longestPhrase, negativeWords.size());
        } else {
            std::vector<std::uint32_t> set(negativeWords.begin(), negativeWords.end());
            std::sort(set.begin(), set.end());
            set.erase(std::unique(set.begin(), set.end()), set.end());
            index.broad[std::string(negatives::wordsKey(set))].push_back(
                static_cast<std::uint32_t>(n));
            index.longestBroad = std::max(index.longestBroad, set.size());
        }
    }

    const auto filedWords = static_cast<std::size_t>(std::count_if(index.filed.begin(),
        index.filed.end(), [](const std::vector<std::uint32_t>& filed) { return !filed.empty(); }));
    KeywordFilter keywordFilter { negatives::HashFilter(filedWords),
        negatives::HashFilter(index.exact.size()) };
    for (std::size_t word = 0; word < vocabularySize; ++word)
        if (!index.filed[word].empty())
            keywordFilter.filedWords.add(
                negatives::wordHash(index.vocabulary.word(static_cast<std::uint32_t>(word))));
    for (std::size_t n = 0; n < negativeList.size(); ++n) {
        if (negativeList[n].match != NegativeMatch::Exact)
            continue;
        std::uint64_t sequence = 0;
        for (const std::uint32_t word : index.wordsOf(n))
            sequence = negatives::sequenceHash(
                sequence, negatives::wordHash(index.vocabulary.word(word)));
        keywordFilter.exactSequences.add(sequence);
    }
    filter = &keywordFilter;

    // One pass over the keywords, each compared with the negatives filed under its words. A
    // negative is first checked against the words the keyword holds (a look-up per word), which
    // settles a broad one and leaves the order to check for a phrase one.
    std::fill(lastSeen.begin(), lastSeen.end(), -1);
    std::vector<std::uint32_t> blocking;
    std::vector<std::uint32_t> distinct;
    std::vector<std::uint32_t> subset;
    for (std::int64_t line = 0; line < lineCount; ++line) {
        if (line % kPumpEvery == 0)
            progress.pump();
        if (!numberWords(line))
            continue;
        const Words keywordWords(numbers);
        blocking.clear();
        bool allKnown = true;
        for (const std::uint32_t word : keywordWords) {
            if (word == kOtherWord)
                allKnown = false;
            else
                lastSeen[word] = line;
        }
        distinct.clear();
        for (const std::uint32_t word : keywordWords)
            if (word != kOtherWord)
                distinct.push_back(word);
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        // Two ways to the same negatives; the keyword takes the one with less to look at. The
        // negatives filed under its words are few for most keywords; where its words are
        // common to many negatives, the runs and the sets of its words are fewer.
        std::size_t filedCount = 0;
        for (const std::uint32_t word : distinct)
            filedCount += index.filed[word].size();
        const bool bySets = distinct.size() <= kMostSubsetWords;
        const std::size_t lookUps = keywordWords.size() * index.longestPhrase
            + (bySets && !index.broad.empty() ? std::size_t { 1 } << distinct.size() : 0);
        if (!bySets || filedCount <= kLookUpCost * lookUps) {
            // Each negative filed under one of the keyword's words, checked against the words
            // the keyword holds, which settles a broad one and leaves the order of a phrase one.
            for (const std::uint32_t word : distinct) {
                for (const std::uint32_t n : index.filed[word]) {
                    const Words negativeWords = index.wordsOf(n);
                    if (std::all_of(negativeWords.begin(), negativeWords.end(),
                            [&](std::uint32_t w) { return lastSeen[w] == line; })
                        && (negativeList[n].match == NegativeMatch::Broad
                            || negatives::holdsRun(negativeWords, keywordWords)))
                        blocking.push_back(n);
                }
            }
        } else {
            const auto lookUp = [&](const NegativeIndex::ByWords& map, Words held) {
                const auto found = map.find(negatives::wordsKey(held));
                if (found != map.end())
                    blocking.insert(blocking.end(), found->second.begin(), found->second.end());
            };
            // Phrase negatives: each run of the keyword's words, up to the longest negative.
            for (std::size_t from = 0; !index.phrase.empty() && from < keywordWords.size();
                 ++from) {
                for (std::size_t length = 1;
                     length <= index.longestPhrase && from + length <= keywordWords.size()
                     && keywordWords[from + length - 1] != kOtherWord;
                     ++length)
                    lookUp(index.phrase, keywordWords.subspan(from, length));
            }
            // Broad negatives: each set of the keyword's distinct words, up to the largest
            // negative.
            const std::uint32_t sets
                = index.broad.empty() ? 1 : std::uint32_t { 1 } << distinct.size();
            for (std::uint32_t set = 1; set < sets; ++set) {
                if (static_cast<std::size_t>(std::popcount(set)) > index.longestBroad)
                    continue;
                subset.clear();
                for (std::size_t i = 0; i < distinct.size(); ++i)
                    if (set & (std::uint32_t { 1 } << i))
                        subset.push_back(distinct[i]);
                lookUp(index.broad, subset);
            }
        }
        if (allKnown && !index.exact.empty()) {
            const auto found = index.exact.find(negatives::wordsKey(keywordWords));
            if (found != index.exact.end())
                blocking.insert(blocking.end(), found->second.begin(), found->second.end());
        }
        if (blocking.empty())
            continue;
        // A phrase negative is met once for each place the keyword holds it.
        std::sort(blocking.begin(), blocking.end());
        blocking.erase(std::unique(blocking.begin(), blocking.end()), blocking.end());
        result.total += static_cast<std::int64_t>(blocking.size());
        ++result.blockedKeywords;
        if (result.first.size() >= firstCount)
            continue;
        for (const std::uint32_t n : blocking) {
            if (result.first.size() >= firstCount)
                break;
            result.first.push_back({ negativeList[n].line, markedNegative(negativeList[n]),
                line + 1, cleanKeyword(lineAt(keywords, line, buffer)) });
        }
    }
    return result;
}

NegativeConflicts findNegativeConflicts(const std::vector<NegativeKeyword>& negatives,
    const KeywordLines& keywords, std::size_t firstCount)
{
    NoProgress progress;
    return findNegativeConflicts(negatives, keywords, progress, firstCount);
}

bool negativeBlocks(const NegativeKeyword& negative, std::string_view keyword)
{
    negatives::Vocabulary vocabulary;
    std::vector<std::uint32_t> negativeWords;
    for (const std::string& word : negatives::foldedWords(negative.text))
        negativeWords.push_back(vocabulary.intern(word));
    if (negativeWords.empty())
        return false;
    std::vector<std::uint32_t> keywordWords;
    for (const std::string& word : negatives::foldedWords(keyword))
        keywordWords.push_back(vocabulary.find(word));
    return blocks(negative.match, negativeWords, keywordWords);
}

std::vector<std::string> conflictReportLines(const NegativeConflicts& conflicts)
{
    std::vector<std::string> lines;
    for (const NegativeConflict& conflict : conflicts.first)
        lines.push_back(fillQuoted(text::kNegConflict,
            { conflict.negative, std::to_string(conflict.negativeLine), conflict.keyword,
                std::to_string(conflict.keywordLine) }));
    lines.push_back(negatives::fillIn(text::kNegConflictCount,
        { std::to_string(conflicts.total), std::to_string(conflicts.blockedKeywords) }));
    return lines;
}

} // namespace plovera
