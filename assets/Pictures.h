#pragma once

// Where the window finds its pictures: compiled-in resources of plovera_assets, drawn by
// assets/draw/drawAssets.cpp (scripts/draw-assets.sh redraws them).

#include <QIcon>

namespace plovera::pictures {

inline constexpr const char* banner = ":/pictures/banner.jpg";
inline constexpr const char* start = ":/pictures/start.jpg";
inline constexpr const char* startButton = ":/pictures/start_button.jpg";
inline constexpr const char* startButtonHover = ":/pictures/start_button_hover.jpg";
inline constexpr const char* stepPending = ":/pictures/step_pending.jpg";
inline constexpr const char* stepReached = ":/pictures/step_reached.jpg";
inline constexpr const char* icon16 = ":/pictures/icon16.png";
inline constexpr const char* icon32 = ":/pictures/icon32.png";

// The window icon with both its sizes, so the title bar and the task switcher each get a
// picture drawn for their size instead of a scaled one.
QIcon windowIcon();

} // namespace plovera::pictures
