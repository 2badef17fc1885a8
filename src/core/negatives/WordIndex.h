#pragma once

// Words as numbers, and the three match rules over them: what the conflict index and the
// cross-group negatives share. Internal to core/negatives.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plovera::negatives {

// The number of a word the index does not know: it can never equal a known word.
inline constexpr std::uint32_t kOtherWord = UINT32_MAX;

struct WordHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view word) const noexcept
    {
        return std::hash<std::string_view> {}(word);
    }
};

// Up to eight bytes of a word as one number, the first byte lowest.
inline std::uint64_t loadChunk(const char* bytes, std::size_t length)
{
    std::uint64_t chunk = 0;
    if (length >= 8) {
        std::memcpy(&chunk, bytes, 8);
        return chunk;
    }
    // Byte by byte: a copy of a length unknown here would be a library call.
    for (std::size_t j = 0; j < length; ++j)
        chunk |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[j])) << (8 * j);
    return chunk;
}

// The chunk with A-Z made a-z, eight bytes at once; only for bytes below 0x80.
inline std::uint64_t asciiLower(std::uint64_t chunk)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    const std::uint64_t atLeastA = (chunk + (0x80 - 'A') * kOnes) & (0x80 * kOnes);
    const std::uint64_t aboveZ = (chunk + (0x80 - 'Z' - 1) * kOnes) & (0x80 * kOnes);
    return chunk | ((atLeastA & ~aboveZ) >> 2);
}

inline std::uint64_t hashStep(std::uint64_t h, std::uint64_t chunk)
{
    h = (h ^ chunk) * 0xff51afd7ed558ccdULL;
    return h ^ (h >> 32);
}

// The first and the last step of wordHash, shared with hashAsciiWords so the two agree.
inline std::uint64_t wordHashStart(std::size_t length)
{
    return 0x9e3779b97f4a7c15ULL ^ length;
}

inline std::uint64_t wordHashFinish(std::uint64_t h)
{
    h *= 0xc4ceb9fe1a85ec53ULL;
    return h ^ (h >> 29);
}

// A hash of a word's bytes, eight at a time: words are a few bytes long, so most take one
// multiplication, and the table below only needs the bits well spread. With lowerAscii the
// word is hashed as if A-Z were a-z (for ASCII words only), so "RED" hashes as "red".
template <bool lowerAscii = false> std::uint64_t wordHash(std::string_view word)
{
    std::uint64_t h = wordHashStart(word.size());
    for (std::size_t i = 0; i < word.size(); i += 8) {
        std::uint64_t chunk = loadChunk(word.data() + i, word.size() - i);
        if constexpr (lowerAscii)
            chunk = asciiLower(chunk);
        h = hashStep(h, chunk);
    }
    return wordHashFinish(h);
}

// The eight bytes of text from `at` (< text.size()) as loadChunk gives them, bytes past the end
// zero. A text of eight bytes or more is read eight bytes at a time and never outside itself:
// the last bytes are loaded from eight before the end and shifted into place.
inline std::uint64_t chunkAt(std::string_view text, std::size_t at)
{
    const std::size_t size = text.size();
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t chunk = 0;
        if (at + 8 <= size) {
            std::memcpy(&chunk, text.data() + at, 8);
            return chunk;
        }
        if (size >= 8) {
            std::memcpy(&chunk, text.data() + size - 8, 8);
            return chunk >> (8 * (at + 8 - size));
        }
    }
    return loadChunk(text.data() + at, size - at);
}

// A word of text as hashAsciiWords finds it: where it starts, its length in bytes, and
// wordHash<true> of it.
struct HashedWord {
    std::size_t from = 0;
    std::size_t length = 0;
    std::uint64_t hash = 0;
};

// Replaces words with the words of an ASCII text, split on ASCII white space (TAB, LF, VT, FF,
// CR, space: the ASCII code points with the White_Space property, as Words.h splits) and hashed
// as wordHash<true> hashes them, eight bytes a step: the keyword passes spend their time here,
// on keywords that are nearly all ASCII. Returns false, with words unspecified, when text holds
// a byte of 0x80 or above (the caller then folds and splits it the general way).
inline bool hashAsciiWords(std::string_view text, std::vector<HashedWord>& words)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x80 * kOnes;
    words.clear();
    const std::size_t size = text.size();
    std::size_t wordStart = 0;
    // Eight bytes a step, one step past the text's last byte when its size is a multiple of
    // eight: the end of the text counts as one more separator, so every word ends at one.
    for (std::size_t at = 0; at <= size; at += 8) {
        std::uint64_t separators = 0x80;
        if (at < size) {
            const std::uint64_t chunk = chunkAt(text, at);
            if (chunk & kHigh)
                return false;
            // The high bit of each byte that is a space or TAB to CR. No byte is 0x80 or above,
            // so no sum below carries into the next byte.
            const std::uint64_t space = ~((chunk ^ (' ' * kOnes)) + 0x7F * kOnes) & kHigh;
            const std::uint64_t control
                = (chunk + (0x80 - '\t') * kOnes) & ~(chunk + (0x80 - '\r' - 1) * kOnes) & kHigh;
            separators = space | control;
            if (size - at < 8) {
                const std::size_t endByte = 8 * (size - at);
                separators &= (std::uint64_t { 1 } << endByte) - 1;
                separators |= std::uint64_t { 0x80 } << endByte;
            }
        }
        for (; separators; separators &= separators - 1) {
            const std::size_t separator
                = at + static_cast<std::size_t>(std::countr_zero(separators)) / 8;
            const std::size_t length = separator - wordStart;
            if (length > 0) {
                std::uint64_t h = wordHashStart(length);
                std::size_t i = 0;
                for (; length - i > 8; i += 8)
                    h = hashStep(h, asciiLower(chunkAt(text, wordStart + i)));
                // The last one to eight bytes, those after them cleared.
                const std::uint64_t last = chunkAt(text, wordStart + i)
                    & (~std::uint64_t { 0 } >> (64 - 8 * (length - i)));
                h = hashStep(h, asciiLower(last));
                words.push_back({ wordStart, length, wordHashFinish(h) });
            }
            wordStart = separator + 1;
        }
    }
    return true;
}

// A set of hashes as bits, two bits of one 64-bit word for each hash: "certainly not in it" in
// one read, else "maybe". Sized to the hashes it is to hold, at least kBitsPerHash bits each:
// a few kilobytes for a few thousand words, which stay in the cache, and one or two words in a
// hundred that it does not hold let through.
class HashFilter {
public:
    explicit HashFilter(std::size_t hashes)
    {
        std::size_t words = 8;
        while (words * 64 < hashes * kBitsPerHash && words < (std::size_t { 1 } << 24))
            words *= 2;
        m_bits.assign(words, 0);
    }
    void add(std::uint64_t h) { m_bits[wordOf(h)] |= bitsOf(h); }
    bool mayHold(std::uint64_t h) const
    {
        const std::uint64_t bits = bitsOf(h);
        return (m_bits[wordOf(h)] & bits) == bits;
    }

private:
    static constexpr std::size_t kBitsPerHash = 16;
    std::size_t wordOf(std::uint64_t h) const { return (h >> 40) & (m_bits.size() - 1); }
    static std::uint64_t bitsOf(std::uint64_t h)
    {
        return (std::uint64_t { 1 } << (h & 63)) | (std::uint64_t { 1 } << ((h >> 6) & 63));
    }
    std::vector<std::uint64_t> m_bits;
};

// The hash of a sequence of words from the words' own hashes.
inline std::uint64_t sequenceHash(std::uint64_t h, std::uint64_t wordHashValue)
{
    return hashStep(h + 0x632be59bd9b4e019ULL, wordHashValue);
}

// Folded words and their numbers, given in the order words are first met. An open-addressing
// table of (hash, number) slots over one buffer of word bytes: the keyword passes look up every
// word of every keyword, most of them words no negative holds, which one slot read settles.
class Vocabulary {
public:
    Vocabulary()
    {
        m_slots.assign(64, Slot {});
        m_filter.assign(kFilterBits / 64, 0);
    }

    std::uint32_t intern(std::string_view word)
    {
        const std::uint64_t h = wordHash(word);
        Slot& slot = m_slots[locate(word, h)];
        if (slot.id != kOtherWord)
            return slot.id;
        const auto id = static_cast<std::uint32_t>(m_starts.size());
        m_starts.push_back(m_bytes.size());
        m_bytes.append(word);
        m_ends.push_back(m_bytes.size());
        slot = Slot { h, shortWord(word), id, static_cast<std::uint32_t>(word.size()) };
        const std::size_t bit = filterBit(h);
        m_filter[bit / 64] |= std::uint64_t { 1 } << (bit % 64);
        if ((m_starts.size() + 1) * 2 > m_slots.size())
            grow();
        return id;
    }

    std::uint32_t find(std::string_view word) const { return findAs<false>(word); }
    // The same for an ASCII word not yet case folded: A-Z are taken as a-z.
    std::uint32_t findAscii(std::string_view word) const { return findAs<true>(word); }
    // The same with the word's wordHash<true> already worked out (hashAsciiWords).
    std::uint32_t findAscii(std::string_view word, std::uint64_t hash) const
    {
        return findHashed<true>(word, hash);
    }

    std::size_t size() const { return m_starts.size(); }
    std::string_view word(std::uint32_t id) const { return wordAt(id); }

private:
    static constexpr std::size_t kFilterBits = std::size_t { 1 } << 18; // 32 KB
    static std::size_t filterBit(std::uint64_t h) { return (h >> 40) & (kFilterBits - 1); }

    // A word of up to eight bytes as one number, so that comparing it takes no library call.
    static std::uint64_t shortWord(std::string_view word)
    {
        return word.size() <= 8 ? loadChunk(word.data(), word.size()) : 0;
    }

    template <bool lowerAscii> std::uint32_t findAs(std::string_view word) const
    {
        return findHashed<lowerAscii>(word, wordHash<lowerAscii>(word));
    }

    template <bool lowerAscii>
    std::uint32_t findHashed(std::string_view word, std::uint64_t h) const
    {
        // Most words of most keywords are no negative's: a bit of a small filter that stays in
        // the cache says so without touching the table.
        const std::size_t bit = filterBit(h);
        if ((m_filter[bit / 64] & (std::uint64_t { 1 } << (bit % 64))) == 0)
            return kOtherWord;
        return m_slots[locate<lowerAscii>(word, h)].id;
    }

    struct Slot {
        std::uint64_t hash = 0;
        std::uint64_t bytes = 0;
        std::uint32_t id = kOtherWord;
        std::uint32_t length = 0;
    };

    template <bool lowerAscii>
    bool holds(const Slot& slot, std::string_view word, std::uint64_t h) const
    {
        if (slot.hash != h || slot.length != word.size())
            return false;
        if constexpr (!lowerAscii) {
            return word.size() <= 8 ? slot.bytes == shortWord(word) : wordAt(slot.id) == word;
        } else {
            const std::string_view known = wordAt(slot.id);
            for (std::size_t i = 0; i < word.size(); i += 8)
                if (asciiLower(loadChunk(word.data() + i, word.size() - i))
                    != loadChunk(known.data() + i, known.size() - i))
                    return false;
            return true;
        }
    }

    std::string_view wordAt(std::uint32_t id) const
    {
        return std::string_view(m_bytes).substr(m_starts[id], m_ends[id] - m_starts[id]);
    }

    // The slot holding word, or the empty slot where it would go.
    template <bool lowerAscii = false>
    std::size_t locate(std::string_view word, std::uint64_t h) const
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t at = static_cast<std::size_t>(h) & mask;
        while (true) {
            const Slot& slot = m_slots[at];
            if (slot.id == kOtherWord || holds<lowerAscii>(slot, word, h))
                return at;
            at = (at + 1) & mask;
        }
    }

    void grow()
    {
        std::vector<Slot> slots(m_slots.size() * 2, Slot {});
        const std::size_t mask = slots.size() - 1;
        for (const Slot& slot : m_slots) {
            if (slot.id == kOtherWord)
                continue;
            std::size_t at = static_cast<std::size_t>(slot.hash) & mask;
            while (slots[at].id != kOtherWord)
                at = (at + 1) & mask;
            slots[at] = slot;
        }
        m_slots.swap(slots);
    }

    std::vector<Slot> m_slots;
    std::vector<std::uint64_t> m_filter;
    std::string m_bytes;
    std::vector<std::size_t> m_starts;
    std::vector<std::size_t> m_ends;
};

using Words = std::span<const std::uint32_t>;

// Every word of needle is in hay, in any order (broad).
inline bool holdsAll(Words needle, Words hay)
{
    for (const std::uint32_t word : needle) {
        bool found = false;
        for (const std::uint32_t other : hay)
            if (other == word) {
                found = true;
                break;
            }
        if (!found)
            return false;
    }
    return true;
}

// The words of needle stand together in hay, in needle's order (phrase).
inline bool holdsRun(Words needle, Words hay)
{
    if (needle.size() > hay.size())
        return false;
    for (std::size_t start = 0; start + needle.size() <= hay.size(); ++start) {
        std::size_t i = 0;
        while (i < needle.size() && hay[start + i] == needle[i])
            ++i;
        if (i == needle.size())
            return true;
    }
    return false;
}

// The same words in the same order and nothing else (exact).
inline bool sameWords(Words a, Words b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// A sequence of word numbers as bytes, to key a hash map by a whole keyword.
inline std::string_view wordsKey(Words words)
{
    return { reinterpret_cast<const char*>(words.data()), words.size() * sizeof(std::uint32_t) };
}

} // namespace plovera::negatives
