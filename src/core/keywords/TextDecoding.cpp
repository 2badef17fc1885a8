#include "core/keywords/TextDecoding.h"

#include "core/TextBytes.h"
#include "core/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace plovera {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

} // namespace

bool TextDecoder::decide(std::string_view first, bool atEnd)
{
    if (m_encoding != TextEncoding::Undecided)
        return true;
    const auto startsWith
        = [&](std::string_view mark) { return first.substr(0, mark.size()) == mark; };
    if (startsWith("\xEF\xBB\xBF")) {
        m_encoding = TextEncoding::Bytes;
        m_bomLength = 3;
    } else if (startsWith("\xFF\xFE")) {
        m_encoding = TextEncoding::Utf16LittleEndian;
        m_bomLength = 2;
    } else if (startsWith("\xFE\xFF")) {
        m_encoding = TextEncoding::Utf16BigEndian;
        m_bomLength = 2;
    } else if (first.size() >= 3 || atEnd
        || !(std::string_view("\xEF\xBB\xBF").substr(0, first.size()) == first
            || std::string_view("\xFF\xFE").substr(0, first.size()) == first
            || std::string_view("\xFE\xFF").substr(0, first.size()) == first)) {
        m_encoding = TextEncoding::Bytes;
    }
    return m_encoding != TextEncoding::Undecided;
}

void TextDecoder::decode(std::string_view bytes, std::string& out)
{
    if (m_encoding == TextEncoding::Undecided) {
        m_held.append(bytes);
        if (!decide(m_held, false))
            return;
        std::string start;
        start.swap(m_held);
        decode(std::string_view(start).substr(m_bomLength), out);
        return;
    }
    if (m_encoding == TextEncoding::Bytes)
        out.append(bytes);
    else
        decodeUtf16(bytes, out);
}

void TextDecoder::decodeUtf16(std::string_view bytes, std::string& out)
{
    const bool little = m_encoding == TextEncoding::Utf16LittleEndian;
    std::size_t i = 0;
    const auto unitAt = [&](unsigned char a, unsigned char b) {
        return static_cast<char16_t>(little ? (a | (b << 8)) : ((a << 8) | b));
    };
    const auto take = [&](char16_t unit) {
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (m_highSurrogate) {
                appendUtf8(out,
                    0x10000 + ((char32_t { m_highSurrogate } - 0xD800) << 10) + (unit - 0xDC00));
                m_highSurrogate = 0;
            } else {
                appendUtf8(out, kReplacement);
            }
            return;
        }
        if (m_highSurrogate) {
            appendUtf8(out, kReplacement);
            m_highSurrogate = 0;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF)
            m_highSurrogate = unit;
        else
            appendUtf8(out, unit);
    };
    if (!m_held.empty() && !bytes.empty()) {
        take(unitAt(static_cast<unsigned char>(m_held[0]), static_cast<unsigned char>(bytes[0])));
        m_held.clear();
        i = 1;
    }
    for (; i + 1 < bytes.size(); i += 2)
        take(
            unitAt(static_cast<unsigned char>(bytes[i]), static_cast<unsigned char>(bytes[i + 1])));
    if (i < bytes.size())
        m_held.assign(1, bytes[i]);
}

void TextDecoder::finish(std::string& out)
{
    if (m_encoding == TextEncoding::Undecided) {
        decide(m_held, true);
        std::string start;
        start.swap(m_held);
        decode(std::string_view(start).substr(m_bomLength), out);
    }
    if (m_encoding == TextEncoding::Bytes)
        return;
    if (m_highSurrogate || !m_held.empty())
        appendUtf8(out, kReplacement);
    m_highSurrogate = 0;
    m_held.clear();
}

std::string decodeText(std::string_view bytes)
{
    TextDecoder decoder;
    std::string out;
    decoder.decode(bytes, out);
    decoder.finish(out);
    return out;
}

std::string decodeWindows1252(std::string_view bytes)
{
    // 80 to 9F; the rest of the code page is Latin-1, the code points of the same numbers.
    static constexpr std::array<char16_t, 32> kHigh { 0x20AC, kReplacement, 0x201A, 0x0192, 0x201E,
        0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, kReplacement, 0x017D,
        kReplacement, kReplacement, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
        0x2122, 0x0161, 0x203A, 0x0153, kReplacement, 0x017E, 0x0178 };
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char b : bytes) {
        const auto c = static_cast<unsigned char>(b);
        if (c < 0x80)
            out += b;
        else if (c < 0xA0)
            appendUtf8(out, kHigh[c - 0x80]);
        else
            appendUtf8(out, c);
    }
    return out;
}

std::optional<TextEncoding> utf16ByNulPattern(std::string_view bytes)
{
    // A byte order mark tells by itself.
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        return std::nullopt;
    // The start of the file tells, as it does for a byte order mark.
    const std::size_t n = std::min<std::size_t>(bytes.size(), 64 * 1024) & ~std::size_t { 1 };
    std::size_t units = 0;
    std::size_t nulFirst = 0;
    std::size_t nulSecond = 0;
    for (std::size_t i = 0; i < n; i += 2) {
        const bool first = bytes[i] == '\0';
        const bool second = bytes[i + 1] == '\0';
        if (first && second)
            return std::nullopt; // U+0000: no text holds it
        nulFirst += first;
        nulSecond += second;
        ++units;
    }
    // At least half the units with a NUL high byte, and never one on the other side.
    if (units >= 2 && nulSecond * 2 >= units && nulFirst == 0)
        return TextEncoding::Utf16LittleEndian;
    if (units >= 2 && nulFirst * 2 >= units && nulSecond == 0)
        return TextEncoding::Utf16BigEndian;
    return std::nullopt;
}

} // namespace plovera
