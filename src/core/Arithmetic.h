#pragma once

#include <cstdint>

namespace plovera {

// Ceiling of a / b for a >= 0 and b >= 1, in exact integer arithmetic.
constexpr std::int64_t ceilDiv(std::int64_t a, std::int64_t b)
{
    return a / b + (a % b != 0 ? 1 : 0);
}

} // namespace plovera
