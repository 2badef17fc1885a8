#pragma once

// UTF-8 text as the program reads it: one decoder (decodeUtf8At) behind every count, check and
// message, and the counts the platforms make of a text (characters, width, words). The lowest
// layer of text handling: the keyword files, the ads, the negatives and every format use it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace plovera {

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

// The same cut made where a word ends: a display path that does not fit loses whole words
// ("running-trainers" at 15 gives "running", never "running-trainer"), and the separators
// before the cut go with them. Words are parted by ASCII characters other than letters and
// digits (hyphens, spaces, underscores), and a wide (CJK) character is a word of its own; a
// first word wider than maxWidth leaves nothing.
std::string_view cutAtWordToWidth(std::string_view utf8, std::size_t maxWidth);

// The UTF-16 units of the text (two for a code point past U+FFFF, one for anything else, a byte
// that is not UTF-8 included), as a QString or an input method counts a column.
std::size_t utf16Length(std::string_view utf8);

// The byte offset where UTF-16 unit `units` starts, or the text's size when it has fewer.
std::size_t byteOffsetOfUtf16(std::string_view utf8, std::size_t units);

// Appends the text with each character in its simple case folding (ICU's u_foldCase: "Nike" and
// "NIKE" both "nike", while "Straße" stays apart from "strasse"), the form in which two keywords
// that differ only in capitals are equal. Bytes that are not UTF-8 are copied as they are.
void appendSimpleCaseFold(std::string& out, std::string_view utf8);

// Whether the code point is Unicode white space (the White_Space property, from ICU): the one
// rule words are split by, in the negatives' words and in the platforms' word limits.
bool isWhiteSpace(char32_t codePoint);

// How the platforms count the length of a text: characters (code points) of UTF-8, where each
// byte that does not start a valid sequence counts as one.
std::size_t countCharacters(std::string_view utf8);

// The same count with each wide character (Unicode's East Asian Wide and Fullwidth: CJK
// ideographs, kana, hangul, fullwidth forms; and emoji in their picture form, flags' regional
// indicators included) counting as two, as the platforms count headlines, descriptions and
// display paths.
std::size_t countWidth(std::string_view utf8);

// The longest start of the text whose width is at most maxWidth; never cuts a sequence.
std::string_view cutToWidth(std::string_view utf8, std::size_t maxWidth);

// Words separated by runs of white space (isWhiteSpace), as the platforms part words.
std::size_t countWords(std::string_view text);

} // namespace plovera
