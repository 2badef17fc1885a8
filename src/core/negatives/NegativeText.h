#pragma once

// The messages of this folder, filled in from the patterns in core/text.h. Internal to
// core/negatives.

#include <initializer_list>
#include <string>
#include <string_view>

namespace plovera::negatives {

// pattern with {1}, {2}, ... replaced by the values in order; other text as it stands.
inline std::string fillIn(std::string_view pattern, std::initializer_list<std::string> values)
{
    std::string out;
    out.reserve(pattern.size() + 64);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}'
            && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (index < values.size())
                out += *(values.begin() + index);
            i += 2;
            continue;
        }
        out += pattern[i];
    }
    return out;
}

} // namespace plovera::negatives
