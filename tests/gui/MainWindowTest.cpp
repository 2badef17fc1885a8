#include "WindowFixture.h"

#include "gui/main/MainWindow.h"
#include "gui/main/controls/Controls.h"
#include "gui/main/controls/FontsAndColours.h"
#include "gui/main/controls/Label.h"
#include "gui/main/controls/ProgressBar.h"
#include "gui/main/controls/TextBox.h"
#include "gui/main/controls/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextBrowser>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace plovera::gui;
using namespace plovera::gui::testing;

namespace {

// WCAG's relative luminance and contrast ratio.
double luminance(const QColor& c)
{
    const auto channel
        = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour a widget's background shows: its own when it fills it, else its parent's.
QColor shownBackground(const QWidget* w)
{
    for (const QWidget* at = w; at; at = at->parentWidget())
        if (at->autoFillBackground() || at->isWindow())
            return at->palette().color(at->backgroundRole());
    return Qt::white;
}

} // namespace

class MainWindowTest : public QObject, WindowFixture {
    Q_OBJECT

    QString stepColours() const
    {
        QString s;
        for (int k = 0; k < 3; ++k)
            s += textColour(control("lblStep", k)) == colours::stepReached ? 'Y' : 'G';
        return s;
    }

    QString reachedMarkers() const
    {
        QString s;
        for (int k = 0; k < 3; ++k)
            s += (control("imgTrue", k)->isVisible() && !control("imgFalse", k)->isVisible()) ? 'R'
                                                                                              : 'P';
        return s;
    }

private slots:
    // Under a dark or an inverted high-contrast desktop scheme, the text of every control on
    // every page reads on the background it is drawn on (a contrast ratio of at least 4.5, or
    // 3 for large or bold text, as WCAG asks); under a light scheme the desktop's own colours
    // stay.
    void everyTextReadsUnderAnyColourScheme_data()
    {
        QTest::addColumn<QPalette>("scheme");
        QTest::newRow("dark") << QPalette(QColor(53, 53, 53), QColor(42, 42, 42));
        QTest::newRow("high contrast, inverted") << QPalette(Qt::black, Qt::black);
        QTest::newRow("light") << QPalette(QColor(239, 239, 239), QColor(239, 239, 239));
    }
    void everyTextReadsUnderAnyColourScheme()
    {
        QFETCH(QPalette, scheme);
        closeWindow();
        const QPalette desktop = QApplication::palette();
        QApplication::setPalette(scheme);
        const auto restore = qScopeGuard([&] { QApplication::setPalette(desktop); });
        QVERIFY(openWindow());
        if (scheme.color(QPalette::WindowText).lightness() < 128)
            QCOMPARE(stepPage(2)->palette().color(QPalette::Text), scheme.color(QPalette::Text));

        QStringList unreadable;
        for (int step = 0; step <= 3; ++step) {
            w->showStep(step);
            for (QWidget* c : w->findChildren<QWidget*>()) {
                // Controls with a style sheet of their own set both of their colours there;
                // the step markers are drawn over the banner's picture.
                if (!c->isVisible() || !c->styleSheet().isEmpty() || c->objectName().isEmpty())
                    continue;
                if (c->parentWidget() == w.get()
                    && c->geometry().bottom() < stepPage(1)->geometry().top())
                    continue;
                const bool field = qobject_cast<QLineEdit*>(c) || qobject_cast<QListWidget*>(c)
                    || qobject_cast<TextBox*>(c);
                const bool text = field || qobject_cast<QLabel*>(c) || qobject_cast<Label*>(c)
                    || qobject_cast<QAbstractButton*>(c);
                if (!text)
                    continue;
                const QPalette& p = c->palette();
                QColor fg = p.color(c->foregroundRole());
                QColor bg = shownBackground(c);
                if (field) {
                    fg = p.color(QPalette::Text);
                    bg = p.color(QPalette::Base);
                } else if (qobject_cast<QPushButton*>(c)) {
                    fg = p.color(QPalette::ButtonText);
                    bg = p.color(QPalette::Button);
                }
                const QFont f = c->font();
                const bool large = f.pixelSize() >= 24 || (f.bold() && f.pixelSize() >= 18);
                const double ratio = contrast(fg, bg);
                if (ratio < (large ? 3.0 : 4.5))
                    unreadable << QStringLiteral("step %1 %2: %3 on %4 (%5)")
                                      .arg(step)
                                      .arg(c->objectName(), fg.name(), bg.name())
                                      .arg(ratio, 0, 'f', 2);
            }
        }

        // The dialogs keep the desktop's colours: their texts read there too, the counters of
        // the responsive ad editor (within and past their limits) and the negatives' counts
        // included.
        const auto checkLabels = [&](QWidget* dialog) {
            for (QLabel* label : dialog->findChildren<QLabel*>()) {
                if (!label->isVisible() || label->text().isEmpty() || !label->pixmap().isNull())
                    continue;
                const QColor fg = label->palette().color(label->foregroundRole());
                const QColor bg = shownBackground(label);
                const double ratio = contrast(fg, bg);
                if (ratio < 4.5)
                    unreadable << QStringLiteral("%1 %2 \"%3\": %4 on %5 (%6)")
                                      .arg(dialog->objectName(), label->objectName(),
                                          label->text().left(20), fg.name(), bg.name())
                                      .arg(ratio, 0, 'f', 2);
            }
        };
        w->showStep(1);
        QTest::mouseClick(control<QPushButton>("cmdResponsiveAds"), Qt::LeftButton);
        auto* editor = w->findChild<QDialog*>(QStringLiteral("dlgResponsiveAds"));
        QVERIFY(editor);
        auto* firstAd = editor->findChild<QWidget*>(QStringLiteral("pageRsaAd(0)"));
        firstAd->findChild<QLineEdit*>(QStringLiteral("txtRsaHeadline(0)"))
            ->setText(QStringLiteral("Running Shoes"));
        firstAd->findChild<QLineEdit*>(QStringLiteral("txtRsaHeadline(1)"))
            ->setText(QString(31, QLatin1Char('a')));
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        checkLabels(editor);
        editor->done(QDialog::Rejected);
        w->showStep(2);
        QTest::mouseClick(control<QPushButton>("cmdNegatives"), Qt::LeftButton);
        auto* negatives = w->findChild<QDialog*>(QStringLiteral("dlgNegatives"));
        QVERIFY(negatives);
        control<TextBox>("txtNegatives")->setText(QStringLiteral("cheap\n[free"));
        QVERIFY(QTest::qWaitForWindowExposed(negatives));
        checkLabels(negatives);
        negatives->done(QDialog::Rejected);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1Char('\n'))));
    }

    void init() { QVERIFY(openWindow()); }
    void cleanup() { closeWindow(); }

    // F1 opens the help page from any step, whatever has the focus, without blocking the
    // wizard; Esc closes it. The step markers, the ad list's arrows and the match types say
    // what they are when the mouse rests on them.
    void f1OpensTheHelpAndEveryMarkerSaysWhatItIs()
    {
        startWizard();
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        QTest::keyClick(focused, Qt::Key_F1);
        auto* help = w->findChild<QDialog*>(QStringLiteral("dlgHelp"));
        QVERIFY(help);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QVERIFY(!help->isModal());
        const QString page = control<QTextBrowser>("txtHelp")->toPlainText();
        for (const char* heading : { "1. Set Campaign", "2. Set Keywords", "3. Finish !" })
            QVERIFY2(page.contains(QLatin1String(heading)), heading);
        QTest::keyClick(help, Qt::Key_Escape);
        QVERIFY(!help->isVisible());

        for (int k = 0; k < 3; ++k) {
            const QString tip = control("lblStep", k)->toolTip();
            QVERIFY(tip.startsWith(QStringLiteral("Step %1 of 3: ").arg(k + 1)));
            QCOMPARE(control("imgTrue", k)->toolTip(), tip);
            QCOMPARE(control("imgFalse", k)->toolTip(), tip);
        }
        for (const char* name : { "cmdAdd", "cmdRemove" })
            QVERIFY(!control(QLatin1String(name))->toolTip().isEmpty());
        QStringList typeTips;
        for (int i = 0; i < 3; ++i)
            typeTips << control("chkType", i)->toolTip();
        QVERIFY(typeTips[0].startsWith(control<QCheckBox>("chkType", 0)->text()));
        QCOMPARE(typeTips.removeDuplicates(), 0);
    }

    void titleCarriesTheVersion()
    {
        QCOMPARE(w->windowTitle(), QStringLiteral("Plovera: Keyword Editor For Adwords 2.0.18"));
    }

    void freshWindowShowsTheStartPage()
    {
        QVERIFY(control("FrameStart")->isVisible());
        for (int step = 1; step <= 3; ++step)
            QVERIFY(!stepPage(step)->isVisible());
        QCOMPARE(stepColours(), QStringLiteral("GGG"));
        for (int k = 0; k < 3; ++k) {
            QVERIFY(control("imgFalse", k)->isVisible());
            QCOMPARE(control("imgFalse", k)->geometry(), control("imgTrue", k)->geometry());
        }
        QVERIFY(control("imgStart", 0)->isVisible());
        QVERIFY(!control("imgStart", 1)->isVisible());
        QCOMPARE(w->size(), QSize(MainWindow::kClientWidth, MainWindow::kClientHeight));
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(w->state().adGroupsPerCampaign, 100);
        QCOMPARE(w->state().keywordLimit, 2000);
        QCOMPARE(w->state().campaignLimit, 25);
        QCOMPARE(w->state().keywordCount, 0);
    }

    void startButtonLightsUpUnderTheMouse()
    {
        const std::array<QWidget*, 2> img { control("imgStart", 0), control("imgStart", 1) };
        moveMouseOver(img[0]);
        QVERIFY(img[1]->isVisible());
        QVERIFY(!img[0]->isVisible());
        QCOMPARE(img[1]->pos(), img[0]->pos());

        // Moving about on the lit button changes nothing; leaving it for a spot the start
        // picture does not cover keeps it lit.
        moveMouseOver(img[1]);
        QVERIFY(img[1]->isVisible());
        QVERIFY(!img[0]->isVisible());

        moveMouseOver(control("Image1"));
        QVERIFY(img[0]->isVisible());
        QVERIFY(!img[1]->isVisible());
    }

    void onlyTheLitButtonStarts()
    {
        QTest::mouseClick(control("imgStart", 0), Qt::LeftButton);
        QVERIFY(control("FrameStart")->isVisible());

        startWizard();
        QVERIFY(!control("FrameStart")->isVisible());
        QCOMPARE(frontPage(), stepPage(1));
        QCOMPARE(stepColours(), QStringLiteral("YGG"));
        QCOMPARE(reachedMarkers(), QStringLiteral("RPP"));
    }

    void showStepMarksReachedAndPending_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("colours");
        QTest::addColumn<QString>("markers");
        QTest::newRow("1") << 1 << "YGG"
                           << "RPP";
        QTest::newRow("2") << 2 << "YYG"
                           << "RRP";
        QTest::newRow("3") << 3 << "YYY"
                           << "RRR";
    }
    void showStepMarksReachedAndPending()
    {
        QFETCH(int, step);
        QFETCH(QString, colours);
        QFETCH(QString, markers);
        startWizard();
        w->showStep(3);
        w->showStep(step);
        QCOMPARE(stepColours(), colours);
        QCOMPARE(reachedMarkers(), markers);
        QCOMPARE(frontPage(), stepPage(step));
    }

    void showStepIgnoresStepsThatDoNotExist()
    {
        startWizard();
        w->showStep(2);
        for (int step : { 0, 4, -1 }) {
            w->showStep(step);
            QCOMPARE(stepColours(), QStringLiteral("YYG"));
            QCOMPARE(frontPage(), stepPage(2));
        }
    }

    // Previous brings the earlier page back and hides the later one, so that none of its
    // controls can take the focus behind the page in front.
    void previousGoesBackAndHidesTheLaterPage()
    {
        startWizard();
        w->showStep(3);
        QTest::mouseClick(previousButton(3), Qt::LeftButton);
        QCOMPARE(frontPage(), stepPage(2));
        QCOMPARE(reachedMarkers(), QStringLiteral("RRP"));
        QVERIFY(!stepPage(3)->isVisible());
        QVERIFY(!stepPage(1)->isVisible());

        QTest::mouseClick(previousButton(2), Qt::LeftButton);
        QCOMPARE(frontPage(), stepPage(1));
        QCOMPARE(stepColours(), QStringLiteral("YGG"));
        QVERIFY(!stepPage(2)->isVisible());
    }

    void navigationLockDisablesTheSixControlsAndShowsTheHourglass()
    {
        const std::array<QWidget*, 6> locked { nextButton(1), nextButton(2), nextButton(3),
            previousButton(2), previousButton(3), control("txtKeywords") };
        nextButton(2)->setEnabled(false);

        w->setNavigationEnabled(false);
        for (QWidget* c : locked)
            QVERIFY(!c->isEnabled());
        QVERIFY(control<QCheckBox>("chkCleanUp")->isEnabled());
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

        w->setNavigationEnabled(true);
        for (QWidget* c : locked)
            QVERIFY(c->isEnabled());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void quitAnsweredNoKeepsEverything()
    {
        startWizard();
        control<QLineEdit>("txtCampaign")->setText(QStringLiteral("Shoes"));
        dialogs.answers = { Dialogs::Answer::No };
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QCOMPARE(frontPage(), stepPage(1));
        QCOMPARE(control<QLineEdit>("txtCampaign")->text(), QStringLiteral("Shoes"));

        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        const auto& m = dialogs.messages.front();
        QCOMPARE(m.text, QStringLiteral("Are You Sure To Quit?"));
        QCOMPARE(m.title, QStringLiteral("Close"));
        QVERIFY(m.icon == Dialogs::Icon::Question);
        QVERIFY(m.buttons == Dialogs::Buttons::YesNo);
    }

    void quitAnsweredYesCloses()
    {
        dialogs.answers = { Dialogs::Answer::Yes };
        QVERIFY(w->close());
        QVERIFY(!w->isVisible());
    }

    void layoutMatchesTheDesign()
    {
        // A few anchors of the twip layout; the rest is checked by eye on the screenshots.
        QCOMPARE(control("FrameStart")->pos(), QPoint(tw(120), tw(1560)));
        for (int step = 1; step <= 3; ++step)
            QCOMPARE(stepPage(step)->geometry(), QRect(tw(120), tw(1560), tw(11655), tw(5775)));
        QCOMPARE(control<QLineEdit>("txtCampaign")->geometry(),
            QRect(tw(6360), tw(480), tw(3255), tw(375)));
        QCOMPARE(control<TextBox>("txtKeywords")->geometry(),
            QRect(tw(480), tw(840), tw(10695), tw(4215)));
        QCOMPARE(nextButton(3)->text(), QStringLiteral("Close"));
        // The campaign box keeps its 256 characters itself, to tell of a paste it cut
        // (CampaignPageTest::typingLimits).
        QCOMPARE(control<QLineEdit>("txtCampaign")->maxLength(), kNoTypingLimit);
        QCOMPARE(control<QLineEdit>("txtHeadline")->maxLength(), 25);
        QCOMPARE(control<QLineEdit>("txtDesc1")->maxLength(), 35);
        QCOMPARE(control<QLineEdit>("txtDesc2")->maxLength(), 35);
        QCOMPARE(control<QLineEdit>("txtDisplayURL")->maxLength(), 256);
        QCOMPARE(control<QLineEdit>("txtDestinationURL")->maxLength(), 1024);
        // The ads live behind one list.
        QCOMPARE(stepPage(1)->findChildren<QListWidget*>().size(), 1);
        QVERIFY(control<Label>("lblBar")->isHidden());
        QVERIFY(control<ProgressBar>("ProgressBar")->isHidden());
        QVERIFY(control<TextBox>("txtKeywordList")->isHidden());
        QVERIFY(control<TextBox>("txtAdTextList")->isHidden());
        QVERIFY(control<QPushButton>("optResult", 0)->isChecked());
        // Every label shows its whole caption.
        for (Label* label : w->findChildren<Label*>())
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
