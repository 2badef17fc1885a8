#include "core/campaign/Numeric.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace plovera {

namespace {

constexpr bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

constexpr bool isOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

// Walks a text with every blank skipped. '\0' stands for the end; a NUL in the text ends a
// number just as well.
class BlankSkippingReader {
public:
    explicit BlankSkippingReader(std::string_view text)
        : m_text(text)
    {
    }

    char peek()
    {
        while (m_pos < m_text.size() && isBlank(m_text[m_pos]))
            ++m_pos;
        return m_pos < m_text.size() ? m_text[m_pos] : '\0';
    }

    void advance() { ++m_pos; }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

// A hexadecimal digit string (no prefix, no sign) as the nearest double; +inf when it is
// too large for one.
double hexDigitsValue(const std::string& digits)
{
    if (digits.empty())
        return 0;
    double value = 0;
    const auto result = std::from_chars(
        digits.data(), digits.data() + digits.size(), value, std::chars_format::hex);
    if (result.ec == std::errc::result_out_of_range)
        return std::numeric_limits<double>::infinity();
    return value;
}

// Octal digits regrouped as hexadecimal ones (three bits each into four), so that both
// prefixes share one correctly rounded conversion.
std::string octalToHex(std::string_view octal)
{
    std::string hex;
    hex.reserve(octal.size());
    // Leading zero bits that make the total a whole number of hexadecimal digits.
    unsigned pending = 0;
    unsigned pendingBits = (4 - (3 * octal.size()) % 4) % 4;
    for (const char c : octal) {
        pending = (pending << 3) | static_cast<unsigned>(c - '0');
        pendingBits += 3;
        while (pendingBits >= 4) {
            pendingBits -= 4;
            hex += "0123456789abcdef"[(pending >> pendingBits) & 0xF];
            pending &= (1U << pendingBits) - 1;
        }
    }
    return hex;
}

double prefixedValue(BlankSkippingReader& reader, bool hexadecimal)
{
    std::string digits;
    for (char c = reader.peek(); hexadecimal ? isHexDigit(c) : isOctalDigit(c); c = reader.peek()) {
        digits += c;
        reader.advance();
    }
    return hexDigitsValue(hexadecimal ? digits : octalToHex(digits));
}

// Far beyond any exponent a double can use, yet safe to add digit counts to.
constexpr std::int64_t kExponentClamp = 100'000'000;

} // namespace

double numericValue(std::string_view text)
{
    BlankSkippingReader reader(text);

    if (reader.peek() == '&') {
        reader.advance();
        const char kind = reader.peek();
        if (kind == 'H' || kind == 'h' || kind == 'O' || kind == 'o') {
            reader.advance();
            return prefixedValue(reader, kind == 'H' || kind == 'h');
        }
        return 0;
    }

    bool negative = false;
    if (const char sign = reader.peek(); sign == '+' || sign == '-') {
        negative = sign == '-';
        reader.advance();
    }

    // The mantissa as digits and at most one full stop, the form from_chars reads.
    std::string number;
    std::int64_t digits = 0;
    bool seenPoint = false;
    bool seenNonZero = false;
    // Where the first significant digit stands relative to the point: the decimal order of the
    // mantissa, used only to tell an overflow from an underflow.
    std::int64_t order = 0;
    for (char c = reader.peek();; c = reader.peek()) {
        if (isDigit(c)) {
            ++digits;
            seenNonZero = seenNonZero || c != '0';
            if (!seenPoint && seenNonZero)
                ++order;
            else if (seenPoint && !seenNonZero)
                --order;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
        number += c;
        reader.advance();
    }
    if (digits == 0)
        return 0;

    const char e = reader.peek();
    if (e == 'E' || e == 'e' || e == 'D' || e == 'd') {
        reader.advance();
        bool negativeExponent = false;
        if (const char sign = reader.peek(); sign == '+' || sign == '-') {
            negativeExponent = sign == '-';
            reader.advance();
        }
        bool exponentDigits = false;
        std::int64_t exponent = 0;
        for (char c = reader.peek(); isDigit(c); c = reader.peek()) {
            exponentDigits = true;
            if (exponent < kExponentClamp)
                exponent = exponent * 10 + (c - '0');
            reader.advance();
        }
        // An exponent letter without digits ends the number in front of it.
        if (exponentDigits) {
            if (negativeExponent)
                exponent = -exponent;
            number += 'e';
            number += std::to_string(exponent);
            order += exponent;
        }
    }

    double value = 0;
    const auto result = std::from_chars(
        number.data(), number.data() + number.size(), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
        value = order > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

double roundHalfToEven(double value)
{
    if (!std::isfinite(value))
        return value;
    // value - floor(value) is exact for every double, so the halfway test is too.
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction < 0.5)
        return below;
    if (fraction > 0.5)
        return below + 1;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

RoundedInt16 roundToInt16(double value)
{
    constexpr auto kMax = std::numeric_limits<std::int16_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int16_t>::min();
    if (std::isnan(value))
        return { RoundedInt16::Fit::BelowMin, kMin };
    const double rounded = roundHalfToEven(value);
    if (rounded > kMax)
        return { RoundedInt16::Fit::AboveMax, kMax };
    if (rounded < kMin)
        return { RoundedInt16::Fit::BelowMin, kMin };
    return { RoundedInt16::Fit::Fits, static_cast<std::int16_t>(rounded) };
}

PlatformAmount platformAmount(std::string_view typed)
{
    const std::size_t first = typed.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    typed = typed.substr(first, typed.find_last_not_of(' ') - first + 1);
    std::string_view whole = typed;
    std::string_view decimals;
    int marks = 0;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const char c = typed[i];
        if (c == '.' || c == ',') {
            if (++marks == 1) {
                whole = typed.substr(0, i);
                decimals = typed.substr(i + 1);
            }
        } else if (!isDigit(c)) {
            return {};
        }
    }
    if (whole.empty() || (marks == 1 && decimals.empty()))
        return {};
    if (marks > 1)
        return { AmountRule::Ambiguous, {} };
    const std::size_t significant = std::min(whole.find_first_not_of('0'), whole.size());
    whole.remove_prefix(significant);
    // "12,345" is twelve thousand where a comma groups digits and twelve where it marks decimals.
    if (decimals.size() == 3 && !whole.empty())
        return { AmountRule::Ambiguous, {} };
    if (decimals.size() > 2)
        return { AmountRule::TooManyDecimals, {} };
    std::string cents(whole.empty() ? "0" : whole);
    cents += decimals;
    cents.append(2 - decimals.size(), '0');
    const std::string_view ceiling = kAmountCeiling;
    const std::size_t ceilingWhole = ceiling.find('.');
    if (whole.size() > ceilingWhole
        || (whole.size() == ceilingWhole
            && cents > std::string(ceiling.substr(0, ceilingWhole))
                    + std::string(ceiling.substr(ceilingWhole + 1))))
        return { AmountRule::AboveCeiling, {} };
    if (cents.find_first_not_of('0') == std::string::npos)
        return { AmountRule::BelowMinimum, {} };
    PlatformAmount amount { AmountRule::Fits, std::string(whole.empty() ? "0" : whole) };
    std::string fraction = cents.substr(cents.size() - 2);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        amount.text += '.' + fraction;
    return amount;
}

std::string plainDecimalText(double value)
{
    if (!std::isfinite(value))
        return {};
    // A double in fixed notation has at most a few hundred digits before its point and ~770
    // after it.
    char buffer[1100];
    const auto [end, error]
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc())
        return {};
    return std::string(buffer, end);
}

} // namespace plovera
