#include "cli/SearchTermsCommand.h"

#include "cli/AtomicFile.h"
#include "cli/InputFile.h"
#include "cli/Options.h"
#include "cli/ProjectFiles.h"
#include "cli/WriteAll.h"
#include "core/Messages.h"
#include "core/campaign/CampaignModel.h"
#include "core/campaign/Numeric.h"
#include "core/keywords/KeywordFile.h"
#include "core/keywords/KeywordLines.h"
#include "core/searchterms/NgramTable.h"
#include "core/searchterms/SearchTermsReport.h"
#include "core/searchterms/Suggestions.h"
#include "core/text.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace plovera::cli {

namespace {

using namespace plovera::searchterms;

constexpr const char* kDescription
    = "Reads search terms reports (Google Ads' search terms report, CSV or UTF-16 TSV;\n"
      "Microsoft Advertising's search query report, web export or API columns) and writes the\n"
      "n-gram table; on request, the negatives and keywords they suggest.";

constexpr const char* kFooter
    = R"(Table: tab-separated UTF-8, one header line: N-gram, Words, Search terms, Impressions,
  Clicks, Cost, Conversions, Conversion value, CTR, Cost per conversion, Conversion rate;
  highest cost first, then by n-gram. Several reports add up. Words are split on white space
  and case folded; an n-gram counts once per term.
Negatives (--suggest-negatives): n-grams whose terms reached --min-clicks or --min-cost with
  at most --max-conversions, "phrase" or [exact] (an n-gram that only stood as a whole term),
  in the --negatives file format. One that would block a keyword of --keywords or --project,
  or a search term with conversions, is left out and listed in --blocked.
Keywords (--suggest-keywords): search terms with conversions that are not keywords yet.
Exit status: 0 done; 1 an output could not be written; 2 the input or the options were
  refused (the message says why, with the report's line), and nothing is written.)";

void report(std::string_view line)
{
    std::string out(line);
    out += '\n';
    (void)writeAll(STDERR_FILENO, out);
}

std::string programSays(std::string_view what)
{
    return std::string(text::kCliProgramName) + ": " + std::string(what);
}

// An input that could not be read: too large for a run, or the system's reason.
std::string cannotRead(
    const std::string& path, std::size_t maxBytes, bool tooLarge, const std::string& error)
{
    if (tooLarge)
        return programSays("'" + inputDisplayName(path) + "'"
            + std::string(text::kCliInputTooLargeA) + std::to_string(maxBytes >> 20)
            + std::string(text::kCliInputTooLargeB));
    return programSays("cannot read '" + inputDisplayName(path) + "': " + error);
}

bool isStdio(const std::string& path)
{
    return path.empty() || path == "-";
}

// The regular file a path names, to tell an output that is an input.
std::optional<std::pair<dev_t, ino_t>> fileId(const std::string& path)
{
    struct stat info { };
    if (isStdio(path) || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return std::make_pair(info.st_dev, info.st_ino);
}

struct Options {
    std::vector<std::string> reports;
    std::string sizesText = "1-3";
    std::string ngramsPath = "-";
    std::optional<std::int64_t> minClicks;
    std::string minCostText;
    std::string maxConversionsText = "0";
    std::string campaign;
    std::string adGroup;
    std::string keywordsPath;
    std::string projectPath;
    std::string negativesPath;
    std::string keywordsOutPath;
    std::string blockedPath;
};

// One output: where it goes and how its bytes are made.
struct Output {
    std::string option;
    std::string path;
    std::function<void(const std::function<void(std::string_view)>&)> write;
};

int writeOutputs(const std::vector<Output>& outputs)
{
    // Files first, all or none, each in its folder's temporary file; standard output after.
    std::map<std::string, std::unique_ptr<OutputFolder>> folders;
    std::vector<std::unique_ptr<AtomicFile>> files;
    std::vector<AtomicFile*> toCommit;
    const Output* toStdout = nullptr;
    for (const Output& output : outputs) {
        if (isStdio(output.path)) {
            toStdout = &output;
            continue;
        }
        std::string folderPath;
        std::string name;
        splitOutputPath(output.path, folderPath, name);
        std::string error;
        auto& folder = folders[folderPath];
        bool opened = !name.empty();
        if (opened && !folder) {
            folder = std::make_unique<OutputFolder>();
            opened = folder->open(folderPath, error);
            if (!opened)
                folder.reset();
        }
        auto file = std::make_unique<AtomicFile>();
        opened = opened && file->open(*folder, name, error);
        bool written = opened;
        if (opened)
            output.write([&](std::string_view bytes) {
                if (written && !file->write(bytes, error))
                    written = false;
            });
        if (!written || !file->finishWriting(error)) {
            report(programSays("cannot write '" + output.path
                + "': " + (error.empty() ? std::string(std::strerror(EISDIR)) : error)));
            return kExitWriteFailed;
        }
        toCommit.push_back(file.get());
        files.push_back(std::move(file));
    }
    if (!toCommit.empty()) {
        if (const auto failure = commitTogether(toCommit)) {
            report(programSays("cannot write '" + failure->path + "': " + failure->reason));
            return kExitWriteFailed;
        }
    }
    if (toStdout) {
        int failed = 0;
        toStdout->write([&](std::string_view bytes) {
            if (failed == 0)
                failed = writeAll(STDOUT_FILENO, bytes);
        });
        if (failed != 0) {
            report(programSays(std::string(text::kCliCannotWriteStdout) + std::strerror(failed)));
            return kExitWriteFailed;
        }
    }
    return kExitOk;
}

int run(const Options& options, NgramSizes sizes, const SuggestionThresholds& thresholds)
{
    // The campaign's keywords, from a keyword list or a project.
    std::string keywordText;
    if (!options.keywordsPath.empty()) {
        std::string error;
        bool tooLarge = false;
        if (!readWholeInput(
                options.keywordsPath, kMaxKeywordInputBytes, keywordText, error, tooLarge)) {
            report(cannotRead(options.keywordsPath, kMaxKeywordInputBytes, tooLarge, error));
            return kExitBadInput;
        }
    } else if (!options.projectPath.empty()) {
        CampaignModel model;
        if (const auto failure = readProjectFile(options.projectPath, model)) {
            report(*failure);
            return kExitBadInput;
        }
        keywordText = model.keywordText();
    }
    const StringKeywordLines keywords(std::move(keywordText));

    SearchTerms terms;
    for (const std::string& path : options.reports) {
        std::string bytes;
        std::string error;
        bool tooLarge = false;
        if (!readWholeInput(path, kMaxReportBytes, bytes, error, tooLarge)) {
            report(cannotRead(path, kMaxReportBytes, tooLarge, error));
            return kExitBadInput;
        }
        if (const auto failure = readSearchTermsReport(bytes, terms)) {
            std::string where = inputDisplayName(path);
            if (failure->line > 0)
                where += ":" + std::to_string(failure->line);
            report(programSays(where + ": " + failure->message));
            return kExitBadInput;
        }
    }

    NgramFilter filter;
    if (!options.campaign.empty() || !options.adGroup.empty()) {
        // A name no report holds lets no row through: an empty table, not an error.
        filter.campaign = UINT32_MAX;
        for (std::uint32_t c = 0; c < terms.campaigns.size(); ++c)
            if (terms.campaigns[c] == options.campaign)
                filter.campaign = c;
        if (options.campaign.empty())
            filter.campaign.reset();
        if (!options.adGroup.empty()) {
            filter.adGroup = UINT32_MAX;
            for (std::uint32_t g = 0; g < terms.adGroups.size(); ++g)
                if (terms.adGroups[g].name == options.adGroup
                    && (!filter.campaign || terms.adGroups[g].campaign == *filter.campaign))
                    filter.adGroup = g;
        }
    }

    const NgramTable table = NgramTable::build(terms, sizes, filter);
    std::vector<Output> outputs;
    outputs.push_back(
        { "--ngrams", options.ngramsPath, [&](const std::function<void(std::string_view)>& sink) {
             table.writeTabSeparated(sink);
         } });
    NegativeSuggestions negatives;
    if (!options.negativesPath.empty() || !options.blockedPath.empty())
        negatives = suggestNegatives(table, terms, keywords, thresholds);
    if (!options.negativesPath.empty())
        outputs.push_back({ "--suggest-negatives", options.negativesPath,
            [&](const std::function<void(std::string_view)>& sink) {
                sink(negativesFileText(negatives));
            } });
    if (!options.blockedPath.empty())
        outputs.push_back({ "--blocked", options.blockedPath,
            [&](const std::function<void(std::string_view)>& sink) {
                sink(blockedFileText(negatives));
            } });
    if (!options.keywordsOutPath.empty()) {
        const auto suggested = suggestKeywords(terms, keywords, filter);
        outputs.push_back({ "--suggest-keywords", options.keywordsOutPath,
            [suggested](const std::function<void(std::string_view)>& sink) {
                sink(keywordsFileText(suggested));
            } });
    }
    return writeOutputs(outputs);
}

} // namespace

int runSearchTerms(int argc, const char* const* argv)
{
    Options options;
    CLI::App app { kDescription,
        std::string(text::kCliProgramName) + " " + std::string(text::kCliStCommand) };
    app.footer(kFooter);
    app.add_option("REPORT", options.reports, "Search terms report; '-' reads standard input")
        ->type_name("FILE")
        ->required();
    app.add_option("--ngram-sizes", options.sizesText, "The n-gram sizes, 1 to 4")
        ->type_name("N-M")
        ->capture_default_str();
    app.add_option(
           "--ngrams", options.ngramsPath, "Write the n-gram table there ('-': standard output)")
        ->type_name("FILE")
        ->capture_default_str();
    app.add_option("--campaign", options.campaign, "Only the rows of this campaign")
        ->type_name("NAME");
    app.add_option("--ad-group", options.adGroup, "Only the rows of this ad group")
        ->type_name("NAME");
    app.add_option("--min-clicks", options.minClicks,
           "Suggest a negative whose terms had at least this many clicks")
        ->type_name("N")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--min-cost", options.minCostText,
           "Suggest a negative whose terms cost at least this much")
        ->type_name("AMOUNT");
    app.add_option("--max-conversions", options.maxConversionsText,
           "... and had at most this many conversions")
        ->type_name("N")
        ->capture_default_str();
    auto* keywordsOption = app.add_option("--keywords", options.keywordsPath,
                                  "The campaign's keywords, which no suggestion may block")
                               ->type_name("FILE");
    app.add_option("--project", options.projectPath, "The same from a project (.plovera)")
        ->type_name("FILE")
        ->excludes(keywordsOption);
    app.add_option("--suggest-negatives", options.negativesPath,
           "Write the suggested negatives there, in the --negatives file format")
        ->type_name("FILE");
    app.add_option("--suggest-keywords", options.keywordsOutPath,
           "Write the suggested keywords there, one per line")
        ->type_name("FILE");
    app.add_option("--blocked", options.blockedPath,
           "Write the candidates left out there, with what each would block")
        ->type_name("FILE");

    NgramSizes sizes = 0;
    SuggestionThresholds thresholds;
    try {
        app.parse(argc, argv);
        const auto parsedSizes = parseNgramSizes(options.sizesText);
        if (!parsedSizes)
            throw CLI::ValidationError("--ngram-sizes", std::string(text::kCliStNgramSizes));
        sizes = *parsedSizes;
        thresholds.minClicks = options.minClicks;
        if (app.count("--min-cost") > 0) {
            // An amount as every amount option reads it, then as millionths.
            const PlatformAmount amount = platformAmount(options.minCostText);
            if (amount.rule != AmountRule::Fits)
                throw CLI::ValidationError("--min-cost",
                    "'" + options.minCostText + "' is not an amount from "
                        + std::string(kAmountMinimum) + " to " + std::string(kAmountCeiling));
            thresholds.minCost = *parseReportNumber(amount.text, 6);
        }
        const auto maxConversions = parseReportNumber(options.maxConversionsText, 6);
        if (!maxConversions || options.maxConversionsText.empty())
            throw CLI::ValidationError("--max-conversions",
                "'" + options.maxConversionsText + "' is not a number of conversions");
        thresholds.maxConversions = *maxConversions;
    } catch (const CLI::ParseError& error) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = app.exit(error, out, err);
        if (const int failed = writeAll(STDOUT_FILENO, out.str()); failed != 0) {
            report(programSays(std::string(text::kCliCannotWriteStdout) + std::strerror(failed)));
            return kExitWriteFailed;
        }
        (void)writeAll(STDERR_FILENO, err.str());
        return status == 0 ? kExitOk : kExitBadInput;
    }

    if ((!options.negativesPath.empty() || !options.blockedPath.empty()) && !thresholds.minClicks
        && !thresholds.minCost) {
        report(text::kCliStNeedsThreshold);
        return kExitBadInput;
    }
    // One input from standard input, one output to standard output, no output over an input
    // or over another output.
    std::vector<std::string> inputs = options.reports;
    inputs.push_back(options.keywordsPath);
    inputs.push_back(options.projectPath);
    int stdinInputs = 0;
    for (const std::string& path : inputs)
        stdinInputs += path == "-" ? 1 : 0;
    const std::vector<std::pair<std::string, std::string>> outputs {
        { "--ngrams", options.ngramsPath }, { "--suggest-negatives", options.negativesPath },
        { "--suggest-keywords", options.keywordsOutPath }, { "--blocked", options.blockedPath }
    };
    int stdoutOutputs = 0;
    std::vector<std::pair<dev_t, ino_t>> taken;
    for (const std::string& path : inputs)
        if (const auto id = fileId(path))
            taken.push_back(*id);
    for (const auto& [option, path] : outputs) {
        if (path.empty() && option != "--ngrams")
            continue;
        stdoutOutputs += isStdio(path) ? 1 : 0;
        const auto id = fileId(path);
        if (id && std::find(taken.begin(), taken.end(), *id) != taken.end()) {
            report(programSays(
                "the output '" + path + "' is an input" + std::string(text::kCliOutputIsInput)));
            return kExitBadInput;
        }
        if (id)
            taken.push_back(*id);
    }
    if (stdinInputs > 1 || stdoutOutputs > 1) {
        report(text::kCliStOneStdin);
        return kExitBadInput;
    }

    try {
        return run(options, sizes, thresholds);
    } catch (const std::bad_alloc& error) {
        report(generationFailedMessage(error));
        return kExitWriteFailed;
    }
}

} // namespace plovera::cli
