#include "WindowFixture.h"

#include "gui/campaign/CampaignPage.h"
#include "gui/keywords/KeywordsPage.h"
#include "gui/main/MainWindow.h"
#include "gui/main/StartPage.h"
#include "gui/main/controls/Twips.h"
#include "gui/results/ResultsPage.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QtTest>

#include <memory>

using namespace plovera::gui;
using namespace plovera::gui::testing;

namespace {

QString stepColours(MainWindow& w)
{
    QString s;
    for (Label* digit : w.lblStep)
        s += textColour(digit) == colours::stepReached ? 'Y' : 'G';
    return s;
}

QString reachedMarkers(MainWindow& w)
{
    QString s;
    for (int k = 0; k < 3; ++k)
        s += (w.imgTrue[k]->isVisible() && !w.imgFalse[k]->isVisible()) ? 'R' : 'P';
    return s;
}

} // namespace

class MainWindowTest : public QObject, WindowFixture {
    Q_OBJECT

private slots:
    void init() { QVERIFY(openWindow()); }
    void cleanup() { closeWindow(); }

    void titleCarriesTheVersion()
    {
        QCOMPARE(w->windowTitle(), QStringLiteral("Plovera: Keyword Editor For Adwords 2.0.18"));
    }

    void freshWindowShowsTheStartPage()
    {
        QVERIFY(w->FrameStart->isVisible());
        for (QFrame* page : w->FrameStep)
            QVERIFY(!page->isVisible());
        QCOMPARE(stepColours(*w), QStringLiteral("GGG"));
        for (int k = 0; k < 3; ++k) {
            QVERIFY(w->imgFalse[k]->isVisible());
            QCOMPARE(w->imgFalse[k]->geometry(), w->imgTrue[k]->geometry());
        }
        QVERIFY(w->FrameStart->imgStart[0]->isVisible());
        QVERIFY(!w->FrameStart->imgStart[1]->isVisible());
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
        auto& img = w->FrameStart->imgStart;
        moveMouseOver(img[0]);
        QVERIFY(img[1]->isVisible());
        QVERIFY(!img[0]->isVisible());
        QCOMPARE(img[1]->pos(), img[0]->pos());

        // Moving about on the lit button changes nothing; leaving it for a spot the start
        // picture does not cover keeps it lit.
        moveMouseOver(img[1]);
        QVERIFY(img[1]->isVisible());
        QVERIFY(!img[0]->isVisible());

        moveMouseOver(w->FrameStart->Image1);
        QVERIFY(img[0]->isVisible());
        QVERIFY(!img[1]->isVisible());
    }

    void onlyTheLitButtonStarts()
    {
        QTest::mouseClick(w->FrameStart->imgStart[0], Qt::LeftButton);
        QVERIFY(w->FrameStart->isVisible());

        startWizard();
        QVERIFY(!w->FrameStart->isVisible());
        QCOMPARE(frontPage(), w->FrameStep[0]);
        QCOMPARE(stepColours(*w), QStringLiteral("YGG"));
        QCOMPARE(reachedMarkers(*w), QStringLiteral("RPP"));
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
        QCOMPARE(stepColours(*w), colours);
        QCOMPARE(reachedMarkers(*w), markers);
        QCOMPARE(frontPage(), w->FrameStep[step - 1]);
    }

    void showStepIgnoresStepsThatDoNotExist()
    {
        startWizard();
        w->showStep(2);
        for (int step : { 0, 4, -1 }) {
            w->showStep(step);
            QCOMPARE(stepColours(*w), QStringLiteral("YYG"));
            QCOMPARE(frontPage(), w->FrameStep[1]);
        }
    }

    void previousGoesBackAndKeepsLaterPagesBehind()
    {
        startWizard();
        w->showStep(3);
        QTest::mouseClick(w->cmdPrev[1], Qt::LeftButton);
        QCOMPARE(frontPage(), w->FrameStep[1]);
        QCOMPARE(reachedMarkers(*w), QStringLiteral("RRP"));
        QVERIFY(w->FrameStep[2]->isVisible());

        QTest::mouseClick(w->cmdPrev[0], Qt::LeftButton);
        QCOMPARE(frontPage(), w->FrameStep[0]);
        QCOMPARE(stepColours(*w), QStringLiteral("YGG"));
    }

    void navigationLockDisablesTheSixControlsAndShowsTheHourglass()
    {
        const std::array<QWidget*, 6> locked { w->cmdNext[0], w->cmdNext[1], w->cmdNext[2],
            w->cmdPrev[0], w->cmdPrev[1], w->step2->txtKeywords };
        w->cmdNext[1]->setEnabled(false);

        w->setNavigationEnabled(false);
        for (QWidget* c : locked)
            QVERIFY(!c->isEnabled());
        QVERIFY(w->step2->chkCleanUp->isEnabled());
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
        w->step1->txtCampaign->setText(QStringLiteral("Shoes"));
        dialogs.answers = { Dialogs::Answer::No };
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QCOMPARE(frontPage(), w->FrameStep[0]);
        QCOMPARE(w->step1->txtCampaign->text(), QStringLiteral("Shoes"));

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
        QCOMPARE(w->FrameStart->pos(), QPoint(tw(120), tw(1560)));
        for (QFrame* page : w->FrameStep)
            QCOMPARE(page->geometry(), QRect(tw(120), tw(1560), tw(11655), tw(5775)));
        QCOMPARE(w->step1->txtCampaign->geometry(), QRect(tw(6360), tw(480), tw(3255), tw(375)));
        QCOMPARE(w->step2->txtKeywords->geometry(), QRect(tw(480), tw(840), tw(10695), tw(4215)));
        QCOMPARE(w->cmdNext[2]->text(), QStringLiteral("Close"));
        QCOMPARE(w->step1->txtCampaign->maxLength(), 256);
        QCOMPARE(w->step1->txtHeadline->maxLength(), 25);
        QCOMPARE(w->step1->txtDesc1->maxLength(), 35);
        QCOMPARE(w->step1->txtDesc2->maxLength(), 35);
        QCOMPARE(w->step1->txtDisplayURL->maxLength(), 256);
        QCOMPARE(w->step1->txtDestinationURL->maxLength(), 1024);
        for (int i = 1; i < 5; ++i)
            QVERIFY(w->step1->lstAds[i]->isHidden());
        QVERIFY(w->step2->lblBar->isHidden());
        QVERIFY(w->step2->progressBar->isHidden());
        QVERIFY(w->step3->txtKeywordList->isHidden());
        QVERIFY(w->step3->txtAdTextList->isHidden());
        QVERIFY(w->step3->optResult[0]->isChecked());
        // Every label shows its whole caption.
        for (Label* label : w->findChildren<Label*>())
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
