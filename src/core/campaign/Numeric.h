#pragma once

#include <cstdint>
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
