#include "cli/MixOptions.h"

#include "cli/Generation.h"
#include "cli/InputFile.h"
#include "cli/OptionsModel.h"
#include "core/TextBytes.h"
#include "core/mix/Mixer.h"
#include "core/text.h"

namespace plovera::cli {

namespace {

std::string programSays(std::string_view what)
{
    std::string line(text::kCliProgramName);
    line += ": ";
    line += what;
    return line;
}

// A project whose keyword box is empty and that holds mixer lists was saved from a mix.
bool projectIsMixed(const CliOptions& options)
{
    if (!options.project || options.project->mixer().lists.empty())
        return false;
    const KeywordLines& lines = *options.project->keywords();
    std::string line;
    if (lines.lineCount() != 1)
        return false;
    lines.readLine(0, line);
    return line.empty();
}

} // namespace

std::optional<std::string> applyMixOptions(
    const MixOptionsGiven& given, CliOptions& options, std::string& naming)
{
    if (!given.paths.empty()) {
        if (given.keywordFileGiven)
            return programSays(text::kCliMixWithKeywordFile);
        MixerLists& mixer = options.mixer.emplace();
        for (const std::string& path : given.paths) {
            std::string list;
            std::string error;
            bool tooLarge = false;
            if (!readWholeInput(path, kMaxAdsFileBytes, list, error, tooLarge)) {
                if (!tooLarge)
                    return programSays(
                        std::string(text::kCliCannotReadMixList) + path + "': " + error);
                std::string said = programSays("the mix list '" + path + "'");
                said += text::kCliInputTooLargeA;
                appendNumber(said, static_cast<std::int64_t>(kMaxAdsFileBytes >> 20));
                said += text::kCliInputTooLargeB;
                return said;
            }
            mixer.lists.push_back(themesTextOf(list));
        }
        options.mixPaths = given.paths;
        options.keywordsFromProject = false;
    } else if (!given.keywordFileGiven && projectIsMixed(options)) {
        options.mixer = options.project->mixer();
        options.keywordsFromProject = false;
    }
    if (!options.mixer) {
        if (given.permutationsGiven)
            return programSays(
                std::string("--permutations") + std::string(text::kCliMixOnlyWithMix));
        if (given.groupBySlotGiven)
            return programSays(
                std::string("--group-by-slot") + std::string(text::kCliMixOnlyWithMix));
        return std::nullopt;
    }
    MixerLists& mixer = *options.mixer;
    if (given.permutationsGiven)
        mixer.permutations = given.permutations;
    if (given.groupBySlotGiven)
        mixer.groupBySlot = given.groupBySlot;

    const std::vector<mix::Slot> slots = mix::slotsOf(mixer.lists);
    if (const auto refused = mix::mixRefusal(slots, mixer.permutations))
        return std::string(text::kCliErrorLead) + *refused;
    if (mixer.groupBySlot != 0) {
        if (mixer.groupBySlot < 0 || static_cast<std::size_t>(mixer.groupBySlot) > slots.size()) {
            std::string said = programSays(text::kCliGroupBySlotRange);
            appendNumber(said, static_cast<std::int64_t>(slots.size()));
            return said;
        }
        if (given.themesGiven)
            return programSays(text::kCliGroupBySlotThemes);
        naming = "theme";
        options.projectThemesText
            = mix::slotThemesText(slots[static_cast<std::size_t>(mixer.groupBySlot - 1)]);
    }
    return std::nullopt;
}

} // namespace plovera::cli
