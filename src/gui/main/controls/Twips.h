#pragma once

// The window is laid out in twips, as its design was drawn: 15 twips to the pixel, fonts at 96
// dots per inch. These helpers keep that arithmetic in one place.

#include <QWidget>

namespace plovera::gui {

constexpr int twipsPerPixel = 15;

constexpr int tw(int twips)
{
    return (twips + twipsPerPixel / 2) / twipsPerPixel;
}

inline void placeTw(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(tw(left), tw(top), tw(width), tw(height));
}

inline void moveTw(QWidget* w, int left, int top)
{
    w->move(tw(left), tw(top));
}

} // namespace plovera::gui
