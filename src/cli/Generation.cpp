#include "cli/Generation.h"

#include "cli/AdsFile.h"
#include "cli/AtomicFile.h"
#include "cli/FeedThread.h"
#include "cli/InputFile.h"
#include "cli/Options.h"
#include "cli/Signals.h"
#include "cli/TerminalProgress.h"
#include "cli/WriteAll.h"
#include "core/Messages.h"
#include "core/TextBytes.h"
#include "core/campaign/Ads.h"
#include "core/campaign/StepChecks.h"
#include "core/export/Export.h"
#include "core/generate/ListBuilders.h"
#include "core/keywords/KeywordFile.h"
#include "core/keywords/KeywordLines.h"
#include "core/keywords/KeywordStream.h"
#include "core/keywords/Keywords.h"
#include "core/run/CampaignRun.h"
#include "core/text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plovera::cli {

namespace {

void report(std::string_view line)
{
    std::string out(line);
    out += '\n';
    // Nothing more can be done when the messages themselves cannot be written.
    (void)writeAll(STDERR_FILENO, out);
}

std::string programSays(std::string_view what)
{
    std::string line(text::kCliProgramName);
    line += ": ";
    line += what;
    return line;
}

std::string_view fileNameOf(ListKind kind)
{
    switch (kind) {
    case ListKind::AdGroups:
        return text::kCliAdGroupsFile;
    case ListKind::Keywords:
        return text::kCliKeywordsFile;
    case ListKind::AdTexts:
        break;
    }
    return text::kCliAdTextsFile;
}

std::string tooLargeMessage(const std::string& what, std::size_t maxBytes)
{
    std::string message = programSays(what);
    message += text::kCliInputTooLargeA;
    appendNumber(message, static_cast<std::int64_t>(maxBytes >> 20));
    message += text::kCliInputTooLargeB;
    return message;
}

bool writeToStdout(std::string_view bytes, std::string& error)
{
    if (const int failed = writeAll(STDOUT_FILENO, bytes); failed != 0) {
        error = std::strerror(failed);
        return false;
    }
    return true;
}

// A list that could not be written: the message to report, with the system's reason.
struct ListWriteFailed {
    std::string message;
};

// Hands each piece of a list to its file and/or standard output as the builder fills its
// buffer, so no list is ever held whole.
class ListWriter final : public ListSink {
public:
    // path: the file as messages name it.
    ListWriter(AtomicFile* file, std::string path, bool toStdout)
        : m_file(file)
        , m_path(std::move(path))
        , m_toStdout(toStdout)
    {
    }

    void write(std::string_view bytes) override
    {
        std::string error;
        if (m_file && !m_file->write(bytes, error))
            throw ListWriteFailed { fileFailure(error) };
        if (m_toStdout && !writeToStdout(bytes, error))
            throw ListWriteFailed { programSays(std::string(text::kCliCannotWriteStdout) + error) };
    }

    void finish()
    {
        std::string error;
        if (m_file && !m_file->finishWriting(error))
            throw ListWriteFailed { fileFailure(error) };
    }

private:
    std::string fileFailure(const std::string& error) const
    {
        return programSays("cannot write '" + m_path + "': " + error);
    }

    AtomicFile* m_file;
    std::string m_path;
    bool m_toStdout;
};

bool readAds(const std::string& path, std::vector<Ad>& ads)
{
    if (path.empty())
        return true;
    std::string text;
    std::string error;
    bool tooLarge = false;
    if (!readWholeInput(path, kMaxAdsFileBytes, text, error, tooLarge)) {
        report(tooLarge ? tooLargeMessage("the ads file '" + path + "'", kMaxAdsFileBytes)
                        : programSays("cannot read the ads file '" + path + "': " + error));
        return false;
    }
    if (const auto bad = parseAdsText(std::move(text), ads)) {
        report(adsFileErrorMessage(inputDisplayName(path), *bad));
        return false;
    }
    return true;
}

std::string keywordInputName(const std::string& path)
{
    return path.empty() || path == "-" ? std::string("standard input") : "'" + path + "'";
}

bool isExistingFolder(const std::string& path)
{
    struct stat info { };
    return ::stat(path.empty() ? "." : path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isStandardOutput(const CliOptions& options)
{
    return options.outputPath.empty() || options.outputPath == "-";
}

// Whether the output holds ads, so that "Next"'s rule of at least one ad applies: the classic
// ad text list always does, the platform files unless asked to leave the ads out; the marked
// keywords never do.
bool adsNeeded(const CliOptions& options)
{
    if (options.format == ExportFormat::Classic)
        return true;
    return exportHoldsAds(options.format) && !options.exportOptions.withoutAds;
}

// The progress bar, on a terminal and for large runs only.
class RunProgress {
public:
    explicit RunProgress(std::int64_t lineCount)
    {
        if (::isatty(STDERR_FILENO) && lineCount >= kProgressMinLines)
            m_bar.emplace(STDERR_FILENO);
    }

    Progress& progress() { return m_bar ? static_cast<Progress&>(*m_bar) : m_quiet; }
    // Wipes the bar before a message, or at the end.
    void clear()
    {
        if (m_bar)
            m_bar->clear();
    }

private:
    NoProgress m_quiet;
    std::optional<TerminalProgress> m_bar;
};

// Standard output gets a one-file export in two passes over the same keywords, the check and
// the write; one bar covers them all, an equal part each, rather than filling up once per pass
// under the same caption.
class PassesProgress final : public Progress {
public:
    PassesProgress(Progress& bar, int passes)
        : m_bar(bar)
        , m_passes(passes)
    {
    }

    void nextPass() { ++m_pass; }

    void setCaption(std::string_view caption) override
    {
        if (m_pass == 0)
            m_bar.setCaption(caption);
    }
    void setRange(std::int64_t max) override
    {
        m_max = max;
        if (m_pass == 0)
            m_bar.setRange(m_passes * max);
    }
    void setValue(std::int64_t value) override { m_bar.setValue(m_pass * m_max + value); }
    void pump() override { m_bar.pump(); }

private:
    Progress& m_bar;
    int m_passes;
    int m_pass = 0;
    std::int64_t m_max = 0;
};

// The folder and the name of --output, for OutputFolder and AtomicFile.
void splitOutputPath(const std::string& path, std::string& folder, std::string& name)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        folder = ".";
        name = path;
        return;
    }
    folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    name = path.substr(slash + 1);
}

// An export refused: the core's sentence, and the option that answers it, if any.
int refuse(const ExportProblem& problem)
{
    report(std::string(text::kCliErrorLead) + problem.message);
    switch (problem.kind) {
    case ExportProblemKind::DailyBudgetMissing:
    case ExportProblemKind::DailyBudgetInvalid:
        report(text::kCliDailyBudgetHint);
        break;
    case ExportProblemKind::AdsCannotMakeResponsiveSearchAd:
        report(text::kCliWithoutAdsHint);
        break;
    case ExportProblemKind::BeyondPlatformLimit:
        break;
    }
    return kExitBadInput;
}

// A one-file format. Nothing reaches standard output and no file is replaced unless the whole
// export passes the checks: standard output cannot take back what it was given, so the run is
// checked in full first; a file is written to its temporary file in one pass that checks as it
// goes, and a refusal drops it (the check pass would cost about as much as the write).
int exportOneFile(const CampaignRun& run, const CliOptions& options, RunProgress& bar)
{
    const ListInput input = run.listInput();
    const bool toFile = !isStandardOutput(options);
    PassesProgress progress(bar.progress(), toFile ? 1 : 2);
    if (!toFile) {
        try {
            if (const auto problem
                = checkExport(options.format, input, options.exportOptions, progress)) {
                bar.clear();
                return refuse(*problem);
            }
        } catch (const std::exception& error) {
            bar.clear();
            report(generationFailedMessage(error));
            return kExitWriteFailed;
        }
        progress.nextPass();
    }

    OutputFolder folder;
    AtomicFile file;
    if (toFile) {
        std::string folderPath;
        std::string name;
        splitOutputPath(options.outputPath, folderPath, name);
        std::string error;
        // "dir/" names a folder, not a file in it.
        const bool opened
            = !name.empty() && folder.open(folderPath, error) && file.open(folder, name, error);
        if (!opened) {
            report(programSays("cannot write '" + options.outputPath
                + "': " + (error.empty() ? std::string(std::strerror(EISDIR)) : error)));
            return kExitWriteFailed;
        }
    }
    ListWriter writer(toFile ? &file : nullptr, options.outputPath, !toFile);
    try {
        streamExport(options.format, input, options.exportOptions, progress, writer);
        writer.finish();
    } catch (const ListWriteFailed& failure) {
        bar.clear();
        report(failure.message);
        return kExitWriteFailed;
    } catch (const ExportRefused& refused) {
        // The temporary file is dropped with its owner.
        bar.clear();
        return refuse(refused.problem());
    } catch (const std::exception& error) {
        bar.clear();
        report(generationFailedMessage(error));
        return kExitWriteFailed;
    }
    bar.clear();
    if (toFile) {
        AtomicFile* const one[] { &file };
        if (const auto failure = commitTogether(one)) {
            report(programSays("cannot write '" + options.outputPath + "': " + failure->reason));
            return kExitWriteFailed;
        }
    }
    return kExitOk;
}

} // namespace

bool makeStandardStreamsValid()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number is taken, which is this one: the ones below are open.
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened != fd)
            return false;
    }
    return true;
}

int generateLists(const CliOptions& options)
{
    const bool oneFile = options.format != ExportFormat::Classic;
    const bool toFiles = oneFile ? !isStandardOutput(options) : !options.outputDir.empty();
    setUpSignals(!toFiles);

    std::vector<Ad> ads;
    if (!readAds(options.adsPath, ads))
        return kExitBadInput;

    // Duplicates go while the keywords are read, so the run itself keeps the lines it is given.
    CampaignSettings settings = options.settings;
    const bool cleanUp = settings.cleanUp;
    settings.cleanUp = false;

    // "Next" on step 1 first: the settings fix how many keyword lines the account limits can
    // take, so no more of the input than that is ever held.
    const CampaignRun settingsOnly(
        settings, ads, std::make_shared<const StringKeywordLines>(std::string()));
    {
        const std::int64_t adsCount = static_cast<std::int64_t>(ads.size());
        // Where the output holds no ads, the rule of at least one ad is met by none.
        if (const auto failure = stepCheckMessage(settingsOnly.state(), kButtonNext,
                adsNeeded(options) ? adsCount : std::max<std::int64_t>(adsCount, 1))) {
            report(std::string(text::kCliErrorLead) + failure->message);
            if (ads.empty())
                report(text::kCliNoAdsHint);
            return kExitBadInput;
        }
        // The export's own settings (the daily budget, the ads) are refused with the others,
        // before a long input is read; without keywords nothing else can be found wrong yet.
        if (oneFile) {
            NoProgress quiet;
            if (const auto problem = checkExport(
                    options.format, settingsOnly.listInput(), options.exportOptions, quiet))
                return refuse(*problem);
        }
    }
    const std::int64_t maxLines = maxKeywordLines(settingsOnly.state());

    // The output folder is taken before the long part of the run, so a wrong path fails at
    // once, and held to the end, so runs writing the same folder take turns.
    std::optional<OutputFolder> folder;
    std::array<AtomicFile, 3> files;
    std::string outputFailurePath;
    std::string outputError;
    const auto openOutput = [&] {
        folder.emplace();
        if (!folder->open(options.outputDir, outputError)) {
            outputFailurePath = folder->pathOf(fileNameOf(kAllLists[0]));
            folder.reset();
            return false;
        }
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (!files[i].open(*folder, fileNameOf(kAllLists[i]), outputError)) {
                outputFailurePath = files[i].targetPath();
                for (AtomicFile& file : files)
                    file.discard();
                folder.reset();
                return false;
            }
        }
        return true;
    };

    // The keyword list, the largest by far, is written to its file while the keywords are
    // read, so that the disk is busy while the input is: a file can still be dropped if the
    // input is refused, where standard output could not take anything back. Only into a
    // folder that is already there, so that a refused input makes none; a folder that cannot
    // be written is reported after the input's own faults, as it is when taken later.
    const std::size_t keywordsFile = 1;
    static_assert(kAllLists[keywordsFile] == ListKind::Keywords);
    std::optional<ListWriter> keywordWriter;
    std::optional<KeywordListFeed> keywordFeed;
    std::optional<FeedThread> feedThread;
    if (toFiles && !oneFile && options.listToStdout != ListKind::Keywords
        && isExistingFolder(options.outputDir) && openOutput()) {
        keywordWriter.emplace(
            &files[keywordsFile], files[keywordsFile].targetPath(), /*toStdout=*/false);
        try {
            keywordFeed.emplace(settingsOnly.listInput(), *keywordWriter);
            feedThread.emplace(*keywordFeed);
        } catch (const std::exception&) {
            // Settings no list can be made with (the list's own pass reports them), or no
            // thread to spare: the list is written after the reading, as the others are.
            keywordFeed.reset();
            keywordWriter.reset();
        }
    }

    KeywordStream stream(cleanUp, maxLines, kMaxKeywordInputBytes);
    std::size_t fed = 0;
    const auto feedKeptLines = [&] {
        if (!feedThread)
            return;
        const std::string_view kept = stream.keptText();
        if (kept.size() <= fed)
            return;
        // A failure to write shows when the feed finishes, after the input's own checks.
        feedThread->add(kept.substr(fed));
        fed = kept.size();
    };
    {
        std::string error;
        if (!readKeywords(options.keywordsPath, stream, error, feedKeptLines)) {
            report(programSays("cannot read the keywords from "
                + keywordInputName(options.keywordsPath) + ": " + error));
            return kExitBadInput;
        }
    }
    if (!stream.finish()) {
        if (stream.refusal() == KeywordStream::Refusal::TooLarge)
            report(tooLargeMessage("the keyword input "
                    + (options.keywordsPath.empty() || options.keywordsPath == "-"
                            ? std::string("on standard input")
                            : "'" + options.keywordsPath + "'"),
                kMaxKeywordInputBytes));
        else
            report(
                std::string(text::kCliErrorLead) + tooManyCampaignsMessage(settingsOnly.state()));
        return kExitBadInput;
    }
    feedKeptLines();
    const std::int64_t duplicates = stream.duplicates();
    std::shared_ptr<const KeywordLines> keywordLines = stream.takeLines();
    const std::int64_t lineCount = keywordLines->lineCount();
    CampaignRun run(std::move(settings), std::move(ads), std::move(keywordLines));

    // "Process" on step 2, with its checks in the window's order.
    if (const auto failure = run.checkKeywords()) {
        report(std::string(text::kCliErrorLead) + failure->message);
        return kExitBadInput;
    }
    if (cleanUp && duplicates > 0)
        report(duplicateCaption(duplicates));

    RunProgress bar(lineCount);
    if (oneFile)
        return exportOneFile(run, options, bar);

    if (toFiles && !folder && !openOutput()) {
        report(programSays("cannot write '" + outputFailurePath + "': " + outputError));
        return kExitWriteFailed;
    }

    Progress& progress = bar.progress();

    try {
        // One list at a time, each streamed to its file or standard output through the
        // builder's buffer: a large campaign never holds a whole list in memory.
        for (std::size_t i = 0; i < kAllLists.size(); ++i) {
            const ListKind kind = kAllLists[i];
            const bool toStdout = options.listToStdout == kind;
            if (!toFiles && !toStdout)
                continue;
            try {
                if (i == keywordsFile && feedThread) {
                    // Written while the keywords were read.
                    feedThread->finish();
                    keywordWriter->finish();
                    continue;
                }
                ListWriter writer(toFiles ? &files[i] : nullptr, files[i].targetPath(), toStdout);
                run.streamList(kind, progress, writer);
                writer.finish();
            } catch (const ListWriteFailed& failure) {
                bar.clear();
                report(failure.message);
                return kExitWriteFailed;
            }
        }
    } catch (const std::exception& error) {
        bar.clear();
        report(generationFailedMessage(error));
        return kExitWriteFailed;
    }
    bar.clear();

    if (toFiles) {
        const std::array<AtomicFile*, 3> all { &files[0], &files[1], &files[2] };
        if (const auto failure = commitTogether(all)) {
            report(programSays("cannot write '" + failure->path + "': " + failure->reason));
            return kExitWriteFailed;
        }
    }
    return kExitOk;
}

int runCommandLine(int argc, const char* const* argv)
{
    try {
        const ParsedCommandLine parsed = parseCommandLine(argc, argv);
        if (!parsed.options)
            return parsed.exitStatus;
        return generateLists(*parsed.options);
    } catch (const std::bad_alloc& error) {
        // Every file of the run was still temporary: their owners dropped them on the way here.
        report(generationFailedMessage(error));
        return kExitWriteFailed;
    }
}

} // namespace plovera::cli
