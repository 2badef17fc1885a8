#pragma once

#include "cli/CliOptions.h"

namespace plovera::cli {

inline constexpr int kExitOk = 0;
// A list could not be written (or generated at all).
inline constexpr int kExitWriteFailed = 1;
// The input or the settings were refused.
inline constexpr int kExitBadInput = 2;

// Keyword lines from which a run on a terminal shows a progress bar.
inline constexpr std::int64_t kProgressMinLines = 100000;

// Does what "Process" does in the window, with the settings of the options: reads and checks
// the settings, removes duplicate keywords unless asked not to, builds the lists and writes
// them. Reports on standard error; returns the exit status.
int generateLists(const CliOptions& options);

} // namespace plovera::cli
