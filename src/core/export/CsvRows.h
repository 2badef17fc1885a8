#pragma once

// The CSV rows the platform files are made of (the fields themselves: CsvText.h). Internal to
// core/export.

#include "core/export/CsvText.h"
#include "core/export/FormatDescriptor.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plovera {

inline constexpr std::string_view kCrLf = "\r\n";
// The bulk service takes UTF-8 only with a byte order mark; the editor's import reads it too,
// and with it spreadsheet programs open non-Latin text as UTF-8 instead of a local code page.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// A row of a CSV file with a fixed set of columns; cells not set stay empty.
class CsvRow {
public:
    explicit CsvRow(std::size_t columns)
        : m_cells(columns)
    {
    }
    CsvRow& set(std::size_t column, std::string_view value)
    {
        m_cells.at(column) = value;
        return *this;
    }
    // Cells [from, to) joined by commas.
    void append(std::string& out, std::size_t from, std::size_t to) const
    {
        for (std::size_t i = from; i < to; ++i) {
            if (i > from)
                out.push_back(',');
            appendCsvField(out, m_cells[i]);
        }
    }
    std::string line() const
    {
        std::string out;
        append(out, 0, m_cells.size());
        out.append(kCrLf);
        return out;
    }
    std::size_t size() const { return m_cells.size(); }

private:
    std::vector<std::string_view> m_cells;
};

// Keyword rows differ only in the keyword and match type cells: the cells before the keyword
// are made once per ad group, those after it once per match type, and the keyword cell once
// per keyword line.
class KeywordRows {
public:
    // row: a keyword row of the ad group with every cell but keyword and match type set.
    void startAdGroup(const CsvRow& row, std::size_t keywordColumn)
    {
        m_prefix.clear();
        row.append(m_prefix, 0, keywordColumn);
        m_prefix.push_back(',');
    }
    // rowTails[t]: "," and the cells after the keyword for match type t, and CR LF.
    void setTails(std::vector<std::string> tails) { m_tails = std::move(tails); }
    void startLine(std::string_view keyword)
    {
        m_keyword.clear();
        appendCsvField(m_keyword, keyword);
    }
    template <class Out> void put(Out& out, std::size_t type) const
    {
        out.put(m_prefix);
        out.put(m_keyword);
        out.endRow(m_tails[type]);
    }

private:
    std::string m_prefix;
    std::string m_keyword;
    std::vector<std::string> m_tails;
};

// The tails of keyword rows: "," + cells [keywordColumn + 1, end) + CR LF, with the match type
// cell set to each type's word.
std::vector<std::string> keywordTails(CsvRow row, std::size_t keywordColumn,
    std::size_t matchColumn, const std::vector<MatchKind>& kinds);

} // namespace plovera
