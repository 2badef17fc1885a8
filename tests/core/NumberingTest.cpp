#include "core/generate/Numbering.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace {

struct FieldCase {
    std::int64_t number;
    const char* campaign;
    const char* adGroup;
};

class NumberedFields : public testing::TestWithParam<FieldCase> { };

TEST_P(NumberedFields, CampaignHasTwoDigitsAdGroupFour)
{
    EXPECT_EQ(plovera::campaignField("My Campaign", GetParam().number), GetParam().campaign);
    EXPECT_EQ(plovera::adGroupField("My Campaign", GetParam().number), GetParam().adGroup);
}

INSTANTIATE_TEST_SUITE_P(Numbers, NumberedFields,
    testing::Values(FieldCase { 1, "My Campaign 01", "AdGroup-My Campaign 0001" },
        FieldCase { 9, "My Campaign 09", "AdGroup-My Campaign 0009" },
        FieldCase { 10, "My Campaign 10", "AdGroup-My Campaign 0010" },
        FieldCase { 99, "My Campaign 99", "AdGroup-My Campaign 0099" },
        FieldCase { 100, "My Campaign 100", "AdGroup-My Campaign 0100" },
        FieldCase { 101, "My Campaign 101", "AdGroup-My Campaign 0101" },
        FieldCase { 999, "My Campaign 999", "AdGroup-My Campaign 0999" },
        FieldCase { 1000, "My Campaign 1000", "AdGroup-My Campaign 1000" },
        FieldCase { 12345, "My Campaign 12345", "AdGroup-My Campaign 12345" }),
    [](const auto& c) { return std::to_string(c.param.number); });

TEST(NumberedFields, AppendKeepsWhatIsThere)
{
    std::string out = "x\t";
    plovera::appendCampaignField(out, "", 3);
    out += '\t';
    plovera::appendAdGroupField(out, "Shoes", 42);
    EXPECT_EQ(out, "x\t 03\tAdGroup-Shoes 0042");
}

struct BidCase {
    const char* name;
    double value;
    const char* separator;
    const char* text;
};

void PrintTo(const BidCase& c, std::ostream* os)
{
    *os << c.name;
}

class BidText : public testing::TestWithParam<BidCase> { };

TEST_P(BidText, ShortestFormOfFifteenDigits)
{
    EXPECT_EQ(plovera::bidText(GetParam().value, GetParam().separator), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, BidText,
    testing::Values(BidCase { "cent", 0.01, ".", "0.01" }, BidCase { "half", 0.5, ".", "0.5" },
        BidCase { "whole", 2, ".", "2" }, BidCase { "quarter", 1.25, ".", "1.25" },
        BidCase { "three_decimals", 0.105, ".", "0.105" },
        BidCase { "rounding_noise", 0.1 + 0.2, ".", "0.3" },
        BidCase { "fifteen_digits", 123456789012345.0, ".", "123456789012345" },
        BidCase { "fifteen_digits_rounded", 1.23456789012345678, ".", "1.23456789012346" },
        BidCase { "large", 123456789012345678.0, ".", "1.23456789012346E+17" },
        BidCase { "first_exponent_above", 1e15, ".", "1E+15" },
        BidCase { "large_fraction", 1.5e20, ".", "1.5E+20" },
        BidCase { "three_digit_exponent", 1e100, ".", "1E+100" },
        BidCase { "ten_thousandth", 0.0001, ".", "0.0001" },
        BidCase { "hundred_thousandth", 0.00001, ".", "1E-05" },
        BidCase { "small_fraction", 0.000015, ".", "1.5E-05" },
        BidCase { "comma", 0.01, ",", "0,01" }, BidCase { "comma_large", 1.5e20, ",", "1,5E+20" },
        BidCase { "comma_whole", 2, ",", "2" }, BidCase { "negative", -0.5, ".", "-0.5" },
        BidCase { "negative_comma", -1.25, ",", "-1,25" },
        BidCase { "negative_exponent", -1e-7, ".", "-1E-07" }, BidCase { "zero", 0.0, ".", "0" },
        BidCase { "negative_zero", -0.0, ".", "0" }),
    [](const auto& c) { return std::string(c.param.name); });

} // namespace
