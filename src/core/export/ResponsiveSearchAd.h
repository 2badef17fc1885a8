#pragma once

// The responsive search ads a platform file holds: those the person wrote (ExportOptions::
// responsiveAds, checked by core/ads/ResponsiveAd.h), or else those the classic ads list makes
// (core/ads/ClassicAds.h), and what the export says when the list cannot make one.

#include "core/ads/ResponsiveAd.h"

#include <optional>
#include <string>

namespace plovera {

// Why an ad made from the ads list cannot be imported, in words for the person ("The ads
// cannot make a responsive search ad: they give 2 different headlines, and at least 3 are
// needed."); nothing when it has at least 3 headlines, 2 descriptions and a final URL.
std::optional<std::string> responsiveSearchAdShortfall(const ads::ResponsiveAd& ad);

} // namespace plovera
