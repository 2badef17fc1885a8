// Arbitrary bytes as the command line's ads file: either every non-empty line becomes one ad
// within the editors' limits, or the first bad line is named and the ads stay as they were.

#include "FuzzCheck.h"

#include "cli/AdsFile.h"
#include "core/campaign/Ads.h"
#include "core/keywords/KeywordLines.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace plovera;
using plovera::fuzz::splitTabs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    const StringKeywordLines lines(text);

    // An ad already in the list must survive a refused file untouched.
    Ad earlier;
    earlier.texts[kAdHeadline] = "Earlier";
    std::vector<Ad> ads { earlier };
    const auto error = cli::parseAdsText(std::move(text), ads);

    std::int64_t firstBad = 0;
    std::size_t goodLines = 0;
    for (std::int64_t i = 0; i < lines.lineCount() && firstBad == 0; ++i) {
        const std::string_view line = lines.line(i);
        if (line.empty())
            continue;
        const auto fields = splitTabs(line);
        bool someText = false;
        if (fields.size() == kAdFieldCount) {
            std::array<std::string_view, kAdFieldCount> texts {};
            std::copy(fields.begin(), fields.end(), texts.begin());
            const Ad ad = makeAdWithinLimits(texts);
            someText = std::any_of(
                ad.texts.begin(), ad.texts.end(), [](const std::string& t) { return !t.empty(); });
        }
        if (someText)
            ++goodLines;
        else
            firstBad = i + 1;
    }

    // A first line that names the columns is refused as a header: the one line it names is the
    // first that is not empty, and one of its fields, trimmed, is the name given.
    if (error && !error->header.empty()) {
        std::int64_t first = 0;
        while (first < lines.lineCount() && lines.line(first).empty())
            ++first;
        FUZZ_CHECK(error->lineNumber == first + 1);
        const auto fields = splitTabs(lines.line(first));
        FUZZ_CHECK(
            std::any_of(fields.begin(), fields.begin() + std::min(fields.size(), kAdFieldCount),
                [&](std::string_view field) { return trimAdText(field) == error->header; }));
        FUZZ_CHECK(ads.size() == 1 && ads[0] == earlier);
        FUZZ_CHECK(!cli::adsFileErrorMessage("ads.txt", *error).empty());
        return 0;
    }
    if (error) {
        FUZZ_CHECK(error->lineNumber == firstBad);
        FUZZ_CHECK(error->fieldsFound == splitTabs(lines.line(firstBad - 1)).size());
        FUZZ_CHECK(ads.size() == 1 && ads[0] == earlier);
        FUZZ_CHECK(!cli::adsFileErrorMessage("ads.txt", *error).empty());
        return 0;
    }
    FUZZ_CHECK(firstBad == 0);
    FUZZ_CHECK(ads.size() == goodLines + 1 && ads[0] == earlier);
    for (std::size_t a = 1; a < ads.size(); ++a) {
        for (std::size_t f = 0; f < kAdFieldCount; ++f) {
            const std::string& adText = ads[a].texts[f];
            FUZZ_CHECK(adText.find_first_of("\t\r\n") == std::string::npos);
            FUZZ_CHECK(adText.empty() || (adText.front() != ' ' && adText.back() != ' '));
            // Within the typing limit: cutting again to the limit changes nothing.
            FUZZ_CHECK(truncateToCodePoints(adText, kAdTypingLimits[f]).size() == adText.size());
        }
    }
    return 0;
}
