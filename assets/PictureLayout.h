#pragma once

// Where the window puts the pictures that must line up with what is drawn around them: the
// step markers over the banner's step area and the start button over the start picture. The
// window places them from these figures and the picture program draws the banner's track and
// the start page's hint to them, so the two can never drift apart.
//
// In twips, the layout's unit: 15 twips to a pixel at 96 dots per inch.

#include <array>

namespace plovera::pictures {

inline constexpr int kTwipsPerPixel = 15;

// The three step markers, over the banner.
inline constexpr std::array<int, 3> kStepMarkerLefts { 7080, 8760, 10440 };
inline constexpr int kStepMarkerTop = 480;
inline constexpr int kStepMarkerSize = 750;

// The round start button, on the start page (whose picture starts at the page's corner).
inline constexpr int kStartButtonLeft = 10200;
inline constexpr int kStartButtonTop = 1440;
inline constexpr int kStartButtonSize = 1200;

constexpr int pixels(int twips)
{
    return twips / kTwipsPerPixel;
}

} // namespace plovera::pictures
