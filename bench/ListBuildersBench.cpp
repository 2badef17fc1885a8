// The list builders on the largest inputs the window accepts: the keyword list must be written
// at memory speed, not at the speed of a string growing one line at a time.

#include "core/Progress.h"
#include "core/WizardState.h"
#include "core/campaign/Ads.h"
#include "core/generate/ListBuilders.h"
#include "core/keywords/KeywordLines.h"

#include "BenchCampaign.h"
#include "KeywordGenerator.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using plovera::bench::campaignState;
using plovera::bench::kAllMatchTypes;

const plovera::StringKeywordLines& keywordBox(std::int64_t lines)
{
    static std::map<std::int64_t, plovera::StringKeywordLines> boxes;
    auto found = boxes.find(lines);
    if (found == boxes.end())
        found = boxes
                    .emplace(lines,
                        plovera::StringKeywordLines(plovera::bench::keywordList(lines, 0, false)))
                    .first;
    return found->second;
}

const std::vector<plovera::Ad> kTwoAds = {
    plovera::Ad { { "Red Shoes Sale", "Best prices on red shoes", "Free delivery today",
        "www.example.com", "www.example.com/red-shoes" } },
    plovera::Ad { { "Shoe Outlet", "All colours, all sizes", "Order by noon", "www.example.com",
        "www.example.com/outlet" } },
};

using BuildFn = std::string (*)(const plovera::ListInput&, plovera::Progress&);

void runBuilder(benchmark::State& bench, BuildFn buildList, bool fromCampaign)
{
    const std::int64_t keywords = bench.range(0);
    const auto& box = keywordBox(keywords);
    const plovera::WizardState state = campaignState(keywords, fromCampaign);
    const plovera::ListInput input { state, box, kAllMatchTypes, kTwoAds, "." };
    plovera::NoProgress progress;
    std::size_t bytes = 0;
    for (auto _ : bench) {
        const std::string list = buildList(input, progress);
        bytes = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations() * bytes));
    bench.counters["list_MB"] = static_cast<double>(bytes) / 1e6;
}

// Counts the bytes and touches each piece, as a write to /dev/null would not even do.
class NullSink final : public plovera::ListSink {
public:
    void write(std::string_view bytes) override
    {
        benchmark::DoNotOptimize(bytes.data());
        size += bytes.size();
    }
    std::size_t size = 0;
};

using StreamFn
    = void (*)(const plovera::ListInput&, plovera::Progress&, plovera::ListSink&, std::size_t);

// The streaming builder into a sink that drops the pieces: the list's cost without the cost of
// holding it, which is what the command line pays before its writes.
void runStreamingBuilder(benchmark::State& bench, StreamFn streamList, bool fromCampaign)
{
    const std::int64_t keywords = bench.range(0);
    const auto bufferSize = static_cast<std::size_t>(bench.range(1));
    const auto& box = keywordBox(keywords);
    const plovera::WizardState state = campaignState(keywords, fromCampaign);
    const plovera::ListInput input { state, box, kAllMatchTypes, kTwoAds, "." };
    plovera::NoProgress progress;
    std::size_t bytes = 0;
    for (auto _ : bench) {
        NullSink sink;
        streamList(input, progress, sink, bufferSize);
        bytes = sink.size;
    }
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations() * bytes));
    bench.counters["list_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_StreamKeywordList_CampaignNaming(benchmark::State& bench)
{
    runStreamingBuilder(bench, &plovera::streamKeywordList, true);
}
// Buffer sizes: 64 KiB, the default, 1 MiB.
BENCHMARK(BM_StreamKeywordList_CampaignNaming)
    ->Args({ 1'000'000, 64 * 1024 })
    ->Args({ 1'000'000, static_cast<std::int64_t>(plovera::kListStreamBuffer) })
    ->Args({ 1'000'000, 1024 * 1024 })
    ->Args({ plovera::bench::kLargestCampaignKeywords,
        static_cast<std::int64_t>(plovera::kListStreamBuffer) })
    ->Unit(benchmark::kMillisecond);

void BM_StreamKeywordList_KeywordNaming(benchmark::State& bench)
{
    runStreamingBuilder(bench, &plovera::streamKeywordList, false);
}
BENCHMARK(BM_StreamKeywordList_KeywordNaming)
    ->Args({ 1'000'000, static_cast<std::int64_t>(plovera::kListStreamBuffer) })
    ->Unit(benchmark::kMillisecond);

void BM_KeywordList_CampaignNaming(benchmark::State& bench)
{
    runBuilder(bench, &plovera::generateKeywordList, true);
}
BENCHMARK(BM_KeywordList_CampaignNaming)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
// The largest campaign the limits allow: 25 campaigns of 100 ad groups of 2000 entries.
BENCHMARK(BM_KeywordList_CampaignNaming)
    ->Arg(plovera::bench::kLargestCampaignKeywords)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_KeywordList_KeywordNaming(benchmark::State& bench)
{
    runBuilder(bench, &plovera::generateKeywordList, false);
}
BENCHMARK(BM_KeywordList_KeywordNaming)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_AdGroupList_KeywordNaming(benchmark::State& bench)
{
    runBuilder(bench, &plovera::generateAdGroupList, false);
}
BENCHMARK(BM_AdGroupList_KeywordNaming)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_AdTextList_KeywordNaming(benchmark::State& bench)
{
    runBuilder(bench, &plovera::generateAdTextList, false);
}
BENCHMARK(BM_AdTextList_KeywordNaming)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace
