#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

namespace plovera {

// The message pattern with {1}, {2}, ... replaced by the values in order (any sized range of
// texts); other braces, such as the {group} a message shows the person, stay as they are.
template <class Values> std::string fillMessageFrom(std::string_view pattern, const Values& values)
{
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}'
            && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (n < std::size(values)) {
                out.append(std::data(values)[n]);
                i += 2;
                continue;
            }
        }
        out.push_back(pattern[i]);
    }
    return out;
}

inline std::string fillMessage(
    std::string_view pattern, std::initializer_list<std::string_view> values)
{
    return fillMessageFrom(pattern, values);
}

} // namespace plovera
