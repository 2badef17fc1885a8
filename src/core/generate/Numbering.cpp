#include "core/generate/Numbering.h"

#include "core/TextBytes.h"
#include "core/text.h"

#include <charconv>
#include <system_error>

namespace plovera {

void appendCampaignField(std::string& out, std::string_view campaignName, std::int64_t campaign)
{
    out.append(campaignName);
    out.push_back(' ');
    appendNumber(out, campaign, 2);
}

std::string campaignField(std::string_view campaignName, std::int64_t campaign)
{
    std::string out;
    appendCampaignField(out, campaignName, campaign);
    return out;
}

void appendAdGroupField(std::string& out, std::string_view campaignName, std::int64_t adGroup)
{
    out.append(text::kAdGroupPrefix);
    out.append(campaignName);
    out.push_back(' ');
    appendNumber(out, adGroup, 4);
}

std::string adGroupField(std::string_view campaignName, std::int64_t adGroup)
{
    std::string out;
    appendAdGroupField(out, campaignName, adGroup);
    return out;
}

std::string bidText(double value, std::string_view decimalSeparator)
{
    if (value == 0)
        return "0";
    // to_chars with a precision is printf's "%.15g" without the C locale's say in it: it
    // already drops trailing zeros and picks the exponent form by the same rule.
    char digits[64];
    const auto result
        = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 15);
    std::string out;
    out.reserve(static_cast<std::size_t>(result.ptr - digits) + decimalSeparator.size());
    for (const char* p = digits; p != result.ptr; ++p) {
        if (*p == '.')
            out.append(decimalSeparator);
        else if (*p == 'e')
            out.push_back('E');
        else
            out.push_back(*p);
    }
    return out;
}

} // namespace plovera
