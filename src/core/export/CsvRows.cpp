#include "core/export/CsvRows.h"

namespace plovera {

RowPattern::RowPattern(const CsvRow& row, std::initializer_list<std::size_t> changing)
{
    std::string between;
    auto next = changing.begin();
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i > 0)
            between.push_back(',');
        if (next != changing.end() && *next == i) {
            m_between.push_back(std::move(between));
            between.clear();
            ++next;
            continue;
        }
        appendCsvField(between, row.cell(i));
    }
    between.append(kCrLf);
    m_between.push_back(std::move(between));
}

std::string_view RowPattern::line(std::initializer_list<std::string_view> values)
{
    m_line.clear();
    auto value = values.begin();
    for (std::size_t i = 0; i + 1 < m_between.size(); ++i, ++value) {
        m_line.append(m_between[i]);
        appendCsvField(m_line, *value);
    }
    m_line.append(m_between.back());
    return m_line;
}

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
