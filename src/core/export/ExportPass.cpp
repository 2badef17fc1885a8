#include "core/export/ExportPass.h"

#include <utility>

namespace plovera::exportpass {

std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> values)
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

std::string numberText(std::uint64_t n)
{
    return std::to_string(n);
}

[[noreturn]] void refuse(std::string message)
{
    throw ExportRefused(
        ExportProblem { ExportProblemKind::BeyondPlatformLimit, std::move(message) });
}

} // namespace plovera::exportpass
