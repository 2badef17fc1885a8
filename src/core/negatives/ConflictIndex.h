#pragma once

// The negatives that would block one of the run's own keywords.
//
// A negative blocks a keyword the way the platforms match negatives against a search, here the
// keyword's own words (https://support.google.com/google-ads/answer/2453972, "About negative
// keywords", and https://support.google.com/google-ads/answer/7302926 for negative exact):
//   - broad  `running shoes`:   the keyword holds every word of the negative, in any order;
//   - phrase `"running shoes"`: the keyword holds the negative's words together, in its order;
//   - exact  `[running shoes]`: the keyword is the negative's words and nothing else.
// Words are compared whole after case folding (Words.h). Negatives match no close variants, so
// "shoes" does not block "shoe", and "car" does not block "green card".
//
// Speed: the keywords are read once, after a sample of at most 65,536 of them (evenly spread)
// has told how common each word of the negatives is. Each broad or phrase negative is filed
// under its rarest word (the one the fewest sampled keywords hold) and exact negatives under their
// whole sequence of words, so a keyword is only compared with the negatives filed under one of its
// words or under exactly its words; no pair of negative and keyword is tested blindly.

#include "core/Progress.h"
#include "core/keywords/KeywordLines.h"
#include "core/negatives/Negatives.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plovera {

struct NegativeConflict {
    // The negative's line in the negatives list (from 1) and the negative with its marks.
    std::int64_t negativeLine = 0;
    std::string negative;
    // The keyword's line in the keyword box (from 1) and the keyword as the lists write it.
    std::int64_t keywordLine = 0;
    std::string keyword;

    bool operator==(const NegativeConflict&) const = default;
};

struct NegativeConflicts {
    // The first conflicts in keyword order, the negatives of one keyword in line order.
    std::vector<NegativeConflict> first;
    // Every pair of negative and keyword that conflicts, and the keywords blocked by any.
    std::int64_t total = 0;
    std::int64_t blockedKeywords = 0;
};

// How many conflicts the front ends list before the count.
inline constexpr std::size_t kConflictsListed = 10;

// Every conflict of the negatives with the keywords (blank lines are not keywords), the first
// firstCount of them spelled out. Progress: pump() every few thousand keywords (a pump() that
// throws abandons the search).
NegativeConflicts findNegativeConflicts(const std::vector<NegativeKeyword>& negatives,
    const KeywordLines& keywords, Progress& progress, std::size_t firstCount = kConflictsListed);
NegativeConflicts findNegativeConflicts(const std::vector<NegativeKeyword>& negatives,
    const KeywordLines& keywords, std::size_t firstCount = kConflictsListed);

// The rule for one negative and one keyword, without an index: for tests and for a single
// question from a front end.
bool negativeBlocks(const NegativeKeyword& negative, std::string_view keyword);

// The lines the front ends print for a conflict report: one line per listed conflict, then the
// count.
std::vector<std::string> conflictReportLines(const NegativeConflicts& conflicts);

} // namespace plovera
