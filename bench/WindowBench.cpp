// The window's own costs, offscreen: a keystroke in a long keyword box, duplicate removal with
// its write-back, and the whole run from "Process" to step 3. Run with QT_QPA_PLATFORM=offscreen.

#include "core/run/CampaignRun.h"
#include "gui/keywords/KeywordsPage.h"
#include "gui/main/MainWindow.h"
#include "gui/main/controls/TextBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

using namespace plovera::gui;

namespace {

class NoDialogs final : public Dialogs {
public:
    Answer message(QWidget*, const QString&, const QString&, Icon, Buttons) override
    {
        return Answer::Yes;
    }
    std::optional<QString> saveFileName(
        QWidget*, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    void setClipboardText(const QString&) override { }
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

double peakMemoryMiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

struct Window {
    NoDialogs dialogs;
    std::unique_ptr<MainWindow> w = std::make_unique<MainWindow>(dialogs);

    template <typename T> T* control(const QString& name) const { return w->findChild<T*>(name); }
    QPushButton* button(const char* name) const
    {
        return control<QPushButton>(QLatin1String(name));
    }
    TextBox& keywordBox() const { return *control<TextBox>(QStringLiteral("txtKeywords")); }

    // Step 1 with the given match types and ad group size, two ads, then "Next".
    void toStepTwo(int matchTypes, const char* perAdGroup)
    {
        w->show();
        control<QLineEdit>(QStringLiteral("txtKeyAdGroup"))
            ->setText(QString::fromLatin1(perAdGroup));
        for (int i = 0; i < 3; ++i)
            control<QCheckBox>(QStringLiteral("chkType(%1)").arg(i))->setChecked(i < matchTypes);
        button("cmdAdd")->click();
        control<QLineEdit>(QStringLiteral("txtHeadline"))->setText(QStringLiteral("Second ad"));
        button("cmdAdd")->click();
        button("cmdNext(0)")->click();
    }
};

void BM_KeystrokeInMillionLineBox(benchmark::State& state)
{
    Window win;
    win.toStepTwo(3, "2000");
    TextBox& box = win.keywordBox();
    box.setText(keywordText(1'000'000, 1'000'000));
    QTextCursor cursor(box.document());
    cursor.movePosition(QTextCursor::End);
    for (auto _ : state) {
        cursor.insertText(QStringLiteral("x"));
        cursor.deletePreviousChar();
    }
    // Each iteration is two edits, each running the change handler.
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["keywords"] = static_cast<double>(win.w->state().keywordCount);
}
BENCHMARK(BM_KeystrokeInMillionLineBox)->Unit(benchmark::kMicrosecond);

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
    }
    state.counters["kept"] = static_cast<double>(win.w->state().keywordCount);
}
BENCHMARK(BM_DuplicateRemovalMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// Process to step 3: keywords, match types and ad group size from the arguments.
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
        state.ResumeTiming();
        win.button("cmdNext(1)")->click();
    }
    state.counters["keyword_list_MiB"]
        = win.control<TextBox>(QStringLiteral("txtKeywordList"))->document()->characterCount()
        / 1048576.0;
    state.counters["peak_MiB"] = peakMemoryMiB();
}
BENCHMARK(BM_ProcessToStepThree)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);
// The largest campaign the limits allow: 25 campaigns of 100 ad groups of 2000 entries.
BENCHMARK(BM_ProcessToStepThree)->Arg(1'666'666)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
