#include "keywords/DuplicateRemoval.h"

#include "keywords/Keywords.h"
#include "text.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace plovera {

DuplicateRemovalResult RemoveDuplicateKeywords(const KeywordLines& box,
    std::int64_t lngKeywordCount, Progress& progress,
    const DuplicateFoundCallback& onDuplicateFound)
{
    const std::int64_t count = std::max<std::int64_t>(lngKeywordCount, 0);
    const auto lines = static_cast<std::size_t>(count);

    progress.setCaption(text::kStoreKeywords);
    progress.setRange(count);
    progress.pump();

    // The cleaned lines back to back in one buffer, so a million short keywords cost one
    // allocation instead of a million; lineEnds[i] is where line i + 1 ends.
    std::string cleaned;
    std::vector<std::size_t> lineEnds;
    lineEnds.reserve(lines);
    std::string line;
    for (std::int64_t i = 1; i <= count; ++i) {
        progress.pump();
        progress.setValue(i - 1);
        GetTextboxLine(box, i, line);
        CleanKeywordInPlace(line);
        cleaned += line;
        lineEnds.push_back(cleaned.size());
    }

    progress.setCaption(text::kRemovingDuplicates);
    progress.setValue(0);

    DuplicateRemovalResult result;
    result.keptText.reserve(cleaned.size() + 2 * lines);
    // Views into `cleaned`, which no longer grows.
    std::unordered_set<std::string_view> seen;
    seen.reserve(lines);
    const std::string_view all(cleaned);
    std::size_t start = 0;
    for (std::size_t k = 0; k < lines; ++k) {
        if (k > 0) {
            progress.pump();
            progress.setValue(static_cast<std::int64_t>(k));
        }
        const std::string_view keyword = all.substr(start, lineEnds[k] - start);
        start = lineEnds[k];
        if (!seen.insert(keyword).second) {
            ++result.duplicates;
            if (onDuplicateFound)
                onDuplicateFound(result.duplicates);
            continue;
        }
        result.keptText += keyword;
        result.keptText += "\r\n";
        ++result.keptLines;
        if (!keyword.empty())
            result.keywordCount = result.keptLines;
    }
    return result;
}

} // namespace plovera
