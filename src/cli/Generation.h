#pragma once

#include "cli/CliOptions.h"

#include <cstddef>
#include <cstdint>

namespace plovera::cli {

// Keyword lines from which a run on a terminal shows a progress bar.
inline constexpr std::int64_t kProgressMinLines = 100000;

// The most an ads file may hold (the keyword input's limit is the core's
// kMaxKeywordInputBytes); beyond it the file is refused rather than read until memory runs
// out.
inline constexpr std::size_t kMaxAdsFileBytes = std::size_t { 16 } << 20;

// Opens /dev/null on any of the three standard descriptors that is closed, so that no file the
// run opens can take its number and receive what is meant for the terminal. False when that
// cannot be done.
bool makeStandardStreamsValid();

// Does what "Process" does in the window, with the settings of the options: reads and checks
// the settings, reads the keywords (removing duplicates as they come unless asked not to),
// builds the lists and writes them. Reports on standard error; returns the exit status.
int generateLists(const CliOptions& options);

// The whole program: the command line read, then the run. Running out of memory anywhere ends
// in a message and exit status 1, with the files left as they were.
int runCommandLine(int argc, const char* const* argv);

} // namespace plovera::cli
