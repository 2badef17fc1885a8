#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace plovera::ads {

// The message pattern with {1}, {2}, ... replaced by the values in order; other braces, such as
// the {group} a message shows the person, stay as they are.
inline std::string fillMessage(
    std::string_view pattern, std::initializer_list<std::string_view> values)
{
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}'
            && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (n < values.size()) {
                out.append(values.begin()[n]);
                i += 2;
                continue;
            }
        }
        out.push_back(pattern[i]);
    }
    return out;
}

} // namespace plovera::ads
