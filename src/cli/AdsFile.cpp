#include "cli/AdsFile.h"

#include "core/keywords/KeywordLines.h"
#include "core/text.h"

#include <algorithm>
#include <array>

namespace plovera::cli {

std::optional<AdsFileError> parseAdsText(std::string text, std::vector<Ad>& ads)
{
    // The same line splitting as the keywords, so an ads file from any system reads alike.
    const StringKeywordLines lines(std::move(text));
    std::vector<Ad> read;
    for (std::int64_t i = 0; i < lines.lineCount(); ++i) {
        const std::string_view line = lines.line(i);
        if (line.empty())
            continue;
        std::array<std::string_view, kAdFieldCount> fields {};
        std::size_t found = 0;
        std::size_t start = 0;
        for (;;) {
            const std::size_t tab = line.find('\t', start);
            const std::string_view field = line.substr(start, tab - start);
            if (found < kAdFieldCount)
                fields[found] = field;
            ++found;
            if (tab == std::string_view::npos)
                break;
            start = tab + 1;
        }
        if (found != kAdFieldCount)
            return AdsFileError { i + 1, found };
        Ad ad = makeAdWithinLimits(fields);
        if (std::all_of(ad.texts.begin(), ad.texts.end(), [](const auto& t) { return t.empty(); }))
            return AdsFileError { i + 1, found, true };
        read.push_back(std::move(ad));
    }
    ads.insert(
        ads.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
    return std::nullopt;
}

std::string adsFileErrorMessage(std::string_view fileName, const AdsFileError& error)
{
    std::string message(text::kCliProgramName);
    message += ": ";
    message += fileName;
    message += ':';
    message += std::to_string(error.lineNumber);
    if (error.allEmpty) {
        message += text::kCliAdAllEmpty;
        return message;
    }
    message += ": an ad needs 5 tab-separated fields (headline, description 1, description 2, "
               "display URL, destination URL), this line has ";
    message += std::to_string(error.fieldsFound);
    return message;
}

} // namespace plovera::cli
