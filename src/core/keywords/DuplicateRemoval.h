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
    // Keywords dropped because an equal cleaned keyword came earlier. Blank lines are not
    // keywords and not counted here.
    std::int64_t duplicates = 0;
    // Keywords in keptText (each line ends in CR LF).
    std::int64_t keptLines = 0;
};

// Told the running number of duplicates each time one more is found.
using DuplicateFoundCallback = std::function<void(std::int64_t duplicates)>;

// Keeps the first occurrence of every keyword among the lines of the box, comparing the lines
// exactly (case-sensitive) after cleanKeyword, and drops every blank line. No keyword changes
// beyond cleanKeyword. Reads every line once and runs in time linear in the text.
//
// Progress: "Store keywords to temporary variable.." while the lines are read (range: the
// box's lines), then "Removing any duplicate keywords.." while they are compared (range: the
// keywords read), with one message-loop turn and bar step per line. An exception from
// progress or the callback abandons the pass.
DuplicateRemovalResult removeDuplicateKeywords(const KeywordLines& box, Progress& progress,
    const DuplicateFoundCallback& onDuplicateFound = {});

} // namespace plovera
