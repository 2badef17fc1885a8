#pragma once

// Words as numbers, and the three match rules over them: what the conflict index and the
// cross-group negatives share. Internal to core/negatives.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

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

// Folded words and their numbers, given in the order words are first met.
class Vocabulary {
public:
    std::uint32_t intern(std::string_view word)
    {
        const auto found = m_ids.find(word);
        if (found != m_ids.end())
            return found->second;
        const auto id = static_cast<std::uint32_t>(m_ids.size());
        m_ids.emplace(std::string(word), id);
        return id;
    }
    std::uint32_t find(std::string_view word) const
    {
        const auto found = m_ids.find(word);
        return found == m_ids.end() ? kOtherWord : found->second;
    }
    std::size_t size() const { return m_ids.size(); }

private:
    std::unordered_map<std::string, std::uint32_t, WordHash, std::equal_to<>> m_ids;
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
