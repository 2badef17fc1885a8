#include "core/negatives/ConflictIndex.h"

#include "core/keywords/Keywords.h"
#include "core/negatives/NegativeText.h"
#include "core/negatives/WordIndex.h"
#include "core/negatives/Words.h"
#include "core/text.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace plovera {

namespace {

using negatives::kOtherWord;
using negatives::Words;

// How many keywords pass between two pump() calls.
constexpr std::int64_t kPumpEvery = 4096;

// The negatives as word numbers, filed for the keyword pass.
struct NegativeIndex {
    negatives::Vocabulary vocabulary;
    // The words of negative i: words[offsets[i], offsets[i + 1]).
    std::vector<std::uint32_t> words;
    std::vector<std::size_t> offsets { 0 };
    // Broad and phrase negatives by the word they are filed under.
    std::vector<std::vector<std::uint32_t>> filed;
    // Exact negatives by their whole sequence of words.
    std::unordered_map<std::string, std::vector<std::uint32_t>, negatives::WordHash,
        std::equal_to<>>
        exact;

    Words wordsOf(std::size_t negative) const
    {
        return Words(words).subspan(offsets[negative], offsets[negative + 1] - offsets[negative]);
    }
};

// The keywords that hold at least one word of a negative, as word numbers: the only ones a
// negative can block.
struct KeywordWords {
    std::vector<std::uint32_t> words;
    std::vector<std::size_t> offsets { 0 };
    std::vector<std::int64_t> lines;

    Words wordsOf(std::size_t keyword) const
    {
        return Words(words).subspan(offsets[keyword], offsets[keyword + 1] - offsets[keyword]);
    }
};

std::string_view lineAt(const KeywordLines& lines, std::int64_t index, std::string& buffer)
{
    if (auto view = lines.lineView(index))
        return *view;
    lines.readLine(index, buffer);
    return buffer;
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

    // First pass: each keyword that holds a negative's word, as numbers, and how many keywords
    // hold each word (a word counted once per keyword).
    const std::size_t vocabularySize = index.vocabulary.size();
    std::vector<std::int64_t> keywordsHolding(vocabularySize, 0);
    std::vector<std::int64_t> lastSeen(vocabularySize, -1);
    KeywordWords held;
    std::vector<std::uint32_t> numbers;
    std::string buffer;
    const std::int64_t lineCount = keywords.lineCount();
    for (std::int64_t line = 0; line < lineCount; ++line) {
        if (line % kPumpEvery == 0)
            progress.pump();
        negatives::foldedWords(lineAt(keywords, line, buffer), folded, words);
        numbers.clear();
        bool known = false;
        for (const std::string_view word : words) {
            const std::uint32_t id = index.vocabulary.find(word);
            numbers.push_back(id);
            if (id == kOtherWord)
                continue;
            known = true;
            if (lastSeen[id] != line) {
                lastSeen[id] = line;
                ++keywordsHolding[id];
            }
        }
        if (!known)
            continue;
        held.words.insert(held.words.end(), numbers.begin(), numbers.end());
        held.offsets.push_back(held.words.size());
        held.lines.push_back(line);
    }

    // Each broad or phrase negative under its rarest word; one whose rarest word no keyword
    // holds can block nothing and is left out.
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
        if (keywordsHolding[rarest] > 0)
            index.filed[rarest].push_back(static_cast<std::uint32_t>(n));
    }

    // Second pass over the keywords that hold a negative's word.
    std::fill(lastSeen.begin(), lastSeen.end(), -1);
    std::vector<std::uint32_t> blocking;
    for (std::size_t k = 0; k < held.lines.size(); ++k) {
        if (static_cast<std::int64_t>(k) % kPumpEvery == 0)
            progress.pump();
        const Words keywordWords = held.wordsOf(k);
        blocking.clear();
        bool allKnown = true;
        for (const std::uint32_t word : keywordWords) {
            if (word == kOtherWord) {
                allKnown = false;
                continue;
            }
            if (lastSeen[word] == static_cast<std::int64_t>(k))
                continue;
            lastSeen[word] = static_cast<std::int64_t>(k);
            for (const std::uint32_t n : index.filed[word])
                if (blocks(negativeList[n].match, index.wordsOf(n), keywordWords))
                    blocking.push_back(n);
        }
        if (allKnown && !index.exact.empty()) {
            const auto found = index.exact.find(negatives::wordsKey(keywordWords));
            if (found != index.exact.end())
                blocking.insert(blocking.end(), found->second.begin(), found->second.end());
        }
        if (blocking.empty())
            continue;
        result.total += static_cast<std::int64_t>(blocking.size());
        ++result.blockedKeywords;
        if (result.first.size() >= firstCount)
            continue;
        std::sort(blocking.begin(), blocking.end());
        const std::int64_t line = held.lines[k];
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
        lines.push_back(negatives::fillIn(text::kNegConflict,
            { conflict.negative, std::to_string(conflict.negativeLine), conflict.keyword,
                std::to_string(conflict.keywordLine) }));
    lines.push_back(negatives::fillIn(text::kNegConflictCount,
        { std::to_string(conflicts.total), std::to_string(conflicts.blockedKeywords) }));
    return lines;
}

} // namespace plovera
