// Ad groups by theme on the largest campaign (1,666,666 keywords x 3 match types at 2000 entries
// per ad group) beside campaign naming of the same keywords in the same run:
//   BM_CommandLine/campaign|theme   plovera-cli writing the three lists to files, run as a
//                                   program, over the lists of the run before it (and
//                                   .../..._into_empty_folder: into an empty folder); time and
//                                   its peak memory (child_peak_RSS_MB)
//   BM_Process/campaign|theme       what the window's Process does on its worker: the run
//                                   prepared (duplicates removed) and the three lists built
//                                   whole; peak memory of this process (peak_RSS_MB)
// Both give the CPU time of all threads per run (child_CPU_ms, process_CPU_ms).
// The keywords are products in singular and plural with colours, modifiers and sizes (each
// keyword distinct), so that the themes are what a shop's list would give.
//
// Run BM_Process one case per process to read its peak memory:
//   bench_themes --benchmark_filter='^BM_Process/campaign'  (and '^BM_Process/theme')

#include "core/Progress.h"
#include "core/campaign/Ads.h"
#include "core/generate/ListBuilders.h"
#include "core/keywords/KeywordLines.h"
#include "core/run/CampaignRun.h"
#include "core/themes/Themes.h"

#include "BenchCampaign.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The themed keyword list: every combination of a modifier, a colour, a product in one of its
// two forms, a size and a suffix (some of them empty), taken in a scattered order.
std::string themedKeywords(std::int64_t count)
{
    static const std::vector<std::array<const char*, 2>> kProducts { { "shoe", "shoes" },
        { "boot", "boots" }, { "sandal", "sandals" }, { "jacket", "jackets" },
        { "dress", "dresses" }, { "sock", "socks" }, { "glove", "gloves" }, { "hat", "hats" },
        { "scarf", "scarves" }, { "backpack", "backpacks" }, { "watch", "watches" },
        { "wallet", "wallets" }, { "belt", "belts" }, { "umbrella", "umbrellas" },
        { "lamp", "lamps" }, { "chair", "chairs" }, { "table", "tables" },
        { "mattress", "mattresses" }, { "pillow", "pillows" }, { "knife", "knives" },
        { "battery", "batteries" }, { "charger", "chargers" }, { "laptop", "laptops" },
        { "tent", "tents" }, { "bike", "bikes" }, { "helmet", "helmets" }, { "candle", "candles" },
        { "mug", "mugs" }, { "blanket", "blankets" }, { "kettle", "kettles" } };
    static const std::vector<const char*> kBefore { "", "cheap", "best", "buy", "discount",
        "luxury", "womens", "mens", "kids", "waterproof", "leather", "wool", "vintage", "designer",
        "organic", "lightweight", "portable", "handmade", "custom", "classic" };
    static const std::vector<const char*> kColours { "", "red", "blue", "black", "white", "green",
        "grey", "brown", "pink", "navy", "beige", "yellow" };
    static const std::vector<const char*> kAfter { "", "online", "sale", "near me", "uk", "reviews",
        "for sale", "deals", "outlet", "store", "free shipping", "on sale", "cheap", "2024", "set",
        "gift", "repair", "brands", "price", "clearance", "shop" };
    static const std::vector<const char*> kSizes { "", "small", "large", "xl", "size 8",
        "size 10" };
    const std::int64_t total = static_cast<std::int64_t>(
        kBefore.size() * kColours.size() * kProducts.size() * 2 * kAfter.size() * kSizes.size());
    if (count > total)
        throw std::invalid_argument("more keywords than combinations");
    std::string text;
    text.reserve(static_cast<std::size_t>(count) * 32);
    const auto add = [&text](const char* word) {
        if (*word == '\0')
            return;
        if (!text.empty() && text.back() != '\n')
            text += ' ';
        text += word;
    };
    for (std::int64_t i = 0; i < count; ++i) {
        // 7919 is prime and does not divide the total: every index once, scattered.
        std::int64_t k = (i * 7919 + 13) % total;
        const auto take = [&k](std::size_t n) {
            const auto v = static_cast<std::size_t>(k % static_cast<std::int64_t>(n));
            k /= static_cast<std::int64_t>(n);
            return v;
        };
        const std::size_t before = take(kBefore.size());
        const std::size_t colour = take(kColours.size());
        const std::size_t product = take(kProducts.size() * 2);
        const std::size_t after = take(kAfter.size());
        const std::size_t size = take(kSizes.size());
        add(kBefore[before]);
        add(kColours[colour]);
        add(kProducts[product / 2][product % 2]);
        add(kSizes[size]);
        add(kAfter[after]);
        text += "\r\n";
    }
    return text;
}

const std::string& largestList()
{
    static const std::string text = themedKeywords(plovera::bench::kLargestCampaignKeywords);
    return text;
}

constexpr const char* kAdsText = "Outdoor Gear Sale\tEverything for every trail\tFree delivery "
                                 "today\twww.example.com\thttps://www.example.com/\n";

// The input files, written once into a folder of their own, which goes with what the runs wrote
// there (some 370 MB) when the benchmarks end.
struct InputFolder {
    fs::path dir;
    InputFolder()
        : dir(fs::temp_directory_path() / ("plovera-bench-themes-" + std::to_string(::getpid())))
    {
        fs::create_directories(dir / "out");
        std::ofstream(dir / "keywords.txt", std::ios::binary) << largestList();
        std::ofstream(dir / "ads.tsv", std::ios::binary) << kAdsText;
    }
    InputFolder(const InputFolder&) = delete;
    InputFolder& operator=(const InputFolder&) = delete;
    ~InputFolder()
    {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

const fs::path& inputFolder()
{
    static const InputFolder folder;
    return folder.dir;
}

struct Child {
    int status = -1;
    double peakMegabytes = 0;
    double cpuMilliseconds = 0;
};

double milliseconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
}

// User and system time of this process so far, all its threads.
double processCpuMilliseconds()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
}

Child runCli(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    std::string program = PLOVERA_CLI_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start plovera-cli");
    int status = 0;
    rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    return { WIFEXITED(status) ? WEXITSTATUS(status) : -1,
        static_cast<double>(usage.ru_maxrss) / 1024.0,
        milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime) };
}

// Where a run writes its lists: over those of the same naming's run before it, as when a list
// is made again into the same folder (putting the new files in place then removes the old ones,
// some 330 MB), or into an empty folder. Every timed run of a case starts from the same state.
enum class Folder { OverOldLists, Empty };

void BM_CommandLine(benchmark::State& bench, const char* naming, Folder folder)
{
    const fs::path& dir = inputFolder();
    const fs::path out = dir / "out";
    const std::vector<std::string> args { "--ad-group-names", naming, "--ads",
        (dir / "ads.tsv").string(), "--output-dir", out.string(), (dir / "keywords.txt").string() };
    // Untimed: the lists the first timed run replaces.
    if (folder == Folder::OverOldLists && runCli(args).status != 0) {
        bench.SkipWithError("plovera-cli failed");
        return;
    }
    double peak = 0;
    double cpu = 0;
    for (auto _ : bench) {
        if (folder == Folder::Empty) {
            fs::remove_all(out);
            fs::create_directories(out);
        }
        const auto start = std::chrono::steady_clock::now();
        const Child child = runCli(args);
        cpu += child.cpuMilliseconds;
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (child.status != 0) {
            bench.SkipWithError("plovera-cli failed");
            return;
        }
        bench.SetIterationTime(took.count());
        peak = std::max(peak, child.peakMegabytes);
    }
    bench.counters["child_peak_RSS_MB"] = peak;
    // The program's CPU time, all its threads, per run.
    bench.counters["child_CPU_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    bench.counters["adgroups"] = static_cast<double>(
        std::count(std::istreambuf_iterator<char>(std::ifstream(out / "adgroups.txt").rdbuf()),
            std::istreambuf_iterator<char>(), '\n'));
}

void BM_Process(benchmark::State& bench, bool byTheme)
{
    plovera::CampaignSettings settings;
    if (byTheme)
        settings.themes.emplace();
    std::vector<plovera::Ad> ads(1);
    ads[0].texts = { "Outdoor Gear Sale", "Everything for every trail", "Free delivery today",
        "www.example.com", "https://www.example.com/" };
    std::int64_t adGroups = 0;
    double cpu = 0;
    for (auto _ : bench) {
        // The window hands the run a snapshot of its box; the copy is the box's, not timed.
        bench.PauseTiming();
        auto box = std::make_shared<plovera::StringKeywordLines>(largestList());
        bench.ResumeTiming();
        const double cpuBefore = processCpuMilliseconds();
        plovera::CampaignRun run(settings, ads, std::move(box));
        plovera::NoProgress progress;
        if (run.prepare(progress)) {
            bench.SkipWithError("refused");
            return;
        }
        for (const plovera::ListKind kind : plovera::kAllLists)
            benchmark::DoNotOptimize(run.buildList(kind, progress));
        adGroups = run.state().adGroupCount;
        cpu += processCpuMilliseconds() - cpuBefore;
    }
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    bench.counters["peak_RSS_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    bench.counters["adgroups"] = static_cast<double>(adGroups);
    // CPU time of every thread of the process (the CPU column counts this thread only; theme
    // naming names and splits its themes on a second thread as well).
    bench.counters["process_CPU_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(BM_CommandLine, campaign, "campaign", Folder::OverOldLists)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_CommandLine, theme, "theme", Folder::OverOldLists)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_CommandLine, campaign_into_empty_folder, "campaign", Folder::Empty)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_CommandLine, theme_into_empty_folder, "theme", Folder::Empty)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Process, campaign, false)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Process, theme, true)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
