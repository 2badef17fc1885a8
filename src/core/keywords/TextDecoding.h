#pragma once

// How a keyword or ads file becomes UTF-8 text. Editors save UTF-8, with or without a byte
// order mark, and some (notably on Windows) save UTF-16 with one; anything else is taken as the
// bytes it is, as the lists pass bytes through unchanged. Works on bytes only, so the command
// line (reading a descriptor) and the window (reading a file it opened) decode alike.

#include "core/Utf8.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace plovera {

enum class TextEncoding {
    // Not known yet: fewer bytes seen than a byte order mark takes.
    Undecided,
    // UTF-8 or anything else: passed through as it is (a UTF-8 byte order mark is dropped).
    Bytes,
    Utf16LittleEndian,
    Utf16BigEndian,
};

// Decodes a text handed over in pieces of any size. The first bytes decide the encoding: EF BB
// BF (dropped), FF FE or FE FF (UTF-16, decoded to UTF-8; an unpaired surrogate or a lone last
// byte becomes U+FFFD), anything else passes through.
class TextDecoder {
public:
    // Appends the UTF-8 text of bytes to out.
    void decode(std::string_view bytes, std::string& out);
    // The end of the text: what was held back waiting for more bytes is appended.
    void finish(std::string& out);

    TextEncoding encoding() const { return m_encoding; }
    // True once the encoding is known to be Bytes: from then on decode() only appends, so a
    // caller may hand the bytes on itself without a copy.
    bool passesThrough() const { return m_encoding == TextEncoding::Bytes; }
    // The byte order mark's length once the encoding is known (0, 2 or 3), so a caller that
    // reads in place knows how many leading bytes are not text.
    std::size_t byteOrderMarkLength() const { return m_bomLength; }

    // Settles the encoding from the first bytes of the text (as many as there are, at least 3
    // or all of a shorter text when atEnd). Returns false while more bytes are needed.
    bool decide(std::string_view firstBytes, bool atEnd);

private:
    void decodeUtf16(std::string_view bytes, std::string& out);

    TextEncoding m_encoding = TextEncoding::Undecided;
    std::size_t m_bomLength = 0;
    // Bytes held back: the start while the encoding is undecided, or a byte of a UTF-16 unit.
    std::string m_held;
    // A high surrogate waiting for its low half; 0 when none.
    char16_t m_highSurrogate = 0;
};

// A whole text at once.
std::string decodeText(std::string_view bytes);

// Windows-1252 (the "ANSI" of Western European Windows and of spreadsheets' text exports) as
// UTF-8. The five bytes the code page leaves undefined (81 8D 8F 90 9D) become U+FFFD.
std::string decodeWindows1252(std::string_view bytes);

// The byte order of UTF-16 saved without a byte order mark, told by where its NUL bytes fall:
// text in a Latin script has a NUL in the high byte of nearly every unit and nowhere else.
// Nothing when the bytes do not look so (UTF-8 text has no NUL at all).
std::optional<TextEncoding> utf16ByNulPattern(std::string_view bytes);

} // namespace plovera
