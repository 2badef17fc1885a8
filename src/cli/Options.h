#pragma once

#include "cli/CliOptions.h"

#include <optional>

namespace plovera::cli {

inline constexpr int kExitOk = 0;
// A list could not be written (or generated at all).
inline constexpr int kExitWriteFailed = 1;
// The input or the settings were refused.
inline constexpr int kExitBadInput = 2;

// The command line read into options, or, when it was the whole answer (--help, --version) or
// was refused, the exit status; what was to be said has been printed then.
struct ParsedCommandLine {
    std::optional<CliOptions> options;
    int exitStatus = kExitOk;
};

ParsedCommandLine parseCommandLine(int argc, const char* const* argv);

} // namespace plovera::cli
