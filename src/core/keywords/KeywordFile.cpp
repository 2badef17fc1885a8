#include "core/keywords/KeywordFile.h"

#include "core/keywords/TextDecoding.h"

#include <algorithm>

namespace plovera {

namespace {

// A line of the question, not a whole line of any length.
constexpr std::size_t kSampleBytes = 200;

std::string_view lineAround(std::string_view text, std::size_t at)
{
    const std::size_t start = text.find_last_of("\r\n", at == 0 ? 0 : at - 1);
    const std::size_t from = (start == std::string_view::npos || at == 0) ? 0 : start + 1;
    const std::size_t end = text.find_first_of("\r\n", at);
    std::string_view line = text.substr(from, end == std::string_view::npos ? end : end - from);
    return line.substr(0, kSampleBytes);
}

// The UTF-8 reading of bytes that are not all UTF-8, as a paste shows it: U+FFFD for each
// byte that starts no valid sequence.
std::string asPasted(std::string_view bytes)
{
    std::string out;
    while (!bytes.empty()) {
        const std::size_t valid = validUtf8Prefix(bytes);
        out.append(bytes.substr(0, valid));
        bytes.remove_prefix(valid);
        if (!bytes.empty()) {
            appendUtf8(out, 0xFFFD);
            bytes.remove_prefix(1);
        }
    }
    return out;
}

} // namespace

KeywordFileText readKeywordFile(std::string_view bytes)
{
    KeywordFileText file;
    if (const std::optional<TextEncoding> utf16 = utf16ByNulPattern(bytes)) {
        // Read as if it began with the byte order mark it lacks.
        std::string marked = *utf16 == TextEncoding::Utf16LittleEndian ? "\xFF\xFE" : "\xFE\xFF";
        marked.append(bytes);
        file.text = decodeText(marked);
    } else {
        file.text = decodeText(bytes);
    }
    if (file.text.find('\0') != std::string::npos) {
        file.kind = KeywordFileText::Kind::NotText;
        file.text.clear();
        return file;
    }
    const std::size_t valid = validUtf8Prefix(file.text);
    if (valid == file.text.size())
        return file;
    file.kind = KeywordFileText::Kind::NotUtf8;
    file.windows1252 = decodeWindows1252(file.text);
    const std::string_view line = lineAround(file.text, valid);
    file.sampleAsIs = asPasted(line);
    file.sampleAsWindows1252 = decodeWindows1252(line);
    return file;
}

} // namespace plovera
