// A run from the window goes on a worker thread: the window keeps painting and answering while
// it runs, shows its progress at screen pace, and a Yes to the quit question stops it at its
// next progress report and closes the window with nothing half-written.

#include "WindowFixture.h"

#include "gui/generate/BackgroundRun.h"
#include "gui/generate/RunController.h"

#include <QApplication>

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <QtTest>

#include <stdexcept>
#include <thread>

using namespace plovera;
using namespace plovera::gui;
using namespace plovera::gui::testing;

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// `count` keywords, every other one a repeat, so that clean-up has work to do.
QString manyKeywords(int count)
{
    QString text;
    text.reserve(count * 16);
    for (int i = 0; i < count; ++i) {
        text += QStringLiteral("keyword ") + QString::number(i / 2);
        text += QLatin1Char('\n');
    }
    return text;
}

} // namespace

class RunTest : public QObject, WindowFixture {
    Q_OBJECT

    // Step 2 with one ad, the default settings and `keywords` in the box.
    void toKeywordStep(const QString& keywords)
    {
        startWizard();
        QTest::mouseClick(control<QPushButton>("cmdAdd"), Qt::LeftButton);
        QTest::mouseClick(nextButton(1), Qt::LeftButton);
        QCOMPARE(frontPage(), stepPage(2));
        control<TextBox>("txtKeywords")->setText(keywords);
        // The box lays a new text out once it settles (its scroll bars, its first paint); that
        // belongs to the paste, not to the run.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        w->repaint();
    }

    // While this holds, the run is in its worker part: the bar is up and the keyword box still
    // holds what it held before "Process" (the kept keywords go in only after the worker).
    bool inWorkerPart(const QString& countBefore) const
    {
        return control<ProgressBar>("ProgressBar")->isVisible()
            && control<Label>("lblKeyCount")->text() == countBefore;
    }

private slots:
    void init() { QVERIFY(openWindow()); }
    void cleanup() { closeWindow(); }

    void progressIsReadAtTheReadersPace()
    {
        RunProgress progress;
        progress.setCaption("Working..");
        progress.setRange(1'000'000);
        // Reporting from another thread only stores; nothing waits for a reader.
        std::thread worker([&] {
            for (int i = 0; i <= 500'000; ++i) {
                progress.setValue(i);
                progress.pump();
            }
        });
        worker.join();

        const RunProgress::Reading first = progress.read(0);
        QVERIFY(first.captionChanged);
        QCOMPARE(first.caption, std::string("Working.."));
        QCOMPARE(first.max, std::int64_t(1'000'000));
        QCOMPARE(first.value, std::int64_t(500'000));
        const RunProgress::Reading again = progress.read(first.captionVersion);
        QVERIFY(!again.captionChanged);
        QVERIFY(again.caption.empty());
        progress.setCaption("Next pass..");
        QCOMPARE(progress.read(first.captionVersion).caption, std::string("Next pass.."));
        progress.setRange(10);
        QCOMPARE(progress.read(0).value, std::int64_t(0));
    }

    void cancellingStopsAtTheNextReport()
    {
        RunProgress progress;
        progress.pump();
        progress.cancel();
        QVERIFY_THROWS_EXCEPTION(RunCancelled, progress.pump());

        // A worker that reports stops there; its run says so, and every later one does not start.
        std::int64_t items = 0;
        BackgroundRun run({});
        QTimer::singleShot(10, this, [&run] { run.cancel(); });
        const auto outcome = run.runOnWorker([&](Progress& p) {
            for (;; ++items)
                p.pump();
        });
        QVERIFY(outcome == BackgroundRun::Outcome::Cancelled);
        QVERIFY(items > 0);
        bool ran = false;
        QVERIFY(run.runHere([&](Progress&) { ran = true; }) == BackgroundRun::Outcome::Cancelled);
        QVERIFY(!ran);
    }

    void aFailureComesBackToTheWindowsThread()
    {
        BackgroundRun run({});
        const auto outcome
            = run.runOnWorker([](Progress&) { throw std::runtime_error("no room"); });
        QVERIFY(outcome == BackgroundRun::Outcome::Failed);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, std::rethrow_exception(run.failure()));
    }

    // On the window's own thread the passes fill widgets and report a slice at a time; the
    // window catches up about once a frame, not at every report.
    void passesOnTheWindowsThreadTurnTheLoopAtScreenPace()
    {
        int turns = 0;
        QTimer everyTurn;
        connect(&everyTurn, &QTimer::timeout, this, [&] { ++turns; });
        everyTurn.start(0);
        BackgroundRun run({});
        const auto outcome = run.runHere([](Progress& p) {
            p.setRange(100'000);
            for (int i = 0; i < 100'000; ++i) {
                p.setValue(i);
                p.pump();
            }
        });
        QVERIFY(outcome == BackgroundRun::Outcome::Finished);
        QVERIFY(turns >= 1);
        QVERIFY(turns < 1000);
    }

    void theWindowPaintsAndAnswersDuringARun()
    {
        toKeywordStep(manyKeywords(300'000));
        const QString countBefore = control<Label>("lblKeyCount")->text();

        PaintCounter counter;
        auto* bar = control<ProgressBar>("ProgressBar");
        bar->installEventFilter(&counter);
        int paintsInWorkerPart = 0;
        int ticksInWorkerPart = 0;
        std::int64_t barValueSeen = 0;
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&] {
            if (!inWorkerPart(countBefore))
                return;

            ++ticksInWorkerPart;
            paintsInWorkerPart = counter.paints;
            barValueSeen = std::max(barValueSeen, bar->current());
        });
        probe.start(1);
        QTest::mouseClick(nextButton(2), Qt::LeftButton);
        probe.stop();

        QVERIFY(dialogs.messages.empty());
        QCOMPARE(frontPage(), stepPage(3));
        QVERIFY2(ticksInWorkerPart >= 2, qPrintable(QString::number(ticksInWorkerPart)));
        QVERIFY2(paintsInWorkerPart >= 2, qPrintable(QString::number(paintsInWorkerPart)));
        QVERIFY(barValueSeen > 0);
        QCOMPARE(control<Label>("lblStatus")->text(),
            QStringLiteral("Found 150000 duplicate keywords."));
        QCOMPARE(control<Label>("lblKeyCount")->text(), QStringLiteral("Keywords Count: 150000"));
        QVERIFY(resultBox(1)->text().startsWith(
            QStringLiteral("My Campaign 01\tAdGroup-My Campaign 0001\tkeyword 0\tBroad")));
    }

    void quitDuringTheWorkerPartClosesCleanly()
    {
        const QString keywords = manyKeywords(300'000);
        toKeywordStep(keywords);
        const QString countBefore = control<Label>("lblKeyCount")->text();
        for (int i = 0; i < 3; ++i)
            resultBox(i)->setText(QStringLiteral("earlier %1").arg(i));

        bool askedDuringWorkerPart = false;
        dialogs.onMessage = [&] { askedDuringWorkerPart = inWorkerPart(countBefore); };
        dialogs.answers = { Dialogs::Answer::Yes };
        QTimer::singleShot(20, w.get(), [&] { w->close(); });
        QTest::mouseClick(nextButton(2), Qt::LeftButton);

        QVERIFY(askedDuringWorkerPart);
        QVERIFY(!w->isVisible());
        // The quit question, then the one about the unsaved work (let go here).
        QCOMPARE(dialogs.messages.size(), std::size_t(2));
        QCOMPARE(dialogs.messages.front().text, QStringLiteral("Are You Sure To Quit?"));
        QVERIFY(dialogs.messages.back().buttons == Dialogs::Buttons::SaveDiscardCancel);
        // Nothing half-written: the box keeps what was typed, the result boxes their lists.
        QCOMPARE(control<Label>("lblKeyCount")->text(), countBefore);
        QCOMPARE(control<TextBox>("txtKeywords")->lineCount(), 300'001);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(resultBox(i)->text(), QStringLiteral("earlier %1").arg(i));
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(!control<ProgressBar>("ProgressBar")->isVisible());
    }

    // The duplicate count is told where the person is once Process has ended (step 3's status
    // line), not left on the keyword page; it goes as soon as the keywords change.
    void theDuplicateCountIsToldOnStepThreeAndGoesWithTheKeywords()
    {
        toKeywordStep(QStringLiteral("alpha\nbeta\nalpha\ngamma\nbeta\n"));
        QTest::mouseClick(nextButton(2), Qt::LeftButton);
        QCOMPARE(frontPage(), stepPage(3));
        auto* status = control<Label>("lblStatus");
        QVERIFY(status->isVisible());
        QCOMPARE(status->text(), QStringLiteral("Found 2 duplicate keywords."));
        QVERIFY(control<Label>("lblDuplicate")->text().isEmpty());

        QTest::mouseClick(previousButton(3), Qt::LeftButton);
        QCOMPARE(frontPage(), stepPage(2));
        auto* box = control<TextBox>("txtKeywords");
        QCOMPARE(QApplication::focusWidget(), box);
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(box, QStringLiteral("delta"));
        QVERIFY(status->text().isEmpty());
        QVERIFY(control<Label>("lblDuplicate")->text().isEmpty());
    }

    // Cancel beside the bar stops a Process, by mouse or by keyboard (it takes the focus when
    // the run starts); the earlier lists and the keywords stay as they were.
    void cancelStopsAProcess_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("mouse") << false;
        QTest::newRow("Space on the focused Cancel") << true;
    }
    void cancelStopsAProcess()
    {
        QFETCH(bool, byKeyboard);
        toKeywordStep(manyKeywords(300'000));
        const QString countBefore = control<Label>("lblKeyCount")->text();
        for (int i = 0; i < 3; ++i)
            resultBox(i)->setText(QStringLiteral("earlier %1").arg(i));
        auto* cancel = control<QPushButton>("cmdCancel", 0);
        QVERIFY(!cancel->isVisible());

        bool clicked = false;
        ShowWatcher watcher([&] {
            // Pressed from the run's own message-loop turns, as a person's click arrives.
            QTimer::singleShot(0, this, [&] {
                clicked = true;
                if (byKeyboard) {
                    QCOMPARE(QApplication::focusWidget(), cancel);
                    QTest::keyClick(cancel, Qt::Key_Space);
                } else {
                    QTest::mouseClick(cancel, Qt::LeftButton);
                }
            });
        });
        cancel->installEventFilter(&watcher);
        QTest::mouseClick(nextButton(2), Qt::LeftButton);

        QVERIFY(clicked);
        QVERIFY(dialogs.messages.empty());
        QCOMPARE(frontPage(), stepPage(2));
        QCOMPARE(control<Label>("lblKeyCount")->text(), countBefore);
        QCOMPARE(control<TextBox>("txtKeywords")->lineCount(), 300'001);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(resultBox(i)->text(), QStringLiteral("earlier %1").arg(i));
        QVERIFY(!cancel->isVisible());
        QVERIFY(nextButton(2)->isEnabled());
        QVERIFY(!QGuiApplication::overrideCursor());
        // Nothing stays cancelled: the next Process runs to the end.
        cancel->removeEventFilter(&watcher);
        QTest::mouseClick(nextButton(2), Qt::LeftButton);
        QCOMPARE(frontPage(), stepPage(3));
        QVERIFY(resultBox(1)->text().startsWith(QStringLiteral("My Campaign 01\t")));
    }

    // The window runs one long pass at a time; a second is refused while one runs.
    void aSecondPassIsRefusedWhileOneRuns()
    {
        RunController runs;
        QList<bool> told;
        connect(&runs, &RunController::runningChanged, this, [&](bool on) { told << on; });
        auto first = runs.begin({});
        QVERIFY(first);
        QVERIFY(runs.running());
        QVERIFY(!runs.begin({}));
        runs.cancel();
        QVERIFY(first->run().cancelled());
        first.reset();
        QVERIFY(!runs.running());
        auto second = runs.begin({});
        QVERIFY(second);
        QVERIFY(!second->run().cancelled());
        QCOMPARE(told, (QList<bool> { true, false, true }));
    }

    void answeringNoLetsTheRunFinish()
    {
        toKeywordStep(manyKeywords(100'000));
        dialogs.answers = { Dialogs::Answer::No };
        QTimer::singleShot(20, w.get(), [&] { w->close(); });
        QTest::mouseClick(nextButton(2), Qt::LeftButton);

        QVERIFY(w->isVisible());
        QCOMPARE(frontPage(), stepPage(3));
        QCOMPARE(control<Label>("lblKeyCount")->text(), QStringLiteral("Keywords Count: 50000"));
        QVERIFY(!resultBox(0)->text().isEmpty());
    }
};

QTEST_MAIN(RunTest)
#include "RunTest.moc"
