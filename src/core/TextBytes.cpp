#include "core/TextBytes.h"

#include <charconv>
#include <random>

namespace plovera {

void appendNumber(std::string& out, std::int64_t n, int minDigits)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, n);
    const char* first = digits;
    if (n < 0) {
        out.push_back('-');
        ++first;
    }
    const auto length = static_cast<int>(result.ptr - first);
    if (length < minDigits)
        out.append(static_cast<std::size_t>(minDigits - length), '0');
    out.append(first, static_cast<const char*>(result.ptr));
}

const HashKey& runHashKey()
{
    // std::random_device reads the kernel's random source (getrandom) with libstdc++ on Linux.
    static const HashKey key = [] {
        std::random_device source;
        const auto word
            = [&source] { return (static_cast<std::uint64_t>(source()) << 32) | source(); };
        const std::uint64_t k0 = word();
        return HashKey { k0, word() };
    }();
    return key;
}

} // namespace plovera
