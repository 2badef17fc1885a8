#pragma once

// The responsive search ad as the person writes it, and every rule that decides whether it can
// be imported.
//
// The contract:
//
//   - An ad holds 3 to 15 headlines of at most 30, 2 to 4 descriptions of at most 90, two
//     optional display paths of at most 15 and one final URL. Widths are counted as the
//     platform files count them (countWidth(): a wide character, CJK or emoji, counts two).
//     Texts are never cut: a text past its limit is refused.
//   - A headline may be pinned to position 1, 2 or 3, a description to 1 or 2 (0: not pinned).
//   - An ad group takes at most three ads.
//   - checkAds() returns every refusal, each naming the ad, the field and the rule, so the
//     window can show them beside the fields and the command line can name the line it read.
//   - Tags in braces are the platforms' own ({KeyWord:default}, {param1:text}, ...): they are
//     written as they stand and count as wide as their default text. Plovera's own tag
//     {group} (also {Group}, {group:default}, {Group:default}) stands for the ad group's
//     name and is filled per ad group at export by AdGroupAds (AdPlaceholders.h).
//
// Published limits this file follows (all read in December 2026):
//   - 3-15 unique headlines of 30 characters, 2-4 descriptions of 90, duplicates refused
//     (AssetError.DUPLICATE_ASSET), pins HEADLINE_1-3 and DESCRIPTION_1-2:
//     https://developers.google.com/google-ads/api/docs/responsive-search-ads/create-responsive-search-ads
//   - "3-15 unique ad headlines" and "2-4 ad descriptions":
//     https://learn.microsoft.com/en-us/advertising/bulk-service/responsive-search-ad
//   - "a limit of 3 enabled responsive search ads per ad group":
//     https://support.google.com/google-ads/answer/7684791
//   - path2 "can only be set when path1 is also set":
//     https://developers.google.com/google-ads/api/reference/rpc/latest/ResponsiveSearchAdInfo
//   - display paths hold no '/' and no line break, 15 characters or 7 double-byte ones:
//     https://experienceleague.adobe.com/en/docs/advertising/search-social-commerce/campaign-management/management/campaigns/ads/ad-settings-by-network/ad-settings-google-rsa
//   - final URLs of at most 2,048 characters (the bulk file's Final Url field):
//     https://learn.microsoft.com/en-us/advertising/bulk-service/responsive-search-ad
//   - tags {A.B.C:text} and {A.B.C}, keyword insertion {Keyword:text}:
//     https://support.google.com/google-ads/editor/answer/71804
//   - pins: "At least one eligible text asset must be available for each headline position, so
//     you cannot pin all of the assets to the same position" (pinnedField):
//     https://learn.microsoft.com/en-us/advertising/bulk-service/responsive-search-ad
//   - keyword insertion is written with its default text, {Keyword:text} (the editor's tags
//     page above); the bulk page above falls back on that "default text" when the keyword would
//     pass the limit, so a tag without one is refused

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plovera::ads {

inline constexpr std::size_t kMinHeadlines = 3;
inline constexpr std::size_t kMaxHeadlines = 15;
inline constexpr std::size_t kMinDescriptions = 2;
inline constexpr std::size_t kMaxDescriptions = 4;
inline constexpr std::size_t kHeadlineWidth = 30;
inline constexpr std::size_t kDescriptionWidth = 90;
inline constexpr std::size_t kPathWidth = 15;
inline constexpr std::size_t kFinalUrlLength = 2048;
inline constexpr int kHeadlinePositions = 3;
inline constexpr int kDescriptionPositions = 2;
inline constexpr std::size_t kMaxAdsPerAdGroup = 3;

enum class AdField { Headline, Description, Path1, Path2, FinalUrl };

// One headline or description and the position it is pinned to (0: any position).
struct AdText {
    std::string text;
    int pin = 0;

    friend bool operator==(const AdText&, const AdText&) = default;
};

struct ResponsiveAd {
    std::vector<AdText> headlines;
    std::vector<AdText> descriptions;
    std::string path1;
    std::string path2;
    std::string finalUrl;

    friend bool operator==(const ResponsiveAd&, const ResponsiveAd&) = default;
};

// How the ad groups of the run are named: numbered names ("AdGroup-12") say nothing about the
// group, so {group} is refused there.
enum class AdGroupNaming { Numbered, Named };

// Which text a refusal is about: the ad (from 0), the field and, for headlines and
// descriptions, which one (from 0; 0 for the other fields).
struct AdPlace {
    std::size_t ad = 0;
    AdField field = AdField::Headline;
    std::size_t index = 0;

    friend bool operator==(const AdPlace&, const AdPlace&) = default;
};

struct AdProblem {
    AdPlace place;
    // One sentence naming the ad, the field and the rule ("Ad 1, headline 4 is 34 wide; a
    // headline takes at most 30 (a wide character counts two).").
    std::string message;
};

// The field's limit: 30, 90, 15, 15 (width) or 2,048 (characters, for the final URL).
std::size_t fieldLimit(AdField field);
// "headline", "description", "path 1", "path 2", "final URL".
std::string_view fieldName(AdField field);
// The highest position the field pins to (3, 2, 0 for the others).
int fieldPositions(AdField field);

// The width a text counts on its platform, the one a counter shows: the width of the text
// with every tag counted as its default text ({KeyWord:Shoes} counts 5, {param1} 0) and
// Plovera's {group} tags as their default or, without one, as nothing; a final URL counts
// characters instead. An unclosed brace is text.
std::size_t adTextWidth(AdField field, std::string_view text);

// Every refusal for the ads as written, in the order of the ads and fields.
std::vector<AdProblem> checkAds(const std::vector<ResponsiveAd>& ads, AdGroupNaming naming);

// The final URL as the files write it: "https://" in front when it has no scheme.
std::string finalUrlWithScheme(std::string_view url);

// What keeps a URL from being a final URL: a space, or any other white space (U+00A0, U+3000
// ... as ICU's u_isUWhiteSpace() knows them) or control character (C0, DEL, C1); {group} where
// the ad group's name would not stay in the path or the query (in the site's name or port,
// right after it without a '/', or in the fragment); a scheme other than http and https
// (mailto:, ftp://, file://, javascript:); or no site's name where it must start (after
// "https://", or at the start of a URL without a scheme: "//example.com/x", "/x", "user@host",
// "sales@example.com"). A site's name is a host name (labels of letters, digits, '-', '_',
// bytes of UTF-8 and tags in braces, between dots) or an IPv6 address in brackets, with an
// optional port.
// "example.com:8080/x" has no scheme. An empty URL is None: whether one is needed is asked
// elsewhere.
enum class UrlFault { None, Space, WhiteSpace, GroupOutsidePath, Scheme, Host };
UrlFault finalUrlFault(std::string_view url);

// The refusal for a fault other than None, about `subject` ("Ad 1, final URL").
std::string urlFaultMessage(UrlFault fault, std::string_view subject);

// Whether the text holds one of Plovera's own {group} tags.
bool holdsGroupTag(std::string_view text);

// The first keyword insertion tag ({KeyWord}, {keyword:}) without a default text, as written;
// nothing when there is none. The platforms need the default for the searches the keyword
// cannot stand for.
std::optional<std::string_view> keywordTagWithoutDefault(std::string_view text);

// The site's name of a final URL: what stands between "scheme://" (or the start) and the
// first '/', '?' or '#', without a user's name before '@' or a port.
std::string_view finalUrlDomain(std::string_view url);

// The characters the ad's display URL counts on Microsoft Advertising: its final URL's domain,
// path 1 and path 2 (tags at their default text, as adTextWidth() counts a final URL).
std::size_t displayUrlCharacters(const ResponsiveAd& ad);

} // namespace plovera::ads
