// The window's own costs, offscreen: keystrokes in long boxes, a paste of a million lines,
// duplicate removal with its write-back, the whole run from "Process" to step 3, copying and
// exporting the largest list, scrolling it, and the CPU an idle box takes. Every step that
// changes what is shown is timed until the repaint is done. Run with QT_QPA_PLATFORM=offscreen.
//
// Only the text box calls that every version of the box offers are used here, so the same
// file measures the box before and after a change of what is behind it.

#include "core/Progress.h"
#include "core/campaign/CampaignModel.h"
#include "core/project/ProjectFile.h"
#include "core/run/CampaignRun.h"
#include "gui/campaign/CampaignPage.h"
#include "gui/keywords/KeywordsPage.h"
#include "gui/main/MainWindow.h"
#include "gui/main/controls/ProgressBar.h"
#include "gui/main/controls/TextBox.h"
#include "gui/results/ResultsPage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace plovera::gui;

namespace {

class BenchDialogs final : public Dialogs {
public:
    QString exportPath;

    using Dialogs::message;
    Answer message(QWidget*, const QString&, const QString&, Icon, Buttons buttons, Answer) override
    {
        // Unsaved changes are let go when a project is opened over them.
        return buttons == Buttons::SaveDiscardCancel ? Answer::Discard : Answer::Yes;
    }
    std::optional<SaveChoice> saveFileName(
        QWidget*, const QString&, const QStringList&, const QStringList&, int) override
    {
        if (exportPath.isEmpty())
            return std::nullopt;
        return SaveChoice { exportPath, 0 };
    }
    std::optional<QString> openFileName(QWidget*, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> askText(
        QWidget*, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    // As the window's own dialogs do: the data goes to the system clipboard.
    void setClipboardData(std::unique_ptr<QMimeData> data) override
    {
        QGuiApplication::clipboard()->setMimeData(data.release());
    }
};

// n lines "keyword <i mod distinct>", so that n - distinct of them are repeats.
QString keywordText(int n, int distinct)
{
    QString text;
    text.reserve(n * 16);
    for (int i = 0; i < n; ++i) {
        text += QStringLiteral("keyword ") + QString::number(i % distinct);
        text += QLatin1Char('\n');
    }
    return text;
}

// n lines shaped like the keyword list the core writes: campaign, ad group, keyword, match
// type and bid, tab-separated, CR LF after each.
std::string keywordListBytes(int n)
{
    static const char* const types[] = { "Broad", "Phrase", "Exact" };
    std::string text;
    text.reserve(std::size_t(n) * 56);
    char line[128];
    for (int i = 0; i < n; ++i) {
        const int length = std::snprintf(line, sizeof line,
            "Campaign %02d\tAdGroup-%04d\tred running shoes %d\t%s\t0.5\r\n", i / 200000 + 1,
            i / 2000 % 100 + 1, i / 3, types[i % 3]);
        text.append(line, std::size_t(length));
    }
    return text;
}

double peakMemoryMiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Window {
    BenchDialogs dialogs;
    std::unique_ptr<MainWindow> w = std::make_unique<MainWindow>(dialogs);

    // The window's controls, found by their object names as the tests find them.
    template <typename T> T* control(const QString& name) const { return w->findChild<T*>(name); }
    QPushButton* button(const char* name) const
    {
        return control<QPushButton>(QLatin1String(name));
    }
    TextBox& box(const char* name) const { return *control<TextBox>(QLatin1String(name)); }
    TextBox& keywordBox() const { return box("txtKeywords"); }

    // Step 1 with the given match types and ad group size, two ads, then "Next".
    void toStepTwo(int matchTypes, const char* perAdGroup)
    {
        w->show();
        w->activateWindow();
        (void)QTest::qWaitForWindowExposed(w.get());
        control<QLineEdit>(QStringLiteral("txtKeyAdGroup"))
            ->setText(QString::fromLatin1(perAdGroup));
        for (int i = 0; i < 3; ++i)
            control<QCheckBox>(QStringLiteral("chkType(%1)").arg(i))->setChecked(i < matchTypes);
        button("cmdAdd")->click();
        control<QLineEdit>(QStringLiteral("txtHeadline"))->setText(QStringLiteral("Second ad"));
        button("cmdAdd")->click();
        button("cmdNext(0)")->click();
    }

    // Step 3 showing the keyword list, which holds the given bytes.
    TextBox& keywordListShowing(const std::string& bytes)
    {
        toStepTwo(3, "2000");
        w->showStep(3);
        button("optResult(1)")->click();
        TextBox& box = this->box("txtKeywordList");
        box.setUtf8Text(bytes);
        box.setFocus();
        QCoreApplication::processEvents();
        return box;
    }
};

// A key typed into the box and the repaint it causes.
void typeAndPaint(TextBox& box, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(&box, key, modifiers);
    box.viewport()->repaint();
}

// Arg 0: lines; arg 1: 0 types at the first line, 1 at the end of the last. Arg 2: 0 in the
// keyword box (the change handler recounts), 1 in the keyword list box of step 3.
void BM_Keystroke(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    Window win;
    TextBox* box = nullptr;
    if (state.range(2) == 0) {
        win.toStepTwo(3, "2000");
        box = &win.keywordBox();
        box->setText(keywordText(lines, lines));
        box->setFocus();
    } else {
        box = &win.keywordListShowing(keywordListBytes(lines));
    }
    typeAndPaint(*box, state.range(1) ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier);
    for (auto _ : state) {
        typeAndPaint(*box, Qt::Key_X);
        typeAndPaint(*box, Qt::Key_Backspace);
    }
    // Each iteration is two keystrokes, each with its repaint.
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["keywords"] = static_cast<double>(win.w->state().keywordCount);
}
BENCHMARK(BM_Keystroke)
    ->ArgNames({ "lines", "last", "list" })
    ->Args({ 100, 1, 0 })
    ->Args({ 1'000'000, 0, 0 })
    ->Args({ 1'000'000, 1, 0 })
    ->Args({ 5'000'000, 0, 0 })
    ->Args({ 5'000'000, 1, 0 })
    ->Args({ 5'000'000, 0, 1 })
    ->Args({ 5'000'000, 1, 1 })
    ->Unit(benchmark::kMillisecond);

// Ctrl+V of a million keyword lines into the empty keyword box, until the counts show them.
void BM_PasteMillionLines(benchmark::State& state)
{
    Window win;
    win.toStepTwo(3, "2000");
    TextBox& box = win.keywordBox();
    QGuiApplication::clipboard()->setText(keywordText(1'000'000, 1'000'000));
    for (auto _ : state) {
        state.PauseTiming();
        box.setText(QString());
        box.setFocus();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    if (win.w->state().keywordCount != 1'000'000)
        state.SkipWithError("the counts do not show the pasted lines");
    state.counters["peak_MiB"] = peakMemoryMiB();
}
BENCHMARK(BM_PasteMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DuplicateRemovalMillionLines(benchmark::State& state)
{
    Window win;
    win.toStepTwo(3, "2000");
    const QString text = keywordText(1'000'000, 700'000);
    for (auto _ : state) {
        state.PauseTiming();
        win.keywordBox().setText(text);
        state.ResumeTiming();
        // What "Process" does with clean-up on: a snapshot of the box, the removal, and the
        // kept keywords written back.
        auto& page = *win.w->findChild<KeywordsPage*>();
        plovera::CampaignRun run({}, {}, page.keywordSnapshot());
        plovera::NoProgress progress;
        run.removeDuplicates(progress);
        page.setKeywords(*run.keptText(), &progress);
        QCoreApplication::processEvents();
    }
    state.counters["kept"] = static_cast<double>(win.w->state().keywordCount);
}
BENCHMARK(BM_DuplicateRemovalMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// Process to step 3 and the first lines painted: keywords from the argument, 3 match types,
// 2000 per ad group, two ads, clean-up on.
void BM_ProcessToStepThree(benchmark::State& state)
{
    const int keywords = static_cast<int>(state.range(0));
    Window win;
    win.toStepTwo(3, "2000");
    const QString text = keywordText(keywords, keywords);
    for (auto _ : state) {
        state.PauseTiming();
        win.keywordBox().setText(text);
        win.w->showStep(2);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        win.button("cmdNext(1)")->click();
        win.w->repaint();
    }
    state.counters["keyword_list_lines"]
        = static_cast<double>(win.box("txtKeywordList").lineCount());
    state.counters["peak_MiB"] = peakMemoryMiB();
}
BENCHMARK(BM_ProcessToStepThree)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ProcessToStepThree)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);
// The largest campaign the limits allow: 25 campaigns of 100 ad groups of 2000 entries.
BENCHMARK(BM_ProcessToStepThree)->Arg(1'666'666)->Unit(benchmark::kMillisecond)->Iterations(1);

// "Copy To Clipboard" (arg 0) and "Export To TXT" (arg 1) of a 5,000,000-line keyword list;
// arg 2 is Ctrl+A, Ctrl+C in the box itself.
void BM_CopyAndExportLargestList(benchmark::State& state)
{
    Window win;
    const QString path = QDir::temp().filePath(QStringLiteral("plovera-bench-list.txt"));
    win.dialogs.exportPath = path;
    TextBox& box = win.keywordListShowing(keywordListBytes(5'000'000));
    QPushButton* button = win.button(state.range(0) ? "cmdSaveFile" : "cmdCopy");
    for (auto _ : state) {
        if (state.range(0) == 2) {
            QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
        } else {
            button->click();
        }
        QCoreApplication::processEvents();
    }
    QGuiApplication::clipboard()->clear();
    QFile::remove(path);
}
BENCHMARK(BM_CopyAndExportLargestList)
    ->ArgName("export")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Repaints of the 5,000,000-line list while it scrolls: arg 0 PageDown, arg 1 the scroll bar
// moved to the end and back to the middle, arg 2 the wheel. The slowest repaint is reported
// beside the mean.
void BM_ScrollRepaint(benchmark::State& state)
{
    Window win;
    TextBox& box = win.keywordListShowing(keywordListBytes(5'000'000));
    QScrollBar* bar = box.verticalScrollBar();
    double slowest = 0;
    int step = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        switch (state.range(0)) {
        case 0:
            QTest::keyClick(&box, Qt::Key_PageDown);
            break;
        case 1:
            bar->setValue(step % 2 ? bar->maximum() / 2 : bar->maximum());
            break;
        default: {
            const QPointF at(box.viewport()->width() / 2.0, box.viewport()->height() / 2.0);
            QWheelEvent wheel(at, box.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(box.viewport(), &wheel);
            break;
        }
        }
        box.viewport()->repaint();
        slowest = std::max(slowest, millisecondsSince(start));
        ++step;
    }
    state.counters["slowest_ms"] = slowest;
}
BENCHMARK(BM_ScrollRepaint)
    ->ArgName("how")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

// CPU taken by a focused box holding one 10 MB line while nothing happens, in CPU
// milliseconds per wall second, over three seconds of the event loop with the caret blinking.
void BM_IdleWithTenMegabyteLine(benchmark::State& state)
{
    Window win;
    win.toStepTwo(3, "2000");
    TextBox& box = win.keywordBox();
    QString line;
    line.reserve(10'000'000);
    while (line.size() < 10'000'000)
        line += QStringLiteral("red shoes blue shoes green shoes ");
    line.truncate(10'000'000);
    const auto loadStart = Clock::now();
    box.setText(line);
    box.setFocus();
    box.viewport()->repaint();
    state.counters["load_ms"] = millisecondsSince(loadStart);
    QTest::qWait(500);
    double busy = 0;
    for (auto _ : state) {
        const double before = cpuSeconds();
        const auto start = Clock::now();
        QTest::qWait(3000);
        busy = (cpuSeconds() - before) * 1000.0 / (millisecondsSince(start) / 1000.0);
    }
    state.counters["cpu_ms_per_s"] = busy;
}
BENCHMARK(BM_IdleWithTenMegabyteLine)->Unit(benchmark::kMillisecond)->Iterations(1);

// The largest campaign's keywords (1,666,666 different lines) opened in the window until the
// keyword box holds them and the counts show them: as a project (Open), and, to compare, as a
// keyword file put into the empty box (Ctrl+O there). range(0): 0 the keyword file, 1 the
// project.
void BM_OpenLargestCampaign(benchmark::State& state)
{
    constexpr int kKeywords = 1'666'666;
    const bool asProject = state.range(0) == 1;
    QTemporaryDir dir;
    const QByteArray text = keywordText(kKeywords, kKeywords).toUtf8();
    const QString path = dir.filePath(
        asProject ? QStringLiteral("largest.plovera") : QStringLiteral("largest.txt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the input");
            return;
        }
        if (asProject) {
            plovera::CampaignModel model;
            model.setKeywordText(text.toStdString());
            file.write(QByteArray::fromStdString(plovera::writeProject(model)));
        } else {
            file.write(text);
        }
    }
    Window win;
    win.toStepTwo(3, "2000");
    auto& page = *win.w->findChild<KeywordsPage*>();
    for (auto _ : state) {
        state.PauseTiming();
        win.keywordBox().setText(QString());
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (asProject)
            win.w->openProject(path);
        else
            page.insertKeywordFile(path);
        page.showCounts();
        QCoreApplication::processEvents();
    }
    if (win.w->state().keywordCount != kKeywords)
        state.SkipWithError("the counts do not show the keywords");
    state.counters["file_MB"] = static_cast<double>(QFileInfo(path).size()) / 1e6;
    state.counters["peak_MiB"] = peakMemoryMiB();
}
BENCHMARK(BM_OpenLargestCampaign)
    ->ArgName("project")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Saving the largest campaign from the window (Save on an open project: the pages gathered,
// the bytes made, written beside the old file, flushed and renamed over it), and, to compare,
// the same bytes written the same way with nothing to make (cp + fsync). range(0): 0 the bytes
// alone, 1 the window's Save.
void BM_SaveLargestCampaign(benchmark::State& state)
{
    constexpr int kKeywords = 1'666'666;
    const bool fromWindow = state.range(0) == 1;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("largest.plovera"));
    plovera::CampaignModel model;
    model.setKeywordText(keywordText(kKeywords, kKeywords).toUtf8().toStdString());
    const QByteArray bytes = QByteArray::fromStdString(plovera::writeProject(model));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            state.SkipWithError("cannot write the project");
            return;
        }
    }
    Window win;
    win.toStepTwo(3, "2000");
    win.w->openProject(path);
    auto* save = win.w->findChild<QAction*>(QStringLiteral("mnuSave"));
    for (auto _ : state) {
        if (fromWindow) {
            save->trigger();
        } else {
            QSaveFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
                || !file.commit())
                state.SkipWithError("cannot write the bytes");
        }
    }
    state.counters["file_MB"] = static_cast<double>(QFileInfo(path).size()) / 1e6;
}
BENCHMARK(BM_SaveLargestCampaign)
    ->ArgName("window")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Keystrokes in the keyword box of the largest campaign while recovery copies are written: with
// no delay, every keystroke starts a copy (its gathering on the window's thread, its bytes and
// its write on the copy's own), so the next keystrokes meet the write under way. range(0): 0
// without recovery copies, 1 with them.
void BM_KeystrokeWhileRecoveryCopy(benchmark::State& state)
{
    constexpr int kKeywords = 1'666'666;
    QTemporaryDir dir;
    Window win;
    win.toStepTwo(3, "2000");
    if (state.range(0) == 1)
        win.w->enableRecovery(dir.path(), 0);
    TextBox& box = win.keywordBox();
    box.setText(keywordText(kKeywords, kKeywords));
    box.setFocus();
    typeAndPaint(box, Qt::Key_End, Qt::ControlModifier);
    for (auto _ : state) {
        typeAndPaint(box, Qt::Key_X);
        // The copy's timer fires here, when the recovery copy is on.
        QCoreApplication::processEvents();
        typeAndPaint(box, Qt::Key_Backspace);
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["copies"] = static_cast<double>(QDir(dir.path()).entryList(QDir::Files).size());
}
BENCHMARK(BM_KeystrokeWhileRecoveryCopy)
    ->ArgName("recovery")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setCursorFlashTime(1000);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
