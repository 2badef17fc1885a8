#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plovera {

// The number a text begins with, as the step 1 number boxes read it.
//
// Blanks (space, tab, LF, CR, VT, FF) are skipped wherever they stand, so "  1 2 . 5" reads
// 12.5. Then: an optional sign, digits with at most one full stop as the decimal point (a full
// stop whatever the locale), and an optional exponent (E or D in either case, an optional sign,
// digits). The first character that does not fit ends the number; an exponent letter without
// digits after it is not part of the number. Decimal text is rounded correctly to the nearest
// double; a value too large for a double is +/-infinity, one too small is +/-0.
//
// "&H" and "&O" (either case) read the hexadecimal or octal digits after them as an unsigned
// whole number of any length: "&HFFFF" is 65535 and "&HFFFFFFFFFF" is 1099511627775, never a
// wrapped negative value. Past 2^53 the value is the nearest double, and a digit string too
// long for a double gives +infinity.
//
// A text that does not begin with a number, the empty text included, is 0.
double numericValue(std::string_view text);

// A value rounded to the nearest integer, halves to the even neighbour, and whether that fits
// a 16-bit signed number.
struct RoundedInt16 {
    enum class Fit { Fits, AboveMax, BelowMin };
    Fit fit = Fit::Fits;
    // The rounded value when it fits; otherwise the nearest bound (32767 or -32768).
    std::int16_t value = 0;
};

// 2000.5 gives 2000, 2001.5 gives 2002, 0.4 gives 0. +infinity is above the range; -infinity
// and NaN are below it.
RoundedInt16 roundToInt16(double value);

// Rounds to the nearest integer, halves to even, independent of the floating-point
// environment's rounding mode. NaN and infinities come back unchanged.
double roundHalfToEven(double value);

} // namespace plovera

namespace plovera {

// Amounts as the platform files write them: a bid or a daily budget in the account's currency.
//
// The text is read as written, never guessed: spaces around it are dropped; then digits with at
// most one decimal mark, a full stop or a comma, with digits on both sides. A mark followed by
// exactly three digits after a whole part other than zero ("12,345", "1.000") could as well be a
// group separator, so it is ambiguous, as is a text with two marks ("1.000,50"). An amount takes
// whole cents (at most two decimals), from kAmountMinimum to kAmountCeiling.
//
// The ceiling is the same for every currency, since the program knows none: it is far above any
// maximum in the platforms' currency tables (the largest, a monthly budget in Colombian pesos,
// is 55,052,500,000) and well inside the largest amount an import can carry (a whole number of
// millionths in 64 bits: 9,223,372,036,854.775807).
inline constexpr std::string_view kAmountMinimum = "0.01";
inline constexpr std::string_view kAmountCeiling = "999999999999.99";

enum class AmountRule {
    Fits,
    NotANumber,
    Ambiguous,
    TooManyDecimals,
    BelowMinimum,
    AboveCeiling,
};

struct PlatformAmount {
    AmountRule rule = AmountRule::NotANumber;
    // When it fits: plain fixed decimals, no leading zeros, no trailing zero decimals, a full
    // stop as the mark ("12.5" for "012,50", "25" for "25.00"); never E notation.
    std::string text;
};

PlatformAmount platformAmount(std::string_view typed);

// The shortest plain decimal text that reads back as value ("0.00001", "1000000000000000"):
// the amount a program gives as a number rather than as typed text. Not finite: "".
std::string plainDecimalText(double value);

} // namespace plovera
