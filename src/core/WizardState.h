#pragma once

#include <cstdint>
#include <string>

namespace plovera {

// The wizard's figures and the step 1 settings as last read by a step button. The window owns
// the one instance for its whole life; nothing here is ever saved.
//
// The counts are 64-bit so that no paste, however large, can wrap them.
struct WizardState {
    std::int64_t keywordCount = 0;
    std::int64_t adGroupCount = 0;
    std::int64_t campaignCount = 0;
    int matchTypeCount = 0;
    std::string campaignName;
    std::int16_t keywordsPerAdGroup = 0;
    double maxCpc = 0;
    // The maximum CPC as typed: the platform files take it only as a written amount
    // (platformAmount in core/campaign/Numeric.h), never as the number the lists read from it.
    std::string maxCpcText;
    bool adGroupFromCampaign = false;
    std::int16_t adGroupsPerCampaign = 0;
    std::int32_t keywordLimit = 0;
    std::int16_t campaignLimit = 0;
};

// The three limits the window sets once at start-up.
inline constexpr std::int16_t kAdGroupsPerCampaign = 100;
inline constexpr std::int32_t kKeywordLimit = 2000;
inline constexpr std::int16_t kCampaignLimit = 25;

inline void setStartupLimits(WizardState& state)
{
    state.adGroupsPerCampaign = kAdGroupsPerCampaign;
    state.keywordLimit = kKeywordLimit;
    state.campaignLimit = kCampaignLimit;
}

} // namespace plovera
