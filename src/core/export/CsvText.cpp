#include "core/export/CsvText.h"

#include "core/keywords/TextDecoding.h"
#include "core/negatives/Words.h"

#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace plovera {

namespace {

// The characters both platforms count twice ("double-width characters include Korean, Japanese
// and Chinese languages characters as well as Emojis"): East_Asian_Width Wide or Fullwidth, and
// the emoji shown as pictures by default (Emoji_Presentation, which also holds the regional
// indicators that make up flags), from ICU's tables (libicu 72: Unicode 15.0). An emoji
// that is text by default (U+2600 SUN) counts one, and its picture form one more for the
// U+FE0F selector after it.
bool isWide(std::uint32_t c)
{
    // Nothing below U+1100 is wide: Latin, Greek and Cyrillic text is answered by one compare.
    if (c < 0x1100)
        return false;
    const auto codePoint = static_cast<UChar32>(c);
    const auto width
        = static_cast<UEastAsianWidth>(u_getIntPropertyValue(codePoint, UCHAR_EAST_ASIAN_WIDTH));
    return width == U_EA_WIDE || width == U_EA_FULLWIDTH
        || u_hasBinaryProperty(codePoint, UCHAR_EMOJI_PRESENTATION);
}

} // namespace

void appendCsvField(std::string& out, std::string_view field)
{
    const bool quoted = field.find_first_of(",\"\r\n") != std::string_view::npos
        || (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!quoted) {
        out.append(field);
        return;
    }
    out.push_back('"');
    for (;;) {
        const std::size_t quote = field.find('"');
        if (quote == std::string_view::npos)
            break;
        out.append(field.substr(0, quote + 1));
        out.push_back('"');
        field.remove_prefix(quote + 1);
    }
    out.append(field);
    out.push_back('"');
}

void appendJsonString(std::string& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (byte < 0x20) {
            out.append("\\u00");
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

std::size_t countCharacters(std::string_view utf8)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); i += decodeUtf8At(utf8, i).length)
        ++count;
    return count;
}

std::size_t countWidth(std::string_view utf8)
{
    std::size_t width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Char d = decodeUtf8At(utf8, i);
        width += isWide(d.codePoint) ? 2 : 1;
        i += d.length;
    }
    return width;
}

std::string_view cutToWidth(std::string_view utf8, std::size_t maxWidth)
{
    std::size_t width = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const Utf8Char d = decodeUtf8At(utf8, i);
        const std::size_t w = isWide(d.codePoint) ? 2 : 1;
        if (width + w > maxWidth)
            break;
        width += w;
        i += d.length;
    }
    return utf8.substr(0, i);
}

std::size_t countWords(std::string_view text)
{
    std::size_t words = 0;
    bool inWord = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        bool space = false;
        if (byte < 0x80) {
            // Nearly every keyword is ASCII: its white space is the space and TAB to CR.
            space = byte == ' ' || (byte >= '\t' && byte <= '\r');
            ++i;
        } else {
            // The platforms part words at any white space: U+3000, NBSP, U+2000 to U+200A ...
            const Utf8Char d = decodeUtf8At(text, i);
            // A byte that starts no sequence is not a character, whatever its number.
            space = d.valid && negatives::isWordSeparator(d.codePoint);
            i += d.length;
        }
        if (space) {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            ++words;
        }
    }
    return words;
}

void appendSimpleCaseFold(std::string& out, std::string_view utf8)
{
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            out.push_back(byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a')
                                                     : static_cast<char>(byte));
            ++i;
            continue;
        }
        const Utf8Char d = decodeUtf8At(utf8, i);
        if (!d.valid) {
            out.append(utf8.substr(i, d.length));
        } else {
            const UChar32 folded
                = u_foldCase(static_cast<UChar32>(d.codePoint), U_FOLD_CASE_DEFAULT);
            char buffer[U8_MAX_LENGTH];
            std::int32_t n = 0;
            U8_APPEND_UNSAFE(buffer, n, folded);
            out.append(buffer, static_cast<std::size_t>(n));
        }
        i += d.length;
    }
}

} // namespace plovera
