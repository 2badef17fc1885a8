#pragma once

// Where the window finds its pictures: compiled-in resources of plovera_assets, drawn by
// assets/draw/drawAssets.cpp (scripts/draw-assets.sh redraws them). Each comes at its size in
// the window and at twice that size (name@2x.ext) for high-density screens.

#include <QIcon>
#include <QPixmap>

namespace plovera::pictures {

inline constexpr const char* banner = ":/pictures/banner.jpg";
inline constexpr const char* start = ":/pictures/start.jpg";
inline constexpr const char* startButton = ":/pictures/start_button.jpg";
inline constexpr const char* startButtonHover = ":/pictures/start_button_hover.jpg";
inline constexpr const char* stepPending = ":/pictures/step_pending.jpg";
inline constexpr const char* stepReached = ":/pictures/step_reached.jpg";
inline constexpr const char* icon16 = ":/pictures/icon16.png";
inline constexpr const char* icon32 = ":/pictures/icon32.png";

// The picture at `path`, or its @2x variant when a screen has more than one device pixel to
// the window's pixel. Either way it covers the same device-independent size, so the layout
// does not change. (QIcon looks for @2x files by itself; QPixmap does not.)
QPixmap load(const char* path);

// The window icon with both its sizes, so the title bar and the task switcher each get a
// picture drawn for their size instead of a scaled one.
QIcon windowIcon();

} // namespace plovera::pictures
