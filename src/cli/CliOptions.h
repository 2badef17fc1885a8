#pragma once

#include "core/generate/ListBuilders.h"
#include "core/run/CampaignRun.h"

#include <optional>
#include <string>

namespace plovera::cli {

// What the command line was asked to do. The settings are kept as the texts the user gave, so
// that they go through exactly the reading and the checks of the window's step 1 boxes.
struct CliOptions {
    // Keyword file; "-" or empty reads standard input.
    std::string keywordsPath;
    CampaignSettings settings;
    // Ads file; empty when none was given.
    std::string adsPath;
    std::string outputDir;
    std::optional<ListKind> listToStdout;
};

} // namespace plovera::cli
