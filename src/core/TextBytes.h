#pragma once

// Byte-level helpers every list and keyword pass shares: the control characters that never
// reach a keyword or a list field, a fast scan for them, and plain decimal numbers.

#include <cstdint>
#include <cstring>
#include <string>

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

} // namespace plovera
