#include "core/searchterms/Suggestions.h"

#include "core/keywords/Keywords.h"
#include "core/negatives/ConflictIndex.h"
#include "core/negatives/Words.h"
#include "core/text.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace plovera::searchterms {

namespace {

// The words of text, case folded, one space between them: how terms and keywords compare.
std::string foldedKey(
    std::string_view text, std::string& folded, std::vector<std::string_view>& words)
{
    negatives::foldedWords(text, folded, words);
    std::string key;
    for (const std::string_view word : words) {
        if (!key.empty())
            key += ' ';
        key += word;
    }
    return key;
}

} // namespace

NegativeSuggestions suggestNegatives(const NgramTable& table, const SearchTerms& terms,
    const KeywordLines& keywords, const SuggestionThresholds& thresholds)
{
    NegativeSuggestions result;
    if (!thresholds.minClicks && !thresholds.minCost)
        return result;

    std::vector<NegativeKeyword> candidates;
    std::vector<std::size_t> rows;
    for (std::size_t r = 0; r < table.rows().size(); ++r) {
        const NgramRow& row = table.rows()[r];
        const bool spent = (thresholds.minClicks && row.clicks >= *thresholds.minClicks)
            || (thresholds.minCost && row.cost >= *thresholds.minCost);
        if (!spent || row.conversions > thresholds.maxConversions)
            continue;
        // Exact only where the n-gram never stood inside a longer term: a phrase negative would
        // also block the longer terms, whose figures are not the n-gram's alone.
        const bool whole = row.wholeTerms == row.terms;
        const std::string words = table.text(row);
        const std::string marked = whole ? "[" + words + "]" : "\"" + words + "\"";
        // Only a negative the negatives file takes back (marks inside the words or more than its
        // characters would not be).
        const auto line = static_cast<std::int64_t>(candidates.size() + 1);
        auto parsed = parseNegativeLine(marked, line);
        if (!std::holds_alternative<NegativeKeyword>(parsed))
            continue;
        candidates.push_back(std::get<NegativeKeyword>(std::move(parsed)));
        rows.push_back(r);
    }
    if (candidates.empty())
        return result;

    // What each candidate would block: the campaign's keywords, then the converting terms.
    std::vector<std::vector<BlockedNegative>> blocked(candidates.size());
    const auto collect = [&](const KeywordLines& lines, bool areKeywords) {
        const NegativeConflicts conflicts
            = findNegativeConflicts(candidates, lines, std::numeric_limits<std::size_t>::max());
        for (const NegativeConflict& conflict : conflicts.first) {
            const auto n = static_cast<std::size_t>(conflict.negativeLine - 1);
            blocked[n].push_back({ candidates[n], areKeywords, conflict.keyword });
        }
    };
    collect(keywords, true);
    std::string converting;
    std::unordered_set<std::string_view> seen;
    for (const SearchTermRow& row : terms.rows)
        if (row.conversions > 0 && seen.insert(row.term).second) {
            converting += row.term;
            converting += '\n';
        }
    if (!converting.empty()) {
        converting.pop_back();
        collect(StringKeywordLines(std::move(converting)), false);
    }

    for (std::size_t n = 0; n < candidates.size(); ++n) {
        if (blocked[n].empty()) {
            NegativeKeyword negative = candidates[n];
            negative.line = static_cast<std::int64_t>(result.suggested.size() + 1);
            result.suggested.push_back({ std::move(negative), rows[n] });
        } else {
            for (BlockedNegative& one : blocked[n])
                result.blocked.push_back(std::move(one));
        }
    }
    return result;
}

std::vector<KeywordSuggestion> suggestKeywords(
    const SearchTerms& terms, const KeywordLines& keywords, const NgramFilter& filter)
{
    std::string folded;
    std::vector<std::string_view> words;
    std::unordered_set<std::string> known;
    std::string buffer;
    for (std::int64_t line = 0; line < keywords.lineCount(); ++line)
        known.insert(foldedKey(cleanKeyword(lineAt(keywords, line, buffer)), folded, words));

    std::vector<KeywordSuggestion> result;
    std::unordered_map<std::string, std::size_t> at;
    for (const SearchTermRow& row : terms.rows) {
        if (row.conversions <= 0 || (filter.adGroup && row.adGroup != *filter.adGroup)
            || (filter.campaign && row.campaign != *filter.campaign))
            continue;
        std::string key = foldedKey(row.term, folded, words);
        if (key.empty() || known.contains(key))
            continue;
        const auto [found, added] = at.try_emplace(key, result.size());
        if (added)
            result.push_back({ std::move(key) });
        KeywordSuggestion& sums = result[found->second];
        sums.impressions += row.impressions;
        sums.clicks += row.clicks;
        sums.cost += row.cost;
        sums.conversions += row.conversions;
        sums.conversionValue += row.conversionValue;
    }
    std::sort(
        result.begin(), result.end(), [](const KeywordSuggestion& a, const KeywordSuggestion& b) {
            if (a.conversions != b.conversions)
                return a.conversions > b.conversions;
            if (a.cost != b.cost)
                return a.cost > b.cost;
            return a.keyword < b.keyword;
        });
    return result;
}

std::string negativesFileText(const NegativeSuggestions& suggestions)
{
    std::string out;
    for (const NegativeSuggestion& one : suggestions.suggested)
        out += markedNegative(one.negative) + '\n';
    return out;
}

std::string blockedFileText(const NegativeSuggestions& suggestions)
{
    std::string out;
    for (std::size_t c = 0; c < text::kStBlockedColumns.size(); ++c) {
        out += text::kStBlockedColumns[c];
        out += c + 1 < text::kStBlockedColumns.size() ? '\t' : '\n';
    }
    for (const BlockedNegative& one : suggestions.blocked) {
        out += markedNegative(one.negative);
        out += '\t';
        out += one.blocksKeyword ? text::kStBlocksKeyword : text::kStBlocksSearchTerm;
        out += '\t';
        out += one.blocked;
        out += '\n';
    }
    return out;
}

std::string keywordsFileText(const std::vector<KeywordSuggestion>& keywords)
{
    std::string out;
    for (const KeywordSuggestion& one : keywords)
        out += one.keyword + '\n';
    return out;
}

} // namespace plovera::searchterms
