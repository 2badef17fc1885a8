#include "core/mix/Mixer.h"

#include "core/TextBytes.h"
#include "core/Utf8.h"
#include "core/negatives/Words.h"
#include "core/text.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <unordered_set>

namespace plovera::mix {

namespace {

constexpr std::int64_t kCountStop = std::numeric_limits<std::int64_t>::max();

std::int64_t saturatingMultiply(std::int64_t a, std::int64_t b)
{
    if (a == 0 || b == 0)
        return 0;
    return a > kCountStop / b ? kCountStop : a * b;
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b)
{
    return a > kCountStop - b ? kCountStop : a + b;
}

// The words of a line joined by one space, white space at either end left out.
std::string joinedWords(std::string_view line)
{
    std::string out;
    bool inWord = false;
    bool spaceWaiting = false;
    for (std::size_t i = 0; i < line.size();) {
        const Utf8Char c = decodeUtf8At(line, i);
        if (c.valid && isWhiteSpace(c.codePoint)) {
            spaceWaiting = inWord;
        } else {
            if (spaceWaiting)
                out += ' ';
            spaceWaiting = false;
            inWord = true;
            out.append(line.substr(i, c.length));
        }
        i += c.length;
    }
    return out;
}

// Splits at CR LF, LF and a lone CR, as the keyword box does.
std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// The slots in one order and what each keyword of that order is made of: for slot j of the
// order, a digit from 0 to radix[j] - 1, where an optional slot's 0 leaves it out.
struct Order {
    std::vector<std::size_t> slots;
};

// The keywords made so far, by their place in the product and a part of the hash of their
// folded text. Open addressing with linear probing; 0 marks a free entry.
class MadeKeywords {
public:
    explicit MadeKeywords(std::int64_t expected)
    {
        const auto wanted = static_cast<std::uint64_t>(std::max<std::int64_t>(expected, 16));
        m_entries.assign(std::bit_ceil(wanted + wanted / 3 + 1), 0);
        m_mask = m_entries.size() - 1;
    }

    // Whether a keyword of this hash was made before (same says whether the one at a code is
    // the same text); if not, it is remembered with its code.
    template <typename Same>
    bool seenOrAdd(std::uint64_t hash, std::uint32_t code, const Same& same)
    {
        const std::uint64_t tag = hash & 0xFFFFFFFF00000000ULL;
        for (std::size_t at = static_cast<std::size_t>(hash) & m_mask;; at = (at + 1) & m_mask) {
            const std::uint64_t entry = m_entries[at];
            if (entry == 0) {
                m_entries[at] = tag | (static_cast<std::uint64_t>(code) + 1);
                return false;
            }
            if ((entry & 0xFFFFFFFF00000000ULL) == tag
                && same(static_cast<std::uint32_t>((entry & 0xFFFFFFFFULL) - 1)))
                return true;
        }
    }

private:
    std::vector<std::uint64_t> m_entries;
    std::size_t m_mask = 0;
};

// Whether two different choices can make one keyword. Not when no word stands in two values
// (nor twice in one): each word of a keyword then tells which line of which slot it came from,
// so the keyword tells its choices. Lists of distinct words, the usual kind, are mixed without
// remembering what was made: the table of keywords made costs more than the mixing itself.
bool repeatsPossible(const std::vector<std::vector<std::string>>& folded)
{
    std::unordered_set<std::string_view> seen;
    for (const std::vector<std::string>& values : folded) {
        for (const std::string& value : values) {
            for (std::size_t start = 0; start <= value.size();) {
                std::size_t end = value.find(' ', start);
                if (end == std::string::npos)
                    end = value.size();
                if (!seen.insert(std::string_view(value).substr(start, end - start)).second)
                    return true;
                start = end + 1;
            }
        }
    }
    return false;
}

// With permutations, a choice that leaves slots out comes up in every order of the slots that
// places the present ones alike. It is made in the first such order only: the one that puts each
// left-out slot as early as it can go, so the left-out slots stand in ascending order and each
// one before a present slot of a higher index.
bool firstOrderOfChoice(const std::vector<std::size_t>& slotOrder, const bool* omitted)
{
    std::size_t nextOmitted = 0;
    for (std::size_t j = 0; j < slotOrder.size(); ++j) {
        while (nextOmitted < slotOrder.size() && !omitted[nextOmitted])
            ++nextOmitted;
        std::size_t nextPresent = slotOrder.size();
        for (std::size_t k = j; k < slotOrder.size(); ++k) {
            if (!omitted[slotOrder[k]]) {
                nextPresent = slotOrder[k];
                break;
            }
        }
        if (slotOrder[j] != std::min(nextOmitted, nextPresent))
            return false;
        if (omitted[slotOrder[j]])
            ++nextOmitted;
    }
    return true;
}

} // namespace

Slot slotOf(std::string_view listText)
{
    Slot slot;
    const std::vector<std::string_view> lines = linesOf(listText);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string value = joinedWords(lines[i]);
        if (value.empty()) {
            if (i == 0 && lines.size() > 1)
                slot.optional = true;
            continue;
        }
        slot.values.push_back(std::move(value));
    }
    return slot;
}

std::vector<Slot> slotsOf(const std::vector<std::string>& listTexts)
{
    std::vector<Slot> slots;
    slots.reserve(listTexts.size());
    for (const std::string& text : listTexts)
        slots.push_back(slotOf(text));
    return slots;
}

std::int64_t mixCount(const std::vector<Slot>& slots, bool permutations)
{
    if (slots.empty() || slots.size() > kMaxSlots)
        return 0;
    std::int64_t count = 0;
    // Each set of slots present, once per order where the orders count.
    for (unsigned present = 1; present < (1U << slots.size()); ++present) {
        std::int64_t product = 1;
        std::int64_t orders = 1;
        bool possible = true;
        for (std::size_t s = 0; s < slots.size(); ++s) {
            if ((present & (1U << s)) == 0) {
                possible = possible && slots[s].optional;
                continue;
            }
            product
                = saturatingMultiply(product, static_cast<std::int64_t>(slots[s].values.size()));
            if (permutations)
                orders *= std::popcount(present & ((1U << (s + 1)) - 1));
        }
        if (possible)
            count = saturatingAdd(count, saturatingMultiply(product, orders));
    }
    return count;
}

std::optional<std::string> mixRefusal(const std::vector<Slot>& slots, bool permutations)
{
    if (slots.size() < kMinSlots || slots.size() > kMaxSlots)
        return std::string(text::kMixSlotCount);
    const std::int64_t count = mixCount(slots, permutations);
    if (count <= kMixKeywordLimit)
        return std::nullopt;
    std::string message(text::kMixTooManyA);
    appendNumber(message, count);
    message += text::kMixTooManyB;
    appendNumber(message, kMixKeywordLimit);
    message += text::kMixTooManyC;
    return message;
}

MixResult mixKeywords(const std::vector<Slot>& slots, bool permutations, const MixSink& sink)
{
    if (const auto refused = mixRefusal(slots, permutations))
        throw std::invalid_argument(*refused);

    // Each value's folded form, which the repeats are told by. Case folding works a character
    // at a time, so the folded keyword is the folded values joined by a space.
    std::vector<std::vector<std::string>> folded(slots.size());
    std::string foldBuffer;
    std::vector<std::string_view> words;
    for (std::size_t s = 0; s < slots.size(); ++s) {
        for (const std::string& value : slots[s].values) {
            negatives::foldedWords(value, foldBuffer, words);
            std::string joined;
            for (const std::string_view word : words)
                joined.append(joined.empty() ? "" : " ").append(word);
            folded[s].push_back(std::move(joined));
        }
    }

    std::vector<std::uint32_t> radix(slots.size());
    std::uint64_t total = 1;
    for (std::size_t s = 0; s < slots.size(); ++s) {
        radix[s] = static_cast<std::uint32_t>(slots[s].values.size() + (slots[s].optional ? 1 : 0));
        total *= radix[s];
    }
    std::vector<Order> orders;
    std::vector<std::size_t> order(slots.size());
    std::iota(order.begin(), order.end(), 0);
    do {
        orders.push_back({ order });
    } while (permutations && std::next_permutation(order.begin(), order.end()));
    // Under the limit a product holds at most kMixKeywordLimit + 1 choices (the one of no
    // words), so every place in every order fits in 32 bits.
    if (total * orders.size() >= std::numeric_limits<std::uint32_t>::max())
        throw std::invalid_argument("mix too large to number");

    // The folded keyword at one place of the product, into out; false for no words.
    const auto foldedAt = [&](std::uint32_t code, std::string& out) {
        const Order& o = orders[code / total];
        std::uint64_t place = code % total;
        std::uint32_t digits[kMaxSlots] {};
        for (std::size_t j = o.slots.size(); j-- > 0;) {
            digits[j] = static_cast<std::uint32_t>(place % radix[o.slots[j]]);
            place /= radix[o.slots[j]];
        }
        out.clear();
        for (std::size_t j = 0; j < o.slots.size(); ++j) {
            const std::size_t s = o.slots[j];
            const std::uint32_t d = digits[j];
            if (slots[s].optional && d == 0)
                continue;
            if (!out.empty())
                out += ' ';
            out += folded[s][d - (slots[s].optional ? 1 : 0)];
        }
    };

    MixResult result;
    std::optional<MadeKeywords> made;
    if (repeatsPossible(folded))
        made.emplace(mixCount(slots, permutations));
    constexpr std::size_t kBlock = 64 * 1024;
    std::string block;
    block.reserve(kBlock + 1024);
    std::string key;
    std::string other;
    const std::hash<std::string_view> hashOf;
    for (std::size_t o = 0; o < orders.size(); ++o) {
        const std::vector<std::size_t>& slotOrder = orders[o].slots;
        std::uint32_t digits[kMaxSlots] {};
        for (std::uint64_t place = 0; place < total; ++place) {
            if (place > 0) {
                // The next place: the last slot changes fastest.
                for (std::size_t j = slotOrder.size(); j-- > 0;) {
                    if (++digits[j] < radix[slotOrder[j]])
                        break;
                    digits[j] = 0;
                }
            }
            bool omitted[kMaxSlots] {};
            bool anyOmitted = false;
            for (std::size_t j = 0; j < slotOrder.size(); ++j) {
                omitted[slotOrder[j]] = slots[slotOrder[j]].optional && digits[j] == 0;
                anyOmitted = anyOmitted || omitted[slotOrder[j]];
            }
            if (anyOmitted && orders.size() > 1 && !firstOrderOfChoice(slotOrder, omitted))
                continue;
            key.clear();
            const std::size_t lineStart = block.size();
            for (std::size_t j = 0; j < slotOrder.size(); ++j) {
                const std::size_t s = slotOrder[j];
                if (slots[s].optional && digits[j] == 0)
                    continue;
                const std::size_t v = digits[j] - (slots[s].optional ? 1 : 0);
                if (block.size() > lineStart)
                    block += ' ';
                block += slots[s].values[v];
                if (made) {
                    if (!key.empty())
                        key += ' ';
                    key += folded[s][v];
                }
            }
            if (block.size() == lineStart)
                continue;
            const auto code = static_cast<std::uint32_t>(o * total + place);
            const bool repeat
                = made && made->seenOrAdd(hashOf(key), code, [&](std::uint32_t earlier) {
                      foldedAt(earlier, other);
                      return other == key;
                  });
            if (repeat) {
                block.resize(lineStart);
                ++result.repeats;
                continue;
            }
            block += '\n';
            ++result.made;
            if (block.size() >= kBlock) {
                if (!sink(block)) {
                    result.stopped = true;
                    return result;
                }
                block.clear();
            }
        }
    }
    if (!block.empty() && !sink(block))
        result.stopped = true;
    return result;
}

std::string slotThemesText(const Slot& slot)
{
    std::string text;
    for (const std::string& value : slot.values) {
        if (!text.empty())
            text += '\n';
        text += value;
    }
    return text;
}

} // namespace plovera::mix
