#pragma once

// The campaign plan: which keyword goes into which ad group of which campaign, decided once per
// run by a grouping strategy. Nothing else decides placement.
//
//   inputs                      plan                              outputs
//   ------                      ----                              -------
//   settings (naming, keywords  CampaignPlan                      counts and step checks
//   per ad group, match types)  - grouping strategy               (PlanCounts.h, StepChecks.h)
//   kept keyword lines     -->  - ad groups, each with a     -->  the three lists
//   ad groups given by a          name and its keywords           (ListBuilders.h)
//   grouping (themes)           - campaigns of                    every export format
//                                 adGroupsPerCampaign              (export/Export.h)
//                                                                 the window's lists
//
// The lists and exports walk a plan through listwalk::walkPlan (generate/ListWalk.h): ad groups
// in plan order, each before its keyword entries; campaigns are the plan's ad groups taken
// adGroupsPerCampaign at a time.
//
// Strategies:
//   Numbered    ad groups numbered after the campaign; the keyword entries (each keyword line
//               with each checked match type, in box order) fill ad groups of
//               keywordsPerAdGroup in turn, so one keyword's entries may span two ad groups.
//               Closed form: the plan holds a handful of numbers, never a list per keyword,
//               and can be walked while the keywords are still being read (KeywordListFeed).
//   PerKeyword  one ad group per keyword, named after it. Closed form too.
//   Given       ad groups given explicitly by a grouping (name and keyword numbers, in any
//               order, not contiguous, count known only after grouping): what a theme
//               grouping hands over. Keywords in no ad group are left out of every list.
//
// A new grouping strategy: build its ad groups and hand them to CampaignPlan::given(); if it
// must stream, add a closed-form case here and to walkPlan. A new row kind (negatives) does not
// touch the plan: it is a member of the export RowWriter concept (export/ExportPass.h) and a
// callback of the walk.

#include "core/Arithmetic.h"
#include "core/WizardState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plovera {

enum class Grouping { Numbered, PerKeyword, Given };

// One ad group as a grouping gives it.
struct PlannedAdGroup {
    // Its name as written in every list (a field: bytes no list field may hold are dropped when
    // it is written).
    std::string name;
    // Keyword numbers from 1 (the n-th keyword line that is not blank), in the order their
    // entries are written.
    std::vector<std::int64_t> keywords;
};

class CampaignPlan {
public:
    // An empty plan: no keyword, no ad group.
    CampaignPlan() = default;

    // Numbered after the campaign. keywordsPerAdGroup or matchTypeCount below 1 plans no ad
    // group (the step checks refuse such settings before any list is made).
    static CampaignPlan numbered(std::int64_t keywordCount, int matchTypeCount,
        std::int64_t keywordsPerAdGroup, std::int64_t adGroupsPerCampaign);
    // One ad group per keyword.
    static CampaignPlan perKeyword(std::int64_t keywordCount, std::int64_t adGroupsPerCampaign);
    // The ad groups as given, in their order. Throws std::invalid_argument for a keyword number
    // outside 1..keywordCount.
    static CampaignPlan given(std::vector<PlannedAdGroup> adGroups, std::int64_t keywordCount,
        std::int64_t adGroupsPerCampaign);
    // The closed-form plan of the settings and keyword count a state holds (numbered or one per
    // keyword, as its naming says).
    static CampaignPlan ofState(const WizardState& state);
    // The same for a keyword count not yet in the state.
    static CampaignPlan ofState(const WizardState& state, std::int64_t keywordCount);
    // The closed-form plan of a state's settings with the counts it holds as they stand: a
    // numbered plan has state.adGroupCount ad groups, whether or not the entries fill them all.
    // What a list pass walks when it is given no plan.
    static CampaignPlan fromCounts(const WizardState& state);
    // Campaigns of adGroupsPerCampaign for adGroupCount ad groups (0 when either is below 1).
    static std::int64_t campaignsFor(std::int64_t adGroupCount, std::int64_t adGroupsPerCampaign);

    Grouping grouping() const { return m_grouping; }
    std::int64_t keywordCount() const { return m_keywordCount; }
    std::int64_t adGroupCount() const { return m_adGroupCount; }
    // 0 when there is no ad group, or the campaign size was never set.
    std::int64_t campaignCount() const;
    std::int64_t adGroupsPerCampaign() const { return m_perCampaign; }
    // The campaign (from 1) of ad group adGroup (from 1). Throws std::invalid_argument when the
    // campaign size is below 1.
    std::int64_t campaignOf(std::int64_t adGroup) const
    {
        if (m_perCampaign < 1)
            refuseCampaignSize();
        return ceilDiv(adGroup, m_perCampaign);
    }
    // Throws std::invalid_argument when the campaign size is below 1.
    void requireCampaignSize() const
    {
        if (m_perCampaign < 1)
            refuseCampaignSize();
    }
    // Numbered: how many keyword entries fill an ad group.
    std::int64_t entriesPerAdGroup() const { return m_entriesPerAdGroup; }
    // Given: the ad groups in order; empty for the closed-form strategies.
    const std::vector<PlannedAdGroup>& adGroups() const { return m_adGroups; }

private:
    [[noreturn]] static void refuseCampaignSize();

    Grouping m_grouping = Grouping::Numbered;
    std::int64_t m_keywordCount = 0;
    std::int64_t m_adGroupCount = 0;
    std::int64_t m_perCampaign = 0;
    std::int64_t m_entriesPerAdGroup = 0;
    std::vector<PlannedAdGroup> m_adGroups;
};

} // namespace plovera
