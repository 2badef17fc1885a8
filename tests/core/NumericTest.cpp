#include "core/campaign/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <utility>

namespace {

using namespace std::string_literals;

constexpr double kInf = std::numeric_limits<double>::infinity();

struct NumericCase {
    const char* name;
    std::string text;
    double expected;
};

class NumericValueTest : public testing::TestWithParam<NumericCase> { };

TEST_P(NumericValueTest, ReadsTheLeadingNumber)
{
    // Exact comparison on purpose: the conversion must round like a correct decimal reader.
    EXPECT_EQ(plovera::numericValue(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, NumericValueTest,
    testing::Values(NumericCase { "decimal", "12.5", 12.5 },
        NumericCase { "second_point_ends", "1.2.3", 1.2 },
        NumericCase { "letters_end", "12abc", 12 }, NumericCase { "no_number", "abc", 0 },
        NumericCase { "empty", "", 0 }, NumericCase { "blanks_anywhere", "  1 2 . 5", 12.5 },
        NumericCase { "tabs_and_breaks", "\t1\r\n0\v\f0", 100 },
        NumericCase { "leading_point", ".5", 0.5 }, NumericCase { "trailing_point", "7.", 7 },
        NumericCase { "plus", "+3", 3 }, NumericCase { "minus", "-2.5", -2.5 },
        NumericCase { "sign_then_blank", "- 4", -4 }, NumericCase { "sign_alone", "-", 0 },
        NumericCase { "point_alone", ".", 0 }, NumericCase { "double_sign", "+-1", 0 },
        NumericCase { "exponent", "1E3", 1000 }, NumericCase { "exponent_d", "1D3", 1000 },
        NumericCase { "exponent_lower_d", "2.5d-1", 0.25 },
        NumericCase { "exponent_sign_blanks", "1 e + 2", 100 },
        NumericCase { "exponent_without_digits", "5e", 5 },
        NumericCase { "exponent_sign_without_digits", "5E+x", 5 },
        NumericCase { "nul_ends",
            "4\0"
            "5"s,
            4 },
        NumericCase { "comma_is_not_a_point", "1,5", 1 },
        NumericCase { "correct_rounding", "0.1", 0.1 }, NumericCase { "cpc", "0.001", 0.001 },
        NumericCase { "large_integer", "99999999999", 99999999999.0 },
        NumericCase { "overflow", "1e400", kInf },
        NumericCase { "negative_overflow", "-1e400", -kInf },
        NumericCase { "overflow_long_mantissa", "123456789e301", kInf },
        NumericCase { "fraction_overflow", "0.01e311", kInf },
        NumericCase { "underflow", "1e-400", 0 },
        NumericCase { "huge_exponent", "1e99999999999999999999", kInf },
        NumericCase { "tiny_mantissa_big_exponent", "0.0000001e310", 1e303 },
        NumericCase { "hex", "&HFF", 255 }, NumericCase { "hex_lower", "&hff", 255 },
        NumericCase { "hex_blanks", " & H 1 0", 16 }, NumericCase { "hex_stops", "&H1G", 1 },
        NumericCase { "hex_no_wrap", "&HFFFF", 65535 },
        NumericCase { "hex_past_32_bits", "&HFFFFFFFFFF", 1099511627775.0 },
        NumericCase { "hex_past_64_bits", "&H10000000000000000", 18446744073709551616.0 },
        NumericCase { "hex_too_long", "&H" + std::string(300, 'F'), kInf },
        NumericCase { "hex_no_digits", "&H", 0 }, NumericCase { "octal", "&O17", 15 },
        NumericCase { "octal_lower", "&o777", 511 }, NumericCase { "octal_stops_at_8", "&O78", 7 },
        NumericCase { "octal_long", "&O1" + std::string(21, '0'), 9223372036854775808.0 },
        NumericCase { "ampersand_alone", "&12", 0 },
        NumericCase { "sign_before_prefix", "-&H1", 0 }),
    [](const auto& c) { return std::string(c.param.name); });

TEST(NumericValue, MinusZeroIsNotPositive)
{
    EXPECT_LE(plovera::numericValue("-0"), 0.0);
    EXPECT_GE(plovera::numericValue("-0"), 0.0);
}

struct RoundCase {
    const char* name;
    double value;
    plovera::RoundedInt16::Fit fit;
    std::int16_t rounded;
};

class RoundToInt16Test : public testing::TestWithParam<RoundCase> { };

TEST_P(RoundToInt16Test, RoundsHalvesToEvenAndTestsTheRange)
{
    const auto result = plovera::roundToInt16(GetParam().value);
    EXPECT_EQ(result.fit, GetParam().fit);
    EXPECT_EQ(result.value, GetParam().rounded);
}

using Fit = plovera::RoundedInt16::Fit;

INSTANTIATE_TEST_SUITE_P(Values, RoundToInt16Test,
    testing::Values(RoundCase { "half_down_to_even", 2000.5, Fit::Fits, 2000 },
        RoundCase { "half_up_to_even", 2001.5, Fit::Fits, 2002 },
        RoundCase { "below_half", 0.4, Fit::Fits, 0 },
        RoundCase { "above_half", 0.6, Fit::Fits, 1 },
        RoundCase { "zero_point_five", 0.5, Fit::Fits, 0 },
        RoundCase { "one_point_five", 1.5, Fit::Fits, 2 },
        RoundCase { "negative_half", -2.5, Fit::Fits, -2 },
        RoundCase { "negative_odd_half", -3.5, Fit::Fits, -4 },
        RoundCase { "negative_fraction", -0.4, Fit::Fits, 0 },
        RoundCase { "just_under_half", std::nextafter(2000.5, 0.0), Fit::Fits, 2000 },
        RoundCase { "max", 32767, Fit::Fits, 32767 },
        RoundCase { "max_plus_fraction", 32767.4, Fit::Fits, 32767 },
        RoundCase { "rounds_past_max", 32767.5, Fit::AboveMax, 32767 },
        RoundCase { "above", 40000, Fit::AboveMax, 32767 },
        RoundCase { "min", -32768, Fit::Fits, -32768 },
        RoundCase { "min_half_to_even", -32768.5, Fit::Fits, -32768 },
        RoundCase { "rounds_past_min", -32769.5, Fit::BelowMin, -32768 },
        RoundCase { "below", -40000, Fit::BelowMin, -32768 },
        RoundCase { "infinity", std::numeric_limits<double>::infinity(), Fit::AboveMax, 32767 },
        RoundCase {
            "minus_infinity", -std::numeric_limits<double>::infinity(), Fit::BelowMin, -32768 },
        RoundCase { "nan", std::numeric_limits<double>::quiet_NaN(), Fit::BelowMin, -32768 }),
    [](const auto& c) { return std::string(c.param.name); });

TEST(RoundHalfToEven, LargeValuesStayWhole)
{
    EXPECT_EQ(plovera::roundHalfToEven(4503599627370495.5), 4503599627370496.0);
    EXPECT_EQ(plovera::roundHalfToEven(1e300), 1e300);
}

} // namespace

// --- Amounts of the platform files ------------------------------------------------------------

namespace {

using plovera::AmountRule;

struct AmountCase {
    const char* name;
    std::string typed;
    AmountRule rule;
    std::string written; // what the file writes when it fits
};

void PrintTo(const AmountCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlatformAmountTest : public testing::TestWithParam<AmountCase> { };

TEST_P(PlatformAmountTest, ReadsAsWrittenOrSaysWhichRuleItBreaks)
{
    const plovera::PlatformAmount amount = plovera::platformAmount(GetParam().typed);
    EXPECT_EQ(amount.rule, GetParam().rule) << GetParam().typed;
    EXPECT_EQ(amount.text, GetParam().written) << GetParam().typed;
}

INSTANTIATE_TEST_SUITE_P(Texts, PlatformAmountTest,
    testing::Values(AmountCase { "whole", "25", AmountRule::Fits, "25" },
        AmountCase { "cents_with_a_point", " 12.50 ", AmountRule::Fits, "12.5" },
        AmountCase { "comma_as_the_mark", "1,75", AmountRule::Fits, "1.75" },
        AmountCase { "zero_cents_dropped", "25.00", AmountRule::Fits, "25" },
        AmountCase { "least", "0.01", AmountRule::Fits, "0.01" },
        AmountCase {
            "leading_zeros", "0000000000000000000000000000000000000.01", AmountRule::Fits, "0.01" },
        AmountCase { "ceiling", "999999999999.99", AmountRule::Fits, "999999999999.99" },
        AmountCase {
            "ceiling_after_zeros", "000999999999999,99", AmountRule::Fits, "999999999999.99" },
        AmountCase { "three_decimals_of_zero", "0.001", AmountRule::TooManyDecimals, "" },
        AmountCase { "sub_cent", "0.00001", AmountRule::TooManyDecimals, "" },
        AmountCase { "four_decimals", "1.2345", AmountRule::TooManyDecimals, "" },
        AmountCase { "zero", "0", AmountRule::BelowMinimum, "" },
        AmountCase { "zero_cents", "0.00", AmountRule::BelowMinimum, "" },
        AmountCase { "one_trillion", "1000000000000", AmountRule::AboveCeiling, "" },
        AmountCase { "a_cent_past_the_ceiling", "1000000000000.00", AmountRule::AboveCeiling, "" },
        AmountCase { "huge", "123456789012345678", AmountRule::AboveCeiling, "" },
        AmountCase { "group_comma", "12,345", AmountRule::Ambiguous, "" },
        AmountCase { "group_point", "1.000", AmountRule::Ambiguous, "" },
        AmountCase { "both_marks", "1.000,50", AmountRule::Ambiguous, "" },
        AmountCase { "two_points", "1.2.3", AmountRule::Ambiguous, "" },
        AmountCase { "two_commas", "1,000,000", AmountRule::Ambiguous, "" },
        AmountCase { "exponent", "1e15", AmountRule::NotANumber, "" },
        AmountCase { "sign", "-5", AmountRule::NotANumber, "" },
        AmountCase { "tab_after", "5\t", AmountRule::NotANumber, "" },
        AmountCase { "letters", "ten", AmountRule::NotANumber, "" },
        AmountCase { "empty", "", AmountRule::NotANumber, "" },
        AmountCase { "blank", "   ", AmountRule::NotANumber, "" },
        AmountCase { "leading_mark", ".5", AmountRule::NotANumber, "" },
        AmountCase { "trailing_mark", "5.", AmountRule::NotANumber, "" },
        AmountCase { "hexadecimal", "&H10", AmountRule::NotANumber, "" },
        AmountCase { "space_inside", "1 000", AmountRule::NotANumber, "" }),
    [](const auto& c) { return std::string(c.param.name); });

TEST(PlainDecimalText, NeverWritesAnExponent)
{
    const std::pair<double, const char*> cases[]
        = { { 0.00001, "0.00001" }, { 1e15, "1000000000000000" },
              { 123456789012345678.0, "123456789012345680" }, { 1.5, "1.5" }, { 0.01, "0.01" } };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(plovera::plainDecimalText(value), text) << value;
    EXPECT_EQ(plovera::plainDecimalText(kInf), "");
}

} // namespace
