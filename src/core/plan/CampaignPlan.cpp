#include "core/plan/CampaignPlan.h"

#include <stdexcept>
#include <utility>

namespace plovera {

CampaignPlan CampaignPlan::numbered(std::int64_t keywordCount, int matchTypeCount,
    std::int64_t keywordsPerAdGroup, std::int64_t adGroupsPerCampaign)
{
    CampaignPlan plan;
    plan.m_grouping = Grouping::Numbered;
    plan.m_keywordCount = keywordCount;
    plan.m_perCampaign = adGroupsPerCampaign;
    plan.m_entriesPerAdGroup = keywordsPerAdGroup;
    if (keywordCount > 0 && keywordsPerAdGroup > 0 && matchTypeCount > 0)
        plan.m_adGroupCount
            = ceilDiv(std::int64_t { matchTypeCount } * keywordCount, keywordsPerAdGroup);
    return plan;
}

CampaignPlan CampaignPlan::perKeyword(std::int64_t keywordCount, std::int64_t adGroupsPerCampaign)
{
    CampaignPlan plan;
    plan.m_grouping = Grouping::PerKeyword;
    plan.m_keywordCount = keywordCount;
    plan.m_perCampaign = adGroupsPerCampaign;
    plan.m_adGroupCount = keywordCount > 0 ? keywordCount : 0;
    return plan;
}

CampaignPlan CampaignPlan::given(std::vector<PlannedAdGroup> adGroups, std::int64_t keywordCount,
    std::int64_t adGroupsPerCampaign)
{
    for (const PlannedAdGroup& adGroup : adGroups) {
        for (const std::int64_t k : adGroup.keywords) {
            if (k < 1 || k > keywordCount)
                throw std::invalid_argument("an ad group names a keyword the run does not have");
        }
    }
    CampaignPlan plan;
    plan.m_grouping = Grouping::Given;
    plan.m_keywordCount = keywordCount;
    plan.m_perCampaign = adGroupsPerCampaign;
    plan.m_adGroupCount = static_cast<std::int64_t>(adGroups.size());
    plan.m_adGroups = std::move(adGroups);
    return plan;
}

CampaignPlan CampaignPlan::ofState(const WizardState& state)
{
    return ofState(state, state.keywordCount);
}

CampaignPlan CampaignPlan::ofState(const WizardState& state, std::int64_t keywordCount)
{
    if (!state.adGroupFromCampaign)
        return perKeyword(keywordCount, state.adGroupsPerCampaign);
    return numbered(
        keywordCount, state.matchTypeCount, state.keywordsPerAdGroup, state.adGroupsPerCampaign);
}

CampaignPlan CampaignPlan::fromCounts(const WizardState& state)
{
    CampaignPlan plan = ofState(state);
    if (plan.m_grouping == Grouping::Numbered)
        plan.m_adGroupCount = state.adGroupCount > 0 ? state.adGroupCount : 0;
    return plan;
}

std::int64_t CampaignPlan::campaignsFor(std::int64_t adGroupCount, std::int64_t adGroupsPerCampaign)
{
    // The ad groups per campaign are fixed at start-up; a state that never had its limits set
    // names no campaign rather than dividing by zero.
    if (adGroupCount <= 0 || adGroupsPerCampaign <= 0)
        return 0;
    return ceilDiv(adGroupCount, adGroupsPerCampaign);
}

std::int64_t CampaignPlan::campaignCount() const
{
    return campaignsFor(m_adGroupCount, m_perCampaign);
}

void CampaignPlan::refuseCampaignSize()
{
    throw std::invalid_argument("ad groups per campaign must be at least 1");
}

} // namespace plovera
