// Draws every picture the window shows, so that they can be redrawn from source instead of
// being edited by hand. Usage:
//   plovera-draw-assets OUTDIR [ICONDIR]  write the pictures into OUTDIR, each once at its
//                                         size in the window and once at twice that size
//                                         (name@2x.ext, which Qt uses on high-density
//                                         screens); with ICONDIR also the application icon
//                                         for the desktop: ICONDIR/hicolor/NxN/apps/*.png
//                                         and ICONDIR/hicolor/scalable/apps/*.svg
//   plovera-draw-assets --mock DIR PNG    compose the window's top and start page from the
//                                         pictures in DIR into PNG, to judge them together
//
// The window places these pictures at fixed positions in device-independent pixels and draws
// text over some of them, so the geometry constants below are not free choices: they follow
// the window layout. Every picture is drawn in those units on a canvas whose device pixel
// ratio is the scale, so the 2x pictures are drawn afresh, not enlarged.

#include "assets/PictureLayout.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

// Palette: a deep blue brand colour, a teal companion and one warm accent reserved for the
// start button and its hint, so the eye goes there first.
const QColor navy(0x0E, 0x25, 0x47);
const QColor brand(0x1D, 0x5F, 0xC4);
const QColor brandDark(0x15, 0x42, 0x96);
const QColor teal(0x17, 0xA8, 0x9E);
const QColor accent(0xFF, 0x86, 0x1E);
const QColor accentDark(0xE0, 0x5A, 0x0A);
const QColor ink(0x1B, 0x2A, 0x41);
const QColor inkSoft(0x55, 0x64, 0x7A);
const QColor cardFill(0xF4, 0xF7, 0xFC);
const QColor cardLine(0xDD, 0xE5, 0xF0);

// Window geometry the pictures must agree with (pixels).
constexpr int bannerWidth = 800;
constexpr int bannerHeight = 100;
constexpr int markerSize = plovera::pictures::pixels(plovera::pictures::kStepMarkerSize);
constexpr int markerTop = plovera::pictures::pixels(plovera::pictures::kStepMarkerTop);
constexpr std::array<int, 3> markerLeft {
    plovera::pictures::pixels(plovera::pictures::kStepMarkerLefts[0]),
    plovera::pictures::pixels(plovera::pictures::kStepMarkerLefts[1]),
    plovera::pictures::pixels(plovera::pictures::kStepMarkerLefts[2]),
};
constexpr int stepAreaLeft = 430; // from here to the right the banner is flat in x
constexpr int startWidth = 750;
constexpr int startHeight = 403;
constexpr int buttonSize = plovera::pictures::pixels(plovera::pictures::kStartButtonSize);
// On the start page, relative to the start picture.
constexpr int buttonLeft = plovera::pictures::pixels(plovera::pictures::kStartButtonLeft);
constexpr int buttonTop = plovera::pictures::pixels(plovera::pictures::kStartButtonTop);

constexpr int jpegQuality = 92;

QFont font(int pixelSize, bool bold = false)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// A w x h picture in window units; a painter opened on it draws in those units at `scale`.
QImage canvas(int w, int h, qreal scale, QColor fill = Qt::white)
{
    QImage img(qRound(w * scale), qRound(h * scale), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(scale);
    img.fill(fill);
    return img;
}

void prepare(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// The logo mark: a keyword list (three bars) turning into campaigns (the arrow), on a grid of
// 16 units so that the 16-pixel icon lands on whole pixels. Kept as data because it is drawn
// twice: by QPainter for the pictures and as SVG text for the desktop's scalable icon.
namespace logo {
constexpr qreal grid = 16;
constexpr qreal cornerRadius = 3.5;
const QColor gradientStart(0x2C, 0x7F, 0xE8); // top left; brandDark at the bottom right
const QColor arrowFill(0xFF, 0xA0, 0x3A);
constexpr std::array<QRectF, 3> bars { QRectF(3, 4, 6, 2), QRectF(3, 7, 5, 2),
    QRectF(3, 10, 4, 2) };
constexpr std::array<QPointF, 3> arrow { QPointF(10, 4), QPointF(14, 8), QPointF(10, 12) };
} // namespace logo

void drawLogoMark(QPainter& p, const QRectF& r)
{
    const qreal u = r.width() / logo::grid;
    p.save();
    p.translate(r.topLeft());
    p.scale(u, u);

    QLinearGradient bg(0, 0, logo::grid, logo::grid);
    bg.setColorAt(0, logo::gradientStart);
    bg.setColorAt(1, brandDark);
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(0, 0, logo::grid, logo::grid), logo::cornerRadius, logo::cornerRadius);

    p.setBrush(Qt::white);
    for (const QRectF& bar : logo::bars)
        p.drawRect(bar);

    p.setBrush(logo::arrowFill);
    p.drawPolygon(logo::arrow.data(), static_cast<int>(logo::arrow.size()));
    p.restore();
}

QString svgNumber(qreal v)
{
    return QString::number(v, 'g', 6);
}

// The same mark as drawLogoMark, in a 16 x 16 view box.
QString logoSvg()
{
    QString svg
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" "
                         "viewBox=\"0 0 16 16\">\n"
                         "  <defs>\n"
                         "    <linearGradient id=\"bg\" x1=\"0\" y1=\"0\" x2=\"16\" y2=\"16\" "
                         "gradientUnits=\"userSpaceOnUse\">\n");
    svg += QStringLiteral("      <stop offset=\"0\" stop-color=\"%1\"/>\n"
                          "      <stop offset=\"1\" stop-color=\"%2\"/>\n")
               .arg(logo::gradientStart.name(), brandDark.name());
    svg += QStringLiteral("    </linearGradient>\n  </defs>\n");
    svg += QStringLiteral("  <rect width=\"16\" height=\"16\" rx=\"%1\" fill=\"url(#bg)\"/>\n")
               .arg(svgNumber(logo::cornerRadius));
    for (const QRectF& bar : logo::bars)
        svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" "
                              "fill=\"#ffffff\"/>\n")
                   .arg(svgNumber(bar.x()), svgNumber(bar.y()), svgNumber(bar.width()),
                       svgNumber(bar.height()));
    QStringList points;
    for (const QPointF& point : logo::arrow)
        points << svgNumber(point.x()) + QLatin1Char(',') + svgNumber(point.y());
    svg += QStringLiteral("  <polygon points=\"%1\" fill=\"%2\"/>\n</svg>\n")
               .arg(points.join(QLatin1Char(' ')), logo::arrowFill.name());
    return svg;
}

QImage drawIcon(int size, qreal scale = 1)
{
    QImage img = canvas(size, size, scale, Qt::transparent);
    QPainter p(&img);
    prepare(p);
    drawLogoMark(p, QRectF(0, 0, size, size));
    return img;
}

// The light area behind the step markers and their titles. It varies only with y so that one
// marker picture fits all three places.
QLinearGradient stepAreaGradient()
{
    QLinearGradient g(0, 0, 0, bannerHeight);
    g.setColorAt(0, QColor(0xF7, 0xFA, 0xFE));
    g.setColorAt(1, QColor(0xE8, 0xF0, 0xFA));
    return g;
}

QImage drawBanner(qreal scale)
{
    QImage img = canvas(bannerWidth, bannerHeight, scale);
    QPainter p(&img);
    prepare(p);

    p.fillRect(QRect(0, 0, bannerWidth, bannerHeight), stepAreaGradient());

    // Dark brand panel on the left, ending in a gentle curve well before the step area.
    QPainterPath panel;
    panel.moveTo(0, 0);
    panel.lineTo(405, 0);
    panel.cubicTo(370, 30, 380, 75, 340, bannerHeight);
    panel.lineTo(0, bannerHeight);
    panel.closeSubpath();

    QPainterPath swoosh;
    swoosh.moveTo(405, 0);
    swoosh.lineTo(418, 0);
    swoosh.cubicTo(383, 30, 393, 75, 353, bannerHeight);
    swoosh.lineTo(340, bannerHeight);
    swoosh.cubicTo(380, 75, 370, 30, 405, 0);
    swoosh.closeSubpath();
    QLinearGradient swooshFill(0, 0, 0, bannerHeight);
    swooshFill.setColorAt(0, QColor(teal.red(), teal.green(), teal.blue(), 200));
    swooshFill.setColorAt(1, QColor(teal.red(), teal.green(), teal.blue(), 90));
    p.setPen(Qt::NoPen);
    p.setBrush(swooshFill);
    p.drawPath(swoosh);

    QLinearGradient panelFill(0, 0, 420, bannerHeight);
    panelFill.setColorAt(0, navy);
    panelFill.setColorAt(0.55, brandDark);
    panelFill.setColorAt(1, brand);
    p.setBrush(panelFill);
    p.drawPath(panel);

    // Quiet depth in the panel: one large faint ring, clear of the name.
    p.save();
    p.setClipPath(panel);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 16), 14));
    p.drawEllipse(QPointF(330, 8), 70, 70);
    p.restore();

    drawLogoMark(p, QRectF(24, 22, 56, 56));
    p.setPen(QPen(QColor(255, 255, 255, 60), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(23.25, 21.25, 57.5, 57.5), 12.8, 12.8);

    p.setPen(Qt::white);
    p.setFont(font(38, true));
    p.drawText(QPointF(96, 56), QStringLiteral("Plovera"));
    p.setPen(QColor(0xC9, 0xDD, 0xF7));
    p.setFont(font(14));
    p.drawText(QPointF(98, 78), QStringLiteral("Keyword lists to campaigns"));

    // The track that joins the step markers; the markers themselves are separate pictures.
    p.setPen(QPen(QColor(0xBF, 0xCE, 0xE3), 2, Qt::SolidLine, Qt::RoundCap));
    for (std::size_t k = 0; k + 1 < markerLeft.size(); ++k) {
        const qreal y = markerTop + markerSize / 2.0;
        p.drawLine(QPointF(markerLeft[k] + markerSize + 6, y), QPointF(markerLeft[k + 1] - 6, y));
    }

    // A thin brand rule closes the banner so the white page below starts on a clean edge.
    QLinearGradient rule(0, 0, bannerWidth, 0);
    rule.setColorAt(0, brand);
    rule.setColorAt(0.5, teal);
    rule.setColorAt(1, QColor(teal.red(), teal.green(), teal.blue(), 90));
    p.fillRect(QRectF(0, bannerHeight - 3, bannerWidth, 3), rule);
    return img;
}

// Marker background: exactly the banner's step area at the marker's height.
QImage markerCanvas(qreal scale)
{
    QImage img = canvas(markerSize, markerSize, scale);
    QPainter p(&img);
    p.translate(0, -markerTop);
    p.fillRect(QRect(0, markerTop, markerSize, markerSize), stepAreaGradient());
    return img;
}

void drawSoftShadow(QPainter& p, QPointF centre, qreal radius, int alpha)
{
    QRadialGradient g(centre, radius);
    g.setColorAt(0, QColor(20, 40, 80, alpha));
    g.setColorAt(0.7, QColor(20, 40, 80, alpha / 3));
    g.setColorAt(1, QColor(20, 40, 80, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
}

QImage drawMarker(bool reached, qreal scale)
{
    QImage img = markerCanvas(scale);
    QPainter p(&img);
    prepare(p);
    const QPointF c(25, 25);
    const qreal r = 20;

    drawSoftShadow(p, c + QPointF(0, 1.5), r + 3, reached ? 70 : 45);

    QLinearGradient fill(0, c.y() - r, 0, c.y() + r);
    if (reached) {
        fill.setColorAt(0, QColor(0x33, 0x80, 0xE6));
        fill.setColorAt(1, QColor(0x12, 0x3E, 0x96));
        p.setPen(QPen(QColor(0x0F, 0x35, 0x80), 1));
    } else {
        fill.setColorAt(0, QColor(0xFB, 0xFC, 0xFE));
        fill.setColorAt(1, QColor(0xD3, 0xDA, 0xE4));
        p.setPen(QPen(QColor(0xA9, 0xB5, 0xC5), 1));
    }
    p.setBrush(fill);
    p.drawEllipse(c, r, r);

    // Inner ring gives the disc a badge edge; on the reached marker it is a light teal.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(reached ? QColor(0x7F, 0xD8, 0xD0, 150) : QColor(255, 255, 255, 200), 1.5));
    p.drawEllipse(c, r - 2.5, r - 2.5);

    // Soft top gloss, kept above the digit so it never dims it.
    QPainterPath gloss;
    gloss.addEllipse(QRectF(c.x() - 13, c.y() - r + 3, 26, 11));
    QLinearGradient g(0, c.y() - r + 3, 0, c.y() - r + 14);
    g.setColorAt(0, QColor(255, 255, 255, reached ? 90 : 160));
    g.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(gloss);
    return img;
}

// The round "go" button. The start picture is white around it and the page past the picture's
// right edge is white too, so a white surround is seamless in both places.
QImage drawStartButton(bool hover, qreal scale)
{
    QImage img = canvas(buttonSize, buttonSize, scale);
    QPainter p(&img);
    prepare(p);
    const QPointF c(40, 39);
    const qreal r = hover ? 31 : 30;

    if (hover) {
        // The glow fades out just inside the picture so its edges stay plain white.
        const qreal glowRadius = 38;
        QRadialGradient glow(c, glowRadius);
        glow.setColorAt(0, QColor(0xFF, 0xA8, 0x3A, 170));
        glow.setColorAt(r / glowRadius, QColor(0xFF, 0xA8, 0x3A, 130));
        glow.setColorAt(1, QColor(0xFF, 0xB0, 0x50, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, glowRadius, glowRadius);
    } else {
        drawSoftShadow(p, c + QPointF(0, 3), r + 6, 60);
    }

    QLinearGradient fill(0, c.y() - r, 0, c.y() + r);
    if (hover) {
        fill.setColorAt(0, QColor(0xFF, 0xD5, 0x5C));
        fill.setColorAt(1, QColor(0xFF, 0x7A, 0x12));
    } else {
        fill.setColorAt(0, QColor(0xFF, 0xAD, 0x45));
        fill.setColorAt(1, accentDark);
    }
    p.setPen(QPen(hover ? QColor(0xF0, 0x6A, 0x00) : QColor(0xC8, 0x4E, 0x08), 1));
    p.setBrush(fill);
    p.drawEllipse(c, r, r);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, hover ? 200 : 130), 1.5));
    p.drawEllipse(c, r - 2.5, r - 2.5);

    QPainterPath gloss;
    gloss.addEllipse(QRectF(c.x() - 20, c.y() - r + 3, 40, 22));
    QLinearGradient g(0, c.y() - r + 3, 0, c.y() - r + 25);
    g.setColorAt(0, QColor(255, 255, 255, hover ? 190 : 150));
    g.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(gloss);

    // The arrow nudges forward under the mouse, as if the button were leaning into the click.
    const qreal dx = hover ? 2 : 0;
    QPainterPath arrow;
    arrow.moveTo(c.x() - 13 + dx, c.y());
    arrow.lineTo(c.x() + 10 + dx, c.y());
    arrow.moveTo(c.x() + 1 + dx, c.y() - 10);
    arrow.lineTo(c.x() + 11 + dx, c.y());
    arrow.lineTo(c.x() + 1 + dx, c.y() + 10);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xA0, 0x3C, 0x00, 90), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.translate(0, 1.2);
    p.drawPath(arrow);
    p.translate(0, -1.2);
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(arrow);
    return img;
}

void drawStepDisc(QPainter& p, QPointF c, qreal r, int digit)
{
    QLinearGradient fill(0, c.y() - r, 0, c.y() + r);
    fill.setColorAt(0, QColor(0x33, 0x80, 0xE6));
    fill.setColorAt(1, QColor(0x12, 0x3E, 0x96));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(c, r, r);
    p.setPen(Qt::white);
    p.setFont(font(17, true));
    p.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter, QString::number(digit));
}

// Card illustrations: a settings form, a pasted keyword list, three exported lists.
void drawFormSketch(QPainter& p, QRectF r)
{
    const QColor line(0xC6, 0xD3, 0xE6);
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row) {
        const qreal y = r.top() + row * 13;
        p.setBrush(line);
        p.drawRoundedRect(QRectF(r.left(), y + 3, 44, 5), 2.5, 2.5);
        p.setBrush(Qt::white);
        p.setPen(QPen(line, 1));
        p.drawRoundedRect(QRectF(r.left() + 56, y, 86, 11), 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1D, 0x5F, 0xC4, 150));
        p.drawRoundedRect(QRectF(r.left() + 60, y + 4, 18 + row * 12, 3), 1.5, 1.5);
    }
    const qreal y = r.top() + 41;
    for (int k = 0; k < 3; ++k) {
        const QRectF box(r.left() + k * 50, y, 11, 11);
        p.setPen(QPen(k < 2 ? brand : line, 1));
        p.setBrush(k < 2 ? QBrush(brand) : QBrush(Qt::white));
        p.drawRoundedRect(box, 2.5, 2.5);
        if (k < 2) {
            p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({ box.topLeft() + QPointF(2.5, 5.8),
                box.topLeft() + QPointF(4.6, 8), box.topLeft() + QPointF(8.6, 3.2) }));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(line);
        p.drawRoundedRect(QRectF(box.right() + 5, y + 3, 22, 5), 2.5, 2.5);
    }
}

void drawListSketch(QPainter& p, QRectF r)
{
    const QColor line(0xC6, 0xD3, 0xE6);
    p.setPen(QPen(line, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, 5, 5);
    const std::array<qreal, 5> widths { 78, 52, 96, 64, 40 };
    for (std::size_t k = 0; k < widths.size(); ++k) {
        const qreal y = r.top() + 7 + static_cast<qreal>(k) * 9;
        p.setPen(Qt::NoPen);
        p.setBrush(k == 2 ? QColor(0x17, 0xA8, 0x9E, 170) : line);
        p.drawRoundedRect(QRectF(r.left() + 10, y, widths[k], 4), 2, 2);
    }
    // Duplicate flagged for removal.
    const qreal y = r.top() + 7 + 3 * 9 + 2;
    p.setPen(QPen(QColor(0xE0, 0x5A, 0x0A), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.left() + 6, y), QPointF(r.left() + 78, y));
    p.setPen(QPen(brand, 1.5));
    p.drawLine(QPointF(r.left() + 54, r.top() + 43), QPointF(r.left() + 54, r.top() + 52));
}

void drawSheetsSketch(QPainter& p, QRectF r)
{
    const QColor line(0xC6, 0xD3, 0xE6);
    const std::array<QColor, 3> tabs { brand, teal, QColor(0x5B, 0x6E, 0xD9) };
    for (int k = 0; k < 3; ++k) {
        const QRectF sheet(r.left() + k * 34, r.top() + (2 - k) * 3, 40, 50);
        p.setPen(QPen(line, 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(sheet, 4, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(tabs[static_cast<std::size_t>(k)]);
        p.drawRoundedRect(QRectF(sheet.left() + 6, sheet.top() + 7, 16, 4), 2, 2);
        p.setBrush(line);
        for (int row = 0; row < 3; ++row)
            p.drawRoundedRect(
                QRectF(sheet.left() + 6, sheet.top() + 17 + row * 8, 28 - row * 5, 3), 1.5, 1.5);
    }
    // Download arrow: the lists leave the program as text files.
    const QPointF a(r.left() + 132, r.top() + 14);
    p.setPen(QPen(accent, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(a, a + QPointF(0, 20));
    p.drawPolyline(QPolygonF({ a + QPointF(-7, 13), a + QPointF(0, 20), a + QPointF(7, 13) }));
    p.drawLine(a + QPointF(-10, 28), a + QPointF(10, 28));
}

QImage drawStartPicture(qreal scale)
{
    QImage img = canvas(startWidth, startHeight, scale);
    QPainter p(&img);
    prepare(p);

    p.setPen(teal);
    QFont eyebrow = font(12, true);
    eyebrow.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
    p.setFont(eyebrow);
    p.drawText(QPointF(32, 38), QStringLiteral("WELCOME TO PLOVERA"));

    p.setPen(ink);
    p.setFont(font(31, true));
    p.drawText(QPointF(30, 78), QStringLiteral("Turn your keyword list"));
    p.drawText(QPointF(30, 116), QStringLiteral("into a ready campaign"));

    p.setPen(inkSoft);
    p.setFont(font(15));
    p.drawText(QRectF(32, 137, 440, 60), Qt::TextWordWrap,
        QStringLiteral("Paste your keywords, choose a few settings, and Plovera writes the "
                       "ad group, keyword and ad text lists for bulk import."));

    // Hint that leads the eye to the start button (drawn by the window to the right).
    p.setPen(accentDark);
    p.setFont(font(16, true));
    const QString hint = QStringLiteral("Start here");
    const QFontMetricsF fm(p.font());
    const qreal hintRight = 636;
    const qreal hintLeft = hintRight - fm.horizontalAdvance(hint);
    p.drawText(QPointF(hintLeft, 141), hint);
    p.setPen(QPen(accent, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF tail(hintRight + 8, 136);
    const QPointF tip(buttonLeft - 4, 136);
    p.drawLine(tail, tip);
    p.drawPolyline(QPolygonF({ tip + QPointF(-7, -6), tip, tip + QPointF(-7, 6) }));

    // The three steps as cards, joined by small chevrons.
    struct Card {
        const char* title;
        const char* text;
    };
    const std::array<Card, 3> cards { {
        { "Set campaign",
            "Name it, set ad group naming, max CPC and match types, then write your ads." },
        { "Paste keywords",
            "One keyword per line, as many as you like. Duplicates can be removed for you." },
        { "Export lists",
            "View the ad group, keyword and ad text lists; copy them or save them as TXT." },
    } };
    const qreal cardTop = 206;
    const qreal cardHeight = 178;
    const qreal cardWidth = 214;
    const qreal gap = 24;
    for (std::size_t k = 0; k < cards.size(); ++k) {
        const QRectF box(
            30 + static_cast<qreal>(k) * (cardWidth + gap), cardTop, cardWidth, cardHeight);
        p.setPen(QPen(cardLine, 1));
        p.setBrush(cardFill);
        p.drawRoundedRect(box, 14, 14);

        drawStepDisc(p, box.topLeft() + QPointF(32, 32), 16, static_cast<int>(k) + 1);
        p.setPen(ink);
        p.setFont(font(18, true));
        p.drawText(QPointF(box.left() + 58, box.top() + 38), QString::fromUtf8(cards[k].title));
        p.setPen(inkSoft);
        p.setFont(font(13));
        p.drawText(QRectF(box.left() + 18, box.top() + 60, box.width() - 34, 54), Qt::TextWordWrap,
            QString::fromUtf8(cards[k].text));

        const QRectF art(box.left() + 18, box.top() + 113, box.width() - 36, 54);
        if (k == 0)
            drawFormSketch(p, art);
        else if (k == 1)
            drawListSketch(p, QRectF(art.left(), art.top(), 150, 52));
        else
            drawSheetsSketch(p, art);

        if (k + 1 < cards.size()) {
            const QPointF c(box.right() + gap / 2, cardTop + cardHeight / 2);
            p.setPen(QPen(cardLine, 1));
            p.setBrush(Qt::white);
            p.drawEllipse(c, 11, 11);
            p.setPen(QPen(brand, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(
                QPolygonF({ c + QPointF(-2, -5), c + QPointF(3, 0), c + QPointF(-2, 5) }));
        }
    }
    return img;
}

bool saveJpeg(const QImage& img, const QString& path)
{
    return img.convertToFormat(QImage::Format_RGB32).save(path, "JPG", jpegQuality);
}

// The desktop's name for the application icon; the desktop entry and the metainfo use it too.
constexpr const char* iconName = "org.plovera.Plovera";
// The hicolor theme's usual sizes, so no desktop has to scale the icon.
constexpr std::array<int, 8> iconSizes { 16, 22, 24, 32, 48, 64, 128, 256 };

bool writeIcons(const QString& iconDir)
{
    const QDir dir(iconDir);
    const QString name = QString::fromLatin1(iconName);
    bool ok = true;
    for (int size : iconSizes) {
        const QString folder = QStringLiteral("hicolor/%1x%1/apps").arg(size);
        ok &= dir.mkpath(folder);
        ok &= drawIcon(size).save(dir.filePath(folder + QLatin1Char('/') + name + ".png"));
    }
    const QString folder = QStringLiteral("hicolor/scalable/apps");
    ok &= dir.mkpath(folder);
    QFile svg(dir.filePath(folder + QLatin1Char('/') + name + ".svg"));
    ok &= svg.open(QIODevice::WriteOnly | QIODevice::Truncate) && svg.write(logoSvg().toUtf8()) >= 0
        && svg.flush();
    return ok;
}

int writeAll(const QString& outDir, const QString& iconDir)
{
    if (!QDir().mkpath(outDir) || (!iconDir.isEmpty() && !QDir().mkpath(iconDir))) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(outDir + " or " + iconDir));
        return 1;
    }
    const QDir dir(outDir);
    bool ok = true;
    for (const qreal scale : { 1.0, 2.0 }) {
        const QString suffix = scale == 1 ? QString() : QStringLiteral("@2x");
        const auto path
            = [&](const char* name, const char* ext) { return dir.filePath(name + suffix + ext); };
        ok &= saveJpeg(drawBanner(scale), path("banner", ".jpg"));
        ok &= saveJpeg(drawStartPicture(scale), path("start", ".jpg"));
        ok &= saveJpeg(drawStartButton(false, scale), path("start_button", ".jpg"));
        ok &= saveJpeg(drawStartButton(true, scale), path("start_button_hover", ".jpg"));
        ok &= saveJpeg(drawMarker(false, scale), path("step_pending", ".jpg"));
        ok &= saveJpeg(drawMarker(true, scale), path("step_reached", ".jpg"));
        ok &= drawIcon(16, scale).save(path("icon16", ".png"));
        ok &= drawIcon(32, scale).save(path("icon32", ".png"));
    }
    if (!iconDir.isEmpty())
        ok &= writeIcons(iconDir);
    if (!ok) {
        std::fprintf(stderr, "writing the pictures into %s failed\n", qPrintable(outDir));
        return 1;
    }
    return 0;
}

// Puts the written pictures where the window puts them and draws the window's own text over
// them, in two states side by side: fresh start page, and later steps with the hover button.
int writeMock(const QString& picturesDir, const QString& outFile)
{
    const QDir dir(picturesDir);
    auto load = [&](const char* name) { return QImage(dir.filePath(QString::fromLatin1(name))); };
    const QImage banner = load("banner.jpg");
    const QImage start = load("start.jpg");
    const QImage button = load("start_button.jpg");
    const QImage buttonHover = load("start_button_hover.jpg");
    const QImage pending = load("step_pending.jpg");
    const QImage reached = load("step_reached.jpg");
    const QImage icon16 = load("icon16.png");
    const QImage icon32 = load("icon32.png");
    if (banner.isNull() || start.isNull() || button.isNull() || pending.isNull() || reached.isNull()
        || icon16.isNull()) {
        std::fprintf(stderr, "pictures missing in %s\n", qPrintable(picturesDir));
        return 1;
    }

    const int windowHeight = 510;
    QImage out = canvas(bannerWidth, 2 * windowHeight + 10, 1, QColor(0x80, 0x80, 0x80));
    QPainter p(&out);
    prepare(p);
    for (int state = 0; state < 2; ++state) {
        const int top = state * (windowHeight + 10);
        p.fillRect(QRect(0, top, bannerWidth, windowHeight), Qt::white);
        p.drawImage(0, top, banner);
        const std::array<const char*, 3> titles { "Set Campaign", "Set Keywords", "Finish !" };
        const std::array<int, 3> titleLeft { 464, 576, 704 };
        const std::array<int, 3> digitLeft { 493, 605, 717 };
        for (int k = 0; k < 3; ++k) {
            const std::size_t i = static_cast<std::size_t>(k);
            const bool isReached = state == 1 && k < 2;
            p.drawImage(markerLeft[i], top + markerTop, isReached ? reached : pending);
            p.setPen(isReached ? QColor(255, 255, 0) : QColor(64, 64, 64));
            p.setFont(font(16, true));
            p.drawText(
                QRect(digitLeft[i], top + 48, 9, 19), Qt::AlignCenter, QString::number(k + 1));
            p.setPen(Qt::black);
            p.setFont(font(11));
            p.drawText(QPoint(titleLeft[i], top + 90), QString::fromLatin1(titles[i]));
        }
        p.drawImage(8, top + 104, start);
        p.drawImage(8 + buttonLeft, top + 104 + buttonTop, state == 0 ? button : buttonHover);
        p.drawImage(10, top + windowHeight - 42, icon32);
        p.drawImage(50, top + windowHeight - 26, icon16);
    }
    if (!out.save(outFile)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(outFile));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Drawing needs fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = QGuiApplication::arguments();
    if (args.size() == 2 || (args.size() == 3 && !args.at(1).startsWith(QLatin1Char('-'))))
        return writeAll(args.at(1), args.size() == 3 ? args.at(2) : QString());
    if (args.size() == 4 && args.at(1) == QLatin1String("--mock"))
        return writeMock(args.at(2), args.at(3));
    std::fprintf(stderr,
        "usage: plovera-draw-assets OUTDIR [ICONDIR]\n"
        "       plovera-draw-assets --mock PICTURESDIR OUT.png\n");
    return 2;
}
