#include "cli/Generation.h"

#include "cli/Options.h"
#include "cli/WriteAll.h"

#include "cli/AdsFile.h"
#include "cli/AtomicFile.h"
#include "cli/InputFile.h"
#include "cli/TerminalProgress.h"
#include "core/Messages.h"
#include "core/campaign/Ads.h"
#include "core/generate/ListBuilders.h"
#include "core/keywords/KeywordLines.h"
#include "core/keywords/Keywords.h"
#include "core/run/CampaignRun.h"
#include "core/text.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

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
    ListWriter(AtomicFile* file, bool toStdout)
        : m_file(file)
        , m_toStdout(toStdout)
    {
    }

    void write(std::string_view bytes) override
    {
        std::string error;
        if (m_file && !m_file->write(bytes, error))
            throw ListWriteFailed { fileFailure(error) };
        if (m_toStdout && !writeToStdout(bytes, error))
            throw ListWriteFailed { programSays("cannot write to standard output: " + error) };
    }

    void finish()
    {
        std::string error;
        if (m_file && !m_file->syncAndClose(error))
            throw ListWriteFailed { fileFailure(error) };
    }

private:
    std::string fileFailure(const std::string& error) const
    {
        return programSays("cannot write '" + m_file->targetPath() + "': " + error);
    }

    AtomicFile* m_file;
    bool m_toStdout;
};

bool readAds(const std::string& path, std::vector<Ad>& ads)
{
    if (path.empty())
        return true;
    std::string text;
    std::string error;
    if (!readWholeInput(path, text, error)) {
        report(programSays("cannot read the ads file '" + path + "': " + error));
        return false;
    }
    if (const auto bad = parseAdsText(std::move(text), ads)) {
        report(adsFileErrorMessage(inputDisplayName(path), *bad));
        return false;
    }
    return true;
}

} // namespace

int generateLists(const CliOptions& options)
{
    std::vector<Ad> ads;
    if (!readAds(options.adsPath, ads))
        return kExitBadInput;

    std::string keywordText;
    {
        std::string error;
        if (!readWholeInput(options.keywordsPath, keywordText, error)) {
            report(programSays("cannot read the keywords from "
                + (options.keywordsPath.empty() || options.keywordsPath == "-"
                        ? std::string("standard input")
                        : "'" + options.keywordsPath + "'")
                + ": " + error));
            return kExitBadInput;
        }
    }
    unicodeLineBreaksToLineFeeds(keywordText);
    auto keywordLines = std::make_shared<StringKeywordLines>(std::move(keywordText));
    const std::int64_t lineCount = keywordLines->lineCount();
    CampaignRun run(options.settings, std::move(ads), std::move(keywordLines));

    // "Next" on step 1: the settings checks.
    if (const auto failure = run.checkSettings()) {
        report(std::string(text::kCliErrorLead) + failure->message);
        if (run.ads().empty())
            report(text::kCliNoAdsHint);
        return kExitBadInput;
    }

    // The output folder is tried before the long part of the run, so a wrong path fails at once.
    const bool toFiles = !options.outputDir.empty();
    std::array<AtomicFile, 3> files;
    if (toFiles) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            std::string error;
            if (!files[i].open(options.outputDir, fileNameOf(kAllLists[i]), error)) {
                report(programSays("cannot write '" + files[i].targetPath() + "': " + error));
                return kExitWriteFailed;
            }
        }
    }

    NoProgress quiet;
    std::optional<TerminalProgress> bar;
    if (::isatty(STDERR_FILENO) && lineCount >= kProgressMinLines)
        bar.emplace(STDERR_FILENO);
    Progress& progress = bar ? static_cast<Progress&>(*bar) : quiet;

    try {
        // "Process": duplicates removed first when asked for, then the keyword checks on what
        // remains.
        if (const auto kept = run.removeDuplicates(progress); kept && kept->duplicates > 0) {
            if (bar)
                bar->clear();
            report(duplicateCaption(kept->duplicates));
        }
        if (const auto failure = run.checkKeywords()) {
            if (bar)
                bar->clear();
            report(std::string(text::kCliErrorLead) + failure->message);
            return kExitBadInput;
        }

        // One list at a time, each streamed to its file or standard output through the
        // builder's buffer: a large campaign never holds a whole list in memory.
        for (std::size_t i = 0; i < kAllLists.size(); ++i) {
            const ListKind kind = kAllLists[i];
            const bool toStdout = options.listToStdout == kind;
            if (!toFiles && !toStdout)
                continue;
            ListWriter writer(toFiles ? &files[i] : nullptr, toStdout);
            try {
                run.streamList(kind, progress, writer);
                writer.finish();
            } catch (const ListWriteFailed& failure) {
                if (bar)
                    bar->clear();
                report(failure.message);
                return kExitWriteFailed;
            }
        }
    } catch (const std::exception& error) {
        if (bar)
            bar->clear();
        report(generationFailedMessage(error));
        return kExitWriteFailed;
    }
    if (bar)
        bar->clear();

    if (toFiles) {
        for (AtomicFile& file : files) {
            std::string error;
            if (!file.commit(error)) {
                report(programSays("cannot write '" + file.targetPath() + "': " + error));
                return kExitWriteFailed;
            }
        }
        std::string error;
        if (!syncDirectory(options.outputDir, error)) {
            report(programSays("cannot flush the folder '" + options.outputDir + "': " + error));
            return kExitWriteFailed;
        }
    }
    return kExitOk;
}

} // namespace plovera::cli
