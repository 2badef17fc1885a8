#include "core/keywords/TextDecoding.h"

namespace plovera {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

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

} // namespace plovera
