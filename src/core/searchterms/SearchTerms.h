#pragma once

// Search terms in, n-grams, negatives and keywords out: the weekly loop after a campaign runs.
//
// The contract of this folder, as the front ends use it:
//
//   1. readSearchTermsReport() (SearchTermsReport.h) reads one report as the ad platforms
//      download it: Google Ads' search terms report (CSV, or UTF-16 TSV with a byte order mark)
//      or Microsoft Advertising's search query report (the web export or the API's column
//      names). Columns are found by name in any order; title lines before the header and total
//      lines after the rows are passed over. Several reports add up into one SearchTerms.
//      A file that is neither report is refused, naming the columns it lacks; a row that
//      breaks the rules is refused naming its line. Nothing is guessed.
//   2. buildNgramTable() (NgramTable.h) sums every run of n words of every term, for the sizes
//      asked for, optionally within one campaign or ad group. Words are split and case folded
//      as the negatives split them (core/negatives/Words.h), and an n-gram counts once per term
//      however often it stands in it.
//   3. suggest() (Suggestions.h) proposes negatives from the table and keywords from the
//      converting terms, and never a negative that would block one of the campaign's keywords
//      or a term that converted: those are listed with what they would block, by the same
//      word-wise rule the negatives box uses (core/negatives/ConflictIndex.h).
//
// Amounts (cost, conversions, conversion value) are whole millionths (Micros), so that sums of
// a million rows come out to the cent, as the report wrote them.
//
// Everything here is UTF-8 std::string and no Qt.

#include <cstdint>

namespace plovera::searchterms {

// An amount in millionths: 12.5 is 12'500'000.
using Micros = std::int64_t;
inline constexpr Micros kMicrosPerUnit = 1'000'000;

} // namespace plovera::searchterms
