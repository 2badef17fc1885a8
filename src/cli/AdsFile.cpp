#include "cli/AdsFile.h"

#include "core/keywords/KeywordLines.h"
#include "core/text.h"

#include <algorithm>
#include <array>

namespace plovera::cli {

namespace {

// The field of a line that names a column of an ads table, as spreadsheets and the platforms'
// own exports head them, or empty.
std::string headerField(const std::array<std::string_view, kAdFieldCount>& fields)
{
    static constexpr std::string_view kNames[] = { "headline", "headline 1", "description",
        "description 1", "description line 1", "display url", "display path", "destination url",
        "final url", "url", "landing page" };
    for (const std::string_view field : fields) {
        const std::string_view trimmed = trimAdText(field);
        std::string lower(trimmed);
        for (char& c : lower)
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (std::find(std::begin(kNames), std::end(kNames), lower) != std::end(kNames))
            return std::string(trimmed);
    }
    return {};
}

} // namespace

std::optional<AdsFileError> parseAdsText(
    std::string text, std::vector<Ad>& ads, std::vector<std::int64_t>* adLines)
{
    // The same line splitting as the keywords, so an ads file from any system reads alike.
    const StringKeywordLines lines(std::move(text));
    std::vector<Ad> read;
    std::vector<std::int64_t> readLines;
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
        if (read.empty()) {
            if (std::string header = headerField(fields); !header.empty())
                return AdsFileError { i + 1, found, false, std::move(header) };
        }
        if (found != kAdFieldCount)
            return AdsFileError { i + 1, found, false, {} };
        Ad ad = makeAdWithinLimits(fields);
        if (std::all_of(ad.texts.begin(), ad.texts.end(), [](const auto& t) { return t.empty(); }))
            return AdsFileError { i + 1, found, true, {} };
        read.push_back(std::move(ad));
        readLines.push_back(i + 1);
    }
    if (adLines)
        adLines->insert(adLines->end(), readLines.begin(), readLines.end());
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
    if (!error.header.empty()) {
        message += text::kCliAdsHeaderA;
        message += error.header;
        message += text::kCliAdsHeaderB;
        return message;
    }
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
