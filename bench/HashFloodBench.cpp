// Duplicate removal on keywords made to share one slot of the former, unkeyed table hash,
// beside the same number of ordinary keywords of the same length: both passes (the window's
// removal over the box, the command line's stream) must take about as long on either, where
// the former hash made the colliding lists quadratic (160,000 lines: tens of seconds).

#include "core/Progress.h"
#include "core/keywords/DuplicateRemoval.h"
#include "core/keywords/KeywordLines.h"
#include "core/keywords/KeywordStream.h"

#include "CollidingLines.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace {

// Lines of 16 printable characters, each followed by LF: colliding ones, or ordinary ones drawn
// from a fixed pseudo-random sequence over the same characters.
const std::string& keywordText(std::size_t lines, bool colliding)
{
    static std::map<std::pair<std::size_t, bool>, std::string> made;
    std::string& text = made[{ lines, colliding }];
    if (!text.empty())
        return text;
    if (colliding) {
        for (const std::string& line : plovera::bench::collidingKeywords(lines))
            text.append(line).push_back('\n');
        return text;
    }
    std::uint64_t seed = 0x9E3779B97F4A7C15ULL;
    for (std::size_t i = 0; i < lines; ++i) {
        for (int k = 0; k < 16; ++k) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            text.push_back(static_cast<char>(0x21 + (seed >> 33) % 94));
        }
        text.push_back('\n');
    }
    return text;
}

void setCounters(benchmark::State& bench, std::size_t lines, std::int64_t duplicates)
{
    bench.SetItemsProcessed(bench.iterations() * static_cast<std::int64_t>(lines));
    bench.counters["duplicates"] = static_cast<double>(duplicates);
}

// The window's pass: removal over the keyword box.
void BM_RemoveDuplicates(benchmark::State& bench)
{
    const auto lines = static_cast<std::size_t>(bench.range(0));
    const plovera::StringKeywordLines box(keywordText(lines, bench.range(1) != 0));
    plovera::NoProgress progress;
    std::int64_t duplicates = 0;
    for (auto _ : bench) {
        auto result = plovera::removeDuplicateKeywords(box, progress);
        duplicates = result.duplicates;
        benchmark::DoNotOptimize(result.keptText.data());
    }
    setCounters(bench, lines, duplicates);
}

// The command line's pass: the keyword stream with clean-up, fed the whole input at once.
void BM_KeywordStream(benchmark::State& bench)
{
    const auto lines = static_cast<std::size_t>(bench.range(0));
    const std::string& text = keywordText(lines, bench.range(1) != 0);
    std::int64_t duplicates = 0;
    for (auto _ : bench) {
        plovera::KeywordStream stream(
            true, plovera::kUnlimitedKeywordLines, std::size_t { 1 } << 32);
        stream.expectInput(text.size());
        stream.feed(text);
        stream.finish();
        duplicates = stream.duplicates();
        benchmark::DoNotOptimize(stream.keptText().data());
    }
    setCounters(bench, lines, duplicates);
}

// Arguments: lines, then 1 for colliding keywords or 0 for ordinary ones.
void sizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({ "lines", "colliding" });
    for (const std::int64_t lines : { 10'000, 40'000, 160'000 })
        for (const std::int64_t colliding : { 0, 1 })
            b->Args({ lines, colliding });
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_RemoveDuplicates)->Apply(sizes);
BENCHMARK(BM_KeywordStream)->Apply(sizes);

} // namespace
