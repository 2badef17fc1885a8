#pragma once

#include "core/campaign/Ads.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plovera::cli {

// Where an ads file went wrong.
struct AdsFileError {
    std::int64_t lineNumber = 0; // from 1
    std::size_t fieldsFound = 0;
    // Five fields, every one empty once trimmed: no ad at all, most likely a stray line of tabs.
    bool allEmpty = false;
    // The first line names the columns: the field that does.
    std::string header;
};

// Reads the ads of a tab-separated file without a header: one ad per line, five fields
// (headline, description 1, description 2, display URL, destination URL). Lines may end in
// CR LF, LF or CR; a completely empty line is skipped. Every text is cut to its editor's typing
// limit and trimmed of surrounding spaces, as the window's ad editor stores it. A line with
// any other number of fields, or whose five texts are all empty, is refused, with its number,
// and nothing is appended then; so is a first line that reads as a header (a field such as
// "Headline" or "Destination URL"), which would otherwise become an ad whose URL is
// "https://Destination URL". adLines, when given, gets each ad's line number (from 1).
std::optional<AdsFileError> parseAdsText(
    std::string text, std::vector<Ad>& ads, std::vector<std::int64_t>* adLines = nullptr);

// "<file>:<line>: ..." for an error of parseAdsText.
std::string adsFileErrorMessage(std::string_view fileName, const AdsFileError& error);

} // namespace plovera::cli
