#pragma once

// One combination of a responsive search ad as the platforms may show it, for the window's
// live preview: up to three headlines and two descriptions that honour the pins, and the
// display URL.

#include "core/ads/ResponsiveAd.h"

#include <string>
#include <vector>

namespace plovera::ads {

struct AdPreview {
    // Position 1, 2, 3: a headline pinned there, or else the first unpinned one not shown yet;
    // fewer when the ad has fewer to give.
    std::vector<std::string> headlines;
    // Position 1, 2, the same way.
    std::vector<std::string> descriptions;
    // The final URL's host (without "www.") and the paths: "example.com/shoes/sale".
    std::string displayUrl;
};

// Tags are shown as their default text ({KeyWord:Shoes} as "Shoes"); Plovera's {group} without
// a default stays as written, since the name differs per ad group.
AdPreview previewAd(const ResponsiveAd& ad);

} // namespace plovera::ads
