#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace plovera {

// The most keyword input a run reads, from a keyword file or standard input. The largest
// campaign the limits allow (5,000,000 keywords, one match type, 2000 to an ad group) is about
// 120 MB of keywords of two or three words; beyond this an input is refused rather than read
// until memory runs out.
inline constexpr std::size_t kMaxKeywordInputBytes = std::size_t { 256 } << 20;

// The text a keyword file puts into the keyword box: its bytes decoded as decodeText() does
// (UTF-8 with or without a byte order mark, UTF-16 with one). Nothing when the file is not
// text, which we take to be a NUL character anywhere in the decoded text: no text a person
// writes holds one, every common binary format (pictures, archives, office documents,
// programs) has them within its first bytes, and so does UTF-16 saved without a byte order
// mark, which could not be decoded anyway. Any other byte is text; what is not valid UTF-8
// becomes U+FFFD in the box, as a paste does.
std::optional<std::string> keywordFileText(std::string_view bytes);

} // namespace plovera
