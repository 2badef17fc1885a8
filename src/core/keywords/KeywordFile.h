#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plovera {

// The text a keyword file puts into the keyword box: its bytes decoded as decodeText() does
// (UTF-8 with or without a byte order mark, UTF-16 with one). Nothing when the file is not
// text, which we take to be a NUL character anywhere in the decoded text: no text a person
// writes holds one, every common binary format (pictures, archives, office documents,
// programs) has them within its first bytes, and so does UTF-16 saved without a byte order
// mark, which could not be decoded anyway. Any other byte is text; what is not valid UTF-8
// becomes U+FFFD in the box, as a paste does.
std::optional<std::string> keywordFileText(std::string_view bytes);

} // namespace plovera
