#pragma once

// The campaign settings the list and export benchmarks share: "My Campaign", all three match
// types, a bid of 0.01, and ad groups named after the campaign (2000 entries each) or after
// their keywords.

#include "core/WizardState.h"
#include "core/keywords/Keywords.h"
#include "core/plan/PlanCounts.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plovera::bench {

// The largest campaign the limits allow: 25 campaigns of 100 ad groups of 2000 entries.
inline constexpr std::int64_t kLargestCampaignKeywords = 1'666'666;

inline const std::vector<std::string> kAllMatchTypes = { "Broad", "Exact", "Phrase" };

// The state of a run of `keywords` keywords, as step 1 and the keyword count leave it: the
// counts are the campaign plan's.
inline WizardState campaignState(std::int64_t keywords, bool fromCampaign)
{
    WizardState state;
    setStartupLimits(state);
    state.campaignName = "My Campaign";
    state.adGroupFromCampaign = fromCampaign;
    state.matchTypeCount = 3;
    state.keywordsPerAdGroup = fromCampaign ? 2000 : 3;
    state.maxCpc = 0.01;
    setKeywordCounts(state, keywords);
    return state;
}

} // namespace plovera::bench
