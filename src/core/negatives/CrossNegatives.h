#pragma once

// Cross-group negatives: a search that is exactly one of a campaign's keywords should be served
// by the ad group holding that keyword, not by a broader keyword of another ad group. So, for
// every keyword K of an ad group, each other ad group of the same campaign holding a broad or
// phrase keyword that could match the search K gets K as an exact negative, [K].
//
// "Could match" is decided on words, as for negatives (ConflictIndex.h): a broad keyword whose
// words are all in K, a phrase keyword whose words stand together in K in its order. The
// platforms also match keywords to close variants and related searches, which no word rule can
// foresee, so this finds the ad groups that certainly compete for K and no others.
//
// An ad group that holds K itself (in any match type) never gets [K]: the negative would block
// its own keyword (a conflict), and it serves the search K anyway.
//
// Linear in the keywords: each broad or phrase keyword of a campaign is filed under its rarest
// word, and each distinct search of the campaign is compared only with the keywords filed under
// its words.

#include "core/keywords/KeywordLines.h"
#include "core/negatives/Negatives.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plovera {

// The campaigns, ad groups and keyword entries of a run, in file order: the input of the
// cross-group negatives and of the limits check.
// TO BE REPLACED by the campaign plan (one per run, from the grouping strategy) once it is on
// main; until then the callers build this from their walk.
struct PlanEntry {
    // The keyword's line in the keyword box, counted from 0.
    std::int64_t line = 0;
    // The entry's match type (the keyword's, not a negative's).
    NegativeMatch match = NegativeMatch::Broad;
};
struct PlanAdGroup {
    std::string name;
    std::vector<PlanEntry> entries;
};
struct PlanCampaign {
    std::string name;
    std::vector<PlanAdGroup> adGroups;
};
using NegativePlan = std::vector<PlanCampaign>;

struct CrossNegatives {
    // lines[c][g]: the keyword lines (from 0) whose text ad group g of campaign c gets as exact
    // negatives, each once, in the order the campaign first holds them.
    std::vector<std::vector<std::vector<std::int64_t>>> lines;
    std::int64_t total = 0;
};

CrossNegatives crossGroupNegatives(const NegativePlan& plan, const KeywordLines& keywords);

// The published limits on negatives of a platform; 0 where none is published.
struct NegativeLimits {
    std::string_view platform;
    // Negatives per ad group, counted with the ad group's keyword entries when
    // adGroupLimitCountsKeywords.
    std::int64_t perAdGroup = 0;
    bool adGroupLimitCountsKeywords = false;
    std::int64_t perCampaign = 0;
    // Campaign negatives of all the run's campaigns together.
    std::int64_t campaignNegativesPerAccount = 0;
    // Keyword entries and ad group negatives of all the run's ad groups together.
    std::int64_t adGroupItemsPerAccount = 0;
};

// Google Ads: 20,000 ad group targeting items per ad group (keywords and ad group negative
// keywords together), 5 million ad group targeting items per account (the same items, counted
// over every ad group) and 1 million campaign targeting items per account, such as
// campaign-level negative keywords (https://support.google.com/google-ads/answer/6372658, "About
// your Google Ads account limits"); no limit per campaign is published there.
inline constexpr NegativeLimits kGoogleNegativeLimits { "Google Ads", 20'000, true, 0, 1'000'000,
    5'000'000 };
// Microsoft Advertising: 20,000 negative keywords per campaign and per ad group
// (https://learn.microsoft.com/en-us/advertising/campaign-management-service/addnegativekeywordstoentities).
inline constexpr NegativeLimits kMicrosoftNegativeLimits { "Microsoft Advertising", 20'000, false,
    20'000, 0, 0 };

// The first place where the run's negatives pass the limits: campaignNegatives (the negatives
// list, which every campaign gets) and the cross-group negatives (nullptr when there are none).
// One sentence naming the platform, the limit and the ad group or campaign; nothing when all
// is within.
std::optional<std::string> checkNegativeLimits(const NegativePlan& plan,
    std::size_t campaignNegatives, const CrossNegatives* crossNegatives,
    const NegativeLimits& limits);

} // namespace plovera
