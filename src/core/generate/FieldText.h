#pragma once

#include <string>
#include <string_view>

namespace plovera {

// A list is read back by splitting lines on CR/LF and fields on TAB, so no field text may
// carry those bytes, nor the other line-breaking controls (NUL, VT, FF) that some importers
// treat as ends of lines. Everything else, spaces included, is written as it is.
constexpr bool isForbiddenFieldByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte <= '\r' && (byte == '\0' || byte >= '\t');
}

// The text with every forbidden byte removed.
std::string sanitizeField(std::string_view text);

// Removes the forbidden bytes from text in place (no copy when there is none) and returns
// the result.
std::string_view sanitizeFieldInPlace(std::string& text);

} // namespace plovera
