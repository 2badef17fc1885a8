// Arbitrary bytes pasted as a keyword list: splitting into lines, cleaning, counting and
// duplicate removal must agree with a plain reference and never read out of bounds.

#include "FuzzCheck.h"

#include "core/Progress.h"
#include "core/keywords/DuplicateRemoval.h"
#include "core/keywords/KeywordLines.h"
#include "core/keywords/Keywords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

using namespace plovera;
using plovera::fuzz::splitCrLfLines;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const StringKeywordLines box(std::string(reinterpret_cast<const char*>(data), size));
    const std::int64_t lineCount = box.lineCount();
    FUZZ_CHECK(lineCount >= 1);

    std::vector<std::string> cleaned;
    for (std::int64_t i = 0; i < lineCount; ++i) {
        const std::string line = keywordLine(box, i + 1);
        FUZZ_CHECK(line == box.line(i));
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
        std::string clean = cleanKeyword(line);
        FUZZ_CHECK(isBlankKeyword(line) == clean.empty());
        FUZZ_CHECK(clean.find_first_of(std::string_view("\0\t\n\v\f\r", 6)) == std::string::npos);
        FUZZ_CHECK(clean.empty() || (clean.front() != ' ' && clean.back() != ' '));
        std::string inPlace = line;
        cleanKeywordInPlace(inPlace);
        FUZZ_CHECK(inPlace == clean);
        cleaned.push_back(std::move(clean));
    }
    FUZZ_CHECK(keywordLine(box, 0).empty());
    FUZZ_CHECK(keywordLine(box, lineCount + 1).empty());

    // The count is the number of lines that are not blank.
    std::int64_t expectedCount = 0;
    for (std::int64_t i = 0; i < lineCount; ++i) {
        if (!cleaned[static_cast<std::size_t>(i)].empty())
            ++expectedCount;
    }
    const std::int64_t count = countKeywords(box);
    FUZZ_CHECK(count == expectedCount);

    // Duplicate removal keeps the first occurrence of every cleaned keyword, in order, and
    // drops the blank lines.
    std::vector<std::string> expectedKept;
    std::unordered_set<std::string> seen;
    for (std::int64_t i = 0; i < lineCount; ++i) {
        const std::string& keyword = cleaned[static_cast<std::size_t>(i)];
        if (!keyword.empty() && seen.insert(keyword).second)
            expectedKept.push_back(keyword);
    }
    NoProgress progress;
    std::int64_t reported = 0;
    const DuplicateRemovalResult result = removeDuplicateKeywords(
        box, progress, [&](std::int64_t duplicates) { reported = duplicates; });

    const std::vector<std::string_view> kept = splitCrLfLines(result.keptText);
    FUZZ_CHECK(kept.size() == expectedKept.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        FUZZ_CHECK(kept[i] == expectedKept[i]);
    FUZZ_CHECK(result.keptLines == static_cast<std::int64_t>(kept.size()));
    FUZZ_CHECK(result.duplicates == count - result.keptLines);
    FUZZ_CHECK(reported == result.duplicates);
    std::unordered_set<std::string_view> distinct(kept.begin(), kept.end());
    FUZZ_CHECK(distinct.size() == kept.size());

    // The kept text counts as the box will count it once it is written back.
    const StringKeywordLines after(result.keptText);
    FUZZ_CHECK(countKeywords(after) == result.keptLines);
    // Removing duplicates again finds none.
    const DuplicateRemovalResult again = removeDuplicateKeywords(after, progress);
    FUZZ_CHECK(again.duplicates == 0);
    return 0;
}
