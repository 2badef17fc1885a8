#pragma once

#include "core/Progress.h"
#include "core/keywords/KeywordLines.h"

#include <cstdint>
#include <functional>
#include <string>

namespace plovera {

struct DuplicateRemovalResult {
    // The kept keywords in their first places, each cleaned and followed by CR LF; what the
    // keyword box is to hold afterwards.
    std::string keptText;
    // Lines dropped because an equal cleaned line came earlier (later empty lines included).
    std::int64_t duplicates = 0;
    // Lines in keptText (each ends in CR LF).
    std::int64_t keptLines = 0;
    // The keyword count of keptText: the number of its last non-empty line. Smaller than
    // keptLines only when the one kept empty line is the last kept line.
    std::int64_t keywordCount = 0;
};

// Told the running number of duplicates each time one more is found.
using DuplicateFoundCallback = std::function<void(std::int64_t duplicates)>;

// Keeps the first occurrence of every keyword among lines 1..keywordCount of the box,
// comparing the lines exactly (case-sensitive) after cleanKeyword. The first empty line is kept
// like any other line; later empty lines are duplicates. No keyword changes beyond
// cleanKeyword. Reads every line once and runs in time linear in the text. A count below 1
// reads no line and keeps nothing.
//
// Progress: "Store keywords to temporary variable.." while the lines are read, then
// "Removing any duplicate keywords.." while they are compared, with one message-loop turn and
// bar step per line. An exception from progress or the callback abandons the pass.
DuplicateRemovalResult removeDuplicateKeywords(const KeywordLines& box, std::int64_t keywordCount,
    Progress& progress, const DuplicateFoundCallback& onDuplicateFound = {});

} // namespace plovera
