#pragma once

#include <cstdint>
#include <string>

namespace plovera {

// The wizard's figures and the step 1 settings as last read by a step button. The window owns
// the one instance for its whole life; nothing here is ever saved.
//
// The counts are 64-bit so that no paste, however large, can wrap them.
struct WizardState {
    std::int64_t lngKeywordCount = 0;
    std::int64_t lngAdGroupCount = 0;
    std::int64_t intCampaignCount = 0;
    int bytMatchTypeCount = 0;
    std::string strCampaignName;
    std::int16_t intMaxKeywordsPerAdGroup = 0;
    double dblMaxCPC = 0;
    bool blnAdGroupFromCampaign = false;
    std::int16_t intAdGroupsPerCampaign = 0;
    std::int32_t lngKeywordLimit = 0;
    std::int16_t intCampaignLimit = 0;
};

// The three limits the window sets once at start-up.
inline constexpr std::int16_t kAdGroupsPerCampaign = 100;
inline constexpr std::int32_t kKeywordLimit = 2000;
inline constexpr std::int16_t kCampaignLimit = 25;

inline void setStartupLimits(WizardState& state)
{
    state.intAdGroupsPerCampaign = kAdGroupsPerCampaign;
    state.lngKeywordLimit = kKeywordLimit;
    state.intCampaignLimit = kCampaignLimit;
}

} // namespace plovera
