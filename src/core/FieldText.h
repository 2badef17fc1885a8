#pragma once

#include <string>
#include <string_view>

namespace plovera {

// The text with every stripped control (see core/TextBytes.h) removed, so that no field can
// break its line or its neighbours.
std::string sanitizeField(std::string_view text);

// Removes the stripped controls from text in place (no copy when there is none) and returns
// the result.
std::string_view sanitizeFieldInPlace(std::string& text);

} // namespace plovera
