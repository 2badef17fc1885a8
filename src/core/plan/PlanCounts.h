#pragma once

// The ad group and campaign counts that follow from a keyword count and the settings read into
// a WizardState: the figures under the keyword box, the step checks' limits and the longest
// keyword list a run reads. Each asks the plan (CampaignPlan), which decides them.

#include "core/WizardState.h"
#include "core/keywords/KeywordLines.h"

#include <cstdint>

namespace plovera {

class CampaignPlan;

// Ad groups the lists will hold for keywordCount keywords, with the naming mode, match types
// and ad group size last stored in state: those of the closed-form plan
// (CampaignPlan::ofState), which decides them.
std::int64_t adGroupCountFor(const WizardState& state, std::int64_t keywordCount);
// Campaigns for adGroupCount ad groups, adGroupsPerCampaign to a campaign.
std::int64_t campaignCountFor(const WizardState& state, std::int64_t adGroupCount);

// Stores keywordCount and the ad group and campaign counts that follow from it.
void setKeywordCounts(WizardState& state, std::int64_t keywordCount);
// Stores the three counts of a plan (one of given ad groups included).
void setPlanCounts(WizardState& state, const CampaignPlan& plan);
// Counts the keyword lines and stores the three counts (what every change of the box and
// every step button does).
void updateKeywordCounts(WizardState& state, const KeywordLines& lines);

// The largest keyword count (the number of the last non-blank line) whose ad groups still fit
// the campaign limit with the settings read into state; kUnlimitedKeywordLines when no count
// makes any ad group (campaign naming without a match type).
std::int64_t maxKeywordLines(const WizardState& state);

} // namespace plovera
