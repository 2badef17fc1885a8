#pragma once

// Keyword lists made to collide in the duplicate tables' former hash: the unseeded
// multiply-xorshift the tables used before they were keyed, kept here only so the benchmark and
// the tests can build the input that made duplicate removal quadratic (every line in one slot,
// each new line probing past all the lines before it).

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plovera::bench {

// The former table hash, byte for byte.
inline std::uint64_t oldHashText(std::string_view text)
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

// `count` different keywords of 16 printable ASCII characters ('!' to '~', no space) that all
// have the same former hash. Each round of that hash, (h ^ word) * odd, then h ^= h >> 32, is a
// bijection of h, so two 16-byte texts collide exactly when the state after the first word,
// xored with the second word, is the same: the first word runs through printable texts and the
// second is that state xored with a fixed target, kept when all its bytes are printable (about
// one first word in 3,000).
inline std::vector<std::string> collidingKeywords(std::size_t count)
{
    constexpr std::uint64_t kMul = 0xFF51AFD7ED558CCDULL;
    const std::uint64_t start = 0x9E3779B97F4A7C15ULL ^ (16 * 0xC2B2AE3D27D4EB4FULL);
    const auto firstRound = [&](std::uint64_t word) {
        std::uint64_t h = (start ^ word) * kMul;
        return h ^ (h >> 32);
    };
    const auto printable = [](std::uint64_t word) {
        for (int i = 0; i < 8; ++i) {
            const auto byte = static_cast<unsigned>((word >> (8 * i)) & 0xFF);
            if (byte < 0x21 || byte > 0x7E)
                return false;
        }
        return true;
    };
    // The first word of line i: i in base 94 over '!'..'~', little-endian like the hash.
    const auto firstWord = [](std::uint64_t i) {
        std::uint64_t word = 0;
        for (int k = 0; k < 8; ++k) {
            word |= (0x21 + i % 94) << (8 * k);
            i /= 94;
        }
        return word;
    };
    const std::uint64_t target = firstRound(firstWord(0)) ^ 0x2121212121212121ULL;
    std::vector<std::string> lines;
    lines.reserve(count);
    for (std::uint64_t i = 0; lines.size() < count; ++i) {
        const std::uint64_t first = firstWord(i);
        const std::uint64_t second = firstRound(first) ^ target;
        if (!printable(second))
            continue;
        std::string line(16, '\0');
        std::memcpy(line.data(), &first, 8);
        std::memcpy(line.data() + 8, &second, 8);
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace plovera::bench
