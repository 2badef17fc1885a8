#include "core/Utf8.h"

#include "core/TextBytes.h"
#include "core/text.h"

#include <cctype>
#include <cstdint>
#include <cstring>

#include <unicode/uchar.h>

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

bool partsWords(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 && !std::isalnum(byte);
}

// Whether the character that starts at `at` is wide: a CJK character is a word of its own.
bool wideAt(std::string_view utf8, std::size_t at)
{
    return at < utf8.size() && isWide(decodeUtf8At(utf8, at).codePoint);
}

// Where the character that ends at `end` starts: back over its continuation bytes.
std::size_t characterBefore(std::string_view utf8, std::size_t end)
{
    std::size_t at = end - 1;
    while (at > 0 && (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

} // namespace

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::size_t validUtf8Prefix(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        // Lists are mostly ASCII: eight bytes at a time while no high bit is set.
        if (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const Utf8Char c = decodeUtf8At(bytes, i);
        if (!c.valid)
            return i;
        i += c.length;
    }
    return n;
}

std::optional<TextFault> findTextFault(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    // Nearly every keyword is printable ASCII to its end: eight bytes a step (no high bit, none
    // below 0x20, none 0x7F), then the last few, and nothing else is done.
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    std::size_t from = 0;
    while (n - from >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p + from, 8);
        const std::uint64_t below = (word - kOnes * 0x20) & ~word;
        const std::uint64_t delBytesZero = word ^ (kOnes * 0x7F);
        const std::uint64_t del = (delBytesZero - kOnes) & ~delBytesZero;
        if (((word | below | del) & kHighBits) != 0)
            break;
        from += 8;
    }
    while (from < n && p[from] >= 0x20 && p[from] < 0x7F)
        ++from;
    if (from == n)
        return std::nullopt;
    // From the first byte that is not printable ASCII (which starts a character): the valid
    // UTF-8 first; a control character can only come before where that ends.
    const std::size_t valid = from + validUtf8Prefix(text.substr(from));
    for (std::size_t i = from; i < valid; ++i) {
        const unsigned char c = p[i];
        if ((c < 0x20 && !isStrippedControl(static_cast<char>(c))) || c == 0x7F)
            return TextFault { TextFault::Kind::Control, i, c };
        // C1 controls are C2 80 to C2 9F; the prefix is valid, so p[i + 1] is there.
        if (c == 0xC2 && p[i + 1] < 0xA0)
            return TextFault { TextFault::Kind::Control, i, static_cast<char32_t>(p[i + 1]) };
    }
    if (valid < n)
        return TextFault { TextFault::Kind::NotUtf8, valid, p[valid] };
    return std::nullopt;
}

std::string describeTextFault(const TextFault& fault)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto value = static_cast<unsigned>(fault.value);
    const bool notUtf8 = fault.kind == TextFault::Kind::NotUtf8;
    const std::string_view pattern = notUtf8 ? text::kExportTextNotUtf8 : text::kExportTextControl;
    std::string shown = notUtf8 ? "0x" : "U+00";
    shown += kHex[(value >> 4) & 0x0F];
    shown += kHex[value & 0x0F];
    std::string out;
    const std::size_t at = pattern.find("{1}");
    out.append(pattern.substr(0, at));
    out.append(shown);
    out.append(pattern.substr(at + 3));
    return out;
}

std::string visibleText(std::string_view text, std::size_t maxCharacters)
{
    const auto appendHex = [](std::string& out, unsigned value, int digits) {
        for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
            out += "0123456789ABCDEF"[(value >> shift) & 0xF];
    };
    std::string out;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (characters == maxCharacters) {
            out += "\u2026";
            break;
        }
        ++characters;
        const Utf8Char c = decodeUtf8At(text, i);
        if (!c.valid) {
            out += "<0x";
            appendHex(out, static_cast<unsigned>(c.codePoint), 2);
            out += '>';
        } else if (c.codePoint < 0x20 || (c.codePoint >= 0x7F && c.codePoint <= 0x9F)
            || c.codePoint == 0x2028 || c.codePoint == 0x2029) {
            out += "<U+";
            appendHex(out, static_cast<unsigned>(c.codePoint), 4);
            out += '>';
        } else {
            out.append(text.substr(i, c.length));
        }
        i += c.length;
    }
    return out;
}

std::string_view cutAtWordToWidth(std::string_view utf8, std::size_t maxWidth)
{
    std::string_view cut = cutToWidth(utf8, maxWidth);
    const auto atBoundary = [&](std::size_t end) {
        return end == 0 || partsWords(utf8[end]) || partsWords(utf8[end - 1]) || wideAt(utf8, end)
            || wideAt(utf8, characterBefore(utf8, end));
    };
    // Cut inside a word: back to the start of that word.
    if (cut.size() < utf8.size())
        while (!atBoundary(cut.size()))
            cut.remove_suffix(cut.size() - characterBefore(utf8, cut.size()));
    if (cut.size() < utf8.size())
        while (!cut.empty() && partsWords(cut.back()))
            cut.remove_suffix(1);
    return cut;
}

std::size_t utf16Length(std::string_view utf8)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Char c = decodeUtf8At(utf8, i);
        units += c.codePoint > 0xFFFF ? 2 : 1;
        i += c.length;
    }
    return units;
}

std::size_t byteOffsetOfUtf16(std::string_view utf8, std::size_t units)
{
    std::size_t i = 0;
    for (std::size_t seen = 0; i < utf8.size() && seen < units;) {
        const Utf8Char c = decodeUtf8At(utf8, i);
        seen += c.codePoint > 0xFFFF ? 2 : 1;
        i += c.length;
    }
    return i;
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
        if (d.valid)
            appendUtf8(out,
                static_cast<char32_t>(
                    u_foldCase(static_cast<UChar32>(d.codePoint), U_FOLD_CASE_DEFAULT)));
        else
            out.append(utf8.substr(i, d.length));
        i += d.length;
    }
}

bool isWhiteSpace(char32_t codePoint)
{
    return u_isUWhiteSpace(static_cast<UChar32>(codePoint)) != 0;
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
            space = d.valid && isWhiteSpace(d.codePoint);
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

} // namespace plovera
