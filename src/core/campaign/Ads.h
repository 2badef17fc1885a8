#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace plovera {

// The five texts of one ad, in the order the ad text list writes them.
inline constexpr std::size_t kAdHeadline = 0;
inline constexpr std::size_t kAdDesc1 = 1;
inline constexpr std::size_t kAdDesc2 = 2;
inline constexpr std::size_t kAdDisplayUrl = 3;
inline constexpr std::size_t kAdDestinationUrl = 4;
inline constexpr std::size_t kAdFieldCount = 5;

// How many characters (Unicode code points) each ad editor lets the user type.
inline constexpr std::array<std::size_t, kAdFieldCount> kAdTypingLimits { 25, 35, 35, 256, 1024 };

// One entry of the ads list: the texts as stored when the ad was added (UTF-8).
struct Ad {
    std::array<std::string, kAdFieldCount> texts;

    const std::string& headline() const { return texts[kAdHeadline]; }
    const std::string& desc1() const { return texts[kAdDesc1]; }
    const std::string& desc2() const { return texts[kAdDesc2]; }
    const std::string& displayUrl() const { return texts[kAdDisplayUrl]; }
    const std::string& destinationUrl() const { return texts[kAdDestinationUrl]; }

    friend bool operator==(const Ad&, const Ad&) = default;
};

// An ad without a single character in any of its texts: nothing to add to the list. Ads come
// out of makeAd trimmed, so fields of spaces only count as empty.
inline bool isEmptyAd(const Ad& ad)
{
    return std::all_of(
        ad.texts.begin(), ad.texts.end(), [](const std::string& text) { return text.empty(); });
}

// Removes leading and trailing space characters (0x20) only; tabs and other blanks stay.
std::string_view trimAdText(std::string_view text);

// The first maxCodePoints code points of UTF-8 text (all of it when it is shorter). Never cuts
// a multi-byte sequence in half.
std::string_view truncateToCodePoints(std::string_view text, std::size_t maxCodePoints);

// The ad the editor stores when ">>" is pressed: every text trimmed of surrounding spaces.
Ad makeAd(const std::array<std::string_view, kAdFieldCount>& texts);

// The same for texts that did not come through the editors (the command line): each text is
// first cut to its editor's typing limit, since the editor could never have held more, and
// then trimmed.
Ad makeAdWithinLimits(const std::array<std::string_view, kAdFieldCount>& texts);

} // namespace plovera
