#pragma once

// The window is laid out in twips, as its design was drawn: 15 twips to the pixel, fonts at 96
// dots per inch. These helpers keep that arithmetic in one place.

#include <QColor>
#include <QFont>
#include <QPalette>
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

// The design's "MS Sans Serif" and "Arial" are both drawn with Liberation Sans, which has
// Arial's metrics. Sizes are pixel sizes at 96 dpi so that the layout does not depend on the
// screen's resolution.
inline QFont designFont(double points, bool bold = false)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(qRound(points * 96.0 / 72.0));
    f.setBold(bold);
    return f;
}

inline QFont defaultDesignFont()
{
    return designFont(8.25);
}

inline void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    p.setColor(QPalette::ButtonText, colour);
    w->setPalette(p);
}

inline QColor textColour(const QWidget* w)
{
    return w->palette().color(QPalette::WindowText);
}

inline void setWhiteBackground(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::white);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

namespace colours {
inline const QColor blue { 0, 0, 255 };
inline const QColor red { 255, 0, 0 };
inline const QColor green { 0, 128, 0 };
inline const QColor black { 0, 0, 0 };
inline const QColor stepPending { 64, 64, 64 };
inline const QColor stepReached { 255, 255, 0 };
inline const QColor buttonFace { 192, 192, 255 };
} // namespace colours

} // namespace plovera::gui
