#include "core/project/JsonText.h"

#include "core/Utf8.h"

#include "core/text.h"

#include <simdjson.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace plovera::json {

namespace {

bool isSpecial(unsigned char c)
{
    return c < 0x20 || c == '"' || c == '\\';
}

// How many bytes from p on need no second look inside a text: no quote, backslash or control.
// The keyword text of a large project is one text of tens of megabytes, so sixteen at a time
// where the processor has the instructions (every x86-64).
std::size_t cleanRun(const char* p, std::size_t n)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    while (n - i >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i control
            = _mm_cmpeq_epi8(_mm_subs_epu8(bytes, _mm_set1_epi8(0x1F)), _mm_setzero_si128());
        const __m128i quote = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'));
        const __m128i backslash = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'));
        const auto marks = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(control, quote), backslash)));
        if (marks != 0)
            return i + static_cast<std::size_t>(std::countr_zero(marks));
        i += 16;
    }
#endif
    while (i < n && !isSpecial(static_cast<unsigned char>(p[i])))
        ++i;
    return i;
}

// What a backslash and e stand for, or 0 where e makes no short escape.
char shortEscape(char e)
{
    switch (e) {
    case '"':
    case '\\':
    case '/':
        return e;
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    default:
        return 0;
    }
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

class Scanner {
public:
    explicit Scanner(std::string_view text)
        : m_text(text)
    {
    }

    std::optional<Break> run(std::vector<Member>* members, int levels)
    {
        skipSpace();
        if (atEnd())
            return Break { Fault::Empty, m_at };
        if (value(0, members, levels)) {
            skipSpace();
            if (m_at != m_text.size())
                fail(Fault::Trailing, m_at);
        }
        return m_fault;
    }

private:
    bool fail(Fault fault, std::size_t at)
    {
        if (!m_fault)
            m_fault = Break { fault, at };
        return false;
    }

    bool atEnd() const { return m_at >= m_text.size(); }
    char current() const { return m_text[m_at]; }

    void skipSpace()
    {
        while (!atEnd()) {
            const char c = current();
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++m_at;
        }
    }

    // At the first byte of a value (white space skipped).
    bool value(int depth, std::vector<Member>* members, int levels)
    {
        if (atEnd())
            return fail(Fault::EndsEarly, m_at);
        switch (current()) {
        case '{':
            return object(depth, members, levels);
        case '[':
            return list(depth);
        case '"':
            return text(nullptr);
        case 't':
            return word("true");
        case 'f':
            return word("false");
        case 'n':
            return word("null");
        default:
            if (current() == '-' || isDigit(current()))
                return number();
            return fail(Fault::ValueExpected, m_at);
        }
    }

    bool object(int depth, std::vector<Member>* members, int levels)
    {
        if (depth >= kMaxDepth)
            return fail(Fault::TooDeep, m_at);
        ++m_at;
        skipSpace();
        if (!atEnd() && current() == '}') {
            ++m_at;
            return true;
        }
        for (;;) {
            skipSpace();
            if (atEnd())
                return fail(Fault::EndsEarly, m_at);
            if (current() != '"')
                return fail(Fault::MemberName, m_at);
            Member member;
            const std::size_t nameStart = m_at;
            if (!text(members ? &member.name : nullptr))
                return false;
            member.writtenName = m_text.substr(nameStart, m_at - nameStart);
            skipSpace();
            if (atEnd())
                return fail(Fault::EndsEarly, m_at);
            if (current() != ':')
                return fail(Fault::Colon, m_at);
            ++m_at;
            skipSpace();
            const std::size_t valueStart = m_at;
            if (!value(depth + 1, members && levels > 1 ? &member.members : nullptr, levels - 1))
                return false;
            member.value = m_text.substr(valueStart, m_at - valueStart);
            if (members)
                members->push_back(std::move(member));
            skipSpace();
            if (atEnd())
                return fail(Fault::EndsEarly, m_at);
            if (current() == '}') {
                ++m_at;
                return true;
            }
            if (current() != ',')
                return fail(Fault::CommaOrBrace, m_at);
            ++m_at;
        }
    }

    bool list(int depth)
    {
        if (depth >= kMaxDepth)
            return fail(Fault::TooDeep, m_at);
        ++m_at;
        skipSpace();
        if (!atEnd() && current() == ']') {
            ++m_at;
            return true;
        }
        for (;;) {
            skipSpace();
            if (!value(depth + 1, nullptr, 0))
                return false;
            skipSpace();
            if (atEnd())
                return fail(Fault::EndsEarly, m_at);
            if (current() == ']') {
                ++m_at;
                return true;
            }
            if (current() != ',')
                return fail(Fault::CommaOrBracket, m_at);
            ++m_at;
        }
    }

    // Four hexadecimal digits at `at`, or -1.
    int hex4(std::size_t at) const
    {
        if (at + 4 > m_text.size())
            return -1;
        int v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const int digit = hexValue(m_text[at + k]);
            if (digit < 0)
                return -1;
            v = v << 4 | digit;
        }
        return v;
    }

    // At the opening quote; decoded, if given, gets the text with its escapes undone.
    bool text(std::string* decoded)
    {
        const std::size_t start = m_at++;
        for (;;) {
            const std::size_t clean = cleanRun(m_text.data() + m_at, m_text.size() - m_at);
            if (decoded)
                decoded->append(m_text.substr(m_at, clean));
            m_at += clean;
            if (atEnd())
                return fail(Fault::UnclosedText, start);
            const char c = current();
            if (c == '"') {
                ++m_at;
                return true;
            }
            if (c != '\\')
                return fail(Fault::ControlInText, m_at);
            if (m_at + 1 >= m_text.size())
                return fail(Fault::UnclosedText, start);
            const char e = m_text[m_at + 1];
            // The keyword text holds one of these at every line break: a table, not a search.
            if (const char meant = shortEscape(e); meant != 0) {
                if (decoded)
                    *decoded += meant;
                m_at += 2;
                continue;
            }
            if (e != 'u')
                return fail(Fault::BadEscape, m_at);
            const int unit = hex4(m_at + 2);
            if (unit < 0)
                return fail(Fault::BadUnicodeEscape, m_at);
            char32_t cp = static_cast<char32_t>(unit);
            std::size_t length = 6;
            if (unit >= 0xDC00 && unit <= 0xDFFF)
                return fail(Fault::LoneSurrogate, m_at);
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                const bool escape = m_at + 8 <= m_text.size() && m_text[m_at + 6] == '\\'
                    && m_text[m_at + 7] == 'u';
                const int low = escape ? hex4(m_at + 8) : -1;
                if (low < 0xDC00 || low > 0xDFFF)
                    return fail(Fault::LoneSurrogate, m_at);
                cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
                length = 12;
            }
            if (decoded)
                appendUtf8(*decoded, cp);
            m_at += length;
        }
    }

    bool number()
    {
        const std::size_t start = m_at;
        if (current() == '-')
            ++m_at;
        if (atEnd() || !isDigit(current()))
            return fail(Fault::BadNumber, start);
        if (current() == '0') {
            ++m_at;
        } else {
            while (!atEnd() && isDigit(current()))
                ++m_at;
        }
        if (!atEnd() && current() == '.') {
            ++m_at;
            if (atEnd() || !isDigit(current()))
                return fail(Fault::BadNumber, start);
            while (!atEnd() && isDigit(current()))
                ++m_at;
        }
        if (!atEnd() && (current() == 'e' || current() == 'E')) {
            ++m_at;
            if (!atEnd() && (current() == '+' || current() == '-'))
                ++m_at;
            if (atEnd() || !isDigit(current()))
                return fail(Fault::BadNumber, start);
            while (!atEnd() && isDigit(current()))
                ++m_at;
        }
        // "01", "1.2.3", "0x10": one number that runs on, not a number and then something else.
        if (!atEnd()) {
            const char c = current();
            if (isDigit(c) || c == '.' || c == '+' || c == '-' || (c >= 'a' && c <= 'z')
                || (c >= 'A' && c <= 'Z'))
                return fail(Fault::BadNumber, start);
        }
        return true;
    }

    bool word(std::string_view expected)
    {
        if (m_text.substr(m_at, expected.size()) != expected)
            return fail(Fault::ValueExpected, m_at);
        m_at += expected.size();
        if (!atEnd()) {
            const char c = current();
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c))
                return fail(Fault::ValueExpected, m_at - expected.size());
        }
        return true;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    std::optional<Break> m_fault;
};

} // namespace

std::optional<Break> checkJson(
    std::string_view text, std::vector<Member>* members, int levels, Utf8 utf8)
{
    if (members)
        members->clear();
    std::optional<Break> fault = Scanner(text).run(members, levels);
    // Whichever comes first is the place to name.
    if (utf8 == Utf8::Check && !simdjson::validate_utf8(text.data(), text.size())) {
        const std::size_t bad = validUtf8Prefix(text);
        if (!fault || bad < fault->offset)
            fault = Break { Fault::NotUtf8, bad };
    }
    if (fault && members)
        members->clear();
    return fault;
}

std::optional<std::size_t> firstOutsizedNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\')
                    ++i;
            ++i;
            continue;
        }
        if (c != '-' && !isDigit(c)) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        bool whole = true;
        while (i < text.size()
            && (isDigit(text[i]) || text[i] == '-' || text[i] == '+' || text[i] == '.'
                || text[i] == 'e' || text[i] == 'E')) {
            if (!isDigit(text[i]) && text[i] != '-')
                whole = false;
            ++i;
        }
        const char* first = text.data() + start;
        const char* last = text.data() + i;
        if (whole) {
            std::int64_t signedValue = 0;
            std::uint64_t unsignedValue = 0;
            const bool fits = *first == '-'
                ? std::from_chars(first, last, signedValue).ec == std::errc()
                : std::from_chars(first, last, unsignedValue).ec == std::errc();
            if (!fits)
                return start;
        } else {
            const std::string number(first, last);
            if (std::isinf(std::strtod(number.c_str(), nullptr)))
                return start;
        }
    }
    return std::nullopt;
}

std::string_view faultText(Fault fault)
{
    switch (fault) {
    case Fault::Empty:
        return text::kJsonEmpty;
    case Fault::EndsEarly:
        return text::kJsonEndsEarly;
    case Fault::UnclosedText:
        return text::kJsonUnclosedText;
    case Fault::ControlInText:
        return text::kJsonControlInText;
    case Fault::BadEscape:
        return text::kJsonBadEscape;
    case Fault::BadUnicodeEscape:
        return text::kJsonBadUnicodeEscape;
    case Fault::LoneSurrogate:
        return text::kJsonLoneSurrogate;
    case Fault::BadNumber:
        return text::kJsonBadNumber;
    case Fault::ValueExpected:
        return text::kJsonValueExpected;
    case Fault::CommaOrBrace:
        return text::kJsonCommaOrBrace;
    case Fault::CommaOrBracket:
        return text::kJsonCommaOrBracket;
    case Fault::Colon:
        return text::kJsonColon;
    case Fault::MemberName:
        return text::kJsonMemberName;
    case Fault::Trailing:
        return text::kJsonTrailing;
    case Fault::TooDeep:
        return text::kJsonTooDeep;
    case Fault::NotUtf8:
        break;
    }
    return text::kJsonNotUtf8;
}

} // namespace plovera::json
