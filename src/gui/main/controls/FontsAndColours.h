#pragma once

// The window's fonts and colours, in one place.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace plovera::gui {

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

namespace colours {
inline const QColor blue { 0, 0, 255 };
// A red that reads on white (contrast 5.9; pure red gives 4.0, under the 4.5 small text needs).
inline const QColor red { 204, 0, 0 };
inline const QColor green { 0, 128, 0 };
inline const QColor black { 0, 0, 0 };
inline const QColor stepPending { 64, 64, 64 };
inline const QColor stepReached { 255, 255, 0 };
// The focus frames drawn by the window itself, where the style draws none a person can see on
// white.
inline const QColor focusFrame { 0, 0, 128 };
} // namespace colours

inline void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    p.setColor(QPalette::ButtonText, colour);
    w->setPalette(p);
}

// The red of a warning in a dialog, which keeps the desktop's colours: the window's red on a
// light background, a light red on a dark one (5:1 on the darkest greys), so that it reads
// under either scheme.
inline QColor warningRed(const QPalette& dialog)
{
    return dialog.color(QPalette::Window).lightness() >= 128 ? colours::red : QColor(255, 128, 128);
}

inline QColor textColour(const QWidget* w)
{
    return w->palette().color(QPalette::WindowText);
}

// The window keeps the design's white pages under any desktop colour scheme. Under a dark or
// an inverted high-contrast scheme the palette it inherits has light text, which would vanish
// on white; such a page takes the standard light palette instead, so that its labels, boxes,
// lists and check boxes read on white. Under a light scheme the desktop's palette stays.
inline bool readsOnWhite(const QPalette& p)
{
    return p.color(QPalette::WindowText).lightness() < 128
        && p.color(QPalette::Text).lightness() < 128 && p.color(QPalette::Base).lightness() >= 128
        && p.color(QPalette::ButtonText).lightness() < 128;
}

inline void setWhiteBackground(QWidget* w)
{
    QPalette p = w->palette();
    if (!readsOnWhite(p))
        p = QPalette(QColor(240, 240, 240), Qt::white);
    p.setColor(QPalette::Window, Qt::white);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace plovera::gui
