#pragma once

// Negatives and keywords suggested from search terms (SearchTerms.h states the contract).
//
// A negative is suggested for an n-gram whose terms spent at least the clicks or the cost the
// person set (either is enough) with conversions at or below the most they set: phrase for an
// n-gram, exact for one that only ever stood as a whole search term. A candidate that would
// block one of the campaign's keywords, or a search term that converted (in any report, any
// campaign), is not suggested; it is listed with each keyword or term it would block, matched
// word by word as the negatives box matches (findNegativeConflicts). A keyword is suggested for
// each search term with conversions that is not already one of the keywords, compared case
// folded word by word with the order kept.

#include "core/keywords/KeywordLines.h"
#include "core/negatives/Negatives.h"
#include "core/searchterms/NgramTable.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plovera::searchterms {

struct SuggestionThresholds {
    std::optional<std::int64_t> minClicks;
    std::optional<Micros> minCost;
    Micros maxConversions = 0;
};

struct NegativeSuggestion {
    // The negative as the negatives file takes it; its line is its place in the list, from 1.
    NegativeKeyword negative;
    // The n-gram's row in the table.
    std::size_t row = 0;
};

struct BlockedNegative {
    NegativeKeyword negative;
    // What it would block: one of the campaign's keywords, or a search term with conversions.
    bool blocksKeyword = true;
    std::string blocked;
};

struct NegativeSuggestions {
    // In the table's order.
    std::vector<NegativeSuggestion> suggested;
    // Each dropped candidate with each keyword or term it would block, candidates in the
    // table's order.
    std::vector<BlockedNegative> blocked;
};

// Nothing is suggested when no threshold of clicks or cost is set.
NegativeSuggestions suggestNegatives(const NgramTable& table, const SearchTerms& terms,
    const KeywordLines& keywords, const SuggestionThresholds& thresholds);

struct KeywordSuggestion {
    // The term's folded words, one space between them.
    std::string keyword;
    std::int64_t impressions = 0;
    std::int64_t clicks = 0;
    Micros cost = 0;
    Micros conversions = 0;
    Micros conversionValue = 0;
};

// The converting terms of the rows the filter lets through, the same term's rows added up, most
// conversions first (then most cost, then the term).
std::vector<KeywordSuggestion> suggestKeywords(
    const SearchTerms& terms, const KeywordLines& keywords, const NgramFilter& filter = {});

// The files the command line writes: the negatives one a line as the negatives file takes them
// (word, "phrase", [exact]); the dropped candidates as tab-separated lines under a header
// (text::kStBlockedColumns); the keywords one a line. Every line ends in LF.
std::string negativesFileText(const NegativeSuggestions& suggestions);
std::string blockedFileText(const NegativeSuggestions& suggestions);
std::string keywordsFileText(const std::vector<KeywordSuggestion>& keywords);

} // namespace plovera::searchterms
