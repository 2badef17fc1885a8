// Filling the responsive search ads for each ad group: three ads whose headlines, paths and
// final URL name the ad group, checked and filled for 100,000 ad groups named after keywords,
// the work an export adds per ad group when the ads use {group}. Compare items_per_second with
// the ad groups per second of BM_Export (bench_export) to see what it adds to an export.

#include "core/ads/AdPlaceholders.h"
#include "core/ads/ResponsiveAd.h"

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

} // namespace
