#pragma once

// How a test gives a hand-built state the counts a run would hold: the keyword lines and match
// types go through the core's counting and its closed-form campaign plan (the same
// updateKeywordCounts a run and the window use), so no test restates how many ad groups or
// campaigns a keyword list makes. A test that types a count itself does so on purpose (a count
// that differs from the lines, to test a check or a limit) and says why.

#include "core/WizardState.h"
#include "core/keywords/KeywordLines.h"
#include "core/keywords/Keywords.h"
#include "core/plan/PlanCounts.h"

#include <string>
#include <vector>

namespace plovera::test {

// Stores the match type count of matchTypes and the keyword, ad group and campaign counts the
// plan of state's settings gives for lines.
inline void countAsARun(
    WizardState& state, const KeywordLines& lines, const std::vector<std::string>& matchTypes)
{
    state.matchTypeCount = static_cast<int>(matchTypes.size());
    updateKeywordCounts(state, lines);
}

// The same for a keyword box's text.
inline void countAsARun(
    WizardState& state, const std::string& keywordText, const std::vector<std::string>& matchTypes)
{
    countAsARun(state, StringKeywordLines(keywordText), matchTypes);
}

} // namespace plovera::test
