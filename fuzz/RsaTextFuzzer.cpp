// Arbitrary bytes as an --rsa file: either the first bad line is named, or every text read is
// in the form the checks and the files expect, writing the ads back gives the same ads, and
// every ad group's name fills the checked ads within the platforms' limits.

#include "FuzzCheck.h"

#include "core/Utf8.h"
#include "core/ads/AdPlaceholders.h"
#include "core/ads/RsaText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace plovera;
using namespace plovera::ads;

namespace {

std::size_t lineCount(std::string_view text)
{
    std::size_t lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++lines;
    }
    return lines + 1;
}

void checkText(const std::string& text, bool mayBeEmpty)
{
    FUZZ_CHECK(mayBeEmpty || !text.empty());
    FUZZ_CHECK(text.find_first_of("\t\r\n") == std::string::npos);
    FUZZ_CHECK(text.empty() || (text.front() != ' ' && text.back() != ' '));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const RsaParseResult parsed = parseRsaText(bytes);
    if (parsed.error) {
        FUZZ_CHECK(parsed.error->line <= lineCount(bytes));
        FUZZ_CHECK(!parsed.error->message.empty());
        return 0;
    }
    const std::vector<ResponsiveAd>& ads = parsed.text.ads;
    FUZZ_CHECK(!ads.empty() && ads.size() == parsed.text.lines.size());
    for (std::size_t a = 0; a < ads.size(); ++a) {
        for (const AdText& h : ads[a].headlines) {
            checkText(h.text, false);
            FUZZ_CHECK(h.pin >= 0 && h.pin <= kHeadlinePositions);
        }
        for (const AdText& d : ads[a].descriptions) {
            checkText(d.text, false);
            FUZZ_CHECK(d.pin >= 0 && d.pin <= kDescriptionPositions);
        }
        checkText(ads[a].path1, true);
        checkText(ads[a].path2, true);
        checkText(ads[a].finalUrl, a == 0);
    }
    const RsaParseResult again = parseRsaText(formatRsaText(ads));
    FUZZ_CHECK(!again.error && again.text.ads == ads);

    const std::vector<AdProblem> problems = checkAds(ads, plovera::ads::AdGroupNaming::Named);
    for (const AdProblem& problem : problems) {
        const std::size_t line = parsed.text.lineOf(problem.place);
        FUZZ_CHECK(line >= 1 && line <= lineCount(bytes));
    }
    if (!problems.empty())
        return 0;

    // An ad group named after the file's first bytes, without braces (a name that makes tags
    // of its own is measured as text, not as a tag).
    std::string name(bytes.substr(0, 40));
    name.erase(
        std::remove_if(name.begin(), name.end(), [](char c) { return c == '{' || c == '}'; }),
        name.end());
    const AdGroupAds templates(ads);
    std::vector<ResponsiveAd> filled;
    if (templates.fill(name, filled))
        return 0;
    FUZZ_CHECK(filled.size() == ads.size());
    for (const ResponsiveAd& ad : filled) {
        for (const AdText& h : ad.headlines)
            FUZZ_CHECK(adTextWidth(AdField::Headline, h.text) <= kHeadlineWidth);
        for (const AdText& d : ad.descriptions)
            FUZZ_CHECK(adTextWidth(AdField::Description, d.text) <= kDescriptionWidth);
        FUZZ_CHECK(adTextWidth(AdField::Path1, ad.path1) <= kPathWidth);
        FUZZ_CHECK(adTextWidth(AdField::Path2, ad.path2) <= kPathWidth);
        FUZZ_CHECK(adTextWidth(AdField::FinalUrl, ad.finalUrl) <= kFinalUrlLength);
    }
    return 0;
}
