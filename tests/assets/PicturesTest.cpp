// Run once at QT_SCALE_FACTOR=1 and once at 2 (see CMakeLists.txt): at 2 every picture must
// come from its @2x drawing, covering the same device-independent size as at 1, so the window
// is sharp and its layout does not move.

#include "assets/Pictures.h"

#include <QGuiApplication>
#include <QImage>
#include <QTest>

using namespace plovera;

namespace {

int distance(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b))
        + qAbs(qAlpha(a) - qAlpha(b));
}

// The summed colour difference of two pictures of one size.
double difference(const QImage& a, const QImage& b)
{
    const QImage first = a.convertToFormat(QImage::Format_ARGB32);
    const QImage second = b.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            sum += distance(first.pixel(x, y), second.pixel(x, y));
    return sum;
}

// The summed colour difference between horizontally and vertically neighbouring pixels:
// larger for a sharp picture than for a blurred one of the same content.
double edgeEnergy(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int y = 1; y < rgb.height(); ++y)
        for (int x = 1; x < rgb.width(); ++x) {
            const QRgb here = rgb.pixel(x, y);
            sum += distance(here, rgb.pixel(x - 1, y)) + distance(here, rgb.pixel(x, y - 1));
        }
    return sum;
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT
private slots:
    void loadsPictureForScreen_data();
    void loadsPictureForScreen();
    void windowIconHasBothSizesAtScreenRatio();
};

void PicturesTest::loadsPictureForScreen_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    // The sizes the window lays the pictures out at, in device-independent pixels.
    QTest::newRow("banner") << pictures::banner << QSize(800, 100);
    QTest::newRow("start") << pictures::start << QSize(750, 403);
    QTest::newRow("start button") << pictures::startButton << QSize(80, 80);
    QTest::newRow("start button hover") << pictures::startButtonHover << QSize(80, 80);
    QTest::newRow("step pending") << pictures::stepPending << QSize(50, 50);
    QTest::newRow("step reached") << pictures::stepReached << QSize(50, 50);
    QTest::newRow("icon 16") << pictures::icon16 << QSize(16, 16);
    QTest::newRow("icon 32") << pictures::icon32 << QSize(32, 32);
}

void PicturesTest::loadsPictureForScreen()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const qreal ratio = qGuiApp->devicePixelRatio();

    const QPixmap picture = pictures::load(path.toLatin1().constData());
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.devicePixelRatio(), ratio);
    QCOMPARE(picture.deviceIndependentSize(), QSizeF(size));
    QCOMPARE(picture.size(), size * ratio);
    if (ratio > 1) {
        // The same picture: made small again, the 2x drawing is the 1x one give or take the
        // edges' rounding and the JPEG noise (here under 13 a pixel, where the other button
        // or marker is over 60 away).
        const QImage original(path);
        const QImage reduced = picture.toImage().scaled(
            original.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double perPixel = difference(reduced, original) / (size.width() * size.height());
        QVERIFY2(perPixel < 20, qPrintable(QStringLiteral("%1 per pixel").arg(perPixel)));
        // Drawn afresh at 2x, not the 1x picture enlarged: edges that are one pixel wide in
        // the drawing are two in an enlargement, so neighbouring pixels differ less.
        const QImage enlarged
            = original.scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double drawn = edgeEnergy(picture.toImage());
        const double scaled = edgeEnergy(enlarged);
        QVERIFY2(drawn > 1.08 * scaled,
            qPrintable(QStringLiteral("edge energy %1 drawn, %2 enlarged").arg(drawn).arg(scaled)));
    }
}

void PicturesTest::windowIconHasBothSizesAtScreenRatio()
{
    const qreal ratio = qGuiApp->devicePixelRatio();
    const QIcon icon = pictures::windowIcon();
    for (const int size : { 16, 32 }) {
        const QPixmap pixmap = icon.pixmap(QSize(size, size), ratio);
        QCOMPARE(pixmap.size(), QSize(size, size) * ratio);
    }
}

QTEST_MAIN(PicturesTest)
#include "PicturesTest.moc"
