#include "core/negatives/Words.h"

#include "core/Utf8.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace plovera::negatives {

namespace {

bool isAscii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// The ASCII code points with the White_Space property: TAB, LF, VT, FF, CR and space.
bool isAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Splits folded text on white space into views of it.
void splitWords(std::string_view folded, std::vector<std::string_view>& words)
{
    words.clear();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(folded.data());
    const auto length = static_cast<std::int32_t>(folded.size());
    std::int32_t i = 0;
    std::int32_t wordStart = -1;
    while (i < length) {
        const std::int32_t at = i;
        bool space = false;
        if (bytes[i] < 0x80) {
            space = isAsciiSpace(static_cast<char>(bytes[i]));
            ++i;
        } else {
            UChar32 c = 0;
            U8_NEXT(bytes, i, length, c);
            space = c >= 0 && isWhiteSpace(static_cast<char32_t>(c));
        }
        if (space) {
            if (wordStart >= 0)
                words.push_back(folded.substr(
                    static_cast<std::size_t>(wordStart), static_cast<std::size_t>(at - wordStart)));
            wordStart = -1;
        } else if (wordStart < 0) {
            wordStart = at;
        }
    }
    if (wordStart >= 0)
        words.push_back(folded.substr(static_cast<std::size_t>(wordStart)));
}

} // namespace

void foldedWords(std::string_view text, std::string& folded, std::vector<std::string_view>& words)
{
    folded.clear();
    if (isAscii(text)) {
        folded.resize(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            folded[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
    } else {
        // Ill-formed bytes become U+FFFD on the way in, so the folded text is always UTF-8.
        icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
            icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
        unicode.foldCase(U_FOLD_CASE_DEFAULT);
        unicode.toUTF8String(folded);
    }
    splitWords(folded, words);
}

std::vector<std::string> foldedWords(std::string_view text)
{
    std::string folded;
    std::vector<std::string_view> views;
    foldedWords(text, folded, views);
    return { views.begin(), views.end() };
}

std::size_t wordCount(std::string_view text)
{
    std::vector<std::string_view> words;
    splitWords(text, words);
    return words.size();
}

std::string_view trimWhiteSpace(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    std::int32_t begin = 0;
    std::int32_t end = static_cast<std::int32_t>(text.size());
    while (begin < end) {
        std::int32_t next = begin;
        UChar32 c = 0;
        U8_NEXT(bytes, next, end, c);
        if (c < 0 || !isWhiteSpace(static_cast<char32_t>(c)))
            break;
        begin = next;
    }
    while (end > begin) {
        std::int32_t previous = end;
        UChar32 c = 0;
        U8_PREV(bytes, begin, previous, c);
        if (c < 0 || !isWhiteSpace(static_cast<char32_t>(c)))
            break;
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

std::size_t codePointCount(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace plovera::negatives
