#include "core/export/ResponsiveSearchAd.h"

#include "core/text.h"

#include <string_view>

namespace plovera {

namespace {

std::string fill(std::string_view pattern, std::string_view value)
{
    std::string out(pattern);
    const std::size_t at = out.find("{1}");
    if (at != std::string::npos)
        out.replace(at, 3, value);
    return out;
}

} // namespace

std::optional<std::string> responsiveSearchAdShortfall(const ads::ResponsiveAd& ad)
{
    std::string reasons;
    const auto add = [&](std::string reason) {
        if (!reasons.empty())
            reasons += text::kExportAdsJoin;
        reasons += reason;
    };
    if (ad.headlines.size() < ads::kMinHeadlines)
        add(fill(text::kExportAdsFewHeadlines, std::to_string(ad.headlines.size())));
    if (ad.descriptions.size() < ads::kMinDescriptions)
        add(fill(text::kExportAdsFewDescriptions, std::to_string(ad.descriptions.size())));
    if (ad.finalUrl.empty())
        add(std::string(text::kExportAdsNoFinalUrl));
    if (reasons.empty())
        return std::nullopt;
    return fill(text::kExportAdsCannotMakeAd, reasons);
}

} // namespace plovera
