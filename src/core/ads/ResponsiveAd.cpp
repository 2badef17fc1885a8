#include "core/ads/ResponsiveAd.h"
#include "core/Messages.h"

#include "core/MessageFill.h"
#include "core/Utf8.h"
#include "core/ads/AdTags.h"
#include "core/text.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <optional>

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
        // A position every given text is pinned to leaves the other positions nothing to show.
        for (int position = 1; given > 0 && position <= fieldPositions(field); ++position) {
            const auto pinnedHere = static_cast<std::size_t>(std::count_if(list.begin(), list.end(),
                [&](const AdText& t) { return !t.text.empty() && t.pin == position; }));
            if (pinnedHere == given)
                add(AdPlace { a, field, 0 },
                    fillMessage(text::kAdsAllPinnedSame,
                        { number(a + 1), fieldName(field), std::to_string(position) }));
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
        if (const UrlFault fault = finalUrlFault(url); fault != UrlFault::None)
            add(place, urlFaultMessage(fault, placeName(place)));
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
        // Keyword insertion is ad text; in a final URL {keyword} would be a URL parameter.
        if (place.field != AdField::FinalUrl) {
            if (const auto tag = keywordTagWithoutDefault(textValue))
                add(place,
                    fillMessage(
                        text::kAdsKeywordNoDefault, { placeName(place), quotedEntry(*tag) }));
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

namespace {

bool isAsciiAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether the text, up to the first '/', '?' or '#', names a site: a host and an optional port.
bool startsWithSite(std::string_view rest)
{
    std::string_view site = rest.substr(0, rest.find_first_of("/?#"));
    if (!site.empty() && site.front() == '[') {
        // An IPv6 address: hexadecimal digits and colons (and dots of a trailing IPv4 part).
        const std::size_t close = site.find(']');
        if (close == std::string_view::npos || close == 1)
            return false;
        for (const char c : site.substr(1, close - 1)) {
            if (!(isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':'
                    || c == '.'))
                return false;
        }
        site.remove_prefix(close + 1);
        if (site.empty())
            return true;
        if (site.front() != ':')
            return false;
        site.remove_prefix(1);
        return !site.empty() && site.size() <= 5 && std::all_of(site.begin(), site.end(), isDigit);
    }
    if (const std::size_t colon = site.rfind(':'); colon != std::string_view::npos) {
        const std::string_view port = site.substr(colon + 1);
        if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), isDigit))
            return false;
        site = site.substr(0, colon);
    }
    // Labels between dots, none empty, none starting or ending with '-'. One label is a host
    // too (an intranet's, or a tag the run fills): the platforms' own review judges the name.
    if (site.empty())
        return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = site.find('.', start);
        const std::string_view label = site.substr(start, dot - start);
        if (label.empty() || label.front() == '-' || label.back() == '-')
            return false;
        for (const char c : label) {
            const auto byte = static_cast<unsigned char>(c);
            if (!(isAsciiAlpha(c) || isDigit(c) || c == '-' || c == '_' || c == '{' || c == '}'
                    || byte >= 0x80))
                return false;
        }
        if (dot == std::string_view::npos)
            return true;
        start = dot + 1;
    }
}

// Whether a URL opens with "word:" where word is a scheme as RFC 3986 spells it, and what
// follows the colon is not a port ("example.com:8080/x" opens with a host).
std::optional<std::string_view> schemeOf(std::string_view url)
{
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isAsciiAlpha(url[0]))
        return std::nullopt;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        if (!(isAsciiAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.'))
            return std::nullopt;
    }
    std::size_t digits = colon + 1;
    while (digits < url.size() && isDigit(url[digits]))
        ++digits;
    const bool port = digits > colon + 1
        && (digits == url.size() || url[digits] == '/' || url[digits] == '?' || url[digits] == '#');
    if (port)
        return std::nullopt;
    return url.substr(0, colon);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// Whether the URL holds white space other than ' ' or a control character: a no-break space
// in a host, an ideographic space in a path, a TAB are no more part of an address than a space.
bool holdsWhiteSpaceOrControl(std::string_view url)
{
    for (std::size_t i = 0; i < url.size();) {
        const auto byte = static_cast<unsigned char>(url[i]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F)
                return true;
            ++i;
            continue;
        }
        const Utf8Char d = decodeUtf8At(url, i);
        i += d.length;
        if (!d.valid)
            continue;
        const auto c = static_cast<UChar32>(d.codePoint);
        if (u_isUWhiteSpace(c) || u_charType(c) == U_CONTROL_CHAR)
            return true;
    }
    return false;
}

// Where the URL's site begins: after "scheme://", or at its start.
std::size_t siteStart(std::string_view url)
{
    if (const auto scheme = schemeOf(url); scheme && url.substr(scheme->size() + 1, 2) == "//")
        return scheme->size() + 3;
    return 0;
}

// Whether a {group} stands where the ad group's name would not stay in the path or the query:
// in the site's name or port (https://{group}.example.com, https://example.com{group}) or in
// the fragment.
bool holdsGroupOutsidePath(std::string_view url)
{
    const std::size_t site = siteStart(url);
    const std::size_t siteEnd = std::min(url.find_first_of("/?#", site), url.size());
    const std::size_t fragment = std::min(url.find('#', siteEnd), url.size());
    for (auto tag = findTag(url, 0); tag; tag = findTag(url, tag->end)) {
        if (isGroupTag(tag->kind) && (tag->begin < siteEnd || tag->begin > fragment))
            return true;
    }
    return false;
}

} // namespace

UrlFault finalUrlFault(std::string_view url)
{
    if (url.empty())
        return UrlFault::None;
    // Both platforms refuse a final URL with a space in it; a space in a page's address is
    // written %20, which the person can type.
    if (url.find(' ') != std::string_view::npos)
        return UrlFault::Space;
    if (holdsWhiteSpaceOrControl(url))
        return UrlFault::WhiteSpace;
    std::string_view rest = url;
    if (const auto scheme = schemeOf(url)) {
        if (!equalsIgnoringCase(*scheme, "http") && !equalsIgnoringCase(*scheme, "https"))
            return UrlFault::Scheme;
        rest.remove_prefix(scheme->size() + 1);
        if (rest.substr(0, 2) != "//")
            return UrlFault::Host;
        rest.remove_prefix(2);
    }
    if (holdsGroupOutsidePath(url))
        return UrlFault::GroupOutsidePath;
    return startsWithSite(rest) ? UrlFault::None : UrlFault::Host;
}

std::string_view finalUrlDomain(std::string_view url)
{
    std::string_view site = url.substr(siteStart(url));
    site = site.substr(0, site.find_first_of("/?#"));
    if (const std::size_t at = site.rfind('@'); at != std::string_view::npos)
        site.remove_prefix(at + 1);
    // A port follows the last ':' outside an IPv6 address's brackets.
    const std::size_t colon = site.rfind(':');
    if (colon != std::string_view::npos && site.find(']', colon) == std::string_view::npos)
        site = site.substr(0, colon);
    return site;
}

std::size_t displayUrlCharacters(const ResponsiveAd& ad)
{
    return countCharacters(finalUrlDomain(ad.finalUrl)) + adTextWidth(AdField::FinalUrl, ad.path1)
        + adTextWidth(AdField::FinalUrl, ad.path2);
}

std::optional<std::string_view> keywordTagWithoutDefault(std::string_view textValue)
{
    for (auto tag = findTag(textValue, 0); tag; tag = findTag(textValue, tag->end)) {
        if (tag->kind == TagKind::Keyword && (!tag->defaultText || tag->defaultText->empty()))
            return textValue.substr(tag->begin, tag->end - tag->begin);
    }
    return std::nullopt;
}

std::string urlFaultMessage(UrlFault fault, std::string_view subject)
{
    switch (fault) {
    case UrlFault::Space:
        return fillMessage(text::kAdsUrlSpace, { std::string(subject) });
    case UrlFault::WhiteSpace:
        return fillMessage(text::kAdsUrlWhiteSpace, { std::string(subject) });
    case UrlFault::GroupOutsidePath:
        return fillMessage(text::kAdsUrlGroupOutsidePath, { std::string(subject) });
    case UrlFault::Scheme:
        return fillMessage(text::kAdsUrlScheme, { std::string(subject) });
    case UrlFault::Host:
    case UrlFault::None:
        break;
    }
    return fillMessage(text::kAdsUrlHost, { std::string(subject) });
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
