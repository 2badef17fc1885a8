#pragma once

// The campaign settings and their checks: the settings are read from the texts the person gave
// (readStepSettings), the keyword counts follow from them, and each step of the wizard has its
// checks (stepCheckMessage) with their messages. core/run/CampaignRun.h puts them in order for a
// run; this is where each rule and limit lives. The settings' fixed shapes (the match types,
// the name's limit) are the model's: core/campaign/Settings.h.

#include "core/WizardState.h"
#include "core/campaign/Settings.h"
#include "core/keywords/KeywordLines.h"
#include "core/text.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plovera {

// The campaign settings as texts, at the moment a step button is pressed.
struct StepInputs {
    std::string campaignText;
    // The keywords per ad group; in keyword naming the box holds text::kKeywordNamingKeyAdGroup.
    std::string keyAdGroupText;
    std::string cpcText;
    // Ad groups named after the campaign (true) or after their keywords (false).
    bool adGroupFromCampaign = false;
    // Broad, Exact, Phrase.
    std::array<bool, kMatchTypeCount> matchTypeChecked {};
    std::int64_t adsCount = 0;
};

// The captions of the checked match types, in their order.
std::vector<std::string> checkedMatchTypes(const std::array<bool, kMatchTypeCount>& checked);

// Re-reads the step 1 settings into state, then works out the keyword, ad group and campaign
// counts from the keyword lines with those settings. The keyword count is the same one the
// keyword box shows, so a press never changes it.
//
// A keywords-per-ad-group value that does not fit 16 bits is stored as the nearest bound
// (32767 or -32768), so the checks reject it instead of judging an older value; a
// cost-per-click that is not a finite number is stored as 0.
void readStepSettings(WizardState& state, const StepInputs& inputs, const KeywordLines& keywords);

// The inputs a check can refuse, in the order of the wizard's pages: a front end maps each to
// the control that holds it, so that none of them repeats the order of the checks.
enum class StepField : std::uint8_t {
    CampaignName,
    KeywordsPerAdGroup,
    MaxCpc,
    MatchTypes,
    Ads,
    Keywords,
};

struct StepCheckFailure {
    std::string message; // shown in an "Error" box with the critical icon
    int step = 0; // the step to show again (the one the press came from)
    // What is to be fixed. Where a refusal of "Next" finds several settings wrong, the first
    // of them in the order of the page, so the person starts at the top: an empty name
    // comes before a cost per click of 0, and a keywords-per-ad-group size past its limit
    // before both the cost per click and the ads, whichever message is shown.
    StepField field = StepField::CampaignName;
};

// The status line beside a refusal: "Stopped at: " and the field, named as a person
// would look for it on the page.
std::string refusedFieldStatus(StepField field);

// The first check of the pressed button that holds, or nothing when the press may go on.
// Next: missing settings, then too many keywords per ad group. Process: no keywords, then too
// many campaigns. Close: no checks.
std::optional<StepCheckFailure> stepCheckMessage(
    const WizardState& state, int buttonIndex, std::int64_t adsCount);

// The messages of the checks, with the limits written from state.
std::string tooManyPerAdGroupMessage(const WizardState& state);
std::string tooManyCampaignsMessage(const WizardState& state);

} // namespace plovera
