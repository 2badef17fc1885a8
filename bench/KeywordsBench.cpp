// The two keyword-box passes that must stay fast on a million lines: the count after every
// keystroke and duplicate removal before a run.

#include "core/Progress.h"
#include "core/WizardState.h"
#include "core/keywords/DuplicateRemoval.h"
#include "core/keywords/KeywordLines.h"
#include "core/keywords/Keywords.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

constexpr std::int64_t kLines = 1'000'000;

// A reproducible list of `lines` keywords of a few words each, of which `duplicatePercent`
// percent repeat an earlier line, some with stray blanks around them.
std::string keywordList(std::int64_t lines, int duplicatePercent, bool finalBreak)
{
    static constexpr const char* kWords[] = { "red", "blue", "running", "shoes", "cheap", "buy",
        "online", "women", "men", "kids", "sale", "leather", "boots", "near", "me", "best" };
    std::uint64_t seed = 0x9e3779b97f4a7c15ULL;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return seed >> 33;
    };

    std::string text;
    text.reserve(static_cast<std::size_t>(lines) * 28);
    std::vector<std::pair<std::size_t, std::size_t>> written;
    written.reserve(static_cast<std::size_t>(lines));
    std::int64_t unique = 0;
    for (std::int64_t i = 0; i < lines; ++i) {
        const std::size_t from = text.size();
        if (!written.empty() && static_cast<int>(next() % 100) < duplicatePercent) {
            const auto& [start, length] = written[next() % written.size()];
            if (next() % 4 == 0)
                text += ' ';
            text.append(text, start, length);
            if (next() % 4 == 0)
                text += '\t';
        } else {
            for (int w = 0; w < 3; ++w) {
                text += kWords[next() % std::size(kWords)];
                text += ' ';
            }
            text += std::to_string(++unique);
            written.emplace_back(from, text.size() - from);
        }
        if (i + 1 < lines || finalBreak)
            text += "\r\n";
    }
    return text;
}

const plovera::StringKeywordLines& millionLines()
{
    static const plovera::StringKeywordLines lines(keywordList(kLines, 30, true));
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
