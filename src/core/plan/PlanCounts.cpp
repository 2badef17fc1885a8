#include "core/plan/PlanCounts.h"

#include "core/keywords/KeywordStream.h"
#include "core/keywords/Keywords.h"
#include "core/plan/CampaignPlan.h"

namespace plovera {

std::int64_t adGroupCountFor(const WizardState& state, std::int64_t keywordCount)
{
    return CampaignPlan::ofState(state, keywordCount).adGroupCount();
}

std::int64_t campaignCountFor(const WizardState& state, std::int64_t adGroupCount)
{
    return CampaignPlan::campaignsFor(adGroupCount, state.adGroupsPerCampaign);
}

void setPlanCounts(WizardState& state, const CampaignPlan& plan)
{
    state.keywordCount = plan.keywordCount();
    state.adGroupCount = plan.adGroupCount();
    state.campaignCount = plan.campaignCount();
}

void setKeywordCounts(WizardState& state, std::int64_t keywordCount)
{
    setPlanCounts(state, CampaignPlan::ofState(state, keywordCount));
}

void updateKeywordCounts(WizardState& state, const KeywordLines& lines)
{
    setKeywordCounts(state, countKeywords(lines));
}

std::int64_t maxKeywordLines(const WizardState& state)
{
    const auto fits = [&](std::int64_t keywords) {
        return campaignCountFor(state, adGroupCountFor(state, keywords)) <= state.campaignLimit;
    };
    constexpr std::int64_t kBeyond = std::int64_t { 1 } << 50;
    if (fits(kBeyond))
        return kUnlimitedKeywordLines;
    std::int64_t low = 0;
    std::int64_t high = kBeyond;
    while (high - low > 1) {
        const std::int64_t middle = low + (high - low) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}

} // namespace plovera
