#pragma once

// Byte-level helpers every list and keyword pass shares: the control characters that never
// reach a keyword or a list field, a fast scan for them, plain decimal numbers and the hash of
// a keyword.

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

// A 64-bit hash of a short text, eight bytes a step: multiply-xorshift rounds and the final
// mix of MurmurHash3, which spreads every input bit over the whole word, so that the top bits
// alone (a table's slot) and the bits below them (a tag) each depend on all of the text.
// Keywords are a few dozen bytes, where this is a handful of multiplications.
inline std::uint64_t hashText(std::string_view text)
{
    constexpr std::uint64_t kMul = 0xFF51AFD7ED558CCDULL;
    const char* p = text.data();
    std::size_t n = text.size();
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ (n * 0xC2B2AE3D27D4EB4FULL);
    while (n >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        h = (h ^ word) * kMul;
        h ^= h >> 32;
        p += 8;
        n -= 8;
    }
    if (n > 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, n);
        h = (h ^ word) * kMul;
        h ^= h >> 32;
    }
    h ^= h >> 33;
    h *= kMul;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    h ^= h >> 33;
    return h;
}

} // namespace plovera
