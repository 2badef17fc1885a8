#include "core/searchterms/NgramTable.h"

#include "core/negatives/WordIndex.h"
#include "core/negatives/Words.h"
#include "core/text.h"

#include <algorithm>
#include <numeric>

namespace plovera::searchterms {

namespace {

constexpr std::uint32_t kOtherWord = negatives::kOtherWord;

struct Key {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    bool operator==(const Key&) const = default;
};

Key keyOf(const std::uint32_t* words, std::size_t size)
{
    std::array<std::uint32_t, kMaxNgramSize> padded;
    padded.fill(kOtherWord);
    std::copy(words, words + size, padded.begin());
    return { padded[0] | (std::uint64_t { padded[1] } << 32),
        padded[2] | (std::uint64_t { padded[3] } << 32) };
}

Key keyOf(const NgramRow& row)
{
    return keyOf(row.words.data(), row.size);
}

std::uint64_t hashOf(const Key& key)
{
    std::uint64_t h = (key.low ^ 0x9e3779b97f4a7c15ULL) * 0xff51afd7ed558ccdULL;
    h ^= h >> 32;
    h = (h ^ key.high) * 0xc4ceb9fe1a85ec53ULL;
    return h ^ (h >> 29);
}

// The rows by their words: an open-addressing table of row numbers, each slot with bits of the
// hash that tell most other n-grams apart without reading the row.
class RowIndex {
public:
    RowIndex() { m_slots.assign(1024, Slot {}); }

    // The row of the key, made by make() when the key is new.
    template <typename Make>
    std::uint32_t find(const Key& key, const std::vector<NgramRow>& rows, Make&& make)
    {
        const std::uint64_t h = hashOf(key);
        const auto tag = static_cast<std::uint32_t>(h >> 32);
        std::size_t mask = m_slots.size() - 1;
        std::size_t at = static_cast<std::size_t>(h) & mask;
        while (m_slots[at].row != kEmpty) {
            if (m_slots[at].tag == tag && keyOf(rows[m_slots[at].row]) == key)
                return m_slots[at].row;
            at = (at + 1) & mask;
        }
        const std::uint32_t row = make();
        m_slots[at] = { row, tag };
        if (++m_used * 2 > m_slots.size())
            grow(rows);
        return row;
    }

private:
    static constexpr std::uint32_t kEmpty = UINT32_MAX;
    struct Slot {
        std::uint32_t row = kEmpty;
        std::uint32_t tag = 0;
    };

    void grow(const std::vector<NgramRow>& rows)
    {
        std::vector<Slot> slots(m_slots.size() * 2, Slot {});
        const std::size_t mask = slots.size() - 1;
        for (const Slot& slot : m_slots) {
            if (slot.row == kEmpty)
                continue;
            std::size_t at = static_cast<std::size_t>(hashOf(keyOf(rows[slot.row]))) & mask;
            while (slots[at].row != kEmpty)
                at = (at + 1) & mask;
            slots[at] = slot;
        }
        m_slots.swap(slots);
    }

    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
};

// a / b for sorting: a ratio with nothing to divide by sorts first.
double ratio(double a, double b)
{
    return b == 0 ? -1.0 : a / b;
}

std::string fixed(std::int64_t value, int decimals, bool trimZeros)
{
    const bool negative = value < 0;
    std::uint64_t magnitude
        = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    std::string out = negative ? "-" : "";
    out += std::to_string(magnitude / scale);
    if (decimals == 0)
        return out;
    std::string fraction = std::to_string(magnitude % scale);
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    if (trimZeros)
        while (!fraction.empty() && fraction.back() == '0')
            fraction.pop_back();
    if (!fraction.empty())
        out += '.' + fraction;
    return out;
}

// Sums of millionths times 10,000 pass 64 bits; the GCC and Clang 128-bit integer holds them.
__extension__ using Wide = __int128;

// numerator / denominator rounded to the nearest whole number, halves away from zero.
std::int64_t roundedQuotient(Wide numerator, Wide denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const Wide half = denominator / 2;
    const Wide q
        = numerator >= 0 ? (numerator + half) / denominator : -((-numerator + half) / denominator);
    return static_cast<std::int64_t>(q);
}

} // namespace

std::string amountText(Micros amount)
{
    return fixed(amount, 6, true);
}

std::string percentText(std::int64_t part, std::int64_t whole, std::int64_t partScale)
{
    if (whole == 0)
        return {};
    // Hundredths of a percent: part * 10000 / whole.
    const std::int64_t hundredths
        = roundedQuotient(static_cast<Wide>(part) * 10000, static_cast<Wide>(whole) * partScale);
    return fixed(hundredths, 2, false) + "%";
}

std::string perUnitText(Micros amount, Micros count)
{
    if (count == 0)
        return {};
    // Cents: amount (millionths) / count (millionths) * 100.
    const std::int64_t cents = roundedQuotient(static_cast<Wide>(amount) * 100, count);
    return fixed(cents * 10'000, 6, true);
}

NgramTable NgramTable::build(const SearchTerms& terms, NgramSizes sizes, const NgramFilter& filter)
{
    NgramTable table;
    RowIndex index;
    negatives::Vocabulary vocabulary;
    std::string folded;
    std::vector<std::string_view> words;
    std::vector<std::uint32_t> numbers;
    // The rows this term has added to already: an n-gram counts once per term.
    std::vector<std::uint32_t> counted;
    for (const SearchTermRow& row : terms.rows) {
        if (filter.adGroup && row.adGroup != *filter.adGroup)
            continue;
        if (filter.campaign && row.campaign != *filter.campaign)
            continue;
        negatives::foldedWords(row.term, folded, words);
        numbers.clear();
        for (const std::string_view word : words)
            numbers.push_back(vocabulary.intern(word));
        counted.clear();
        for (std::size_t n = 1; n <= kMaxNgramSize && n <= numbers.size(); ++n) {
            if ((sizes & (1u << (n - 1))) == 0)
                continue;
            for (std::size_t start = 0; start + n <= numbers.size(); ++start) {
                const std::uint32_t at
                    = index.find(keyOf(numbers.data() + start, n), table.m_rows, [&] {
                          NgramRow made;
                          std::copy_n(numbers.begin() + static_cast<std::ptrdiff_t>(start), n,
                              made.words.begin());
                          made.size = static_cast<std::uint8_t>(n);
                          table.m_rows.push_back(made);
                          return static_cast<std::uint32_t>(table.m_rows.size() - 1);
                      });
                if (std::find(counted.begin(), counted.end(), at) != counted.end())
                    continue;
                counted.push_back(at);
                NgramRow& sums = table.m_rows[at];
                ++sums.terms;
                sums.impressions += row.impressions;
                sums.clicks += row.clicks;
                sums.cost += row.cost;
                sums.conversions += row.conversions;
                sums.conversionValue += row.conversionValue;
                if (n == numbers.size())
                    ++sums.wholeTerms;
            }
        }
    }

    table.m_wordStarts.reserve(vocabulary.size() + 1);
    table.m_wordStarts.push_back(0);
    for (std::uint32_t id = 0; id < vocabulary.size(); ++id) {
        table.m_wordBytes += vocabulary.word(id);
        table.m_wordStarts.push_back(table.m_wordBytes.size());
    }
    std::vector<std::uint32_t> byText(vocabulary.size());
    std::iota(byText.begin(), byText.end(), 0u);
    std::sort(byText.begin(), byText.end(),
        [&](std::uint32_t a, std::uint32_t b) { return vocabulary.word(a) < vocabulary.word(b); });
    table.m_wordRank.resize(byText.size());
    for (std::size_t rank = 0; rank < byText.size(); ++rank)
        table.m_wordRank[byText[rank]] = static_cast<std::uint32_t>(rank);
    table.sort(NgramColumn::Cost, true);
    return table;
}

std::string NgramTable::text(const NgramRow& row) const
{
    std::string joined;
    for (std::size_t i = 0; i < row.size; ++i) {
        if (i > 0)
            joined += ' ';
        joined += word(row.words[i]);
    }
    return joined;
}

bool NgramTable::textLess(const NgramRow& a, const NgramRow& b) const
{
    const std::size_t common = std::min(a.size, b.size);
    for (std::size_t i = 0; i < common; ++i)
        if (a.words[i] != b.words[i])
            return m_wordRank[a.words[i]] < m_wordRank[b.words[i]];
    return a.size < b.size;
}

void NgramTable::sort(NgramColumn column, bool descending)
{
    const auto value = [column](const NgramRow& row) -> double {
        switch (column) {
        case NgramColumn::Ngram:
            return 0;
        case NgramColumn::Words:
            return row.size;
        case NgramColumn::SearchTerms:
            return static_cast<double>(row.terms);
        case NgramColumn::Impressions:
            return static_cast<double>(row.impressions);
        case NgramColumn::Clicks:
            return static_cast<double>(row.clicks);
        case NgramColumn::Cost:
            return static_cast<double>(row.cost);
        case NgramColumn::Conversions:
            return static_cast<double>(row.conversions);
        case NgramColumn::ConversionValue:
            return static_cast<double>(row.conversionValue);
        case NgramColumn::Ctr:
            return ratio(static_cast<double>(row.clicks), static_cast<double>(row.impressions));
        case NgramColumn::CostPerConversion:
            return ratio(static_cast<double>(row.cost), static_cast<double>(row.conversions));
        case NgramColumn::ConversionRate:
            return ratio(static_cast<double>(row.conversions), static_cast<double>(row.clicks));
        }
        return 0;
    };
    const bool integral = column != NgramColumn::Ctr && column != NgramColumn::CostPerConversion
        && column != NgramColumn::ConversionRate;
    const auto exact = [column](const NgramRow& row) -> std::int64_t {
        switch (column) {
        case NgramColumn::Words:
            return row.size;
        case NgramColumn::SearchTerms:
            return row.terms;
        case NgramColumn::Impressions:
            return row.impressions;
        case NgramColumn::Clicks:
            return row.clicks;
        case NgramColumn::Cost:
            return row.cost;
        case NgramColumn::Conversions:
            return row.conversions;
        case NgramColumn::ConversionValue:
            return row.conversionValue;
        default:
            return 0;
        }
    };
    if (column == NgramColumn::Ngram) {
        std::sort(m_rows.begin(), m_rows.end(), [&](const NgramRow& a, const NgramRow& b) {
            return descending ? textLess(b, a) : textLess(a, b);
        });
        return;
    }
    // Sums compare exactly; ratios as doubles, which only order the rows and write nothing.
    std::sort(m_rows.begin(), m_rows.end(), [&](const NgramRow& a, const NgramRow& b) {
        if (integral) {
            const std::int64_t x = exact(a);
            const std::int64_t y = exact(b);
            if (x != y)
                return descending ? x > y : x < y;
        } else {
            const double x = value(a);
            const double y = value(b);
            if (x != y)
                return descending ? x > y : x < y;
        }
        return textLess(a, b);
    });
}

std::string NgramTable::cell(const NgramRow& row, NgramColumn column) const
{
    switch (column) {
    case NgramColumn::Ngram:
        return text(row);
    case NgramColumn::Words:
        return std::to_string(row.size);
    case NgramColumn::SearchTerms:
        return std::to_string(row.terms);
    case NgramColumn::Impressions:
        return std::to_string(row.impressions);
    case NgramColumn::Clicks:
        return std::to_string(row.clicks);
    case NgramColumn::Cost:
        return amountText(row.cost);
    case NgramColumn::Conversions:
        return amountText(row.conversions);
    case NgramColumn::ConversionValue:
        return amountText(row.conversionValue);
    case NgramColumn::Ctr:
        return percentText(row.clicks, row.impressions);
    case NgramColumn::CostPerConversion:
        return perUnitText(row.cost, row.conversions);
    case NgramColumn::ConversionRate:
        return percentText(row.conversions, row.clicks, kMicrosPerUnit);
    }
    return {};
}

void NgramTable::writeTabSeparated(const std::function<void(std::string_view)>& sink) const
{
    constexpr std::size_t kChunk = std::size_t { 1 } << 20;
    std::string out;
    out.reserve(kChunk + 4096);
    for (std::size_t c = 0; c < kNgramColumns; ++c) {
        out += text::kStNgramColumns[c];
        out += c + 1 < kNgramColumns ? '\t' : '\n';
    }
    for (const NgramRow& row : m_rows) {
        for (std::size_t c = 0; c < kNgramColumns; ++c) {
            out += cell(row, static_cast<NgramColumn>(c));
            out += c + 1 < kNgramColumns ? '\t' : '\n';
        }
        if (out.size() >= kChunk) {
            sink(out);
            out.clear();
        }
    }
    sink(out);
}

std::string NgramTable::tabSeparated() const
{
    std::string out;
    writeTabSeparated([&](std::string_view chunk) { out += chunk; });
    return out;
}

std::optional<NgramSizes> parseNgramSizes(std::string_view text)
{
    NgramSizes sizes = 0;
    while (true) {
        const std::size_t comma = std::min(text.find(','), text.size());
        const std::string_view item = text.substr(0, comma);
        const auto size = [](char c) -> int { return c >= '1' && c <= '4' ? c - '0' : 0; };
        int from = 0;
        int to = 0;
        if (item.size() == 1) {
            from = to = size(item[0]);
        } else if (item.size() == 3 && item[1] == '-') {
            from = size(item[0]);
            to = size(item[2]);
        }
        if (from == 0 || to == 0 || from > to)
            return std::nullopt;
        for (int n = from; n <= to; ++n)
            sizes |= 1u << (n - 1);
        if (comma == text.size())
            return sizes;
        text.remove_prefix(comma + 1);
    }
}

} // namespace plovera::searchterms
