#include "cli/Generation.h"

#include "cli/AdsFile.h"
#include "cli/AtomicFile.h"
#include "cli/FeedThread.h"
#include "cli/InputFile.h"
#include "cli/NegativesFile.h"
#include "cli/Options.h"
#include "cli/OptionsModel.h"
#include "cli/ProjectFiles.h"
#include "cli/Signals.h"
#include "cli/TerminalProgress.h"
#include "cli/WriteAll.h"
#include "core/Messages.h"
#include "core/TextBytes.h"
#include "core/ads/ClassicAds.h"
#include "core/ads/RsaText.h"
#include "core/campaign/Ads.h"
#include "core/export/Export.h"
#include "core/export/ExportRefusal.h"
#include "core/generate/ListBuilders.h"
#include "core/keywords/KeywordFile.h"
#include "core/keywords/KeywordLines.h"
#include "core/keywords/KeywordStream.h"
#include "core/keywords/Keywords.h"
#include "core/mix/Mixer.h"
#include "core/plan/StepChecks.h"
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

// finalUrls: the ads' destination URLs become the final URLs of a platform file, so one the
// platforms cannot take is refused here with its line.
bool readAds(const std::string& path, std::vector<Ad>& ads, bool finalUrls)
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
    const std::size_t first = ads.size();
    std::vector<std::int64_t> lines;
    if (const auto bad = parseAdsText(std::move(text), ads, &lines)) {
        report(adsFileErrorMessage(inputDisplayName(path), *bad));
        return false;
    }
    for (std::size_t i = 0; finalUrls && i < lines.size(); ++i) {
        if (const auto problem = ads::destinationUrlProblem(ads[first + i])) {
            report(programSays(
                inputDisplayName(path) + ':' + std::to_string(lines[i]) + ": " + *problem));
            return false;
        }
    }
    return true;
}

// The responsive ads of --rsa, checked as the export checks them; false once the refusal, with
// its line, has been reported.
// The responsive ads of the --rsa file, or of the project where no file was named (named then
// in messages as the project).
bool readResponsiveAds(const CliOptions& options, std::vector<ads::ResponsiveAd>& responsiveAds)
{
    const bool fromProject = options.rsaPath.empty() && options.projectRsaText;
    const std::string& path = fromProject ? options.projectPath : options.rsaPath;
    std::string text;
    std::string error;
    bool tooLarge = false;
    if (fromProject)
        text = *options.projectRsaText;
    else if (!readWholeInput(path, kMaxAdsFileBytes, text, error, tooLarge)) {
        report(tooLarge
                ? tooLargeMessage("the responsive ads file '" + path + "'", kMaxAdsFileBytes)
                : programSays("cannot read the responsive ads file '" + path + "': " + error));
        return false;
    }
    const auto naming = options.settings.naming == AdGroupNaming::Campaign
        ? ads::AdGroupNaming::Numbered
        : ads::AdGroupNaming::Named;
    if (const auto bad = ads::readRsaText(text, naming, responsiveAds)) {
        report(std::string(text::kCliErrorLead)
            + ads::rsaTextErrorMessage(inputDisplayName(path), *bad));
        return false;
    }
    return true;
}

// Theme naming's chosen themes as the model holds them (themesTextOf); none without a themes
// file (or the project's themes where no file was named).
bool readThemes(const CliOptions& options, std::string& themes)
{
    const std::string& path = options.themesPath;
    themes.clear();
    if (path.empty() && !options.projectThemesText)
        return true;
    std::string text;
    std::string error;
    bool tooLarge = false;
    if (path.empty())
        text = *options.projectThemesText;
    else if (!readWholeInput(path, kMaxAdsFileBytes, text, error, tooLarge)) {
        report(tooLarge ? tooLargeMessage("the themes file '" + path + "'", kMaxAdsFileBytes)
                        : programSays("cannot read the themes file '" + path + "': " + error));
        return false;
    }
    themes = themesTextOf(text);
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

// Whether the platform file takes its ads from --rsa: only a format that holds ads does, and
// not when asked to leave them out; the others do not read the file.
bool responsiveAdsUsed(const CliOptions& options)
{
    return (!options.rsaPath.empty() || options.projectRsaText) && exportHoldsAds(options.format)
        && !options.exportOptions.withoutAds;
}

// Whether the output holds ads, so that "Next"'s rule of at least one ad applies: the classic
// ad text list always does, the platform files unless asked to leave the ads out or given
// their ads by --rsa; the marked keywords never do. Where it holds none, the ads file is not
// read.
bool adsNeeded(const CliOptions& options)
{
    if (options.format == ExportFormat::Classic)
        return true;
    return exportHoldsAds(options.format) && !options.exportOptions.withoutAds
        && !responsiveAdsUsed(options);
}

// A file an input comes from, for the check that no output is one of them.
struct NamedInput {
    std::string what; // as messages name it
    std::string path; // empty: standard input
};

// Whether the output path is, or leads to, the same regular file as the input.
bool sameFile(const std::string& output, const NamedInput& input)
{
    struct stat out { };
    struct stat in { };
    if (::stat(output.c_str(), &out) != 0 || !S_ISREG(out.st_mode))
        return false;
    const int got
        = input.path.empty() ? ::fstat(STDIN_FILENO, &in) : ::stat(input.path.c_str(), &in);
    return got == 0 && S_ISREG(in.st_mode) && in.st_dev == out.st_dev && in.st_ino == out.st_ino;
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

// An export refused: the core's sentence, and the option that answers it, if any.
int refuse(const ExportProblem& problem)
{
    report(exportRefusalText(problem, ExportFrontEnd::CommandLine));
    return kExitBadInput;
}

// The keyword input could not be read; the reason has been reported.
struct KeywordInputFailed { };

// The keywords of the command line, read as they come from the keyword file, standard input or
// the project: cleaned and freed of duplicates a block at a time, refused at the first line past
// the run's limits, and handed meanwhile to the keyword list's writer, or to the splitting of
// their words for theme naming (words), where one is running on the feed.
class KeywordInput final : public KeywordSource {
public:
    KeywordInput(const CliOptions& options, FeedThread* feed,
        std::shared_ptr<themes::KeywordWords> words = nullptr)
        : m_options(options)
        , m_feed(feed)
        , m_words(std::move(words))
    {
    }

    std::optional<Read> read(bool cleanUp, std::int64_t lineLimit, Progress& /*progress*/,
        const DuplicateFoundCallback& /*onDuplicateFound*/) override
    {
        KeywordStream stream(cleanUp, lineLimit, kMaxKeywordInputBytes);
        std::size_t fed = 0;
        const auto feedKeptLines = [&] {
            if (!m_feed)
                return;
            const std::string_view kept = stream.keptText();
            if (kept.size() <= fed)
                return;
            // A failure to write shows when the feed finishes, after the input's own checks.
            m_feed->add(kept.substr(fed));
            fed = kept.size();
        };
        std::string error;
        if (m_options.mixer) {
            // Straight into the stream a block at a time, as a file's blocks would come; the
            // stream's refusal stops the mixing.
            (void)mix::mixKeywords(mix::slotsOf(m_options.mixer->lists),
                m_options.mixer->permutations, [&](std::string_view block) {
                    const bool taken = stream.feed(block);
                    feedKeptLines();
                    return taken;
                });
        } else if (m_options.keywordsFromProject)
            feedProjectKeywords(*m_options.project->keywords(), stream, feedKeptLines);
        else if (!cli::readKeywords(m_options.keywordsPath, stream, error, feedKeptLines)) {
            report(programSays("cannot read the keywords from "
                + keywordInputName(m_options.keywordsPath) + ": " + error));
            throw KeywordInputFailed {};
        }
        if (!stream.finish()) {
            if (stream.refusal() != KeywordStream::Refusal::TooLarge)
                return std::nullopt;
            report(tooLargeMessage("the keyword input "
                    + (m_options.mixer ? std::string("mixed from the --mix lists")
                            : m_options.keywordsFromProject
                            ? "of the project '" + m_options.projectPath + "'"
                            : m_options.keywordsPath.empty() || m_options.keywordsPath == "-"
                            ? std::string("on standard input")
                            : "'" + m_options.keywordsPath + "'"),
                kMaxKeywordInputBytes));
            throw KeywordInputFailed {};
        }
        feedKeptLines();
        return Read { stream.takeLines(), stream.duplicates(), takeWords() };
    }

private:
    // The words split on the feed, once it has split every line; none when it failed (the run
    // then splits the lines itself, and meets the failure where it always did).
    std::shared_ptr<themes::KeywordWords> takeWords()
    {
        if (!m_words || !m_feed)
            return nullptr;
        try {
            m_feed->finish();
        } catch (const std::exception&) {
            return nullptr;
        }
        return std::move(m_words);
    }

    const CliOptions& m_options;
    FeedThread* m_feed;
    std::shared_ptr<themes::KeywordWords> m_words;
};

// One run of the command line, in the stages of the window's "Next" and "Process": the outputs
// checked against the inputs, the settings and the ads, the keywords read (the keyword list
// written meanwhile where it can be), the keywords checked, the output written. Each stage
// returns the exit status when the run ends there.
class CommandLineRun {
public:
    explicit CommandLineRun(const CliOptions& options)
        : m_options(options)
        , m_exportOptions(options.exportOptions)
        , m_oneFile(options.format != ExportFormat::Classic)
        , m_toFiles(m_oneFile ? !isStandardOutput(options) : !options.outputDir.empty())
    {
    }

    int run()
    {
        setUpSignals(!m_toFiles);
        using Stage = std::optional<int> (CommandLineRun::*)();
        for (const Stage stage : { &CommandLineRun::refuseOutputThatIsAnInput,
                 &CommandLineRun::checkSettingsAndAds, &CommandLineRun::startKeywordList,
                 &CommandLineRun::readAndCheckKeywords, &CommandLineRun::checkNegativeConflicts }) {
            if (const std::optional<int> status = (this->*stage)())
                return *status;
        }
        return m_oneFile ? exportOneFile() : writeClassicLists();
    }

private:
    bool themeNaming() const { return m_options.settings.naming == AdGroupNaming::Theme; }

    // The files the run reads, and the ones it would write.
    std::vector<NamedInput> inputs() const
    {
        std::vector<NamedInput> read;
        if (m_options.project && m_options.projectPath == "-")
            read.push_back({ std::string(text::kCliProjectOnStdin), std::string() });
        else if (m_options.project)
            read.push_back(
                { "the project '" + m_options.projectPath + "'", m_options.projectPath });
        const bool keywordsFromStdin
            = m_options.keywordsPath.empty() || m_options.keywordsPath == "-";
        for (const std::string& path : m_options.mixPaths)
            read.push_back({ "the mix list '" + path + "'", path });
        if (!m_options.keywordsFromProject && !m_options.mixer)
            read.push_back(
                { keywordsFromStdin ? std::string("standard input")
                                    : "the keyword file '" + m_options.keywordsPath + "'",
                    keywordsFromStdin ? std::string() : m_options.keywordsPath });
        if (!m_options.adsFromProject && !m_options.adsPath.empty() && adsNeeded(m_options)) {
            const bool adsFromStdin = m_options.adsPath == "-";
            read.push_back({ adsFromStdin ? std::string("standard input")
                                          : "the ads file '" + m_options.adsPath + "'",
                adsFromStdin ? std::string() : m_options.adsPath });
        }
        if (responsiveAdsUsed(m_options) && !m_options.rsaPath.empty()) {
            const bool fromStdin = m_options.rsaPath == "-";
            read.push_back({ fromStdin ? std::string("standard input")
                                       : "the responsive ads file '" + m_options.rsaPath + "'",
                fromStdin ? std::string() : m_options.rsaPath });
        }
        if (!m_options.negativesPath.empty())
            read.push_back({ "the negatives file '" + m_options.negativesPath + "'",
                m_options.negativesPath == "-" ? std::string() : m_options.negativesPath });
        if (!m_options.themesPath.empty() && themeNaming()) {
            const bool themesFromStdin = m_options.themesPath == "-";
            read.push_back({ themesFromStdin ? std::string("standard input")
                                             : "the themes file '" + m_options.themesPath + "'",
                themesFromStdin ? std::string() : m_options.themesPath });
        }
        return read;
    }

    std::vector<std::string> outputs() const
    {
        std::vector<std::string> written;
        if (m_oneFile && m_toFiles)
            written.push_back(m_options.outputPath);
        if (!m_oneFile && m_toFiles) {
            const std::string folder = m_options.outputDir.back() == '/'
                ? m_options.outputDir
                : m_options.outputDir + "/";
            for (const ListKind kind : kAllLists)
                written.push_back(folder + std::string(fileNameOf(kind)));
        }
        return written;
    }

    // An output that is one of the inputs (the same file, however it is named or linked) would
    // be replaced by what was made of it: refused before anything is read or written.
    std::optional<int> refuseOutputThatIsAnInput()
    {
        for (const std::string& output : outputs()) {
            for (const NamedInput& input : inputs()) {
                if (!sameFile(output, input))
                    continue;
                report(programSays("the output '" + output + "' is " + input.what
                    + std::string(text::kCliOutputIsInput)));
                return kExitBadInput;
            }
        }
        return std::nullopt;
    }

    // "Next" on step 1 first: the settings fix how many keyword lines the account limits can
    // take, so no more of the input than that is ever held.
    std::optional<int> checkSettingsAndAds()
    {
        const bool needAds = adsNeeded(m_options);
        // What the run reads of the files the options name; the project's ads stand where no
        // ads file was named. An output that holds no ads has none: the ads file is not read.
        OptionInputs read;
        if (!needAds || !m_options.adsFromProject) {
            std::vector<Ad>& ads = read.ads.emplace();
            if (needAds
                && !readAds(m_options.adsPath, ads, m_oneFile && !responsiveAdsUsed(m_options)))
                return kExitBadInput;
        }
        if (responsiveAdsUsed(m_options)) {
            std::vector<ads::ResponsiveAd> written;
            if (!readResponsiveAds(m_options, written))
                return kExitBadInput;
            read.responsiveAdLines = responsiveAdLinesOf(written);
            m_exportOptions.responsiveAds = std::move(written);
        }
        if (themeNaming() && !readThemes(m_options, read.themesText.emplace()))
            return kExitBadInput;
        // The keywords are read later, by the run's own preparation (readAndCheckKeywords):
        // the model's lines are empty until then.
        read.keywordText.emplace();
        m_run.emplace(modelOf(m_options, std::move(read)), needAds);
        // Checked again when the run is prepared; here first, so that nothing more is read
        // with settings the run refuses.
        if (const auto failure = m_run->checkSettings()) {
            report(std::string(text::kCliErrorLead) + failure->message);
            if (needAds && m_run->ads().empty())
                report(text::kCliNoAdsHint);
            return kExitBadInput;
        }
        if (!m_options.negativesPath.empty()
            && !readNegativesFile(m_options.negativesPath, m_exportOptions.negatives))
            return kExitBadInput;
        if (m_options.negativesPath.empty() && m_options.projectNegativesText
            && !parseNegativesText(*m_options.projectNegativesText, m_exportOptions.negatives))
            return kExitBadInput;
        // The export's own settings (the daily budget, the ads, the negatives a format cannot
        // take) are refused with the others, before a long input is read; without keywords
        // nothing else can be found wrong yet.
        if (m_oneFile) {
            NoProgress quiet;
            if (const auto problem
                = checkExport(m_options.format, m_run->listInput(), m_exportOptions, quiet))
                return refuse(*problem);
        }
        return std::nullopt;
    }

    // Takes the output folder and starts the three files. The folder is held to the end, so
    // runs writing the same folder take turns.
    bool openClassicOutput()
    {
        m_folder.emplace();
        if (!m_folder->open(m_options.outputDir, m_outputError)) {
            m_outputFailurePath = m_folder->pathOf(fileNameOf(kAllLists[0]));
            m_folder.reset();
            return false;
        }
        for (std::size_t i = 0; i < m_files.size(); ++i) {
            if (!m_files[i].open(*m_folder, fileNameOf(kAllLists[i]), m_outputError)) {
                m_outputFailurePath = m_files[i].targetPath();
                for (AtomicFile& file : m_files)
                    file.discard();
                m_folder.reset();
                return false;
            }
        }
        return true;
    }

    // The keyword list, the largest by far, is written to its file while the keywords are
    // read, so that the disk is busy while the input is: a file can still be dropped if the
    // input is refused, where standard output or a stream could not take anything back. Only
    // into a folder that is already there, so that a refused input makes none; a folder that
    // cannot be written is reported after the input's own faults, as it is when taken later.
    std::optional<int> startKeywordList()
    {
        // Theme naming places a keyword only once its theme is named: its words are split
        // while the keywords are read, and the list is written while the themes are named.
        if (themeNaming())
            startThemeWords();
        if (!m_toFiles || m_oneFile || m_options.listToStdout == ListKind::Keywords
            || !isExistingFolder(m_options.outputDir) || !openClassicOutput()
            || m_files[kKeywordsFile].isStream())
            return std::nullopt;
        m_keywordWriter.emplace(
            &m_files[kKeywordsFile], m_files[kKeywordsFile].targetPath(), /*toStdout=*/false);
        if (themeNaming()) {
            m_run->writeKeywordListWhileGrouping(*m_keywordWriter);
            return std::nullopt;
        }
        try {
            m_keywordFeed.emplace(m_run->listInput(), *m_keywordWriter);
            m_feedThread.emplace(*m_keywordFeed);
        } catch (const std::exception&) {
            // Settings no list can be made with (the list's own pass reports them), or no
            // thread to spare: the list is written after the reading, as the others are.
            m_keywordFeed.reset();
            m_keywordWriter.reset();
        }
        return std::nullopt;
    }

    // Theme naming's grouping starts from the keywords' words: they are split on a thread of
    // their own while the main thread reads and removes duplicates, a block of kept lines at a
    // time, in every output. Without a thread to spare (or a language the run would refuse
    // anyway) the grouping splits them after the reading, as it always can.
    void startThemeWords()
    {
        try {
            auto words = std::make_shared<themes::KeywordWords>(m_run->settings().themes->language);
            // The feed holds the words too: a refused input drops the run's hold on them while
            // the thread may still be splitting.
            m_wordsThread.emplace(
                [words](std::string_view lines) { words->addLines(lines); }, [] {});
            m_themeWords = std::move(words);
        } catch (const std::exception&) {
            m_wordsThread.reset();
        }
    }

    // "Process" on step 2: the run's preparation, with the keywords read from the input as
    // it comes (KeywordInput), and its checks in the window's order.
    std::optional<int> readAndCheckKeywords()
    {
        KeywordInput input(m_options,
            m_feedThread        ? &*m_feedThread
                : m_wordsThread ? &*m_wordsThread
                                : nullptr,
            std::move(m_themeWords));
        NoProgress quiet;
        std::optional<DuplicateRemovalResult> cleanedUp;
        try {
            if (const auto failure = m_run->prepare(input, quiet, &cleanedUp)) {
                report(std::string(text::kCliErrorLead) + failure->message);
                return kExitBadInput;
            }
        } catch (const KeywordInputFailed&) {
            return kExitBadInput;
        }
        if (cleanedUp && cleanedUp->duplicates > 0)
            report(duplicateCaption(cleanedUp->duplicates));
        return std::nullopt;
    }

    // Negatives that block the run's own keywords, before anything is written.
    std::optional<int> checkNegativeConflicts()
    {
        if (!negativeConflictsAllowed(
                m_exportOptions.negatives, m_run->keywords(), m_options.allowNegativeConflicts))
            return kExitBadInput;
        return std::nullopt;
    }

    // The keyword list written while the keywords were read, finished first, so that a write
    // that failed there is reported as the keyword list's, not as the next list's.
    std::optional<int> finishKeywordList(RunProgress& bar)
    {
        if (!m_keywordWriter)
            return std::nullopt;
        if (!m_feedThread && !m_run->keywordListWrittenWhileGrouping()) {
            // Settings no list can be made with: the list's own pass reports them.
            m_keywordWriter.reset();
            return std::nullopt;
        }
        try {
            if (m_feedThread)
                m_feedThread->finish();
            else
                m_run->finishKeywordListWrittenWhileGrouping();
            m_keywordWriter->finish();
        } catch (const ListWriteFailed& failure) {
            bar.clear();
            report(failure.message);
            return kExitWriteFailed;
        }
        return std::nullopt;
    }

    int writeClassicLists()
    {
        RunProgress bar(m_run->keywords().lineCount());
        if (m_toFiles && !m_folder && !openClassicOutput()) {
            report(programSays("cannot write '" + m_outputFailurePath + "': " + m_outputError));
            return kExitWriteFailed;
        }
        Progress& progress = bar.progress();
        try {
            if (const auto status = finishKeywordList(bar))
                return *status;
            // One list at a time, each streamed to its file or standard output through the
            // builder's buffer: a large campaign never holds a whole list in memory.
            for (std::size_t i = 0; i < kAllLists.size(); ++i) {
                const ListKind kind = kAllLists[i];
                const bool toStdout = m_options.listToStdout == kind;
                if ((!m_toFiles && !toStdout) || (i == kKeywordsFile && m_keywordWriter))
                    continue;
                try {
                    ListWriter writer(
                        m_toFiles ? &m_files[i] : nullptr, m_files[i].targetPath(), toStdout);
                    m_run->streamList(kind, progress, writer);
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

        if (m_toFiles) {
            const std::array<AtomicFile*, 3> all { &m_files[0], &m_files[1], &m_files[2] };
            if (const auto failure = commitTogether(all)) {
                report(programSays("cannot write '" + failure->path + "': " + failure->reason));
                return kExitWriteFailed;
            }
            for (const AtomicFile* file : all)
                if (const std::string wrote = wroteMessage(*file, file->targetPath());
                    !wrote.empty())
                    report(wrote);
        }
        return kExitOk;
    }

    // A one-file format. Nothing reaches standard output or a stream and no file is replaced
    // unless the whole export passes the checks: a stream cannot take back what it was given,
    // so the run is checked in full first; a file is written to its temporary file in one pass
    // that checks as it goes, and a refusal drops it (the check pass would cost about as much
    // as the write).
    int exportOneFile()
    {
        RunProgress bar(m_run->keywords().lineCount());
        const ListInput input = m_run->listInput();
        OutputFolder folder;
        AtomicFile file;
        if (m_toFiles) {
            std::string folderPath;
            std::string name;
            splitOutputPath(m_options.outputPath, folderPath, name);
            std::string error;
            // "dir/" names a folder, not a file in it.
            const bool opened
                = !name.empty() && folder.open(folderPath, error) && file.open(folder, name, error);
            if (!opened) {
                report(programSays("cannot write '" + m_options.outputPath
                    + "': " + (error.empty() ? std::string(std::strerror(EISDIR)) : error)));
                return kExitWriteFailed;
            }
        }
        const bool checkFirst = !m_toFiles || file.isStream();
        PassesProgress progress(bar.progress(), checkFirst ? 2 : 1);
        if (checkFirst) {
            try {
                if (const auto problem
                    = checkExport(m_options.format, input, m_exportOptions, progress)) {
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

        ListWriter writer(m_toFiles ? &file : nullptr, m_options.outputPath, !m_toFiles);
        ExportSummary summary;
        try {
            summary = streamExport(m_options.format, input, m_exportOptions, progress, writer);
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
        if (m_toFiles) {
            AtomicFile* const one[] { &file };
            if (const auto failure = commitTogether(one)) {
                report(
                    programSays("cannot write '" + m_options.outputPath + "': " + failure->reason));
                return kExitWriteFailed;
            }
        }
        // Written; the person learns which destination URLs of the ads list have no ad.
        if (const auto note = unusedUrlsNote(m_options.format, m_run->ads(), m_exportOptions))
            report(programSays(*note));
        if (summary.caseMerged > 0)
            report(programSays(caseMergedMessage(summary.caseMerged)));
        if (m_options.format == ExportFormat::GoogleAdsEditor
            && m_exportOptions.euPoliticalAds == EuPoliticalAds::Unknown)
            report(programSays(text::kCliEuPoliticalUndeclared));
        if (const std::string wrote = m_toFiles ? wroteMessage(file, m_options.outputPath) : "";
            !wrote.empty())
            report(wrote);
        return kExitOk;
    }

    static constexpr std::size_t kKeywordsFile = 1;
    static_assert(kAllLists[kKeywordsFile] == ListKind::Keywords);

    const CliOptions& m_options;
    // The export's options with the responsive ads read from --rsa and the negatives file
    // read into them.
    ExportOptions m_exportOptions;
    const bool m_oneFile;
    const bool m_toFiles;
    std::optional<OutputFolder> m_folder;
    std::array<AtomicFile, 3> m_files;
    std::string m_outputFailurePath;
    std::string m_outputError;
    std::optional<ListWriter> m_keywordWriter;
    std::optional<KeywordListFeed> m_keywordFeed;
    std::optional<FeedThread> m_feedThread;
    // Theme naming: the keywords' words, split on their own thread while the keywords are read.
    std::shared_ptr<themes::KeywordWords> m_themeWords;
    std::optional<FeedThread> m_wordsThread;
    // Built once the settings and the ads are read; holds no keywords until it is prepared.
    std::optional<CampaignRun> m_run;
};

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
    return CommandLineRun(options).run();
}

int runCommandLine(int argc, const char* const* argv)
{
    try {
        const ParsedCommandLine parsed = parseCommandLine(argc, argv);
        if (!parsed.options)
            return parsed.exitStatus;
        if (!parsed.options->saveProjectPath.empty())
            return saveProject(*parsed.options);
        return generateLists(*parsed.options);
    } catch (const std::bad_alloc& error) {
        // Every file of the run was still temporary: their owners dropped them on the way here.
        report(generationFailedMessage(error));
        return kExitWriteFailed;
    }
}

} // namespace plovera::cli
