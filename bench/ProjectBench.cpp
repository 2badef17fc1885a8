// Saving and opening a project of the largest campaign (1,666,666 keywords, 41 MB of keyword
// text) beside its peers: opening the same keywords as a keyword text (the copy and the line
// index a keyword file costs the core) and writing a file of the project's size with fsync (what
// `cp` of such a file plus fsync costs).
//
// Run one benchmark per process to read its peak memory (peak_RSS_MB is the process's high
// water mark):
//   bench_project --benchmark_filter='^BM_Project/open$'   (and so on for each name below)

#include "core/campaign/CampaignModel.h"
#include "core/keywords/KeywordLines.h"
#include "core/project/ProjectFile.h"

#include "BenchCampaign.h"
#include "KeywordGenerator.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

const std::string& largestText()
{
    static const std::string text
        = plovera::bench::keywordList(plovera::bench::kLargestCampaignKeywords, 0, false);
    return text;
}

// A project as a person leaves it: settings, three ads, the keywords.
const plovera::CampaignModel& largestModel()
{
    static const plovera::CampaignModel model = [] {
        plovera::CampaignModel m;
        m.setAds(
            { plovera::makeAd({ "Red Shoes Sale", "Best prices on red shoes", "Free delivery today",
                  "www.example.com/shoes/red", "www.example.com/red-shoes" }),
                plovera::makeAd({ "Shoe Outlet", "All colours, all sizes", "Order by noon",
                    "www.example.com", "www.example.com/outlet" }),
                plovera::makeAd({ "Shoes For Less", "Running shoes from 20", "Free returns",
                    "www.example.com", "www.example.com/less" }) });
        m.setKeywordText(largestText());
        return m;
    }();
    return model;
}

const std::string& largestProject()
{
    static const std::string bytes = plovera::writeProject(largestModel());
    return bytes;
}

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
    bench.counters["peak_RSS_MB"] = peakRssMegabytes();
}

void BM_OpenProject(benchmark::State& bench)
{
    const std::string& bytes = largestProject();
    for (auto _ : bench) {
        plovera::CampaignModel model;
        if (plovera::readProject(bytes, model))
            throw std::runtime_error("the project was refused");
        benchmark::DoNotOptimize(model.keywords()->lineCount());
    }
    report(bench, bytes.size());
}
BENCHMARK(BM_OpenProject)->Name("BM_Project/open")->Unit(benchmark::kMillisecond);

// The peer of open: the keyword text copied in and split into lines, as a keyword file is.
void BM_OpenKeywordText(benchmark::State& bench)
{
    const std::string& text = largestText();
    for (auto _ : bench) {
        plovera::StringKeywordLines lines { std::string(text) };
        benchmark::DoNotOptimize(lines.lineCount());
    }
    report(bench, text.size());
}
BENCHMARK(BM_OpenKeywordText)->Name("BM_Project/open_keyword_text")->Unit(benchmark::kMillisecond);

void BM_SaveProject(benchmark::State& bench)
{
    std::size_t bytes = 0;
    for (auto _ : bench) {
        const std::string file = plovera::writeProject(largestModel());
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    report(bench, bytes);
}
BENCHMARK(BM_SaveProject)->Name("BM_Project/save_bytes")->Unit(benchmark::kMillisecond);

// Writes to a scratch file in TMPDIR (or /tmp) through a ListSink and waits until the bytes
// are on disk.
class ScratchFile final : public plovera::ListSink {
public:
    ScratchFile()
    {
        const char* dir = std::getenv("TMPDIR");
        m_path = std::string(dir && *dir ? dir : "/tmp") + "/plovera-bench-XXXXXX";
        m_fd = ::mkstemp(m_path.data());
        if (m_fd < 0)
            throw std::runtime_error("no scratch file");
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile() override
    {
        ::fsync(m_fd);
        ::close(m_fd);
        ::unlink(m_path.c_str());
    }
    void write(std::string_view bytes) override
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                throw std::runtime_error("cannot write the scratch file");
            done += static_cast<std::size_t>(n);
        }
        m_written += bytes.size();
    }
    std::size_t written() const { return m_written; }

private:
    std::string m_path;
    int m_fd = -1;
    std::size_t m_written = 0;
};

void writeAndSync(const std::string& bytes)
{
    ScratchFile file;
    file.write(bytes);
}

void BM_SaveProjectToFile(benchmark::State& bench)
{
    std::size_t bytes = 0;
    for (auto _ : bench) {
        const std::string file = plovera::writeProject(largestModel());
        writeAndSync(file);
        bytes = file.size();
    }
    report(bench, bytes);
}
BENCHMARK(BM_SaveProjectToFile)->Name("BM_Project/save_file_fsync")->Unit(benchmark::kMillisecond);

// Streamed into the file a buffer at a time, as the window saves, then synced.
void BM_StreamProjectToFile(benchmark::State& bench)
{
    std::size_t bytes = 0;
    for (auto _ : bench) {
        ScratchFile file;
        plovera::writeProject(largestModel(), file);
        bytes = file.written();
    }
    report(bench, bytes);
}
BENCHMARK(BM_StreamProjectToFile)
    ->Name("BM_Project/stream_file_fsync")
    ->Unit(benchmark::kMillisecond);

// The peer of saving: a file of the project's size written and synced, as cp + fsync does.
void BM_WriteSameSize(benchmark::State& bench)
{
    const std::string& bytes = largestProject();
    for (auto _ : bench)
        writeAndSync(bytes);
    report(bench, bytes.size());
}
BENCHMARK(BM_WriteSameSize)
    ->Name("BM_Project/write_same_size_fsync")
    ->Unit(benchmark::kMillisecond);

} // namespace
