// The two keyword-box passes that must stay fast on a million lines: the count after every
// keystroke and duplicate removal before a run.

#include "core/Progress.h"
#include "core/WizardState.h"
#include "core/keywords/DuplicateRemoval.h"
#include "core/keywords/KeywordLines.h"
#include "core/keywords/Keywords.h"
#include "core/plan/PlanCounts.h"

#include "KeywordGenerator.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

constexpr std::int64_t kLines = 1'000'000;

const plovera::StringKeywordLines& millionLines()
{
    static const plovera::StringKeywordLines lines(plovera::bench::keywordList(kLines, 30, true));
    return lines;
}

void BM_KeywordCountAfterKeystroke(benchmark::State& bench)
{
    const auto& box = millionLines();
    plovera::WizardState state;
    plovera::setStartupLimits(state);
    state.adGroupFromCampaign = true;
    state.matchTypeCount = 3;
    state.keywordsPerAdGroup = 2000;
    for (auto _ : bench) {
        plovera::updateKeywordCounts(state, box);
        benchmark::DoNotOptimize(state.campaignCount);
    }
    bench.counters["keywords"] = static_cast<double>(state.keywordCount);
}
BENCHMARK(BM_KeywordCountAfterKeystroke);

void BM_RemoveDuplicateKeywords(benchmark::State& bench)
{
    const auto& box = millionLines();
    const std::int64_t count = plovera::countKeywords(box);
    plovera::NoProgress progress;
    std::int64_t duplicates = 0;
    for (auto _ : bench) {
        auto result = plovera::removeDuplicateKeywords(box, progress);
        duplicates = result.duplicates;
        benchmark::DoNotOptimize(result.keptText.data());
    }
    bench.SetItemsProcessed(bench.iterations() * count);
    bench.counters["duplicates"] = static_cast<double>(duplicates);
}
BENCHMARK(BM_RemoveDuplicateKeywords)->Unit(benchmark::kMillisecond);

} // namespace
