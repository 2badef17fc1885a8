#pragma once

// The person's themes, indexed by their stems, so that a keyword looks up only the themes its
// own stems could satisfy: without it each keyword tried every theme in turn, and a million
// themes against ten thousand keywords took most of a minute. A theme fits a keyword that holds
// every stem of the theme, so it is filed under one of its stems, the one the fewest themes
// share, and a keyword finds every theme it could fit in the lists of its own stems.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plovera::themes {

class ChosenThemeIndex {
public:
    // themes: each theme's distinct stems, in priority order; a theme without one fits nothing.
    explicit ChosenThemeIndex(const std::vector<std::vector<std::uint32_t>>& themes)
        : m_themes(themes)
    {
        // Stems are a word table's numbers, counted from 0: a list per number, laid out in one
        // array (a million themes take a few megabytes, not a map's hundred).
        std::uint32_t stems = 0;
        for (const auto& theme : themes)
            for (const std::uint32_t stem : theme)
                stems = std::max(stems, stem + 1);
        std::vector<std::uint32_t> holding(stems, 0);
        for (const auto& theme : themes)
            for (const std::uint32_t stem : theme)
                ++holding[stem];
        std::vector<std::uint32_t> filedUnder(themes.size(), 0);
        m_start.assign(std::size_t { stems } + 1, 0);
        for (std::size_t t = 0; t < themes.size(); ++t) {
            if (themes[t].empty())
                continue;
            filedUnder[t] = *std::min_element(themes[t].begin(), themes[t].end(),
                [&](std::uint32_t a, std::uint32_t b) { return holding[a] < holding[b]; });
            ++m_start[filedUnder[t] + 1];
        }
        for (std::size_t s = 0; s < stems; ++s)
            m_start[s + 1] += m_start[s];
        // Filed in priority order, so a list is read only as far as the best theme so far.
        m_filed.resize(m_start.back());
        std::vector<std::uint32_t> next(m_start.begin(), m_start.end() - 1);
        for (std::size_t t = 0; t < themes.size(); ++t)
            if (!themes[t].empty())
                m_filed[next[filedUnder[t]]++] = static_cast<std::uint32_t>(t);
    }

    // The first theme (in priority order) whose every stem is among stems, or the number of
    // themes when none is.
    std::size_t firstFitting(const std::vector<std::uint32_t>& stems) const
    {
        std::size_t best = m_themes.size();
        for (const std::uint32_t stem : stems) {
            if (std::size_t { stem } + 1 >= m_start.size())
                continue;
            for (std::uint32_t i = m_start[stem]; i < m_start[stem + 1]; ++i) {
                const std::uint32_t t = m_filed[i];
                if (t >= best)
                    break;
                const auto& theme = m_themes[t];
                if (std::all_of(theme.begin(), theme.end(), [&](std::uint32_t s) {
                        return std::find(stems.begin(), stems.end(), s) != stems.end();
                    })) {
                    best = t;
                    break;
                }
            }
        }
        return best;
    }

private:
    const std::vector<std::vector<std::uint32_t>>& m_themes;
    // The themes filed under stem s: m_filed[m_start[s]] up to m_filed[m_start[s + 1]].
    std::vector<std::uint32_t> m_start;
    std::vector<std::uint32_t> m_filed;
};

} // namespace plovera::themes
