#include "cli/NegativesFile.h"

#include "cli/InputFile.h"
#include "cli/WriteAll.h"
#include "core/negatives/ConflictIndex.h"
#include "core/text.h"

#include <string_view>
#include <utility>

#include <unistd.h>

namespace plovera::cli {

namespace {

void report(std::string_view line)
{
    std::string out(line);
    out += '\n';
    (void)writeAll(STDERR_FILENO, out);
}

} // namespace

bool readNegativesFile(const std::string& path, std::vector<NegativeKeyword>& negatives)
{
    std::string text;
    std::string error;
    bool tooLarge = false;
    const std::string said = std::string(text::kCliProgramName) + ": ";
    if (!readWholeInput(path, kMaxNegativesFileBytes, text, error, tooLarge)) {
        if (tooLarge)
            report(said + "the negatives file '" + path + "'"
                + std::string(text::kCliInputTooLargeA)
                + std::to_string(kMaxNegativesFileBytes >> 20)
                + std::string(text::kCliInputTooLargeB));
        else
            report(said + "cannot read the negatives file '" + path + "': " + error);
        return false;
    }
    return parseNegativesText(std::move(text), negatives);
}

bool parseNegativesText(std::string text, std::vector<NegativeKeyword>& negatives)
{
    const std::string said = std::string(text::kCliProgramName) + ": ";
    const StringKeywordLines lines(std::move(text));
    ParsedNegatives parsed = parseNegatives(lines);
    if (!parsed.errors.empty()) {
        for (std::size_t i = 0; i < parsed.errors.size() && i < kConflictsListed; ++i)
            report(std::string(text::kCliErrorLead) + parsed.errors[i].message);
        if (parsed.errors.size() > kConflictsListed)
            report(said + std::to_string(parsed.errors.size())
                + std::string(text::kCliNegativeErrorCount));
        return false;
    }
    negatives = std::move(parsed.negatives);
    return true;
}

bool negativeConflictsAllowed(const std::vector<NegativeKeyword>& negatives,
    const KeywordLines& keywords, bool allowConflicts)
{
    if (negatives.empty())
        return true;
    const NegativeConflicts conflicts = findNegativeConflicts(negatives, keywords);
    if (conflicts.total == 0)
        return true;
    for (const std::string& line : conflictReportLines(conflicts))
        report((allowConflicts ? std::string() : std::string(text::kCliErrorLead)) + line);
    if (!allowConflicts)
        report(text::kCliNegativeConflictsHint);
    return allowConflicts;
}

} // namespace plovera::cli
