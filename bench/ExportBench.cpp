// The platform exports on the largest campaign the limits allow (1,666,666 keywords x 3 match
// types at 2000 entries per ad group: 2500 ad groups in 25 campaigns), streamed to a sink that
// drops the pieces, beside the classic keyword list of the same run streamed the same way.
//
// Run one benchmark per process to read its peak memory (peak_RSS_MB is the process's high
// water mark, the keyword text of keyword_text_MB included):
//   bench_export --benchmark_filter='^BM_Export/google'   (and so on for each name below)

#include "core/Progress.h"
#include "core/WizardState.h"
#include "core/campaign/Ads.h"
#include "core/export/Export.h"
#include "core/generate/ListBuilders.h"
#include "core/keywords/KeywordLines.h"

#include "BenchCampaign.h"
#include "KeywordGenerator.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::int64_t kLargest = plovera::bench::kLargestCampaignKeywords;

// The largest campaign's keywords, all different.
const plovera::StringKeywordLines& largestBox()
{
    static const plovera::StringKeywordLines box(plovera::bench::keywordList(kLargest, 0, false));
    return box;
}

plovera::WizardState largestCampaign()
{
    return plovera::bench::campaignState(kLargest, true);
}

using plovera::bench::kAllMatchTypes;
const std::vector<plovera::Ad> kThreeAds = {
    plovera::Ad { { "Red Shoes Sale", "Best prices on red shoes", "Free delivery today",
        "www.example.com/shoes/red", "www.example.com/red-shoes" } },
    plovera::Ad { { "Shoe Outlet", "All colours, all sizes", "Order by noon", "www.example.com",
        "www.example.com/outlet" } },
    plovera::Ad { { "Shoes For Less", "Running shoes from 20", "Free returns", "www.example.com",
        "www.example.com/less" } },
};

class NullSink final : public plovera::ListSink {
public:
    void write(std::string_view bytes) override
    {
        benchmark::DoNotOptimize(bytes.data());
        size += bytes.size();
    }
    std::size_t size = 0;
};

double peakRssMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void report(benchmark::State& bench, std::size_t bytes)
{
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations() * bytes));
    bench.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    bench.counters["keyword_text_MB"] = static_cast<double>(largestBox().textSizeHint()) / 1e6;
    bench.counters["peak_RSS_MB"] = peakRssMegabytes();
}

// The classic keyword list of the same run: the peer every export is compared with.
void BM_ClassicKeywordList(benchmark::State& bench)
{
    const plovera::WizardState state = largestCampaign();
    const plovera::ListInput input { state, largestBox(), kAllMatchTypes, kThreeAds, "." };
    plovera::NoProgress progress;
    std::size_t bytes = 0;
    for (auto _ : bench) {
        NullSink sink;
        plovera::streamKeywordList(input, progress, sink);
        bytes = sink.size;
    }
    report(bench, bytes);
}
BENCHMARK(BM_ClassicKeywordList)->Name("BM_Export/classic_keywords")->Unit(benchmark::kMillisecond);

// The check and the file as a front end makes them: checkExport(), then streamExport(). A
// refused run (the Microsoft Advertising file passes the bulk service's 100 MB) is timed up to
// the refusal, with the bytes written until then.
void runExport(benchmark::State& bench, plovera::ExportFormat format, bool check)
{
    const plovera::WizardState state = largestCampaign();
    const plovera::ListInput input { state, largestBox(), kAllMatchTypes, kThreeAds, "." };
    plovera::ExportOptions options;
    options.dailyBudgetText = "50";
    plovera::NoProgress progress;
    std::size_t bytes = 0;
    bool refused = false;
    for (auto _ : bench) {
        if (check)
            refused = plovera::checkExport(format, input, options, progress).has_value();
        NullSink sink;
        try {
            plovera::streamExport(format, input, options, progress, sink);
        } catch (const plovera::ExportRefused&) {
            refused = true;
        }
        bytes = sink.size;
    }
    report(bench, bytes);
    bench.counters["refused"] = refused ? 1 : 0;
}

void BM_ExportGoogle(benchmark::State& bench)
{
    runExport(bench, plovera::ExportFormat::GoogleAdsEditor, bench.range(0) != 0);
}
BENCHMARK(BM_ExportGoogle)
    ->Name("BM_Export/google_ads_editor")
    ->ArgName("with_check")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// The first 500,000 of the keywords with an ad group per keyword, named after it (the most the
// campaign limit takes at the startup's ad groups per campaign): every ad group's name is also
// checked against the others of its campaign.
void BM_ExportGoogleKeywordNamed(benchmark::State& bench)
{
    const plovera::WizardState state = plovera::bench::campaignState(500'000, false);
    const plovera::ListInput input { state, largestBox(), kAllMatchTypes, kThreeAds, "." };
    plovera::ExportOptions options;
    options.dailyBudgetText = "50";
    plovera::NoProgress progress;
    std::size_t bytes = 0;
    for (auto _ : bench) {
        NullSink sink;
        plovera::streamExport(
            plovera::ExportFormat::GoogleAdsEditor, input, options, progress, sink);
        bytes = sink.size;
    }
    report(bench, bytes);
}
BENCHMARK(BM_ExportGoogleKeywordNamed)
    ->Name("BM_Export/google_ads_editor_keyword_named")
    ->Unit(benchmark::kMillisecond);

void BM_ExportMicrosoft(benchmark::State& bench)
{
    runExport(bench, plovera::ExportFormat::MicrosoftAdvertising, bench.range(0) != 0);
}
BENCHMARK(BM_ExportMicrosoft)
    ->Name("BM_Export/microsoft_advertising")
    ->ArgName("with_check")
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);

void BM_ExportMarked(benchmark::State& bench)
{
    runExport(bench, plovera::ExportFormat::MarkedKeywords, bench.range(0) != 0);
}
BENCHMARK(BM_ExportMarked)
    ->Name("BM_Export/marked_keywords")
    ->ArgName("with_check")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
