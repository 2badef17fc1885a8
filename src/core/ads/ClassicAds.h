#pragma once

// Responsive search ads made from the classic ads list, for when the person wrote none.
//
// Each classic ad gives a headline (typed up to 25) and two description lines (35 each). The
// two lines become one description, read as a sentence pair: "Top brands, free returns" and
// "Order by 2pm, ships today" give "Top brands, free returns. Order by 2pm, ships today" (a
// full stop is added when the first line ends without punctuation; either line alone stays as
// it is).
//
// Several destination URLs: the ads are grouped by destination URL, in the order the URLs first
// appear. Ads that lead to different pages are usually about different things (another
// product, another language), and headlines of one page's ads mixed into an ad leading to
// another page make combinations that promise what the page does not hold. So each URL whose
// ads can stand alone (3 different headlines and 2 different descriptions) becomes an ad of its
// own, up to the platforms' three per ad group; the URLs left over (too few texts of their own,
// or past the third) are named in unusedUrls for the front ends to tell the person. When no
// URL's ads stand alone, the ads make one ad as before, with the first URL, and the others are
// named as unused.

#include "core/ads/ResponsiveAd.h"
#include "core/campaign/Ads.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plovera::ads {

struct ClassicAdsResult {
    std::vector<ResponsiveAd> ads;
    // Destination URLs (as written in the ads, with https:// added as in the files) no ad uses.
    std::vector<std::string> unusedUrls;
};

// The two description lines of a classic ad as one description.
std::string joinDescriptionLines(std::string_view first, std::string_view second);

// The responsive ads the classic ads make. Texts lose the bytes no list field may hold (TAB,
// CR, LF, ...), as in the classic ad text list; repeats are left out. The display paths are the
// first two path segments of the ad's display URL, each cut to a width of 15 (they are read out
// of a URL, not written as paths). Ads that fall short (fewer than 3 headlines...) come out as
// they are: checkAds() names what is missing.
ClassicAdsResult responsiveAdsFromClassic(const std::vector<Ad>& ads);

// Why the platform files cannot take the ad's destination URL as a final URL (finalUrlFault),
// as a sentence about `destination URL "..."` for the caller to put the ad's number or line in
// front of; nothing when they can or when it is empty. The classic lists write the URL as typed
// and never ask.
std::optional<std::string> destinationUrlProblem(const Ad& ad);

} // namespace plovera::ads
