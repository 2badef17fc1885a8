// Filling the responsive search ads for each ad group: three ads whose headlines, paths and
// final URL name the ad group, checked and filled for 100,000 ad groups named after keywords,
// the work an export adds per ad group when the ads use {group}. Compare items_per_second with
// the ad groups per second of BM_Export (bench_export) to see what it adds to an export.
//
// BM_ExportWrittenAd: the Google Ads Editor file of the largest campaign the editor takes with
// ad groups named after their keywords (1,000,000 keywords: 10,000 campaigns of 100 ad groups,
// the account's limit), each ad group with one written responsive ad, once with {group} in a
// headline, the path and the final URL (filled and checked per ad group in the pass) and once
// with the same ad in fixed text: the peer in the same run. Check and file, as the front ends
// make them.

#include "core/Progress.h"
#include "core/WizardState.h"
#include "core/ads/AdPlaceholders.h"
#include "core/ads/ResponsiveAd.h"
#include "core/export/Export.h"
#include "core/generate/ListBuilders.h"
#include "core/keywords/KeywordLines.h"

#include "BenchCampaign.h"

#include "KeywordGenerator.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::int64_t kAdGroups = 100'000;

std::vector<std::string> adGroupNames()
{
    const std::string list = plovera::bench::keywordList(kAdGroups, 0, false);
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = list.size();
        names.emplace_back(list.substr(start, end - start));
        start = list.find_first_not_of("\r\n", end);
        if (start == std::string::npos)
            break;
    }
    return names;
}

std::vector<plovera::ads::ResponsiveAd> threeAds()
{
    using plovera::ads::AdText;
    std::vector<plovera::ads::ResponsiveAd> ads;
    for (int a = 0; a < 3; ++a) {
        plovera::ads::ResponsiveAd ad;
        ad.headlines = { AdText { "{Group:Trail Shoes} " + std::to_string(a), 1 },
            AdText { "Buy {group:Shoes} Today", 0 }, AdText { "{KeyWord:Shoes} Deals", 0 },
            AdText { "Free Returns", 0 } };
        ad.descriptions = { AdText { "All {group:shoes} in stock, sent the same day.", 0 },
            AdText { "Top brands. Order by 2pm.", 2 } };
        ad.path1 = "{group}";
        ad.path2 = "sale";
        ad.finalUrl = "https://example.com/search?q={group}&ad=" + std::to_string(a);
        ads.push_back(std::move(ad));
    }
    return ads;
}

void BM_FillAdsPerAdGroup(benchmark::State& state)
{
    const std::vector<std::string> names = adGroupNames();
    const plovera::ads::AdGroupAds templates(threeAds());
    std::vector<plovera::ads::ResponsiveAd> out;
    std::int64_t refused = 0;
    for (auto _ : state) {
        for (const std::string& name : names) {
            if (templates.fill(name, out))
                ++refused;
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names.size()));
    state.counters["refused"] = static_cast<double>(refused);
}
BENCHMARK(BM_FillAdsPerAdGroup)->Unit(benchmark::kMillisecond);

constexpr std::int64_t kKeywordNamedAdGroups = 1'000'000;

class NullSink final : public plovera::ListSink {
public:
    void write(std::string_view bytes) override
    {
        benchmark::DoNotOptimize(bytes.data());
        size += bytes.size();
    }
    std::size_t size = 0;
};

plovera::ads::ResponsiveAd writtenAd(bool group)
{
    using plovera::ads::AdText;
    plovera::ads::ResponsiveAd ad;
    ad.headlines = { AdText { group ? "{Group:Running Shoes}" : "Running Shoes", 1 },
        AdText { "Free Returns", 0 }, AdText { "Order By 2pm", 0 } };
    ad.descriptions
        = { AdText { "Top brands, sent the same day.", 0 }, AdText { "Order by 2pm.", 2 } };
    ad.path1 = group ? "{group}" : "running-shoes";
    ad.finalUrl = group ? "https://example.com/s?q={group}" : "https://example.com/s?q=shoes";
    return ad;
}

void BM_ExportWrittenAd(benchmark::State& bench)
{
    const bool group = bench.range(0) != 0;
    static const plovera::StringKeywordLines box(
        plovera::bench::keywordList(kKeywordNamedAdGroups, 0, false));
    const plovera::WizardState state = plovera::bench::campaignState(kKeywordNamedAdGroups, false);
    const std::vector<plovera::Ad> noClassicAds;
    const plovera::ListInput input { state, box, plovera::bench::kAllMatchTypes, noClassicAds,
        "." };
    plovera::ExportOptions options;
    options.dailyBudgetText = "50";
    options.responsiveAds = std::vector<plovera::ads::ResponsiveAd> { writtenAd(group) };
    plovera::NoProgress progress;
    std::size_t bytes = 0;
    bool refused = false;
    for (auto _ : bench) {
        refused
            = plovera::checkExport(plovera::ExportFormat::GoogleAdsEditor, input, options, progress)
                  .has_value();
        NullSink sink;
        plovera::streamExport(
            plovera::ExportFormat::GoogleAdsEditor, input, options, progress, sink);
        bytes = sink.size;
    }
    bench.SetItemsProcessed(bench.iterations() * kKeywordNamedAdGroups);
    bench.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    bench.counters["refused"] = refused ? 1 : 0;
}
BENCHMARK(BM_ExportWrittenAd)->ArgName("group")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
