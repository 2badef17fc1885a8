#pragma once

// The n-gram table: every run of n words of every search term, with the sums of its terms
// (SearchTerms.h states the contract).

#include "core/searchterms/SearchTermsReport.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plovera::searchterms {

inline constexpr std::size_t kMaxNgramSize = 4;

struct NgramRow {
    // The n-gram's words as numbers of the table's vocabulary; those past size are unused.
    std::array<std::uint32_t, kMaxNgramSize> words {};
    std::uint8_t size = 0;
    // The terms that hold the n-gram (each once), and the sums of their figures.
    std::int64_t terms = 0;
    std::int64_t impressions = 0;
    std::int64_t clicks = 0;
    Micros cost = 0;
    Micros conversions = 0;
    Micros conversionValue = 0;
    // The terms that are this n-gram and nothing else.
    std::int64_t wholeTerms = 0;
};

// The table's columns, in the order the command line writes them (text::kStNgramColumns).
enum class NgramColumn : std::uint8_t {
    Ngram,
    Words,
    SearchTerms,
    Impressions,
    Clicks,
    Cost,
    Conversions,
    ConversionValue,
    Ctr,
    CostPerConversion,
    ConversionRate,
};
inline constexpr std::size_t kNgramColumns = 11;

// Which rows of the report count: those of one campaign, or of one ad group (an index into
// SearchTerms::adGroups, which names its campaign), or all.
struct NgramFilter {
    std::optional<std::uint32_t> campaign;
    std::optional<std::uint32_t> adGroup;
};

// The sizes asked for, as bits: bit n - 1 for size n.
using NgramSizes = unsigned;
inline constexpr NgramSizes kDefaultNgramSizes = 0b0111; // 1 to 3

class NgramTable {
public:
    // Sums the n-grams of the rows the filter lets through, ordered by cost, highest first,
    // then by the n-gram.
    static NgramTable build(
        const SearchTerms& terms, NgramSizes sizes = kDefaultNgramSizes, const NgramFilter& = {});

    const std::vector<NgramRow>& rows() const { return m_rows; }
    std::size_t size() const { return m_rows.size(); }

    // The n-gram's folded words, one space between them.
    std::string text(const NgramRow& row) const;
    // A cell as the table writes it: amounts as plain fixed decimals ("12.5", "0"), ratios as
    // percentages with two decimals ("4.35%"), cost per conversion to the cent; a ratio with
    // nothing to divide by is empty.
    std::string cell(const NgramRow& row, NgramColumn column) const;

    // Sorts by a column; rows that tie are in the order of their n-grams. The n-gram column
    // itself sorts as text; ratios with nothing to divide by come before every other value.
    void sort(NgramColumn column, bool descending);

    // The table as tab-separated UTF-8 text: one header line, then a line per row, each ending
    // in LF. Written to sink a megabyte or so at a time, so that a table of millions of rows
    // is never held whole as text.
    void writeTabSeparated(const std::function<void(std::string_view)>& sink) const;
    std::string tabSeparated() const;

private:
    bool textLess(const NgramRow& a, const NgramRow& b) const;

    std::string_view word(std::uint32_t id) const
    {
        return std::string_view(m_wordBytes)
            .substr(m_wordStarts[id], m_wordStarts[id + 1] - m_wordStarts[id]);
    }

    // The folded words the n-grams are made of, by number: word i is
    // m_wordBytes[m_wordStarts[i], m_wordStarts[i + 1]).
    std::string m_wordBytes;
    std::vector<std::size_t> m_wordStarts;
    // Each word's place in the order of the words' texts, so that n-grams compare as their
    // texts do without building them (a space sorts before every byte a word holds).
    std::vector<std::uint32_t> m_wordRank;
    std::vector<NgramRow> m_rows;
};

// Amounts and ratios as the table writes them, for the other outputs that show figures.
std::string amountText(Micros amount);
// part / whole as a percentage with two decimals and "%" (halves away from zero); "" when whole
// is 0. part and whole are in the same unit, scaled by partScale against whole's.
std::string percentText(std::int64_t part, std::int64_t whole, std::int64_t partScale = 1);
// amount / count (count in millionths) to the cent; "" when count is 0.
std::string perUnitText(Micros amount, Micros count);

// "1-3", "2", "1,3,4": the sizes, or nothing when the text is not such a list of sizes 1 to 4.
std::optional<NgramSizes> parseNgramSizes(std::string_view text);

} // namespace plovera::searchterms
