#pragma once

// Byte-level helpers every list and keyword pass shares: the control characters that never
// reach a keyword or a list field, a fast scan for them, plain decimal numbers and the keyed hash
// of a keyword.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace plovera {

// NUL, TAB, LF, VT, FF and CR. A list is read back by splitting lines on CR/LF and fields on
// TAB, and some importers end a line at NUL, VT or FF, so these are dropped from keywords and
// from every field; everything else, spaces included, is kept as it is.
constexpr bool isStrippedControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte <= '\r' && (byte == '\0' || byte >= '\t');
}

// The first stripped control in [p, end), or end. Keywords are scanned on every line of the
// largest lists, so eight bytes are tested at a time: the word test is true exactly when one
// of the bytes is below 14, the range that holds every stripped control, and only then are
// its bytes looked at one by one.
inline const char* findStrippedControl(const char* p, const char* end)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if (((word - kOnes * 14) & ~word & kHighBits) != 0)
            break;
        p += 8;
    }
    for (; p != end; ++p) {
        if (isStrippedControl(*p))
            return p;
    }
    return end;
}

// Appends n in plain decimal (minus sign when negative, no grouping), zero-filled on the left
// to at least minDigits digits.
void appendNumber(std::string& out, std::int64_t n, int minDigits = 1);

// The key of the keyed text hash: 128 bits.
struct HashKey {
    std::uint64_t k0;
    std::uint64_t k1;
};

// This process's key, drawn once from the system's random source on first use. Tables of
// keywords hash with it, so a list cannot be built ahead of time to pile its lines onto one
// slot: which lines share a slot differs from run to run, and nothing in the output depends on
// it (duplicate removal keeps lines in the order they came).
const HashKey& runHashKey();

namespace detail {

struct SipState {
    std::uint64_t v0, v1, v2, v3;
    void round()
    {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }
};

} // namespace detail

// SipHash with C compression and D finalization rounds (Aumasson and Bernstein, "SipHash: a
// fast short-input PRF", 2012), little-endian words as the reference reads them. SipHash-2-4
// is the reference; tables use SipHash-1-3, the form hash tables of several language runtimes
// use for the same purpose, which costs about a third less on keywords of a few dozen bytes.
template <int C, int D> inline std::uint64_t sipHash(std::string_view text, const HashKey& key)
{
    static_assert(std::endian::native == std::endian::little, "words are read little-endian");
    detail::SipState s { key.k0 ^ 0x736F6D6570736575ULL, key.k1 ^ 0x646F72616E646F6DULL,
        key.k0 ^ 0x6C7967656E657261ULL, key.k1 ^ 0x7465646279746573ULL };
    const char* p = text.data();
    std::size_t n = text.size();
    const auto compress = [&s](std::uint64_t m) {
        s.v3 ^= m;
        for (int i = 0; i < C; ++i)
            s.round();
        s.v0 ^= m;
    };
    while (n >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        compress(word);
        p += 8;
        n -= 8;
    }
    std::uint64_t last = static_cast<std::uint64_t>(text.size()) << 56;
    if (n > 0) {
        std::uint64_t tail = 0;
        std::memcpy(&tail, p, n);
        last |= tail;
    }
    compress(last);
    s.v2 ^= 0xFF;
    for (int i = 0; i < D; ++i)
        s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

// The hash of a keyword in the duplicate tables: SipHash-1-3 under the run's key (pass
// runHashKey(), fetched once per pass). Every output bit depends on all of the text, so the top
// bits alone (a table's slot) and the bits below them (a tag) can each be used.
inline std::uint64_t hashText(std::string_view text, const HashKey& key)
{
    return sipHash<1, 3>(text, key);
}

// The same with the run's key fetched on each call, for tables outside the hot loops.
inline std::uint64_t hashText(std::string_view text)
{
    return hashText(text, runHashKey());
}

} // namespace plovera
