#pragma once

// What one press of Next, Process or Close does to the wizard's figures, without the window:
// the window reads its step 1 controls into StepInputs, calls readStepSettings, writes the
// three count captions, then asks stepCheckMessage whether the press may go on.

#include "core/WizardState.h"
#include "core/keywords/KeywordLines.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace plovera {

// The index of each button in the cmdNext array.
inline constexpr int kButtonNext = 0;
inline constexpr int kButtonProcess = 1;
inline constexpr int kButtonClose = 2;

// The step 1 controls as the window holds them at the press.
struct StepInputs {
    std::string campaignText; // txtCampaign
    std::string keyAdGroupText; // txtKeyAdGroup
    std::string cpcText; // txtCPC
    bool adGroupFromCampaign = false; // optAdGroup(0) selected
    std::array<bool, 3> matchTypeChecked {}; // chkType(0..2): Broad, Exact, Phrase
    std::int64_t adsCount = 0; // entries of lstAds(0)
};

// Re-reads the step 1 settings into state, then works out the keyword, ad group and campaign
// counts from the keyword lines with those settings. The keyword count is the same one the
// keyword box shows, so a press never changes it.
//
// A keywords-per-ad-group value that does not fit 16 bits is stored as the nearest bound
// (32767 or -32768), so the checks reject it instead of judging an older value; a
// cost-per-click that is not a finite number is stored as 0.
void readStepSettings(WizardState& state, const StepInputs& inputs, const KeywordLines& keywords);

struct StepCheckFailure {
    std::string message; // shown in an "Error" box with the critical icon
    int step = 0; // the step to show again (the one the press came from)
};

// The first check of the pressed button that holds, or nothing when the press may go on.
// Next: missing settings, then too many keywords per ad group. Process: no keywords, then too
// many campaigns. Close: no checks.
std::optional<StepCheckFailure> stepCheckMessage(
    const WizardState& state, int buttonIndex, std::int64_t adsCount);

// The messages of the checks, with the limits written from state.
std::string tooManyPerAdGroupMessage(const WizardState& state);
std::string tooManyCampaignsMessage(const WizardState& state);

} // namespace plovera
