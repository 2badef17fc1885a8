#include "cli/Generation.h"

#include "cli/AdsFile.h"
#include "cli/AtomicFile.h"
#include "cli/InputFile.h"
#include "cli/TerminalProgress.h"
#include "core/Messages.h"
#include "core/WizardState.h"
#include "core/campaign/Ads.h"
#include "core/campaign/StepChecks.h"
#include "core/generate/ListBuilders.h"
#include "core/keywords/DuplicateRemoval.h"
#include "core/keywords/KeywordLines.h"
#include "core/keywords/Keywords.h"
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

// The window's campaign box takes no more than this many characters.
constexpr std::size_t kCampaignTypingLimit = 256;

constexpr std::array<ListKind, 3> kAllLists { ListKind::AdGroups, ListKind::Keywords,
    ListKind::AdTexts };

void report(std::string_view line)
{
    std::string out(line);
    out += '\n';
    std::string_view rest(out);
    while (!rest.empty()) {
        const ssize_t written = ::write(STDERR_FILENO, rest.data(), rest.size());
        if (written <= 0)
            return;
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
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
    while (!bytes.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            error = std::strerror(errno);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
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

void streamList(ListKind kind, const ListInput& input, Progress& progress, ListSink& sink)
{
    switch (kind) {
    case ListKind::AdGroups:
        streamAdGroupList(input, progress, sink);
        return;
    case ListKind::Keywords:
        streamKeywordList(input, progress, sink);
        return;
    case ListKind::AdTexts:
        break;
    }
    streamAdTextList(input, progress, sink);
}

// The captions of the checked boxes in box order, as the window passes them.
std::vector<std::string> checkedMatchTypes(const std::array<bool, 3>& checked)
{
    static constexpr std::array<std::string_view, 3> kCaptions { text::kMatchBroad,
        text::kMatchExact, text::kMatchPhrase };
    std::vector<std::string> captions;
    for (std::size_t b = 0; b < checked.size(); ++b)
        if (checked[b])
            captions.emplace_back(kCaptions[b]);
    return captions;
}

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
    std::unique_ptr<KeywordLines> box
        = std::make_unique<StringKeywordLines>(std::move(keywordText));

    // The step 1 boxes as the window would hold them: the campaign box cuts what it is given
    // to its typing limit, and in keyword naming the ad group size box holds "3".
    StepInputs inputs;
    inputs.campaignText = truncateToCodePoints(options.campaignText, kCampaignTypingLimit);
    inputs.keyAdGroupText = options.adGroupFromCampaign
        ? options.keyAdGroupText
        : std::string(text::kKeywordNamingKeyAdGroup);
    inputs.cpcText = options.cpcText;
    inputs.adGroupFromCampaign = options.adGroupFromCampaign;
    inputs.matchTypeChecked = options.matchTypeChecked;
    inputs.adsCount = static_cast<std::int64_t>(ads.size());

    // "Next" on step 1, then "Process" on step 2, with their checks in the window's order.
    WizardState state;
    setStartupLimits(state);
    readStepSettings(state, inputs, *box);
    for (const int button : { kButtonNext, kButtonProcess }) {
        if (const auto failure = stepCheckMessage(state, button, inputs.adsCount)) {
            report(std::string(text::kCliErrorLead) + failure->message);
            if (button == kButtonNext && ads.empty())
                report(text::kCliNoAdsHint);
            return kExitBadInput;
        }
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
    if (::isatty(STDERR_FILENO) && box->lineCount() >= kProgressMinLines)
        bar.emplace(STDERR_FILENO);
    Progress& progress = bar ? static_cast<Progress&>(*bar) : quiet;

    try {
        if (options.cleanUp) {
            DuplicateRemovalResult kept
                = removeDuplicateKeywords(*box, state.keywordCount, progress);
            if (kept.duplicates > 0) {
                if (bar)
                    bar->clear();
                report(duplicateCaption(kept.duplicates));
            }
            // The kept keywords take the place of the pasted ones, as in the window's box;
            // the old lines go first so that both are never held at once.
            box.reset();
            box = std::make_unique<StringKeywordLines>(std::move(kept.keptText));
            updateKeywordCounts(state, *box);
        }

        const ListInput input { state, *box, checkedMatchTypes(options.matchTypeChecked), ads,
            options.decimalSeparator };
        // One list at a time, each streamed to its file or standard output through the
        // builder's buffer: a large campaign never holds a whole list in memory.
        for (std::size_t i = 0; i < kAllLists.size(); ++i) {
            const ListKind kind = kAllLists[i];
            const bool toStdout = options.listToStdout == kind;
            if (!toFiles && !toStdout)
                continue;
            ListWriter writer(toFiles ? &files[i] : nullptr, toStdout);
            try {
                streamList(kind, input, progress, writer);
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
