#include "core/negatives/Words.h"

#include "core/Utf8.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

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
    std::size_t wordStart = std::string_view::npos;
    for (std::size_t i = 0; i < folded.size();) {
        const std::size_t at = i;
        bool space = false;
        if (static_cast<unsigned char>(folded[i]) < 0x80) {
            space = isAsciiSpace(folded[i]);
            ++i;
        } else {
            const Utf8Char c = decodeUtf8At(folded, i);
            space = c.valid && isWhiteSpace(c.codePoint);
            i += c.length;
        }
        if (space) {
            if (wordStart != std::string_view::npos)
                words.push_back(folded.substr(wordStart, at - wordStart));
            wordStart = std::string_view::npos;
        } else if (wordStart == std::string_view::npos) {
            wordStart = at;
        }
    }
    if (wordStart != std::string_view::npos)
        words.push_back(folded.substr(wordStart));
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
    // One pass forward: the start is the first character that is not white space, the end the
    // end of the last such character.
    std::size_t begin = text.size();
    std::size_t end = 0;
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = decodeUtf8At(text, i);
        if (!c.valid || !isWhiteSpace(c.codePoint)) {
            begin = std::min(begin, i);
            end = i + c.length;
        }
        i += c.length;
    }
    return begin < end ? text.substr(begin, end - begin) : text.substr(text.size());
}

} // namespace plovera::negatives
