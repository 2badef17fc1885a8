#pragma once

// The keyword lists the benchmarks run on: reproducible, a few words and a number each, with a
// chosen share of repeats.

#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace plovera::bench {

// A reproducible list of `lines` keywords of a few words each, of which `duplicatePercent`
// percent repeat an earlier line, some with stray blanks around them.
inline std::string keywordList(std::int64_t lines, int duplicatePercent, bool finalBreak)
{
    static constexpr const char* kWords[] = { "red", "blue", "running", "shoes", "cheap", "buy",
        "online", "women", "men", "kids", "sale", "leather", "boots", "near", "me", "best" };
    std::uint64_t seed = 0x9e3779b97f4a7c15ULL;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return seed >> 33;
    };

    std::string text;
    text.reserve(static_cast<std::size_t>(lines) * 28);
    std::vector<std::pair<std::size_t, std::size_t>> written;
    written.reserve(static_cast<std::size_t>(lines));
    std::int64_t unique = 0;
    for (std::int64_t i = 0; i < lines; ++i) {
        const std::size_t from = text.size();
        if (!written.empty() && static_cast<int>(next() % 100) < duplicatePercent) {
            const auto& [start, length] = written[next() % written.size()];
            if (next() % 4 == 0)
                text += ' ';
            text.append(text, start, length);
            if (next() % 4 == 0)
                text += '\t';
        } else {
            for (int w = 0; w < 3; ++w) {
                text += kWords[next() % std::size(kWords)];
                text += ' ';
            }
            text += std::to_string(++unique);
            written.emplace_back(from, text.size() - from);
        }
        if (i + 1 < lines || finalBreak)
            text += "\r\n";
    }
    return text;
}

} // namespace plovera::bench
