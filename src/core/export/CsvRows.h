#pragma once

// The CSV rows the platform files are made of (the fields themselves: CsvText.h). Internal to
// core/export.

#include "core/export/CsvText.h"
#include "core/export/FormatDescriptor.h"

#include "core/negatives/Negatives.h"

#include <array>
#include <cstddef>
#include <initializer_list>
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
    std::string_view cell(std::size_t column) const { return m_cells.at(column); }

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

// A row of fixed cells but a few that change from one row to the next, kept as the bytes
// between the changing cells: each row is those bytes and the changing cells' fields, appended
// to one buffer, with the same bytes a CsvRow with the same cells makes.
class RowPattern {
public:
    RowPattern() = default;
    // row: the fixed cells set; changing: the columns that change, in increasing order.
    RowPattern(const CsvRow& row, std::initializer_list<std::size_t> changing);

    // The row with values in the changing columns, in their order, CR LF included; valid until
    // the next call.
    std::string_view line(std::initializer_list<std::string_view> values);

private:
    // m_between[i]: the bytes before changing column i (after the one before it); the last, the
    // bytes after the last changing column.
    std::vector<std::string> m_between;
    std::string m_line;
};

// The negatives' rows of a format: a campaign negative per match type and an ad group negative
// (exact), rows where only the campaign, the ad group and the keyword change.
class NegativeRows {
public:
    struct Columns {
        std::size_t campaign;
        std::size_t adGroup;
        std::size_t keyword;
    };

    // campaignRow(match): a campaign negative's row of that match type with its fixed cells set;
    // adGroupRow: an ad group negative's.
    template <class CampaignRow>
    NegativeRows(Columns columns, CampaignRow&& campaignRow, const CsvRow& adGroupRow)
        : m_adGroup(adGroupRow, { columns.campaign, columns.adGroup, columns.keyword })
    {
        for (const NegativeMatch match :
            { NegativeMatch::Broad, NegativeMatch::Phrase, NegativeMatch::Exact })
            m_campaign[static_cast<std::size_t>(match)]
                = RowPattern(campaignRow(match), { columns.campaign, columns.keyword });
    }

    template <class Out>
    void campaignNegative(Out& out, std::string_view campaign, const NegativeKeyword& negative)
    {
        out.endRow(
            m_campaign[static_cast<std::size_t>(negative.match)].line({ campaign, negative.text }));
    }

    template <class Out>
    void adGroupNegative(
        Out& out, std::string_view campaign, std::string_view adGroup, std::string_view keyword)
    {
        out.endRow(m_adGroup.line({ campaign, adGroup, keyword }));
    }

private:
    std::array<RowPattern, 3> m_campaign;
    RowPattern m_adGroup;
};

// The tails of keyword rows: "," + cells [keywordColumn + 1, end) + CR LF, with the match type
// cell set to each type's word.
std::vector<std::string> keywordTails(CsvRow row, std::size_t keywordColumn,
    std::size_t matchColumn, const std::vector<MatchKind>& kinds);

} // namespace plovera
