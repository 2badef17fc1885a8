#pragma once

#include "core/text.h"

#include <array>
#include <optional>
#include <string>

namespace plovera::cli {

// The three lists, in the order a run builds them.
enum class ListKind { AdGroups, Keywords, AdTexts };

// What the command line was asked to do. The settings are kept as the texts the user gave, so
// that they go through exactly the reading and the checks of the window's step 1 boxes.
struct CliOptions {
    // Keyword file; "-" or empty reads standard input.
    std::string keywordsPath;
    std::string campaignText { text::kDefaultCampaign };
    // True for "campaign" (the window's first naming option), false for "keyword".
    bool adGroupFromCampaign = true;
    std::string keyAdGroupText { text::kDefaultKeyAdGroup };
    std::string cpcText { text::kDefaultCpc };
    // Broad, Exact, Phrase, as the three boxes.
    std::array<bool, 3> matchTypeChecked { true, true, true };
    bool cleanUp = true;
    std::string decimalSeparator = ".";
    // Ads file; empty when none was given.
    std::string adsPath;
    std::string outputDir;
    std::optional<ListKind> listToStdout;
};

} // namespace plovera::cli
