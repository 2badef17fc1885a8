#include "core/export/CsvRows.h"

namespace plovera {

// The tails of keyword rows: "," + cells [keywordColumn + 1, end) + CR LF, with the match type
// cell set to each type's word.
std::vector<std::string> keywordTails(CsvRow row, std::size_t keywordColumn,
    std::size_t matchColumn, const std::vector<MatchKind>& kinds)
{
    std::vector<std::string> tails;
    for (const MatchKind kind : kinds) {
        row.set(matchColumn, platformWord(kind));
        std::string tail(",");
        row.append(tail, keywordColumn + 1, row.size());
        tail.append(kCrLf);
        tails.push_back(std::move(tail));
    }
    return tails;
}

} // namespace plovera
