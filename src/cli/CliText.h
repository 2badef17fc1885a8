#pragma once

// The command line's own words: names, usage and the reports that have no counterpart in the
// window. The window's messages come from text.h unchanged.

#include <string_view>

namespace plovera::clitext {

inline constexpr std::string_view kProgramName = "plovera-cli";

inline constexpr std::string_view kAdGroupsFile = "adgroups.txt";
inline constexpr std::string_view kKeywordsFile = "keywords.txt";
inline constexpr std::string_view kAdTextsFile = "adtexts.txt";

// Printed before a message of the step checks, as the window's box carries it in its title.
inline constexpr std::string_view kErrorLead = "Error: ";

inline constexpr std::string_view kNoAdsHint
    = "plovera-cli: no ads were given; name a file of ads with --ads FILE";
inline constexpr std::string_view kBothFromStdin
    = "plovera-cli: the ads and the keywords cannot both come from standard input";
inline constexpr std::string_view kNothingToDo
    = "plovera-cli: nothing to write; give --output-dir DIR and/or --list NAME";

} // namespace plovera::clitext
