#include "core/ads/ClassicAds.h"

#include "core/FieldText.h"
#include "core/MessageFill.h"
#include "core/Utf8.h"
#include "core/text.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace plovera::ads {

namespace {

// Whether the text ends a clause: its last character, past closing quotes and brackets, is
// terminal punctuation in Unicode's sense (. ! ? , ; : and their CJK forms, not % or #).
bool endsWithPunctuation(std::string_view textValue)
{
    // The last character that is not a closing quote or bracket decides; a byte that is not
    // UTF-8 there is no punctuation.
    std::optional<Utf8Char> last;
    for (std::size_t i = 0; i < textValue.size();) {
        const Utf8Char c = decodeUtf8At(textValue, i);
        i += c.length;
        const auto codePoint = static_cast<UChar32>(c.codePoint);
        const bool closing = c.valid
            && ((U_GET_GC_MASK(codePoint) & (U_GC_PE_MASK | U_GC_PF_MASK)) != 0 || codePoint == '"'
                || codePoint == '\'');
        if (!closing)
            last = c;
    }
    return last && last->valid
        && u_hasBinaryProperty(static_cast<UChar32>(last->codePoint), UCHAR_TERMINAL_PUNCTUATION)
        != 0;
}

void addOnce(std::vector<AdText>& list, std::string textValue)
{
    if (textValue.empty())
        return;
    const bool seen = std::any_of(
        list.begin(), list.end(), [&](const AdText& t) { return t.text == textValue; });
    if (!seen)
        list.push_back(AdText { std::move(textValue), 0 });
}

// The path segments of a display URL such as "www.example.com/shoes/red?x": "shoes", "red".
std::vector<std::string_view> pathSegments(std::string_view url)
{
    const std::size_t scheme = url.find("://");
    if (scheme != std::string_view::npos && finalUrlWithScheme(url).size() == url.size())
        url.remove_prefix(scheme + 3);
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

struct UrlGroup {
    std::string url;
    std::vector<const Ad*> ads;
};

ResponsiveAd adFrom(const std::string& url, const std::vector<const Ad*>& ads)
{
    ResponsiveAd ad;
    ad.finalUrl = url;
    for (const Ad* source : ads) {
        addOnce(ad.headlines, sanitizeField(source->headline()));
        addOnce(ad.descriptions,
            joinDescriptionLines(sanitizeField(source->desc1()), sanitizeField(source->desc2())));
    }
    // Past the platforms' counts the extra texts would only be refused: the first ones stay.
    if (ad.headlines.size() > kMaxHeadlines)
        ad.headlines.resize(kMaxHeadlines);
    if (ad.descriptions.size() > kMaxDescriptions)
        ad.descriptions.resize(kMaxDescriptions);
    if (!ads.empty()) {
        const std::string display = sanitizeField(ads.front()->displayUrl());
        const std::vector<std::string_view> segments = pathSegments(display);
        if (!segments.empty())
            ad.path1 = cutAtWordToWidth(segments[0], kPathWidth);
        if (segments.size() > 1)
            ad.path2 = cutAtWordToWidth(segments[1], kPathWidth);
    }
    return ad;
}

bool standsAlone(const ResponsiveAd& ad)
{
    return ad.headlines.size() >= kMinHeadlines && ad.descriptions.size() >= kMinDescriptions;
}

} // namespace

std::string joinDescriptionLines(std::string_view first, std::string_view second)
{
    std::string out(first);
    if (first.empty() || second.empty()) {
        out.append(second);
        return out;
    }
    if (!endsWithPunctuation(first))
        out.push_back('.');
    out.push_back(' ');
    out.append(second);
    return out;
}

std::optional<std::string> destinationUrlProblem(const Ad& ad)
{
    const std::string destination = sanitizeField(ad.destinationUrl());
    const UrlFault fault = finalUrlFault(destination);
    if (fault == UrlFault::None)
        return std::nullopt;
    return urlFaultMessage(fault, fillMessage(text::kAdsDestinationUrl, { destination }));
}

ClassicAdsResult responsiveAdsFromClassic(const std::vector<Ad>& ads)
{
    ClassicAdsResult result;
    if (ads.empty())
        return result;
    // Ads without a destination URL go with the first URL, as the one URL of the old ad did.
    std::vector<UrlGroup> groups;
    std::vector<const Ad*> withoutUrl;
    for (const Ad& ad : ads) {
        const std::string destination = sanitizeField(ad.destinationUrl());
        if (destination.empty()) {
            withoutUrl.push_back(&ad);
            continue;
        }
        const std::string url = finalUrlWithScheme(destination);
        auto group = std::find_if(
            groups.begin(), groups.end(), [&](const UrlGroup& g) { return g.url == url; });
        if (group == groups.end()) {
            groups.push_back(UrlGroup { url, {} });
            group = groups.end() - 1;
        }
        group->ads.push_back(&ad);
    }
    if (groups.empty()) {
        result.ads.push_back(adFrom(std::string(), withoutUrl));
        return result;
    }
    groups.front().ads.insert(groups.front().ads.end(), withoutUrl.begin(), withoutUrl.end());
    if (groups.size() == 1) {
        result.ads.push_back(adFrom(groups.front().url, groups.front().ads));
        return result;
    }
    for (const UrlGroup& group : groups) {
        ResponsiveAd ad = adFrom(group.url, group.ads);
        if (result.ads.size() < kMaxAdsPerAdGroup && standsAlone(ad))
            result.ads.push_back(std::move(ad));
        else
            result.unusedUrls.push_back(group.url);
    }
    if (result.ads.empty()) {
        std::vector<const Ad*> all;
        for (const Ad& ad : ads)
            all.push_back(&ad);
        result.ads.push_back(adFrom(groups.front().url, all));
        result.unusedUrls.erase(result.unusedUrls.begin());
    }
    return result;
}

} // namespace plovera::ads
