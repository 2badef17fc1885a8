#include "core/generate/FieldText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace plovera {

namespace {

// First forbidden byte in [p, end), or end. Keywords are scanned on every line of the
// largest lists, so eight bytes are tested at a time: the word test below is true exactly
// when one of the bytes is below 14, and only then are its bytes looked at one by one.
char* findForbiddenByte(char* p, char* end)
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
        if (isForbiddenFieldByte(*p))
            return p;
    }
    return end;
}

} // namespace

std::string sanitizeField(std::string_view text)
{
    std::string out(text);
    sanitizeFieldInPlace(out);
    return out;
}

std::string_view sanitizeFieldInPlace(std::string& text)
{
    // Almost every keyword is clean: look first, move bytes only when there is something to do.
    char* const begin = text.data();
    char* const end = begin + text.size();
    char* const first = findForbiddenByte(begin, end);
    if (first != end)
        text.resize(
            static_cast<std::size_t>(std::remove_if(first, end, isForbiddenFieldByte) - begin));
    return text;
}

} // namespace plovera
