#pragma once

// How a keyword or ads file becomes UTF-8 text. Editors save UTF-8, with or without a byte
// order mark, and some (notably on Windows) save UTF-16 with one; anything else is taken as the
// bytes it is, as the lists pass bytes through unchanged. Works on bytes only, so the command
// line (reading a descriptor) and the window (reading a file it opened) decode alike.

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

// Appends code point cp as UTF-8.
void appendUtf8(std::string& out, char32_t cp);

// One character of UTF-8 text: its code point and its length in bytes. A byte that starts no
// valid sequence (a stray continuation byte, a sequence cut short, an overlong form, a
// surrogate, a code point past U+10FFFF) is taken on its own: its value, length 1, not valid.
// The one decoder of the program; validUtf8Prefix holds text to the same rule.
struct Utf8Char {
    char32_t codePoint;
    std::size_t length;
    bool valid;
};

// The character that starts at text[i] (i < text.size()).
inline Utf8Char decodeUtf8At(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return { lead, 1, true };
    const Utf8Char alone { lead, 1, false };
    std::size_t length = 0;
    char32_t codePoint = 0;
    // The second byte's range carries the rules against overlong forms, surrogates and code
    // points past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return alone;
    }
    if (text.size() - i < length || byte(i + 1) < low || byte(i + 1) > high)
        return alone;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return alone;
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3Fu);
    }
    return { codePoint, length, true };
}

// The length of the longest start of bytes that is valid UTF-8: overlong forms, surrogates and
// code points past U+10FFFF are not.
std::size_t validUtf8Prefix(std::string_view bytes);
inline bool isValidUtf8(std::string_view bytes)
{
    return validUtf8Prefix(bytes) == bytes.size();
}

// What keeps a text out of a file declared UTF-8 that a platform imports: a byte that starts no
// valid sequence (Latin-1 text, a lone surrogate, an overlong form), or a control character:
// C0 (but NUL, TAB, LF, VT, FF and CR, which every field loses: core/TextBytes.h), DEL, and
// C1 (U+0080 to U+009F).
struct TextFault {
    enum class Kind { NotUtf8, Control };
    Kind kind;
    // Where it starts, in bytes from the start of the text (0 for the first byte).
    std::size_t offset;
    // The control character, or the byte that is not UTF-8.
    char32_t value;
};

// The first fault of text, or nothing. A scan of eight bytes a step while they are printable
// ASCII, so it costs little on every keyword of the largest lists.
std::optional<TextFault> findTextFault(std::string_view text);

// What the fault is, for a message: "a byte that is not UTF-8 (0xE9)", "the control character
// U+001B" (text::kExportTextNotUtf8, text::kExportTextControl).
std::string describeTextFault(const TextFault& fault);

// text as a message can quote it: at most maxCharacters characters (then an ellipsis, U+2026),
// each byte that is not UTF-8 written as <0xE9> and each control character (C0, DEL, C1, the
// line and paragraph separators) as its code point, <U+001B>, so that the message is valid
// UTF-8 and shows what would be hidden. Reads no further into the text than it shows.
std::string visibleText(std::string_view text, std::size_t maxCharacters = 80);

// Windows-1252 (the "ANSI" of Western European Windows and of spreadsheets' text exports) as
// UTF-8. The five bytes the code page leaves undefined (81 8D 8F 90 9D) become U+FFFD.
std::string decodeWindows1252(std::string_view bytes);

// The byte order of UTF-16 saved without a byte order mark, told by where its NUL bytes fall:
// text in a Latin script has a NUL in the high byte of nearly every unit and nowhere else.
// Nothing when the bytes do not look so (UTF-8 text has no NUL at all).
std::optional<TextEncoding> utf16ByNulPattern(std::string_view bytes);

} // namespace plovera
