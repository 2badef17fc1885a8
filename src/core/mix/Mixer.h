#pragma once

// Keywords mixed from lists: every combination of one line of each list ("slot"), in slot
// order, or with the slots in every order as well. A service business writes its list as
// services x modifiers x cities; the mixer makes that product and hands it to the run a block
// at a time, so the keyword reading takes it as it would take a file, with no copy of the
// whole product in between.
//
// A combination that repeats one already made, compared case folded as negatives compare words
// (core/negatives/Words.h), is made once: "Plumber" in one list and "plumber" in another, or
// "new york" split as "new" + "york" across two slots, give one keyword. Where some word stands
// in two lines, the mixer remembers each keyword made by its place in the product (a 32-bit
// number) and a hash of its folded text, never by the text itself, so what it holds is a few
// bytes a keyword; where no word does, no two choices can make one keyword and nothing is held.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plovera::mix {

inline constexpr std::size_t kMinSlots = 2;
inline constexpr std::size_t kMaxSlots = 5;
// The most keywords a mix may make: the largest campaign's entries.
inline constexpr std::int64_t kMixKeywordLimit = 5'000'000;

// One list as the mixer uses it: each line's words joined by one space, white space trimmed.
// An empty (or blank) first line makes the slot optional: a keyword may leave it out. Other
// blank lines are passed over.
struct Slot {
    std::vector<std::string> values;
    bool optional = false;

    friend bool operator==(const Slot&, const Slot&) = default;
};

Slot slotOf(std::string_view listText);
std::vector<Slot> slotsOf(const std::vector<std::string>& listTexts);

// How many keywords the lists make before repeats are removed: the distinct choices of a line
// (or none, where a slot is optional) from each slot, in slot order or, with permutations, in
// every order of the slots that are present. A keyword of no words is never made. Stops
// counting at INT64_MAX.
std::int64_t mixCount(const std::vector<Slot>& slots, bool permutations);

// Why the lists cannot be mixed, before anything is mixed: fewer than two or more than five
// lists, or more keywords than kMixKeywordLimit (the message says how many). Nothing when they
// can.
std::optional<std::string> mixRefusal(const std::vector<Slot>& slots, bool permutations);

// Takes each block of mixed keywords, every line followed by LF; false stops the mixing.
using MixSink = std::function<bool(std::string_view lines)>;

struct MixResult {
    // Keywords handed to the sink.
    std::int64_t made = 0;
    // Combinations left out because an equal one (case folded) came earlier.
    std::int64_t repeats = 0;
    // Whether the sink stopped the mixing.
    bool stopped = false;
};

// Mixes lists that mixRefusal() lets through (throws std::invalid_argument otherwise). The
// combinations come in slot order, the last slot changing fastest and an optional slot left out
// before its lines; with permutations, the orders of the slots come one after the other, from
// the lists' own order on.
MixResult mixKeywords(const std::vector<Slot>& slots, bool permutations, const MixSink& sink);

// Ad groups named after one slot's values: those values one a line, in the list's order, as
// theme naming takes its chosen themes.
std::string slotThemesText(const Slot& slot);

} // namespace plovera::mix
