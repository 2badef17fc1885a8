#pragma once

// A refused export in words, for both front ends. The export's checks give a problem (its kind
// and one sentence, core/export/Export.h); what the person can do about it, and how each front
// end says so, is decided here: the window asks for what is missing, the command line names the
// option that gives it.

#include "core/export/Export.h"

#include <cstdint>
#include <string>

namespace plovera {

// What answers a refusal.
enum class ExportRemedy : std::uint8_t {
    // Nothing the export can ask for: the run itself is to be changed.
    None,
    // A daily budget (again): the window asks for one, the command line names --daily-budget.
    DailyBudget,
    // Another maximum CPC: only the command line names its option; the window has it on step 1.
    Bid,
    // The file without its responsive search ads: the window asks whether to go on so.
    WithoutAds,
    // The broad negatives the platform refuses written as phrase ones: the window asks, the
    // command line names --broad-negatives-as-phrase.
    BroadNegativesAsPhrase,
};

ExportRemedy exportRemedy(ExportProblemKind kind);

enum class ExportFrontEnd : std::uint8_t { Window, CommandLine };

// What the front end says about the refusal.
// Window: the text of its box; where it asks whether to go on without the ads, the question
// follows the problem (an "Error" box otherwise, before it asks for a daily budget again).
// CommandLine: the error line, then, on a line of its own, the option that answers it; no line
// end after the last line.
std::string exportRefusalText(const ExportProblem& problem, ExportFrontEnd frontEnd);

} // namespace plovera
