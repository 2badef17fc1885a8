#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plovera {

// The most keyword input a run reads, from a keyword file or standard input. The largest
// campaign the limits allow (5,000,000 keywords, one match type, 2000 to an ad group) is about
// 120 MB of keywords of two or three words; beyond this an input is refused rather than read
// until memory runs out.
inline constexpr std::size_t kMaxKeywordInputBytes = std::size_t { 256 } << 20;

// What a keyword file puts into the keyword box.
struct KeywordFileText {
    enum class Kind {
        // UTF-8 with or without a byte order mark, or UTF-16 with one or without (told by its
        // NUL bytes): `text` is the file's text.
        Text,
        // Bytes that are not UTF-8, as spreadsheets on Windows save text: `text` is the file as
        // it is (a paste turns what is not UTF-8 into U+FFFD), `windows1252` the file read as
        // Windows-1252; the person chooses. `sampleAsIs` and `sampleAsWindows1252` are the first
        // line that reads differently, both ways, to show them.
        NotUtf8,
        // Not text: a NUL character after decoding. No text a person writes holds one, and
        // every common binary format (pictures, archives, office documents, programs) has them
        // within its first bytes.
        NotText,
    };
    Kind kind = Kind::Text;
    std::string text;
    std::string windows1252;
    std::string sampleAsIs;
    std::string sampleAsWindows1252;
};

KeywordFileText readKeywordFile(std::string_view bytes);

} // namespace plovera
