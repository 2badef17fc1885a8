#pragma once

#include "cli/CliOptions.h"

#include <cstdint>

namespace plovera::cli {

// Keyword lines from which a run on a terminal shows a progress bar.
inline constexpr std::int64_t kProgressMinLines = 100000;

// Does what "Process" does in the window, with the settings of the options: reads and checks
// the settings, removes duplicate keywords unless asked not to, builds the lists and writes
// them. Reports on standard error; returns the exit status.
int generateLists(const CliOptions& options);

} // namespace plovera::cli
