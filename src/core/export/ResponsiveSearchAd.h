#pragma once

#include "core/campaign/Ads.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace plovera {

// What today's platforms take as a search ad: 3 to 15 headlines of up to 30 characters, 2 to 4
// descriptions of up to 90, a final URL and two optional display paths of up to 15.
inline constexpr std::size_t kMinHeadlines = 3;
inline constexpr std::size_t kMaxHeadlines = 15;
inline constexpr std::size_t kMinDescriptions = 2;
inline constexpr std::size_t kMaxDescriptions = 4;
inline constexpr std::size_t kHeadlineWidth = 30;
inline constexpr std::size_t kDescriptionWidth = 90;
inline constexpr std::size_t kPathWidth = 15;

// The one responsive search ad each ad group gets from the ads list. Texts are UTF-8 with the
// bytes no list field may hold (TAB, CR, LF, ...) removed, as in the classic ad text list.
struct ResponsiveSearchAd {
    // The ads' headlines in list order, empty ones and repeats left out, at most 15.
    std::vector<std::string> headlines;
    // Each ad's two description lines joined by one space (just the one line when the other
    // is empty), empty ones and repeats left out, at most 4.
    std::vector<std::string> descriptions;
    // The first ad's destination URL, given https:// in front when it has no scheme ("" when
    // there is no ad or its destination URL is empty).
    std::string finalUrl;
    // The first two path segments of the first ad's display URL (after its host, before any
    // ? or #), each cut to a width of 15; "" where there is none.
    std::string path1;
    std::string path2;

    friend bool operator==(const ResponsiveSearchAd&, const ResponsiveSearchAd&) = default;
};

ResponsiveSearchAd responsiveSearchAdFrom(const std::vector<Ad>& ads);

// Why the ad cannot be imported, in words for the person ("The ads cannot make a responsive
// search ad: they give 2 different headlines, and at least 3 are needed."); nothing when it
// has at least 3 headlines, 2 descriptions and a final URL.
std::optional<std::string> responsiveSearchAdShortfall(const ResponsiveSearchAd& ad);

} // namespace plovera
