#include "core/ads/ResponsiveAd.h"
#include "core/Messages.h"

#include "core/ads/AdTags.h"
#include "core/ads/MessageFill.h"
#include "core/export/CsvText.h"
#include "core/keywords/TextDecoding.h"
#include "core/text.h"

#include <algorithm>

namespace plovera::ads {

namespace {

std::string number(std::size_t n)
{
    return std::to_string(n);
}

// "Ad 2, headline 4", "Ad 1, path 2".
std::string placeName(const AdPlace& place)
{
    if (place.field == AdField::Headline || place.field == AdField::Description)
        return fillMessage(text::kAdsPlaceNumbered,
            { number(place.ad + 1), fieldName(place.field), number(place.index + 1) });
    return fillMessage(text::kAdsPlace, { number(place.ad + 1), fieldName(place.field) });
}

bool holdsControl(std::string_view textValue)
{
    return std::any_of(textValue.begin(), textValue.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

// The text as the platform counts it: each tag as its default text, Plovera's own tags (and
// tags without a default) as nothing.
std::string countedText(std::string_view textValue)
{
    std::string out;
    std::size_t at = 0;
    while (auto tag = findTag(textValue, at)) {
        out.append(textValue.substr(at, tag->begin - at));
        if (tag->defaultText)
            out.append(*tag->defaultText);
        at = tag->end;
    }
    out.append(textValue.substr(at));
    return out;
}

class Checker {
public:
    Checker(AdGroupNaming naming, std::vector<AdProblem>& problems)
        : m_naming(naming)
        , m_problems(problems)
    {
    }

    void ad(std::size_t a, const ResponsiveAd& ad)
    {
        texts(a, AdField::Headline, ad.headlines, kMinHeadlines, kMaxHeadlines);
        texts(a, AdField::Description, ad.descriptions, kMinDescriptions, kMaxDescriptions);
        path(AdPlace { a, AdField::Path1, 0 }, ad.path1);
        path(AdPlace { a, AdField::Path2, 0 }, ad.path2);
        if (ad.path1.empty() && !ad.path2.empty())
            add(AdPlace { a, AdField::Path2, 0 },
                fillMessage(text::kAdsPath2WithoutPath1, { number(a + 1) }));
        finalUrl(a, ad.finalUrl);
    }

    void add(const AdPlace& place, std::string message)
    {
        m_problems.push_back(AdProblem { place, std::move(message) });
    }

private:
    void texts(std::size_t a, AdField field, const std::vector<AdText>& list, std::size_t min,
        std::size_t max)
    {
        std::size_t given = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const AdPlace place { a, field, i };
            const std::string& textValue = list[i].text;
            if (textValue.empty()) {
                add(place, fillMessage(text::kAdsEmptyText, { placeName(place) }));
                continue;
            }
            ++given;
            common(place, textValue);
            const int pin = list[i].pin;
            if (pin < 0 || pin > fieldPositions(field))
                add(place,
                    fillMessage(text::kAdsBadPin,
                        { placeName(place), std::to_string(pin), fieldName(field),
                            std::to_string(fieldPositions(field)) }));
            for (std::size_t k = 0; k < i; ++k) {
                if (list[k].text == textValue) {
                    add(place,
                        fillMessage(text::kAdsDuplicate,
                            { placeName(place), fieldName(field), number(k + 1) }));
                    break;
                }
            }
        }
        if (given < min)
            add(AdPlace { a, field, list.size() },
                fillMessage(text::kAdsFewTexts,
                    { number(a + 1), number(given), fieldName(field), number(min) }));
        if (list.size() > max)
            add(AdPlace { a, field, max },
                fillMessage(text::kAdsManyTexts,
                    { number(a + 1), number(list.size()), fieldName(field), number(max) }));
    }

    void path(const AdPlace& place, std::string_view textValue)
    {
        if (textValue.empty())
            return;
        common(place, textValue);
        if (countedText(textValue).find('/') != std::string::npos)
            add(place, fillMessage(text::kAdsPathSlash, { placeName(place) }));
    }

    void finalUrl(std::size_t a, std::string_view url)
    {
        const AdPlace place { a, AdField::FinalUrl, 0 };
        if (url.empty()) {
            add(place, fillMessage(text::kAdsNoFinalUrl, { number(a + 1) }));
            return;
        }
        if (url.find(' ') != std::string_view::npos)
            add(place, fillMessage(text::kAdsUrlSpace, { placeName(place) }));
        common(place, finalUrlWithScheme(url));
    }

    // The rules every text follows: no control character, within its limit with each tag at
    // its default, and tags the run can fill.
    void common(const AdPlace& place, std::string_view textValue)
    {
        if (holdsControl(textValue))
            add(place, fillMessage(text::kAdsControl, { placeName(place) }));
        else if (const std::optional<TextFault> fault = findTextFault(textValue))
            add(place,
                fillMessage(text::kAdsTextFault,
                    { placeName(place), describeTextFault(*fault), number(fault->offset + 1) }));
        const std::size_t width = adTextWidth(place.field, textValue);
        const std::size_t limit = fieldLimit(place.field);
        if (width > limit) {
            if (place.field == AdField::FinalUrl)
                add(place,
                    fillMessage(
                        text::kAdsTooLong, { placeName(place), number(width), number(limit) }));
            else
                add(place,
                    fillMessage(text::kAdsTooWide,
                        { placeName(place), number(width), fieldName(place.field),
                            number(limit) }));
        }
        bool groupSeen = false;
        for (auto tag = findTag(textValue, 0); tag; tag = findTag(textValue, tag->end)) {
            if (tag->kind == TagKind::GroupMisspelt)
                add(place,
                    fillMessage(text::kAdsGroupMisspelt,
                        { placeName(place),
                            quotedEntry(textValue.substr(tag->begin, tag->end - tag->begin)) }));
            if (isGroupTag(tag->kind))
                groupSeen = true;
        }
        if (groupSeen && m_naming == AdGroupNaming::Numbered)
            add(place, fillMessage(text::kAdsGroupNumbered, { placeName(place) }));
    }

    AdGroupNaming m_naming;
    std::vector<AdProblem>& m_problems;
};

} // namespace

std::size_t fieldLimit(AdField field)
{
    switch (field) {
    case AdField::Headline:
        return kHeadlineWidth;
    case AdField::Description:
        return kDescriptionWidth;
    case AdField::Path1:
    case AdField::Path2:
        return kPathWidth;
    case AdField::FinalUrl:
        break;
    }
    return kFinalUrlLength;
}

std::string_view fieldName(AdField field)
{
    switch (field) {
    case AdField::Headline:
        return text::kAdsHeadline;
    case AdField::Description:
        return text::kAdsDescription;
    case AdField::Path1:
        return text::kAdsPath1;
    case AdField::Path2:
        return text::kAdsPath2;
    case AdField::FinalUrl:
        break;
    }
    return text::kAdsFinalUrl;
}

int fieldPositions(AdField field)
{
    if (field == AdField::Headline)
        return kHeadlinePositions;
    if (field == AdField::Description)
        return kDescriptionPositions;
    return 0;
}

std::size_t adTextWidth(AdField field, std::string_view textValue)
{
    const std::string counted = countedText(textValue);
    if (field == AdField::FinalUrl)
        return countCharacters(counted);
    return countWidth(counted);
}

std::vector<AdProblem> checkAds(const std::vector<ResponsiveAd>& ads, AdGroupNaming naming)
{
    std::vector<AdProblem> problems;
    Checker checker(naming, problems);
    for (std::size_t a = 0; a < ads.size(); ++a)
        checker.ad(a, ads[a]);
    if (ads.size() > kMaxAdsPerAdGroup)
        checker.add(AdPlace { kMaxAdsPerAdGroup, AdField::FinalUrl, 0 },
            fillMessage(text::kAdsTooManyAds, { number(ads.size()), number(kMaxAdsPerAdGroup) }));
    return problems;
}

std::string finalUrlWithScheme(std::string_view url)
{
    // A scheme as RFC 3986 spells it, followed by "://"; "www.example.com:8080/x" has none.
    const std::size_t colon = url.find("://");
    const auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    bool scheme = colon != std::string_view::npos && colon > 0 && isAlpha(url[0]);
    for (std::size_t i = 0; scheme && i < colon; ++i) {
        const char c = url[i];
        scheme = isAlpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    }
    if (scheme || url.empty())
        return std::string(url);
    return "https://" + std::string(url);
}

bool holdsGroupTag(std::string_view textValue)
{
    for (auto tag = findTag(textValue, 0); tag; tag = findTag(textValue, tag->end)) {
        if (isGroupTag(tag->kind))
            return true;
    }
    return false;
}

} // namespace plovera::ads
