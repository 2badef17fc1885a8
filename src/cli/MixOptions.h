#pragma once

// Keywords mixed from lists on the command line: --mix FILE two to five times in slot order in
// place of the keyword file, --permutations, and --group-by-slot N, which names the ad groups
// after list N by handing theme naming its lines as the chosen themes. A project that holds
// mixer lists and no keywords of its own is mixed the same way.

#include "cli/CliOptions.h"

#include <optional>
#include <string>
#include <vector>

namespace plovera::cli {

// The mix options as given.
struct MixOptionsGiven {
    std::vector<std::string> paths;
    bool permutations = false;
    bool permutationsGiven = false;
    int groupBySlot = 0;
    bool groupBySlotGiven = false;
    bool keywordFileGiven = false;
    bool themesGiven = false;
};

// Reads the lists and puts them into options.mixer (turning theme naming on, with the slot's
// lines as the chosen themes, where the ad groups go by slot: naming is the --ad-group-names
// text). A mix beyond the largest campaign is refused here, before anything is mixed. Nothing
// when the options may go on; the line to report otherwise.
std::optional<std::string> applyMixOptions(
    const MixOptionsGiven& given, CliOptions& options, std::string& naming);

} // namespace plovera::cli
