#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plovera {

// How campaigns and ad groups are named in all three lists, so that a campaign or an ad group
// reads the same wherever it appears.

// "<name> 01" .. "<name> 09", then "<name> 10", "<name> 11", ...
void appendCampaignField(std::string& out, std::string_view campaignName, std::int64_t campaign);
std::string campaignField(std::string_view campaignName, std::int64_t campaign);

// "AdGroup-<name> 0001" .. "AdGroup-<name> 0999", then "AdGroup-<name> 1000", ... The number
// runs over the whole list; it does not restart in each campaign.
void appendAdGroupField(std::string& out, std::string_view campaignName, std::int64_t adGroup);
std::string adGroupField(std::string_view campaignName, std::int64_t adGroup);

// The bid as the user's regional settings write a number: at most 15 significant digits, no
// trailing zeros, a 0 before the separator below 1, no digit grouping. Like the classic
// "%.15G" conversion, exponent form ("1E-05", "1.5E+20") takes over when the decimal exponent
// is below -4 or at least 15; a zero of either sign is "0".
std::string bidText(double value, std::string_view decimalSeparator);

} // namespace plovera
