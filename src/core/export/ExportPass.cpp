#include "core/export/ExportPass.h"

#include "core/ads/MessageFill.h"

#include <utility>

namespace plovera::exportpass {

std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    return ads::fillMessage(pattern, values);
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
