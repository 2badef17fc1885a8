#pragma once

// --negatives FILE: the campaign's negative keywords read and checked before the keywords, and
// their conflicts with the run's keywords reported before anything is written.

#include "core/keywords/KeywordLines.h"
#include "core/negatives/Negatives.h"

#include <cstddef>
#include <string>
#include <vector>

namespace plovera::cli {

// More than any platform takes per campaign, many times over.
inline constexpr std::size_t kMaxNegativesFileBytes = std::size_t { 16 } << 20;

// Reads and parses the file (one negative a line: word, "phrase", [exact]; blank lines
// skipped). False after reporting on standard error why not: the file cannot be read, or the
// first lines that break the rules (each naming its line) and how many do.
bool readNegativesFile(const std::string& path, std::vector<NegativeKeyword>& negatives);
// The same for the text such a file holds (a project's negatives).
bool parseNegativesText(std::string text, std::vector<NegativeKeyword>& negatives);

// The conflicts of the negatives with the keywords, the first of them and their count reported
// on standard error. False when there are any and they are not allowed, after the hint.
bool negativeConflictsAllowed(const std::vector<NegativeKeyword>& negatives,
    const KeywordLines& keywords, bool allowConflicts);

} // namespace plovera::cli
