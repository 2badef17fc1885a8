// The focus as a person sees it: Tab onto each kind of control, and a ring at least two
// device-independent pixels wide, in a colour that stands out from the page, appears around
// it. The test runs at scale factor 1 and again at 2 (QT_SCALE_FACTOR, see CMakeLists.txt).

#include "WindowFixture.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <cmath>

using namespace plovera::gui;
using namespace plovera::gui::testing;

namespace {

double luminance(QRgb rgb)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb))
        + 0.0722 * channel(qBlue(rgb));
}

// The contrast ratio of two colours, 1 to 21.
double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a part of the ring must reach against the page: the contrast asked of the parts of a
// control a person has to see.
constexpr double kVisible = 3.0;
// Device-independent pixels grabbed around a control.
constexpr int kMargin = 6;

// The band `width` device pixels wide just outside the control along one side, in a picture
// grabbed kMargin device-independent pixels around it: the share of its pixels that stand out
// from background.
double standingOut(
    const QImage& picture, int dpr, QSize control, int side, int width, QRgb background)
{
    const int left = kMargin * dpr;
    const int top = kMargin * dpr;
    const int right = left + control.width() * dpr; // first column past the control
    const int bottom = top + control.height() * dpr;
    QRect band;
    switch (side) {
    case 0: // above
        band = QRect(QPoint(left, top - width), QPoint(right - 1, top - 1));
        break;
    case 1: // below
        band = QRect(QPoint(left, bottom), QPoint(right - 1, bottom + width - 1));
        break;
    case 2: // to the left
        band = QRect(QPoint(left - width, top), QPoint(left - 1, bottom - 1));
        break;
    default: // to the right
        band = QRect(QPoint(right, top), QPoint(right + width - 1, bottom - 1));
        break;
    }
    int visible = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            visible += contrast(picture.pixel(x, y), background) >= kVisible ? 1 : 0;
    return double(visible) / double(band.width() * band.height());
}

} // namespace

class FocusRingTest : public QObject, WindowFixture {
    Q_OBJECT

    // The control and what surrounds it, as the screen shows them.
    QImage around(QWidget* control) const
    {
        QWidget* parent = control->parentWidget();
        return parent->grab(control->geometry().adjusted(-kMargin, -kMargin, kMargin, kMargin))
            .toImage();
    }

private slots:
    void init()
    {
        QVERIFY(openWindow());
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    void cleanup() { closeWindow(); }

    void tabShowsARingAroundTheControl_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("name");
        QTest::newRow("line edit") << 1 << "txtCampaign";
        QTest::newRow("radio button") << 1 << "optAdGroup(0)";
        QTest::newRow("check box, step 1") << 1 << "chkType(1)";
        QTest::newRow("push button, step 1") << 1 << "cmdNext(0)";
        QTest::newRow("ads list") << 1 << "lstAds(0)";
        QTest::newRow("keyword box") << 2 << "txtKeywords";
        QTest::newRow("check box") << 2 << "chkCleanUp";
        QTest::newRow("push button") << 2 << "cmdNext(1)";
        QTest::newRow("list button") << 3 << "optResult(0)";
        QTest::newRow("result list") << 3 << "txtAdGroupList";
        QTest::newRow("push button, step 3") << 3 << "cmdCopy";
    }
    void tabShowsARingAroundTheControl()
    {
        QFETCH(int, step);
        QFETCH(QString, name);
        w->showStep(step);
        QWidget* target = control(name);
        QVERIFY(target->isVisible());
        QWidget* page = target->parentWidget();
        const QRgb background = page->palette().color(page->backgroundRole()).rgb();

        // The focus on another control of the page, then Tab until it reaches this one.
        QWidget* start = nullptr;
        for (QWidget* c : page->findChildren<QWidget*>())
            if (c != target && (c->focusPolicy() & Qt::TabFocus) && c->isVisible() && c->isEnabled()
                && !start)
                start = c;
        QVERIFY(start);
        start->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        const QImage unfocused = around(target);
        for (int i = 0; i < 60 && QApplication::focusWidget() != target; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), target);
        QCoreApplication::processEvents();
        const QImage focused = around(target);

        const int dpr = qRound(focused.devicePixelRatio());
        // The second run really is at scale factor 2.
        if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
            QCOMPARE(dpr, qEnvironmentVariableIntValue("QT_SCALE_FACTOR"));
        QCOMPARE(focused.size(), (target->size() + QSize(2 * kMargin, 2 * kMargin)) * dpr);
        const int width = 2 * dpr;
        double before = 0;
        for (int side = 0; side < 4; ++side) {
            const double share = standingOut(focused, dpr, target->size(), side, width, background);
            QVERIFY2(share >= 0.9,
                qPrintable(
                    QStringLiteral("side %1: %2 of the ring stands out").arg(side).arg(share)));
            before += standingOut(unfocused, dpr, target->size(), side, width, background) / 4;
        }
        // Without the focus the same band is mostly the page.
        QVERIFY2(before < 0.5, qPrintable(QString::number(before)));
    }

    // The ring goes with the focus: after Tab it stands around the next control only.
    void theRingFollowsTheFocus()
    {
        w->showStep(2);
        auto* box = control("txtKeywords");
        box->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(box, Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        QVERIFY(next && next != box);
        QCoreApplication::processEvents();
        const auto rings = w->findChildren<QWidget*>(QStringLiteral("focusRing"));
        int shown = 0;
        for (QWidget* ring : rings) {
            if (!ring->isVisible())
                continue;
            ++shown;
            QVERIFY(ring->geometry().contains(next->geometry()));
            QVERIFY(!ring->geometry().contains(box->geometry()));
        }
        QCOMPARE(shown, 1);
    }

    // In a message box the ring stands around the button with the focus, not around the row
    // of buttons, which hands its focus on to one of them.
    void aMessageBoxButtonGetsARingOfItsOwn()
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Question"), QStringLiteral("Go on?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, w.get());
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        QCoreApplication::processEvents();
        // The box opens with the focus on a button, the row's focus proxy.
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(qobject_cast<QPushButton*>(focused));
        int shown = 0;
        for (QWidget* ring : box.findChildren<QWidget*>(QStringLiteral("focusRing"))) {
            if (!ring->isVisible())
                continue;
            ++shown;
            QCOMPARE(ring->parentWidget(), focused->parentWidget());
            QVERIFY(ring->geometry().contains(focused->geometry()));
            QVERIFY(ring->width() < focused->width() + 2 * focused->height());
        }
        QCOMPARE(shown, 1);
    }
};

QTEST_MAIN(FocusRingTest)
#include "FocusRingTest.moc"
