// Negative keywords on the largest campaign the limits allow (1,666,666 keywords, 3 match types,
// 2000 entries per ad group: 2500 ad groups in 25 campaigns):
//   - conflicts: 10,000 negatives read from their marked lines and checked against every
//     keyword, beside the Google Ads Editor export of the same run without negatives (the
//     file the conflicts are checked before);
//   - cross-group negatives of the whole run, on the benchmark keyword list (every keyword
//     holds a number of its own, so no keyword's search is another's) and on a nested list of
//     the same size where every search of a campaign is matched by broader keywords of other
//     ad groups of that campaign.
//
//   - the Google Ads Editor export with the 10,000 negatives (read, conflicts checked, written
//     in every campaign; and read and written only) beside the same export without them, and
//     with cross-group negatives
//     worked out and written, beside the same export without them.
//
// Run one benchmark per process to read its peak memory:
//   bench_negatives --benchmark_filter='^BM_Negatives/conflicts'

#include "core/Progress.h"
#include "core/WizardState.h"
#include "core/campaign/Ads.h"
#include "core/export/Export.h"
#include "core/generate/ListBuilders.h"
#include "core/keywords/KeywordLines.h"
#include "core/negatives/ConflictIndex.h"
#include "core/negatives/CrossNegatives.h"
#include "core/negatives/Negatives.h"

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
constexpr std::int64_t kEntriesPerAdGroup = 2000;
constexpr std::int64_t kNegatives = 10'000;

const plovera::StringKeywordLines& largestBox()
{
    static const plovera::StringKeywordLines box(plovera::bench::keywordList(kLargest, 0, false));
    return box;
}

// Words of the benchmark keywords (KeywordGenerator.h) and words no keyword holds.
constexpr const char* kKeywordWords[] = { "red", "blue", "running", "shoes", "cheap", "buy",
    "online", "women", "men", "kids", "sale", "leather", "boots", "near", "me", "best" };
constexpr const char* kOtherWords[] = { "free", "jobs", "repair", "used", "diy", "pattern",
    "wholesale", "rental", "torrent", "crack", "manual", "recall", "lawsuit", "salary" };

// 10,000 negatives as a person might bring them: most never meet a keyword (a word of their
// own, alone or beside a keyword word), some name a keyword's number (phrase) or a whole keyword
// (exact), and `common` of them are two of the keywords' own common words as a phrase, each of
// which blocks thousands of keywords.
std::string negativesText(std::int64_t common)
{
    std::uint64_t seed = 0x51ed2701ULL;
    auto next = [&seed](std::uint64_t below) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return (seed >> 33) % below;
    };
    std::string text;
    for (std::int64_t i = 0; i < kNegatives; ++i) {
        // Every (kNegatives / common)-th negative is a common one.
        const std::uint64_t kind = (common > 0 && i % (kNegatives / common) == 0) ? 99 : next(99);
        const std::string other
            = std::string(kOtherWords[next(std::size(kOtherWords))]) + std::to_string(next(1000));
        const std::string word = kKeywordWords[next(std::size(kKeywordWords))];
        const std::string number = std::to_string(1 + next(static_cast<std::uint64_t>(kLargest)));
        if (kind < 40)
            text += other;
        else if (kind < 70)
            text += word + " " + other;
        else if (kind < 80)
            text += "\"" + other + " " + word + "\"";
        else if (kind < 90)
            text += "\"" + word + " " + number + "\"";
        else if (kind < 99)
            text += "[" + word + " " + number + "]";
        else
            text += "\"" + word + " " + kKeywordWords[next(std::size(kKeywordWords))] + "\"";
        text += "\r\n";
    }
    return text;
}

// The run's campaigns, ad groups and entries as the numbered grouping packs them: each keyword
// Broad, Exact, Phrase, 2000 entries to an ad group, 100 ad groups to a campaign.
plovera::NegativePlan numberedPlan(std::int64_t keywords)
{
    static constexpr plovera::NegativeMatch kTypes[] = { plovera::NegativeMatch::Broad,
        plovera::NegativeMatch::Exact, plovera::NegativeMatch::Phrase };
    plovera::NegativePlan plan;
    std::int64_t entries = 0;
    for (std::int64_t k = 0; k < keywords; ++k)
        for (const auto type : kTypes) {
            if (entries % kEntriesPerAdGroup == 0) {
                const std::int64_t adGroup = entries / kEntriesPerAdGroup;
                if (adGroup % plovera::kAdGroupsPerCampaign == 0)
                    plan.push_back({ "Campaign " + std::to_string(plan.size() + 1), {} });
                plan.back().adGroups.push_back({ "Ad group " + std::to_string(adGroup + 1), {} });
            }
            plan.back().adGroups.back().entries.push_back({ k, type });
            ++entries;
        }
    return plan;
}

// A list where searches nest inside a campaign: each campaign's keywords in three thirds, "w N",
// "v w N" and "u v w N" for the same numbers, so the broad and phrase keywords of the first
// thirds could serve the searches of the later ones, from other ad groups of the same campaign.
std::string nestedKeywordList(std::int64_t lines)
{
    const std::int64_t perCampaign
        = kEntriesPerAdGroup * plovera::kAdGroupsPerCampaign / 3; // keywords
    const std::int64_t third = perCampaign / 3;
    std::string text;
    text.reserve(static_cast<std::size_t>(lines) * 30);
    for (std::int64_t i = 0; i < lines; ++i) {
        const std::int64_t block = i / perCampaign;
        const std::int64_t inBlock = i % perCampaign;
        const std::int64_t depth = std::min<std::int64_t>(inBlock / third, 2);
        const std::int64_t number = block * third + inBlock % third;
        const auto n = static_cast<std::size_t>(number);
        const std::string w = kKeywordWords[n % 16];
        const std::string v = kKeywordWords[(n / 16) % 16];
        const std::string u = kKeywordWords[(n / 256) % 16];
        if (depth >= 2)
            text += u + " ";
        if (depth >= 1)
            text += v + " ";
        text += w + " " + std::to_string(number);
        if (i + 1 < lines)
            text += "\r\n";
    }
    return text;
}

double peakRssMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

class NullSink final : public plovera::ListSink {
public:
    void write(std::string_view bytes) override
    {
        benchmark::DoNotOptimize(bytes.data());
        size += bytes.size();
    }
    std::size_t size = 0;
};

// The ads of the export benchmark (ExportBench.cpp), so the two files are the same.
const std::vector<plovera::Ad> kThreeAds = {
    plovera::Ad { { "Red Shoes Sale", "Best prices on red shoes", "Free delivery today",
        "www.example.com/shoes/red", "www.example.com/red-shoes" } },
    plovera::Ad { { "Shoe Outlet", "All colours, all sizes", "Order by noon", "www.example.com",
        "www.example.com/outlet" } },
    plovera::Ad { { "Shoes For Less", "Running shoes from 20", "Free returns", "www.example.com",
        "www.example.com/less" } },
};

// The export the conflicts are checked before, without negatives: the figure to compare with.
void BM_GoogleExportWithoutNegatives(benchmark::State& bench)
{
    const plovera::WizardState state = plovera::bench::campaignState(kLargest, true);
    const plovera::ListInput input { state, largestBox(), plovera::bench::kAllMatchTypes, kThreeAds,
        "." };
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
    bench.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    bench.counters["peak_RSS_MB"] = peakRssMegabytes();
}
BENCHMARK(BM_GoogleExportWithoutNegatives)
    ->Name("BM_Negatives/google_export_without_negatives")
    ->Unit(benchmark::kMillisecond);

// 10,000 negatives read and checked against the 1,666,666 keywords; the argument is how many of
// them are common pairs.
void BM_Conflicts(benchmark::State& bench)
{
    const plovera::StringKeywordLines negativesBox(negativesText(bench.range(0)));
    const plovera::StringKeywordLines& keywords = largestBox();
    plovera::NegativeConflicts conflicts;
    std::size_t negatives = 0;
    for (auto _ : bench) {
        const auto parsed = plovera::parseNegatives(negativesBox);
        negatives = parsed.negatives.size();
        conflicts = plovera::findNegativeConflicts(parsed.negatives, keywords);
        benchmark::DoNotOptimize(conflicts.total);
    }
    bench.counters["negatives"] = static_cast<double>(negatives);
    bench.counters["conflicts"] = static_cast<double>(conflicts.total);
    bench.counters["blocked_keywords"] = static_cast<double>(conflicts.blockedKeywords);
    bench.counters["peak_RSS_MB"] = peakRssMegabytes();
}
BENCHMARK(BM_Conflicts)
    ->Name("BM_Negatives/conflicts_10000")
    ->ArgName("common_pairs")
    ->Arg(0)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);

// The same export with 10,000 campaign negatives, as a front end makes it: the negatives read,
// their conflicts with the keywords checked, then the file written with the negatives in each
// of the 25 campaigns. The argument is how many negatives are common pairs, as for the
// conflicts.
void BM_GoogleExportWithNegatives(benchmark::State& bench)
{
    const plovera::WizardState state = plovera::bench::campaignState(kLargest, true);
    const plovera::ListInput input { state, largestBox(), plovera::bench::kAllMatchTypes, kThreeAds,
        "." };
    const plovera::StringKeywordLines negativesBox(negativesText(bench.range(0)));
    plovera::ExportOptions options;
    options.dailyBudgetText = "50";
    plovera::NoProgress progress;
    std::size_t bytes = 0;
    std::int64_t conflicts = 0;
    for (auto _ : bench) {
        options.negatives = plovera::parseNegatives(negativesBox).negatives;
        conflicts = plovera::findNegativeConflicts(options.negatives, largestBox()).total;
        NullSink sink;
        plovera::streamExport(
            plovera::ExportFormat::GoogleAdsEditor, input, options, progress, sink);
        bytes = sink.size;
    }
    bench.counters["conflicts"] = static_cast<double>(conflicts);
    bench.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    bench.counters["peak_RSS_MB"] = peakRssMegabytes();
}
BENCHMARK(BM_GoogleExportWithNegatives)
    ->Name("BM_Negatives/google_export_with_10000_negatives")
    ->ArgName("common_pairs")
    ->Arg(0)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);

// The same export with the 10,000 negatives read and written but their conflicts not checked:
// what the negative rows alone add to the export.
void BM_GoogleExportNegativeRowsOnly(benchmark::State& bench)
{
    const plovera::WizardState state = plovera::bench::campaignState(kLargest, true);
    const plovera::ListInput input { state, largestBox(), plovera::bench::kAllMatchTypes, kThreeAds,
        "." };
    const plovera::StringKeywordLines negativesBox(negativesText(0));
    plovera::ExportOptions options;
    options.dailyBudgetText = "50";
    plovera::NoProgress progress;
    std::size_t bytes = 0;
    for (auto _ : bench) {
        options.negatives = plovera::parseNegatives(negativesBox).negatives;
        NullSink sink;
        plovera::streamExport(
            plovera::ExportFormat::GoogleAdsEditor, input, options, progress, sink);
        bytes = sink.size;
    }
    bench.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    bench.counters["peak_RSS_MB"] = peakRssMegabytes();
}
BENCHMARK(BM_GoogleExportNegativeRowsOnly)
    ->Name("BM_Negatives/google_export_with_10000_negatives_unchecked")
    ->Unit(benchmark::kMillisecond);

// The export with cross-group negatives, worked out and written as ad group negatives: on the
// benchmark list (no search of one keyword is another's) and on the nested list (argument 1),
// where every search of a campaign's later thirds gets exact negatives in other ad groups.
void BM_GoogleExportCrossNegatives(benchmark::State& bench)
{
    static const plovera::StringKeywordLines nested(nestedKeywordList(kLargest));
    const plovera::StringKeywordLines& keywords = bench.range(0) == 1 ? nested : largestBox();
    const plovera::WizardState state = plovera::bench::campaignState(kLargest, true);
    const plovera::ListInput input { state, keywords, plovera::bench::kAllMatchTypes, kThreeAds,
        "." };
    plovera::ExportOptions options;
    options.dailyBudgetText = "50";
    options.crossNegatives = bench.range(1) == 1;
    plovera::NoProgress progress;
    std::size_t bytes = 0;
    for (auto _ : bench) {
        NullSink sink;
        plovera::streamExport(
            plovera::ExportFormat::GoogleAdsEditor, input, options, progress, sink);
        bytes = sink.size;
    }
    bench.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    bench.counters["peak_RSS_MB"] = peakRssMegabytes();
}
BENCHMARK(BM_GoogleExportCrossNegatives)
    ->Name("BM_Negatives/google_export")
    ->ArgNames({ "nested", "cross" })
    ->Args({ 0, 1 })
    ->Args({ 1, 0 })
    ->Args({ 1, 1 })
    ->Unit(benchmark::kMillisecond);

// Cross-group negatives of the whole run; output_MB is the size of the negatives written as
// marked lines ("[keyword]" and CR LF), the smallest form any file gives them.
void runCross(benchmark::State& bench, const plovera::StringKeywordLines& keywords)
{
    const plovera::NegativePlan plan = numberedPlan(kLargest);
    plovera::CrossNegatives cross;
    for (auto _ : bench) {
        cross = plovera::crossGroupNegatives(plan, keywords);
        benchmark::DoNotOptimize(cross.total);
    }
    std::size_t bytes = 0;
    std::string line;
    for (const auto& campaign : cross.lines)
        for (const auto& adGroup : campaign)
            for (const std::int64_t k : adGroup) {
                keywords.readLine(k, line);
                bytes += line.size() + 4;
            }
    bench.counters["cross_negatives"] = static_cast<double>(cross.total);
    bench.counters["output_MB"] = static_cast<double>(bytes) / 1e6;
    bench.counters["peak_RSS_MB"] = peakRssMegabytes();
}

void BM_CrossNegatives(benchmark::State& bench)
{
    runCross(bench, largestBox());
}
BENCHMARK(BM_CrossNegatives)->Name("BM_Negatives/cross_group")->Unit(benchmark::kMillisecond);

void BM_CrossNegativesNested(benchmark::State& bench)
{
    static const plovera::StringKeywordLines nested(nestedKeywordList(kLargest));
    runCross(bench, nested);
}
BENCHMARK(BM_CrossNegativesNested)
    ->Name("BM_Negatives/cross_group_nested")
    ->Unit(benchmark::kMillisecond);

// Linear in the keywords: the nested list at a tenth, a third and the whole of the largest run.
void BM_CrossNegativesScaling(benchmark::State& bench)
{
    const std::int64_t keywords = bench.range(0);
    const plovera::StringKeywordLines nested(nestedKeywordList(keywords));
    const plovera::NegativePlan plan = numberedPlan(keywords);
    std::int64_t total = 0;
    for (auto _ : bench) {
        total = plovera::crossGroupNegatives(plan, nested).total;
        benchmark::DoNotOptimize(total);
    }
    bench.counters["cross_negatives"] = static_cast<double>(total);
    bench.SetComplexityN(keywords);
}
BENCHMARK(BM_CrossNegativesScaling)
    ->Name("BM_Negatives/cross_group_nested_scaling")
    ->Arg(kLargest / 10)
    ->Arg(kLargest / 3)
    ->Arg(kLargest)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace
