#include "core/Messages.h"

#include "core/TextBytes.h"
#include "core/ads/MessageFill.h"
#include "core/text.h"

#include <new>
#include <vector>

namespace plovera {

namespace {

// The length of the well-formed UTF-8 character at the start of text and its code point, or 0
// when it does not start with one.
std::size_t utf8Character(std::string_view text, char32_t& cp)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

constexpr bool isShownAsCodePoint(char32_t cp)
{
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

void appendHex(std::string& out, unsigned value, int digits)
{
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += "0123456789ABCDEF"[(value >> shift) & 0xF];
}

} // namespace

std::string quotedEntry(std::string_view entry)
{
    std::string shown;
    std::size_t characters = 0;
    std::size_t pos = 0;
    while (pos < entry.size()) {
        if (characters == kQuotedCharacters) {
            shown += "\u2026";
            break;
        }
        char32_t cp = 0;
        const std::size_t length = utf8Character(entry.substr(pos), cp);
        if (length == 0) {
            shown += "<0x";
            appendHex(shown, static_cast<unsigned char>(entry[pos]), 2);
            shown += '>';
            pos += 1;
        } else if (isShownAsCodePoint(cp)) {
            shown += "<U+";
            appendHex(shown, static_cast<unsigned>(cp), 4);
            shown += '>';
            pos += length;
        } else {
            shown.append(entry.substr(pos, length));
            pos += length;
        }
        ++characters;
    }
    return shown;
}

std::string fillQuoted(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    std::vector<std::string> shown;
    shown.reserve(values.size());
    for (const std::string_view value : values)
        shown.push_back(quotedEntry(value));
    return ads::fillMessageFrom(pattern, shown);
}

std::string failureReason(const std::exception& error)
{
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return std::string(text::kReasonOutOfMemory);
    return error.what();
}

std::string generationFailedMessage(const std::exception& error)
{
    return std::string(text::kMsgGenerationFailed) + failureReason(error);
}

std::string exportFailedMessage(std::string_view reason)
{
    std::string message(text::kMsgExportFailed);
    message += reason;
    return message;
}

std::string fileNotSavedMessage(std::string_view reason)
{
    std::string message(text::kMsgFileNotSaved);
    message += reason;
    return message;
}

std::string folderNotWritableMessage(std::string_view folder)
{
    std::string message(text::kMsgFolderNotWritable);
    message += folder;
    return message;
}

namespace {
std::string linesMessage(std::string_view verb, std::int64_t lines)
{
    std::string message(verb);
    appendNumber(message, lines);
    message += lines == 1 ? text::kStatusOneLine : text::kStatusLines;
    return message;
}
} // namespace

std::string copiedLinesMessage(std::int64_t lines)
{
    return linesMessage(text::kStatusCopied, lines);
}

std::string savedLinesMessage(std::int64_t lines, std::string_view file)
{
    std::string message = linesMessage(text::kStatusSaved, lines);
    message += text::kStatusSavedTo;
    message += file;
    return message;
}

std::string campaignNameCutMessage(std::int64_t limit)
{
    std::string message(text::kStatusNameCutA);
    appendNumber(message, limit);
    message += text::kStatusNameCutB;
    return message;
}

} // namespace plovera
