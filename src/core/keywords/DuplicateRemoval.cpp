#include "core/keywords/DuplicateRemoval.h"

#include "core/PageBlock.h"
#include "core/TextBytes.h"
#include "core/keywords/KeptLineTable.h"
#include "core/keywords/Keywords.h"
#include "core/text.h"

#include <algorithm>
#include <bit>
#include <string_view>
#include <vector>

namespace plovera {

namespace {

// The lines kept so far, found by their text in `text` (line k ends at lineEnds[k]). At most
// half full, so probes stay short.
class SeenLines {
public:
    SeenLines(std::size_t lines, std::string_view text, const std::vector<std::size_t>& lineEnds)
        : m_text(text)
        , m_lineEnds(lineEnds)
        , m_table(lines, std::bit_ceil(std::max<std::size_t>(lines * 2, 16)))
    {
    }

    void prefetch(std::uint64_t hash) const { m_table.prefetch(hash); }

    // Adds line `index` (from 0) unless an equal line is there; false when it was.
    bool insert(std::size_t index, std::string_view line, std::uint64_t hash)
    {
        const auto place = m_table.find(hash, [&](std::size_t k) { return lineText(k) == line; });
        if (place.found)
            return false;
        m_table.put(place, hash, index);
        return true;
    }

private:
    std::string_view lineText(std::size_t index) const
    {
        const std::size_t start = index == 0 ? 0 : m_lineEnds[index - 1];
        return m_text.substr(start, m_lineEnds[index] - start);
    }

    std::string_view m_text;
    const std::vector<std::size_t>& m_lineEnds;
    KeptLineTable m_table;
};

} // namespace

DuplicateRemovalResult removeDuplicateKeywords(
    const KeywordLines& box, Progress& progress, const DuplicateFoundCallback& onDuplicateFound)
{
    const std::int64_t boxLines = box.lineCount();

    progress.setCaption(text::kStoreKeywords);
    progress.setRange(boxLines);
    progress.pump();

    // The cleaned keywords back to back in one buffer, so a million short keywords cost one
    // allocation instead of a million; lineEnds[i] is where keyword i + 1 ends. A box over a
    // string is read in place, without copying each line out first. Blank lines are not
    // keywords: they are dropped here and never counted as duplicates.
    std::string cleaned;
    cleaned.reserve(box.textSizeHint());
    adviseHugePages(cleaned.data(), cleaned.capacity());
    std::vector<std::size_t> lineEnds;
    std::vector<std::uint64_t> hashes;
    const HashKey hashKey = runHashKey();
    std::string line;
    for (std::int64_t i = 0; i < boxLines; ++i) {
        progress.pump();
        progress.setValue(i);
        const std::size_t start = cleaned.size();
        if (const auto view = box.lineView(i)) {
            appendCleanKeyword(cleaned, *view);
        } else {
            box.readLine(i, line);
            appendCleanKeyword(cleaned, line);
        }
        if (cleaned.size() == start)
            continue;
        lineEnds.push_back(cleaned.size());
        hashes.push_back(hashText(std::string_view(cleaned).substr(start), hashKey));
    }
    const std::size_t lines = lineEnds.size();

    progress.setCaption(text::kRemovingDuplicates);
    progress.setRange(static_cast<std::int64_t>(lines));
    progress.setValue(0);

    DuplicateRemovalResult result;
    result.keptText.reserve(cleaned.size() + 2 * lines);
    adviseHugePages(result.keptText.data(), result.keptText.capacity());
    // Views into `cleaned`, which no longer grows.
    const std::string_view all(cleaned);
    SeenLines seen(lines, all, lineEnds);
    // The table is far larger than the cache: the slot a line will probe is fetched this many
    // lines ahead, so its cache miss overlaps the work on the lines in between.
    constexpr std::size_t kFetchAhead = 16;
    std::size_t start = 0;
    for (std::size_t k = 0; k < lines; ++k) {
        if (k > 0) {
            progress.pump();
            progress.setValue(static_cast<std::int64_t>(k));
        }
        if (k + kFetchAhead < lines)
            seen.prefetch(hashes[k + kFetchAhead]);
        const std::string_view keyword = all.substr(start, lineEnds[k] - start);
        start = lineEnds[k];
        if (!seen.insert(k, keyword, hashes[k])) {
            ++result.duplicates;
            if (onDuplicateFound)
                onDuplicateFound(result.duplicates);
            continue;
        }
        result.keptText += keyword;
        result.keptText += "\r\n";
        ++result.keptLines;
    }
    return result;
}

} // namespace plovera
