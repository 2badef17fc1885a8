// Arbitrary text in a number box: the value must be defined, never NaN, unchanged by blanks,
// and agree with strtod on plain decimal text; an amount of the platform files reads back as
// itself.

#include "FuzzCheck.h"

#include "core/campaign/Numeric.h"

#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace plovera;

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool sameValue(double a, double b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const double value = numericValue(text);
    // No text is "not a number": the parser only ever builds digits, signs and exponents.
    FUZZ_CHECK(!std::isnan(value));

    // Blanks are skipped wherever they stand.
    std::string packed;
    for (const char c : text) {
        if (!isBlank(c))
            packed.push_back(c);
    }
    FUZZ_CHECK(sameValue(numericValue(packed), value));

    // Plain decimal text ("12", "3.25", ".5") reads as the C library reads it.
    const std::string prefix = packed.substr(0, packed.find('\0'));
    bool plain = !prefix.empty() && prefix.size() < 400;
    int stops = 0;
    bool digit = false;
    for (const char c : prefix) {
        if (c == '.')
            ++stops;
        else if (c >= '0' && c <= '9')
            digit = true;
        else
            plain = false;
    }
    if (plain && digit && stops <= 1) {
        std::setlocale(LC_NUMERIC, "C");
        FUZZ_CHECK(sameValue(value, std::strtod(prefix.c_str(), nullptr)));
    }

    const RoundedInt16 rounded = roundToInt16(value);
    const double nearest = roundHalfToEven(value);
    FUZZ_CHECK(std::isinf(value) || std::fabs(nearest - value) <= 0.5);
    FUZZ_CHECK(nearest == std::trunc(nearest) || std::isinf(nearest));
    switch (rounded.fit) {
    case RoundedInt16::Fit::Fits:
        FUZZ_CHECK(static_cast<double>(rounded.value) == nearest);
        break;
    case RoundedInt16::Fit::AboveMax:
        FUZZ_CHECK(nearest > 32767 && rounded.value == 32767);
        break;
    case RoundedInt16::Fit::BelowMin:
        FUZZ_CHECK(nearest < -32768 && rounded.value == -32768);
        break;
    }

    // An amount of the platform files: what fits is plain fixed decimals that read back as
    // themselves, hold the same value as the text, and stay within the rule's bounds.
    const PlatformAmount amount = platformAmount(text);
    FUZZ_CHECK((amount.rule == AmountRule::Fits) == !amount.text.empty());
    if (amount.rule == AmountRule::Fits) {
        const PlatformAmount again = platformAmount(amount.text);
        FUZZ_CHECK(again.rule == AmountRule::Fits && again.text == amount.text);
        FUZZ_CHECK(amount.text.find_first_not_of("0123456789.") == std::string::npos);
        std::string asPoint = text;
        for (char& c : asPoint) {
            if (c == ',')
                c = '.';
        }
        std::setlocale(LC_NUMERIC, "C");
        const double written = std::strtod(amount.text.c_str(), nullptr);
        FUZZ_CHECK(written == std::strtod(asPoint.c_str(), nullptr));
        FUZZ_CHECK(written >= 0.01 && written <= 999999999999.99);
    }
    return 0;
}
