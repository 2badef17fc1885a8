#include "core/export/ResponsiveSearchAd.h"

#include "core/export/CsvText.h"
#include "core/generate/FieldText.h"
#include "core/text.h"

#include <algorithm>
#include <string_view>

namespace plovera {

namespace {

void addOnce(std::vector<std::string>& list, std::string text, std::size_t max)
{
    if (text.empty() || list.size() >= max)
        return;
    if (std::find(list.begin(), list.end(), text) == list.end())
        list.push_back(std::move(text));
}

// A scheme as RFC 3986 spells it, followed by "://". "www.example.com:8080/x" has none.
bool hasScheme(std::string_view url)
{
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos || colon == 0)
        return false;
    const auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!isAlpha(url[0]))
        return false;
    return std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon), [&](char c) {
        return isAlpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    });
}

// The path segments of a display URL such as "www.example.com/shoes/red?x": "shoes", "red".
std::vector<std::string_view> pathSegments(std::string_view url)
{
    if (hasScheme(url))
        url.remove_prefix(url.find("://") + 3);
    url = url.substr(0, url.find_first_of("?#"));
    std::vector<std::string_view> segments;
    std::size_t start = url.find('/');
    while (start != std::string_view::npos) {
        const std::size_t end = url.find('/', start + 1);
        const std::string_view segment = url.substr(
            start + 1, end == std::string_view::npos ? std::string_view::npos : end - start - 1);
        if (!segment.empty())
            segments.push_back(segment);
        start = end;
    }
    return segments;
}

std::string fill(std::string_view pattern, std::string_view value)
{
    std::string out(pattern);
    const std::size_t at = out.find("{1}");
    if (at != std::string::npos)
        out.replace(at, 3, value);
    return out;
}

} // namespace

ResponsiveSearchAd responsiveSearchAdFrom(const std::vector<Ad>& ads)
{
    ResponsiveSearchAd ad;
    for (const Ad& source : ads) {
        addOnce(ad.headlines, sanitizeField(source.headline()), kMaxHeadlines);
        std::string description = sanitizeField(source.desc1());
        const std::string second = sanitizeField(source.desc2());
        if (!description.empty() && !second.empty())
            description += ' ';
        description += second;
        addOnce(ad.descriptions, std::move(description), kMaxDescriptions);
    }
    if (ads.empty())
        return ad;
    const std::string destination = sanitizeField(ads.front().destinationUrl());
    if (!destination.empty())
        ad.finalUrl = hasScheme(destination) ? destination : "https://" + destination;
    const std::string display = sanitizeField(ads.front().displayUrl());
    const std::vector<std::string_view> segments = pathSegments(display);
    if (!segments.empty())
        ad.path1 = cutToWidth(segments[0], kPathWidth);
    if (segments.size() > 1)
        ad.path2 = cutToWidth(segments[1], kPathWidth);
    return ad;
}

std::optional<std::string> responsiveSearchAdShortfall(const ResponsiveSearchAd& ad)
{
    std::string reasons;
    const auto add = [&](std::string reason) {
        if (!reasons.empty())
            reasons += text::kExportAdsJoin;
        reasons += reason;
    };
    if (ad.headlines.size() < kMinHeadlines)
        add(fill(text::kExportAdsFewHeadlines, std::to_string(ad.headlines.size())));
    if (ad.descriptions.size() < kMinDescriptions)
        add(fill(text::kExportAdsFewDescriptions, std::to_string(ad.descriptions.size())));
    if (ad.finalUrl.empty())
        add(std::string(text::kExportAdsNoFinalUrl));
    if (reasons.empty())
        return std::nullopt;
    return fill(text::kExportAdsCannotMakeAd, reasons);
}

} // namespace plovera
